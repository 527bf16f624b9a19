// What the dialog tells its window: the change record after each operation (so that a window
// mirrors only what changed), the requests through the view, the progress of a check run inside
// the open dialog, and the confirmation of a review nobody looks at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeSpeller.h"
#include "tests/unit/review/ListsFixture.h"

namespace {

// The tests start from rows a to e on the left and x and y on the right, so row 3 is d and entry 0
// is x.
class Changes : public ListsFixture {
 protected:
  void SetUp() override {
    Left({u"a", u"b", u"c", u"d", u"e"});
    Right({u"x", u"y"});
    // TakeChanges returns the record and empties it. Without this call the rows added above would
    // still be in the record and show up in what a test reads after its own step.
    D.TakeChanges();
  }
};

TEST_F(Changes, AnIdleMomentWithNothingNewChangesNothing) {
  D.MainActionListUpdate();
  D.TakeChanges();  // the first update enables the actions and shows the instance panel
  D.MainActionListUpdate();
  const TReviewChanges C = D.TakeChanges();
  EXPECT_FALSE(C.Any());
}

TEST_F(Changes, SelectingOneRowNamesOnlyThatRow) {
  D.Lists().SelectRow(3, true);
  const TReviewChanges C = D.TakeChanges();
  EXPECT_FALSE(C.LeftRows);
  EXPECT_FALSE(C.RightEntries);
  // The record names a span of rows. A single selected row gives a span that begins and ends on
  // it, here 3 to 3.
  EXPECT_EQ(C.LeftSelection.First, 3);
  EXPECT_EQ(C.LeftSelection.Last, 3);
  D.Lists().SelectRow(3, true);
  EXPECT_FALSE(D.TakeChanges().Any()) << "selecting a selected row again is no change";
}

TEST_F(Changes, TheSelectionTheWindowReportsIsNotMirroredBack) {
  // Rows 1 and 2 are b and c, with the caret on row 2. The right list takes one flag per entry
  // instead, so {true, false} selects x and leaves y. The window already shows this selection, so
  // recording it would send the window's own news back to it.
  D.Lists().SetLeftSelection({1, 2}, 2);
  D.Lists().SetRightSelection({true, false}, 0);
  EXPECT_FALSE(D.TakeChanges().Any());
  EXPECT_EQ(LeftSelected(), (Texts{u"b", u"c"}));
  EXPECT_EQ(RightSelected(), (Texts{u"x"}));
}

TEST_F(Changes, AMoveNamesBothLists) {
  SelectLeft({u"b"});
  FocusLeft(u"b");
  // Selecting and focusing b are changes too. They are dropped here so that the next record holds
  // what the move alone caused.
  D.TakeChanges();
  D.ActionDiscardSelectionExecute();
  const TReviewChanges C = D.TakeChanges();
  EXPECT_TRUE(C.LeftRows);
  EXPECT_TRUE(C.RightEntries);
  EXPECT_TRUE(C.RightSelection);
  EXPECT_TRUE(C.Focus) << "the keyboard focus went to the word list";
}

TEST_F(Changes, EnablingNamesTheActionsOnlyWhenAStateFlips) {
  // This first update brings the actions in line with the lists. Otherwise the update after the
  // selection would also report those first flips, and the test could not tell which one it saw.
  D.MainActionListUpdate();
  D.TakeChanges();
  SelectRight({u"x"});
  D.MainActionListUpdate();
  EXPECT_TRUE(D.TakeChanges().Actions) << "Accept Selected became enabled";
  D.MainActionListUpdate();
  EXPECT_FALSE(D.TakeChanges().Actions);
}

TEST_F(Changes, EnteringAListNamesTheShortcuts) {
  D.WordListViewEnter();
  EXPECT_TRUE(D.TakeChanges().ShortCuts);
  // The record depends on whether the keys differ, not on the call: a second enter without an exit
  // between them leaves the same shortcuts and stays silent.
  D.WordListViewEnter();
  EXPECT_FALSE(D.TakeChanges().ShortCuts) << "the same keys again";
  D.WordListViewExit();
  EXPECT_TRUE(D.TakeChanges().ShortCuts);
}

TEST_F(Changes, AModeSwitchAndAFontChangeNameCaptionsAndLayout) {
  D.ActionLayoutSwapWorkingModeExecute();
  TReviewChanges C = D.TakeChanges();
  EXPECT_TRUE(C.Captions);
  EXPECT_TRUE(C.LeftRows) << "the lists were exchanged";
  D.ActionLayoutIncFontSizeExecute();
  C = D.TakeChanges();
  EXPECT_TRUE(C.Layout);
  EXPECT_TRUE(C.Captions);
}

// No Setup has run here. A new dialog begins with a full record, so a window that mirrors just the
// named parts still draws all of them the first time.
TEST(DialogCreation, TheFirstRecordNamesEverything) {
  TSpellerConfirmDialog D;
  const TReviewChanges C = D.TakeChanges();
  EXPECT_TRUE(C.LeftRows && C.RightEntries && C.Captions && C.Actions && C.ShortCuts &&
              C.Instance && C.Layout);
}

TEST(DialogRecheck, TheDialogsOwnBarIsShownMovedAndHiddenThroughTheView) {
  TSegmentList Segments(true);
  // 4097 segments give one with index 4096, the first at which the bar may move. With 4096
  // segments the highest index is 4095 and the bar would stay at 0.
  for (std::int32_t i = 0; i < 4097; ++i) Segments.Add(new TSegmentData(i, u"", u"a"));
  auto Speller = std::make_shared<TFakeSpeller>();
  TUnknownWordList Report, Discarded;
  TSpellerConfirmDialog D;
  TRecordingView View;
  D.SetView(&View);
  std::uint32_t T = 0;
  // Time advances by 5000 ms with each reading, so the bar's condition that a second has passed is
  // met when index 4096 comes up.
  D.SetClock([&T] { return T += 5000; });
  D.Setup(0x0000, &Segments, &Report, &Discarded, Speller);
  ASSERT_TRUE(D.RunSpellCheck(true));
  // The least a run must send is three states: shown at 0, moved to 4097, hidden. The checks below
  // index the vector, hence the ASSERT.
  ASSERT_GE(View.Bars.size(), 3u);
  EXPECT_TRUE(View.Bars.front().Visible);
  EXPECT_EQ(View.Bars.front().Position, 0);
  EXPECT_EQ(View.Bars.front().Max, 4097);
  EXPECT_TRUE(View.Bars[1].Visible);
  EXPECT_EQ(View.Bars[1].Position, 4097) << "moved while the run went on";
  EXPECT_FALSE(View.Bars.back().Visible) << "hidden at the end";
  const TReviewChanges C = D.TakeChanges();
  EXPECT_TRUE(C.LeftRows && C.RightEntries && C.Captions) << "the run changed everything";
}

TEST(DialogHeadless, AnUnreviewedConfirmationReportsEveryWordInBothModes) {
  for (const std::uint8_t Mode : {std::uint8_t{0}, std::uint8_t{1}}) {
    SCOPED_TRACE(Mode);
    TSegmentList Segments(true);
    Segments.Add(new TSegmentData(1, u"", u"alfa beta"));
    auto Speller = std::make_shared<TFakeSpeller>();
    TUnknownWordList Report, Discarded;
    TSpellerConfirmDialog D;
    D.Setup(TSettings(Mode, 0), &Segments, &Report, &Discarded, Speller);
    ASSERT_TRUE(D.RunSpellCheck(false));
    // In mode 1 a commit normally reports just the words moved to the right list. Nobody moves any
    // here, yet both alfa and beta must reach Report, so the confirmation has to come before
    // CommitWords.
    EXPECT_EQ(D.ConfirmUnreviewed(), 1);
    EXPECT_EQ(D.ModalResult(), 1);
    D.CommitWords();
    EXPECT_EQ(Report.Words.Count(), 2) << "every found word is reported";
  }
}

}  // namespace
