#pragma once

// The progress dialog: counts segments while the host sends them and while the check run goes
// through them, shows itself only when the work takes longer than 2 seconds, refreshes at most
// once a second and carries the user's Cancel. The logic lives here; the window is a view made
// by the factory the job is handed (progress/win32/ in the Windows build; natively there is none).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TProgressDialog;

// What the logic needs of a window. Everything is a no-op without one.
class IProgressView {
 public:
  enum class TEdit { SegmentCountEdit, CorrectEdit, WithErrorsEdit, WordCountEdit, WordErrorEdit };

  virtual ~IProgressView() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void BringToFront() = 0;
  virtual void SetEditText(TEdit Edit, const std::u16string& Text) = 0;
  virtual void SetProgress(std::int32_t Position) = 0;
  // Dispatches the thread's pending window messages (a click on Cancel among them).
  virtual void ProcessMessages() = 0;
};

class TProgressDialog {
 public:
  using TTickSource = std::function<std::uint32_t()>;
  using TViewFactory = std::function<std::unique_ptr<IProgressView>(TProgressDialog&)>;

  static constexpr std::uint32_t ShowDelay = 2000;
  static constexpr std::uint32_t RefreshInterval = 1000;

  // Creates the dialog hidden and runs FormCreate. Without a clock the system tick counter is
  // used; without a factory there is no window.
  explicit TProgressDialog(TTickSource Clock = {}, const TViewFactory& MakeView = {});
  ~TProgressDialog();
  TProgressDialog(const TProgressDialog&) = delete;
  TProgressDialog& operator=(const TProgressDialog&) = delete;

  void SetCancelled(bool Value);
  bool Cancelled() const noexcept { return Cancelled_; }
  void CancelButtonClick();

  // One segment received; true when the display was refreshed.
  bool SegmentAdded();
  // One segment checked, with the running word total and the current unknown-word count.
  bool SegmentChecked(bool HasErrors, std::int32_t Words, std::int32_t Unknown);
  void UpdateDisplay();

  void Show();
  void BringToFront();
  void ProcessMessages();
  bool Visible() const noexcept { return Visible_; }

  std::int32_t SegmentCount() const noexcept { return SegmentCount_; }
  std::int32_t CheckedCount() const noexcept { return CheckedCount_; }
  std::int32_t WithErrorsCount() const noexcept { return WithErrorsCount_; }
  std::int32_t WordCount() const noexcept { return WordCount_; }
  std::int32_t WordErrorCount() const noexcept { return WordErrorCount_; }
  std::uint32_t ShowTick() const noexcept { return ShowTick_; }
  std::uint32_t RefreshTick() const noexcept { return RefreshTick_; }

 private:
  void FormCreate();
  void Hide();
  // Shows a hidden dialog once ShowTick has passed; refreshes once RefreshTick has passed.
  void ShowWhenDue(std::uint32_t Now);
  bool RefreshDue(std::uint32_t Now);

  TTickSource Clock_;
  std::unique_ptr<IProgressView> View_;
  std::int32_t SegmentCount_ = 0;
  std::int32_t CheckedCount_ = 0;
  std::int32_t WithErrorsCount_ = 0;
  std::int32_t WordCount_ = 0;
  std::int32_t WordErrorCount_ = 0;
  std::uint32_t ShowTick_ = 0;
  std::uint32_t RefreshTick_ = 0;
  bool Cancelled_ = false;
  bool Visible_ = false;
};

// The module-wide current dialog, or null: the first dialog created while none is current, until
// it is destroyed. Whoever creates a dialog owns it and hands it to those who use it.
TProgressDialog* CurrentProgressDialog();
