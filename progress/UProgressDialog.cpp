/*
 * Counts the segments a job receives and checks, and decides from the clock when a view should
 * appear, refresh or vanish. SegmentAdded and SegmentChecked drive it: both may show the dialog,
 * then refresh it when due, and both stop counting once Cancelled_ is set. A Cancel can arrive
 * from inside ProcessMessages, which may call back into CancelButtonClick, so the state can change
 * during that call. Timing and counts work the same without a view.
 */
#include "progress/UProgressDialog.h"

#include <utility>

#include "platform/System.h"
#include "platform/Text.h"

namespace {

TProgressDialog* Current = nullptr;

// Ticks wrap every 49.7 days; comparing the difference keeps a job that spans the wrap working.
bool TickPassed(std::uint32_t Now, std::uint32_t Tick) {
  // The signed difference holds for ticks less than 2^31 ms apart: Now 5 against Tick 0xFFFFFFFB
  // gives 10, so the tick has passed. Equal ticks give 0 and have not passed.
  return static_cast<std::int32_t>(Now - Tick) > 0;
}

}  // namespace

TProgressDialog::TProgressDialog(TTickSource Clock, const TViewFactory& MakeView)
    : Clock_(std::move(Clock)) {
  if (!Clock_) Clock_ = [] { return Norvik::Platform::GetTickCount32(); };
  if (MakeView) View_ = MakeView(*this);
  FormCreate();
}

TProgressDialog::~TProgressDialog() {
  if (Current == this) Current = nullptr;
}

void TProgressDialog::FormCreate() {
  if (Current == nullptr) Current = this;
  // The window fixes its own size when it is built.
  ShowTick_ = Clock_() + ShowDelay;
  // Equal to ShowTick_, so the timed call that first shows the dialog also fills in its figures.
  RefreshTick_ = ShowTick_;
}

void TProgressDialog::SetCancelled(bool Value) {
  if (Value == Cancelled_) return;
  Cancelled_ = Value;
  if (Value) Hide();
}

void TProgressDialog::CancelButtonClick() {
  SetCancelled(true);
  ProcessMessages();
}

bool TProgressDialog::SegmentAdded() {
  if (Cancelled_) return false;
  std::int32_t n = SegmentCount_++;
  // One call in 16 does not even read the clock.
  if (n % 16 == 0) return false;
  std::uint32_t now = Clock_();
  ShowWhenDue(now);
  if (!RefreshDue(now)) return false;
  UpdateDisplay();
  ProcessMessages();
  return true;
}

bool TProgressDialog::SegmentChecked(bool HasErrors, std::int32_t Words, std::int32_t Unknown) {
  if (Cancelled_) return false;
  std::int32_t n = CheckedCount_ % 4096;
  ++CheckedCount_;
  if (HasErrors) ++WithErrorsCount_;
  // Running totals from the caller replace the old values; adding them would count words twice.
  WordCount_ = Words;
  WordErrorCount_ = Unknown;
  if (n == 0) return false;
  ProcessMessages();
  // A Cancel clicked just now hid the dialog; it must not come back.
  if (Cancelled_) return false;
  std::uint32_t now = Clock_();
  ShowWhenDue(now);
  if (!RefreshDue(now)) return false;
  UpdateDisplay();
  return true;
}

void TProgressDialog::ShowWhenDue(std::uint32_t Now) {
  if (!Visible_ && TickPassed(Now, ShowTick_)) Show();
}

bool TProgressDialog::RefreshDue(std::uint32_t Now) {
  if (!Visible_ || !TickPassed(Now, RefreshTick_)) return false;
  // Counted from Now, not from the old due tick, so a long pause is followed by one refresh and
  // not by a burst to catch up.
  RefreshTick_ = Now + RefreshInterval;
  return true;
}

void TProgressDialog::UpdateDisplay() {
  if (!View_) return;
  using Norvik::Platform::FormatThousands;
  using E = IProgressView::TEdit;
  View_->SetEditText(E::SegmentCountEdit, FormatThousands(SegmentCount_));
  View_->SetEditText(E::CorrectEdit, FormatThousands(CheckedCount_));
  View_->SetEditText(E::WithErrorsEdit, FormatThousands(WithErrorsCount_));
  View_->SetEditText(E::WordCountEdit, FormatThousands(WordCount_));
  View_->SetEditText(E::WordErrorEdit, FormatThousands(WordErrorCount_));
  std::int64_t position = 0;
  if (SegmentCount_ > 0) {
    // 64-bit so that millions of segments do not overflow the product.
    position = static_cast<std::int64_t>(CheckedCount_) * 100 / SegmentCount_;
  }
  View_->SetProgress(static_cast<std::int32_t>(position));
}

void TProgressDialog::Show() {
  Visible_ = true;
  if (View_) View_->Show();
}

void TProgressDialog::Hide() {
  Visible_ = false;
  if (View_) View_->Hide();
}

void TProgressDialog::BringToFront() {
  if (View_) View_->BringToFront();
}

void TProgressDialog::ProcessMessages() {
  if (View_) View_->ProcessMessages();
}

TProgressDialog* CurrentProgressDialog() { return Current; }
