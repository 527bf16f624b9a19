/*
 * Draws the check's progress as one line on standard error, rewritten in place. The dialog pushes
 * its figures through SetEditText and SetProgress, but only SetProgress draws, and it reads the
 * counts back from the dialog, so the percentage it is handed goes unused. Show merely permits
 * drawing; Hide and the destructor erase the line.
 */
#include "progress/terminal/UTerminalProgressView.h"

#include <unistd.h>

#include <cstdio>

#include "platform/System.h"
#include "platform/Text.h"

namespace {

class TTerminalProgressView final : public IProgressView {
 public:
  explicit TTerminalProgressView(TProgressDialog& Dialog) : Dialog_(Dialog) {}
  ~TTerminalProgressView() override { Clear(); }

  void Show() override { Visible_ = true; }
  void Hide() override {
    Visible_ = false;
    Clear();
  }
  void BringToFront() override {}
  void SetEditText(TEdit, const std::u16string&) override {}
  void SetProgress(std::int32_t) override {
    const std::int32_t checked = Dialog_.CheckedCount();
    // While the segments come in, the host shows its own line.
    if (!Visible_ || checked == 0) return;
    const std::uint32_t now = Norvik::Platform::GetTickCount32();
    // The first drawing only sets the baseline: Done and Elapsed are both 0, so the line carries
    // no time left yet.
    if (!Started_) {
      Started_ = true;
      Start_ = now;
      StartCount_ = checked;
    }
    // The rate counts from the first refresh of the check, not from its start.
    const std::string line =
        TerminalProgressLine(checked, Dialog_.SegmentCount(), checked - StartCount_, now - Start_);
    // Returns to column one and erases before writing, so a shorter line leaves no tail of a
    // longer one.
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    Shown_ = true;
  }
  void ProcessMessages() override {}

 private:
  void Clear() {
    if (!Shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    Shown_ = false;
  }

  TProgressDialog& Dialog_;
  bool Visible_ = false;
  bool Shown_ = false;
  bool Started_ = false;
  std::uint32_t Start_ = 0;
  std::int32_t StartCount_ = 0;
};

}  // namespace

std::string TerminalProgressLine(std::int32_t Checked, std::int32_t Total, std::int32_t Done,
                                 std::uint32_t Elapsed) {
  auto thousands = [](std::int32_t n) {
    return Norvik::Platform::Utf16ToUtf8(Norvik::Platform::FormatThousands(n));
  };
  const std::int64_t percent = Total > 0 ? static_cast<std::int64_t>(Checked) * 100 / Total : 0;
  std::string line = "checking: " + std::to_string(percent) + "% (" + thousands(Checked) + " of " +
                     thousands(Total) + " segments)";
  // With 3000 of 9000 checked, 2000 of them in 4000 ms, 4000 * 6000 / 2000 / 1000 gives 12 s. The
  // conditions keep out a division by zero and an estimate with nothing left to do.
  if (Done > 0 && Elapsed > 0 && Total > Checked) {
    const double left = static_cast<double>(Elapsed) * (Total - Checked) / Done / 1000.0;
    line += ", " + std::to_string(static_cast<long long>(left + 0.5)) + " s left";
  }
  return line;
}

std::unique_ptr<IProgressView> CreateTerminalProgressView(TProgressDialog& Dialog) {
  if (isatty(STDERR_FILENO) == 0) return nullptr;
  return std::make_unique<TTerminalProgressView>(Dialog);
}
