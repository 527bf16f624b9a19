/*
 * Drives TProgressDialog with a clock that the test sets and a window that only records what it is
 * asked to do. TFixture ties them together: the dialog reads Now through one callback and gets a
 * TRecordingView from the other, and the view writes each call into a TViewLog that the test reads
 * afterwards. The tests move Now, report segments and compare counters, ticks and the log. A
 * dialog registers itself as the current one while none is, so a dialog outliving its test would
 * upset the tests that expect none at their start.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "progress/UProgressDialog.h"

namespace {

using E = IProgressView::TEdit;

// Everything the logic asked of its window.
struct TViewLog {
  int Shows = 0;
  int Hides = 0;
  int Fronts = 0;
  int Messages = 0;
  int Refreshes = 0;  // writes into SegmentCountEdit: one per UpdateDisplay
  bool Visible = false;
  std::map<E, std::u16string> Texts;
  // -1 until the first SetProgress, which tells "never set" from a progress of 0.
  std::int32_t Progress = -1;
  std::function<void()> OnMessages;  // what the user does while messages are processed
};

// The dialog holds the view through a unique_ptr, out of the test's reach, so the records live in
// a log that both sides share.
class TRecordingView : public IProgressView {
 public:
  explicit TRecordingView(std::shared_ptr<TViewLog> log) : log_(std::move(log)) {}
  void Show() override {
    ++log_->Shows;
    log_->Visible = true;
  }
  void Hide() override {
    ++log_->Hides;
    log_->Visible = false;
  }
  void BringToFront() override { ++log_->Fronts; }
  void SetEditText(E edit, const std::u16string& text) override {
    if (edit == E::SegmentCountEdit) ++log_->Refreshes;
    log_->Texts[edit] = text;
  }
  void SetProgress(std::int32_t position) override { log_->Progress = position; }
  void ProcessMessages() override {
    ++log_->Messages;
    if (log_->OnMessages) log_->OnMessages();
  }

 private:
  std::shared_ptr<TViewLog> log_;
};

// A dialog driven by a clock the test sets, with a recording view.
struct TFixture {
  // Milliseconds, moved by the test alone; the dialog sees no time pass between two changes.
  std::uint32_t Now;
  int ClockReads = 0;
  std::shared_ptr<TViewLog> Log = std::make_shared<TViewLog>();
  std::unique_ptr<TProgressDialog> Dialog;

  explicit TFixture(std::uint32_t start = 100000) : Now(start) {
    // Both callbacks capture `this`, so the dialog must not outlive the fixture.
    Dialog = std::make_unique<TProgressDialog>(
        [this] {
          ++ClockReads;
          return Now;
        },
        [this](TProgressDialog&) { return std::make_unique<TRecordingView>(Log); });
  }
  // The dialog goes first, while the clock value and the log its callbacks use still exist.
  ~TFixture() { Dialog.reset(); }
};

// Widens byte by byte, which is right for ASCII only; the tests pass it digits.
std::u16string Text(const char* s) {
  return std::u16string(s, s + std::char_traits<char>::length(s));
}

}  // namespace

TEST(ProgressDialog, CreationSetsBothTicksTwoSecondsAheadAndMakesItCurrent) {
  // Holds only if no earlier dialog is still alive.
  ASSERT_EQ(CurrentProgressDialog(), nullptr);
  {
    TFixture f(5000);
    EXPECT_EQ(f.Dialog->ShowTick(), 7000u);
    EXPECT_EQ(f.Dialog->RefreshTick(), 7000u);
    EXPECT_FALSE(f.Dialog->Visible());
    EXPECT_EQ(f.Log->Shows, 0);
    EXPECT_EQ(CurrentProgressDialog(), f.Dialog.get());
    {
      // A second dialog does not take the place of the current one, and its end leaves it.
      TFixture second;
      EXPECT_EQ(CurrentProgressDialog(), f.Dialog.get());
    }
    EXPECT_EQ(CurrentProgressDialog(), f.Dialog.get());
  }
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
}

TEST(ProgressDialog, TenFastSegmentsNeverShowIt) {
  TFixture f;
  for (int i = 0; i < 10; ++i) {
    // Ten steps of 90 ms make 900 ms, well short of the two seconds.
    f.Now += 90;
    EXPECT_FALSE(f.Dialog->SegmentAdded());
  }
  EXPECT_EQ(f.Dialog->SegmentCount(), 10);
  EXPECT_EQ(f.Log->Shows, 0);
  EXPECT_EQ(f.Log->Refreshes, 0);
  EXPECT_FALSE(f.Dialog->Visible());
}

TEST(ProgressDialog, SlowSegmentsShowItAfterTwoSecondsAndRefreshAboutOnceASecond) {
  // 1000 segments over 5 seconds.
  TFixture f;
  const std::uint32_t start = f.Now;
  std::uint32_t shownAt = 0;
  std::vector<std::uint32_t> refreshes;
  for (int i = 0; i < 1000; ++i) {
    // Call i comes at 5 * (i + 1) ms. The first time past 2000 is 2005 at i = 400, a multiple of
    // 16 that skips the clock, so the dialog shows at 2010. The refreshes after it come at 3015
    // and 4020; the next would need more than 5020, and the run ends at 5000.
    f.Now += 5;
    bool refreshed = f.Dialog->SegmentAdded();
    if (f.Log->Shows == 1 && shownAt == 0) shownAt = f.Now - start;
    // The return value must say exactly whether this call refreshed: `refreshes` still holds only
    // the earlier ones.
    EXPECT_EQ(refreshed, f.Log->Refreshes > static_cast<int>(refreshes.size()));
    if (refreshed) refreshes.push_back(f.Now - start);
  }
  EXPECT_EQ(f.Log->Shows, 1);
  EXPECT_GT(shownAt, 2000u);
  EXPECT_LE(shownAt, 2100u);
  ASSERT_EQ(refreshes.size(), 3u);  // at about 2, 3 and 4 seconds
  EXPECT_EQ(refreshes[0], shownAt);
  for (std::size_t i = 1; i < refreshes.size(); ++i) {
    EXPECT_GT(refreshes[i] - refreshes[i - 1], 1000u);
    EXPECT_LE(refreshes[i] - refreshes[i - 1], 1100u);
  }
  // Every refresh also lets the window handle its messages.
  EXPECT_EQ(f.Log->Messages, 3);
  // The display counts the segment being added: 4020 / 5 = 804, reached by the call with i = 803.
  EXPECT_EQ(f.Log->Texts[E::SegmentCountEdit], Text(std::to_string(refreshes.back() / 5).c_str()));
}

TEST(ProgressDialog, EverySixteenthSegmentSkipsTheClock) {
  TFixture f;
  // Creation reads the clock too, to set the ticks, so the count starts again here.
  f.ClockReads = 0;
  for (int i = 0; i < 48; ++i) f.Dialog->SegmentAdded();
  EXPECT_EQ(f.ClockReads, 45);  // segments 0, 16 and 32 make no clock test

  // Even when the time has come, a sixteenth call does not show the dialog; the next one does.
  f.Now += 5000;
  // The rule looks at the count before the call: it is 48 now, so the next call skips the clock
  // and the one after it, at 49, does not.
  ASSERT_EQ(f.Dialog->SegmentCount() % 16, 0);
  EXPECT_FALSE(f.Dialog->SegmentAdded());
  EXPECT_EQ(f.Log->Shows, 0);
  EXPECT_TRUE(f.Dialog->SegmentAdded());
  EXPECT_EQ(f.Log->Shows, 1);
}

TEST(ProgressDialog, OneCheckedSegmentIn4096SkipsMessagesAndClock) {
  TFixture f;
  f.ClockReads = 0;
  for (int i = 0; i < 8193; ++i) f.Dialog->SegmentChecked(i % 2 == 0, i * 3, i);
  // Calls 0, 4096 and 8192 skip the rest; the counters move on every call.
  EXPECT_EQ(f.Log->Messages, 8190);
  EXPECT_EQ(f.ClockReads, 8190);
  EXPECT_EQ(f.Dialog->CheckedCount(), 8193);
  EXPECT_EQ(f.Dialog->WithErrorsCount(), 4097);
  // The word arguments are running totals that replace the old value, so the last call's i = 8192
  // decides. The calls are not added up.
  EXPECT_EQ(f.Dialog->WordCount(), 8192 * 3);
  EXPECT_EQ(f.Dialog->WordErrorCount(), 8192);
}

TEST(ProgressDialog, CheckedSegmentsShowAndRefreshOnTheSameClock) {
  TFixture f;
  f.Dialog->SegmentChecked(false, 1, 0);  // the 4096th rule: no clock test
  // The show tick lies 2000 ms after the start. 1999 is too early and 2001 is late enough; the
  // refresh below likewise waits for more than 1000 ms after the last one.
  f.Now += 1999;
  EXPECT_FALSE(f.Dialog->SegmentChecked(false, 2, 0));
  EXPECT_EQ(f.Log->Shows, 0);
  f.Now += 2;
  EXPECT_TRUE(f.Dialog->SegmentChecked(true, 3, 1));
  EXPECT_EQ(f.Log->Shows, 1);
  f.Now += 1000;
  EXPECT_FALSE(f.Dialog->SegmentChecked(false, 4, 1));
  f.Now += 1;
  EXPECT_TRUE(f.Dialog->SegmentChecked(false, 5, 1));
  EXPECT_EQ(f.Log->Refreshes, 2);
}

TEST(ProgressDialog, DisplayShowsCheckedSegmentsIncludingThoseWithErrors) {
  TFixture f;
  for (int i = 0; i < 20; ++i) f.Dialog->SegmentAdded();
  for (int i = 0; i < 10; ++i) f.Dialog->SegmentChecked(i < 3, 40 + i, 7);
  f.Dialog->UpdateDisplay();
  EXPECT_EQ(f.Log->Texts[E::SegmentCountEdit], u"20");
  // All ten checked segments, the three with errors among them, not the seven without.
  EXPECT_EQ(f.Log->Texts[E::CorrectEdit], u"10");
  EXPECT_EQ(f.Log->Texts[E::WithErrorsEdit], u"3");
  EXPECT_EQ(f.Log->Texts[E::WordCountEdit], u"49");
  EXPECT_EQ(f.Log->Texts[E::WordErrorEdit], u"7");
  // Checked against added segments: 10 of 20.
  EXPECT_EQ(f.Log->Progress, 50);
}

TEST(ProgressDialog, ProgressIsZeroWithoutSegmentsAndTruncatesThePercentage) {
  TFixture f;
  f.Dialog->UpdateDisplay();
  EXPECT_EQ(f.Log->Progress, 0);
  for (int i = 0; i < 3; ++i) f.Dialog->SegmentAdded();
  f.Dialog->SegmentChecked(false, 0, 0);
  f.Dialog->SegmentChecked(false, 0, 0);
  f.Dialog->UpdateDisplay();
  // 2 of 3 is 66.67 percent, cut to 66.
  EXPECT_EQ(f.Log->Progress, 66);
}

TEST(ProgressDialog, CountsUseTheUsersThousandsSeparator) {
  TFixture f;
  for (std::int32_t i = 0; i < 1234; ++i) f.Dialog->SegmentAdded();
  f.Dialog->SegmentChecked(true, 1'500'000, 20'345);
  f.Dialog->UpdateDisplay();
  // Taken from the platform, so the expected texts fit whatever separator the user has set.
  const std::u16string sep = Norvik::Platform::ThousandsSeparator();
  EXPECT_EQ(f.Log->Texts[E::SegmentCountEdit], u"1" + sep + u"234");
  EXPECT_EQ(f.Log->Texts[E::WordCountEdit], u"1" + sep + u"500" + sep + u"000");
  EXPECT_EQ(f.Log->Texts[E::WordErrorEdit], u"20" + sep + u"345");
  EXPECT_EQ(f.Log->Texts[E::CorrectEdit], u"1");
  EXPECT_EQ(f.Log->Progress, 0);  // 100 / 1234
}

TEST(ProgressDialog, CancelHidesItAndStopsEveryCounter) {
  TFixture f;
  for (int i = 0; i < 5; ++i) f.Dialog->SegmentAdded();
  f.Now += 3000;
  // The sixth call sees a count of 5, so it does test the clock, 3000 ms after the start, and
  // shows the dialog.
  f.Dialog->SegmentAdded();
  ASSERT_EQ(f.Log->Shows, 1);
  int messages = f.Log->Messages;
  f.Dialog->CancelButtonClick();
  EXPECT_TRUE(f.Dialog->Cancelled());
  EXPECT_EQ(f.Log->Hides, 1);
  EXPECT_FALSE(f.Log->Visible);
  EXPECT_EQ(f.Log->Messages, messages + 1);  // the click handler processes messages too

  f.Now += 5000;
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(f.Dialog->SegmentAdded());
    EXPECT_FALSE(f.Dialog->SegmentChecked(true, 99, 99));
  }
  // Still the six from before the click: a cancelled dialog ignores both kinds of report.
  EXPECT_EQ(f.Dialog->SegmentCount(), 6);
  EXPECT_EQ(f.Dialog->CheckedCount(), 0);
  EXPECT_EQ(f.Dialog->WithErrorsCount(), 0);
  EXPECT_EQ(f.Dialog->WordCount(), 0);
  EXPECT_EQ(f.Log->Shows, 1);
  EXPECT_FALSE(f.Log->Visible);
}

TEST(ProgressDialog, CancelClickedWhileACheckedSegmentProcessesMessagesKeepsItHidden) {
  TFixture f;
  // Uses up call 0, which skips messages and clock, so that the next call reaches both.
  f.Dialog->SegmentChecked(false, 0, 0);
  f.Now += 2500;  // due to show itself
  f.Log->OnMessages = [&] {
    f.Log->OnMessages = nullptr;
    f.Dialog->CancelButtonClick();
  };
  // Messages are processed before the dialog decides to show itself, so a cancel arriving there
  // still prevents the show.
  EXPECT_FALSE(f.Dialog->SegmentChecked(false, 1, 0));
  EXPECT_TRUE(f.Dialog->Cancelled());
  EXPECT_EQ(f.Log->Shows, 0);
  EXPECT_FALSE(f.Log->Visible);
  EXPECT_FALSE(f.Dialog->Visible());
}

TEST(ProgressDialog, SetCancelledTwiceHidesOnceAndFalseClearsWithoutShowing) {
  TFixture f;
  f.Dialog->Show();
  f.Dialog->SetCancelled(true);
  // Already cancelled, so the window is not hidden a second time.
  f.Dialog->SetCancelled(true);
  EXPECT_EQ(f.Log->Hides, 1);
  EXPECT_TRUE(f.Dialog->Cancelled());
  f.Dialog->SetCancelled(false);
  EXPECT_FALSE(f.Dialog->Cancelled());
  EXPECT_EQ(f.Log->Shows, 1);  // only the explicit Show above
  EXPECT_EQ(f.Log->Hides, 1);
  EXPECT_FALSE(f.Log->Visible);
  f.Dialog->SetCancelled(false);
  EXPECT_EQ(f.Log->Hides, 1);
}

TEST(ProgressDialog, ATickCounterThatWrapsDuringTheJobStillShowsAndRefreshes) {
  // The wrap falls before the show, inside the first two seconds, and between refreshes.
  for (std::uint32_t start : {0xFFFFFFFFu - 2050u, 0xFFFFFFFFu - 1500u, 0xFFFFFFFFu - 500u,
                              0xFFFFFFFFu - 2600u, 0x7FFFFFFFu - 1500u}) {
    SCOPED_TRACE(start);
    // With start 0xFFFFFFFF - 500 the show tick, 2000 later, wraps to 1499. A plain Now > tick
    // would hold at once, so the test needs a comparison that survives the wrap. The last start
    // crosses 0x80000000 instead, where a signed reading changes sign.
    TFixture f(start);
    // Takes the count past 0, whose call makes no clock test.
    f.Dialog->SegmentAdded();
    f.Now = start + 1000;
    EXPECT_FALSE(f.Dialog->SegmentAdded());
    EXPECT_EQ(f.Log->Shows, 0);
    f.Now = start + 2100;
    EXPECT_TRUE(f.Dialog->SegmentAdded());
    EXPECT_EQ(f.Log->Shows, 1);
    f.Now = start + 3000;
    EXPECT_FALSE(f.Dialog->SegmentAdded());
    // Shown at 2100, so the next refresh is due after 3100: 3000 is too early, 3101 is not.
    f.Now = start + 3101;
    EXPECT_TRUE(f.Dialog->SegmentAdded());
    EXPECT_EQ(f.Log->Refreshes, 2);
  }
}

TEST(ProgressDialog, BringToFrontAndShowReachTheWindow) {
  TFixture f;
  f.Dialog->BringToFront();
  EXPECT_EQ(f.Log->Fronts, 1);
  f.Dialog->Show();
  EXPECT_TRUE(f.Dialog->Visible());
  EXPECT_TRUE(f.Log->Visible);
}

TEST(CurrentProgressDialog, TheFirstDialogStaysCurrentUntilItGoes) {
  ASSERT_EQ(CurrentProgressDialog(), nullptr);
  auto first = std::make_unique<TProgressDialog>();
  EXPECT_EQ(CurrentProgressDialog(), first.get());
  EXPECT_FALSE(first->Visible());
  auto second = std::make_unique<TProgressDialog>();
  EXPECT_EQ(CurrentProgressDialog(), first.get()) << "a dialog becomes current only when none is";
  // Ending a dialog that is not the current one must leave the current one in place.
  second.reset();
  EXPECT_EQ(CurrentProgressDialog(), first.get());
  first.reset();
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
}

TEST(CurrentProgressDialog, WithoutAViewFactoryItCountsWithoutAWindow) {
  // Built without a clock or a view factory, so the display update, the bring-to-front and the
  // cancel must all cope with having no window, while counters and cancel flag work as usual.
  TProgressDialog dialog;
  for (int i = 0; i < 100; ++i) dialog.SegmentAdded();
  dialog.SegmentChecked(true, 5, 1);
  dialog.UpdateDisplay();
  dialog.BringToFront();
  dialog.CancelButtonClick();
  EXPECT_TRUE(dialog.Cancelled());
  EXPECT_EQ(dialog.SegmentCount(), 100);
}
