/*
 * Draws one line on standard error that overwrites itself with the segments sent and the time
 * left. Sent limits how often that happens, and Print sets shown_ so that Done erases only a line
 * that is there.
 */
#include "tools/host/ProgressLine.h"

#include <cstdio>

#include "platform/System.h"

namespace KorvoHost {

namespace {
// Short jobs print nothing.
constexpr std::uint32_t FirstAfterMs = 1000;
constexpr std::uint32_t EveryMs = 250;
}  // namespace

TProgressLine::TProgressLine(bool show, std::size_t total)
    : show_(show),
      total_(total),
      start_(Norvik::Platform::GetTickCount32()),
      next_(start_ + FirstAfterMs) {}

TProgressLine::~TProgressLine() { Done(); }

std::string TProgressLine::Describe(std::size_t count, std::size_t total, double seconds) {
  std::string s =
      "korvo-host: sending segment " + std::to_string(count) + " of " + std::to_string(total);
  if (total > 0) {
    s += " (" + std::to_string(count * 100 / total) + "%)";
    if (count > 0 && seconds > 0) {
      // Assumes the pace so far holds: 500 of 1000 in 3 s leaves 3 * 500 / 500 = 3 s.
      const double left = seconds * static_cast<double>(total - count) / static_cast<double>(count);
      s += ", " + std::to_string(static_cast<long long>(left + 0.5)) + " s left";
    }
  }
  return s;
}

void TProgressLine::Sent(std::size_t count) {
  if (!show_ || (count % 256 != 0 && count != total_)) return;
  const std::uint32_t now = Norvik::Platform::GetTickCount32();
  // The signed difference stays right when the 32-bit tick count wraps: with next_ at 100 past the
  // wrap and now 16 before it, the result is -116, still too early.
  if (static_cast<std::int32_t>(now - next_) < 0) return;
  next_ = now + EveryMs;
  Print(Describe(count, total_, (now - start_) / 1000.0));
}

void TProgressLine::Checking() {
  // The check run's line is the plug-in's own.
  Done();
}

void TProgressLine::Done() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

void TProgressLine::Print(const std::string& line) {
  std::fprintf(stderr, "\r\033[K%s", line.c_str());
  std::fflush(stderr);
  shown_ = true;
}

}  // namespace KorvoHost
