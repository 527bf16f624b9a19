// The instance panel's logic: the current instance and its clamping, the refresh rule, the texts
// and marks shown, stepping, the font size bounds and the layout that follows a font change.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "review/USpellerConfirmDialog.h"

namespace {

using ::testing::ElementsAre;
using TMarks = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Assertion messages are narrow streams, so UTF-16 words go through this conversion before they
// are printed.
std::string U8(const std::u16string& S) { return Norvik::Platform::Utf16ToUtf8(S); }

// Each test gets a fresh dialog and drives it through its own calls instead of through window
// messages. Words are built from real segments, so the texts the panel shows can be traced back to
// the targets a test passed in.
class InstancePanelTest : public ::testing::Test {
 protected:
  // A word of the left list with one instance per target.
  TUnknownWord* AddWord(const std::u16string& Text, std::vector<std::u16string> Targets) {
    // AddFound hands back the word that gathers the instances, and the last result goes to the
    // left list. Targets must therefore hold at least one entry, because with none AddLeft would
    // be given a null word.
    TUnknownWord* Word = nullptr;
    for (const std::u16string& Target : Targets) {
      // The number is the list's count before the segment is added, so segments are numbered from
      // 0 in the order of creation. The source is the target with "vir " in front, which lets a
      // test derive the expected source text from the target.
      auto* Segment = new TSegmentData(Segments.Count(), u"vir " + Target, Target);
      Segments.Add(Segment);
      Word = Dialog.Lists().AddFound(Text, Segment);
    }
    Dialog.Lists().AddLeft(Word);
    return Word;
  }
  // The targets differ only in their run of x: "dve" with 2 instances gets "dve x" and "dve xx".
  // No two instances of a word show the same text.
  TUnknownWord* AddWordWithInstances(const std::u16string& Text, int Count) {
    std::vector<std::u16string> Targets;
    for (int I = 1; I <= Count; ++I) Targets.push_back(Text + u" " + std::u16string(I, u'x'));
    return AddWord(Text, Targets);
  }
  // The list has to be entered first: as long as no list has been entered, the panel has no
  // current word, whatever row is focused.
  void FocusRow(std::int32_t Row) {
    Dialog.WordListViewEnter();
    Dialog.Lists().FocusRow(Row);
  }

  // Segments is declared before Dialog and so is destroyed after it. The dialog's words point to
  // these segments, and this order keeps the segments alive as long as the dialog.
  TSegmentList Segments{true};
  TSpellerConfirmDialog Dialog;
};

// GetCurrentInstance does more than read: it brings the selector into the range of the current
// word and stores the result. The test therefore compares both the returned number and the
// selector's state after the call.
TEST_F(InstancePanelTest, InstanceNumberIsKeptWithinTheNewWordsCount) {
  AddWordWithInstances(u"devet", 9);
  AddWordWithInstances(u"dve", 2);
  struct TCase {
    TUpDownState Before;
    std::int32_t Row;
    TUpDownState After;
  };
  // On the word with 2 instances a position of 4 is cut to 2, and the maximum becomes 2. Going
  // back to 9 instances raises the maximum but leaves the 2. A position of 0 or -3 becomes 1, and
  // a minimum of 0 becomes 1 along with it.
  const TCase Cases[] = {
      {{1, 9, 4}, 0, {1, 9, 4}},
      {{1, 9, 4}, 1, {1, 2, 2}},
      {{1, 2, 2}, 0, {1, 9, 2}},
      {{1, 9, 10}, 0, {1, 9, 9}},
      {{0, 0, 0}, 0, {1, 9, 1}},
      {{0, 0, 0}, 1, {1, 2, 1}},
      {{1, 9, -3}, 1, {1, 2, 1}},
      {{1, 2, 2}, 1, {1, 2, 2}},
      // Where the position already is the number, only the maximum follows the word.
      {{0, 5, 2}, 0, {0, 9, 2}},
  };
  for (const TCase& C : Cases) {
    FocusRow(C.Row);
    // The selector is set after the focus has moved, so the call below starts from exactly this
    // state, whatever the change of row did to it.
    Dialog.InstancePanel().SetSelector(C.Before);
    const TInstanceRef R = Dialog.InstancePanel().GetCurrentInstance();
    const TUpDownState& S = Dialog.InstancePanel().CurrentSegmentUpDown();
    const std::string Case = std::to_string(C.Before.Position) + " row " + std::to_string(C.Row);
    EXPECT_EQ(R.Word, Dialog.Lists().UnknownWords().Items(C.Row)) << Case;
    EXPECT_EQ(R.Text, Dialog.Lists().UnknownWords().Items(C.Row)->Text) << Case;
    EXPECT_EQ(R.Number, C.After.Position) << Case;
    EXPECT_EQ(S.Min, C.After.Min) << Case;
    EXPECT_EQ(S.Max, C.After.Max) << Case;
    EXPECT_EQ(S.Position, C.After.Position) << Case;
  }
}

TEST_F(InstancePanelTest, StepsFromWordToWord) {
  AddWordWithInstances(u"devet", 9);
  AddWordWithInstances(u"dve", 2);
  AddWordWithInstances(u"spet", 9);
  FocusRow(0);
  Dialog.InstancePanel().SetSelectorPosition(4);
  EXPECT_EQ(Dialog.InstancePanel().GetCurrentInstance().Number, 4);
  FocusRow(2);
  EXPECT_EQ(Dialog.InstancePanel().GetCurrentInstance().Number, 4);  // 9 instances keep 4
  FocusRow(1);
  EXPECT_EQ(Dialog.InstancePanel().GetCurrentInstance().Number, 2);  // 2 instances cut it down
  // The earlier 4 does not come back with the longer word. Cutting it to 2 overwrote the selector,
  // and 2 is valid among 9 instances.
  FocusRow(0);
  EXPECT_EQ(Dialog.InstancePanel().GetCurrentInstance().Number, 2);
}

TEST_F(InstancePanelTest, WithoutACurrentWordTheSelectorIsZero) {
  AddWordWithInstances(u"beseda", 3);
  struct TCase {
    const char* What;
    TFocus ActiveList;
    std::int32_t FocusedRow, ItemIndex;
  };
  // The cases fail to give a word for different reasons: no active list, an active left list with
  // focused row -1, and an active right list with item index -1. In each, the index belonging to
  // the other list is 0, which must not be used instead.
  const TCase Cases[] = {
      {"no list entered", TFocus::Other, 0, 0},
      {"left list without a focused row", TFocus::WordListView, -1, 0},
      {"right list without a current entry", TFocus::ExcludedListBox, 0, -1},
  };
  // With an entry present on the right, the last case has no word because its item index is -1 and
  // not because the list is empty.
  Dialog.Lists().AddRight(u"drugo", Dialog.Lists().UnknownWords().Items(0));
  // In this order: no list is entered before the first case.
  for (const TCase& C : Cases) {
    Dialog.Lists().SetItemIndex(C.ItemIndex);
    if (C.ActiveList == TFocus::WordListView) Dialog.WordListViewEnter();
    if (C.ActiveList == TFocus::ExcludedListBox) Dialog.ExcludedListBoxEnter();
    Dialog.Lists().FocusRow(C.FocusedRow);
    // The selector starts with nonzero values in every field, so the zeros checked below can come
    // only from the call that follows.
    Dialog.InstancePanel().SetSelector({1, 3, 2});
    const TInstanceRef R = Dialog.InstancePanel().GetCurrentInstance();
    EXPECT_EQ(R.Word, nullptr) << C.What;
    EXPECT_EQ(R.Number, 0) << C.What;
    EXPECT_TRUE(R.Text.empty()) << C.What;
    EXPECT_EQ(Dialog.InstancePanel().CurrentSegmentUpDown().Min, 0) << C.What;
    EXPECT_EQ(Dialog.InstancePanel().CurrentSegmentUpDown().Max, 0) << C.What;
    EXPECT_EQ(Dialog.InstancePanel().CurrentSegmentUpDown().Position, 0) << C.What;
  }
}

TEST_F(InstancePanelTest, RightListShowsItsCurrentEntryWhileTheFocusIsElsewhere) {
  AddWordWithInstances(u"levo", 1);
  TUnknownWord* Right = nullptr;
  // Three findings of the same text collect in one word, so selector position 3 is within range
  // and must come back uncut.
  for (int I = 0; I < 3; ++I) {
    auto* Segment = new TSegmentData(100 + I, u"vir", u"cilj desno");
    Segments.Add(Segment);
    Right = Dialog.Lists().AddFound(u"desno", Segment);
  }
  Dialog.Lists().AddRight(u"desno", Right);
  Dialog.Lists().SetItemIndex(0);
  Dialog.ExcludedListBoxEnter();
  // Moving the focus to the segment edits does not change which list counts as the active one. The
  // right list's item 0 remains the source of the current instance while the user works in the
  // panel.
  Dialog.ControlFocused(TFocus::SegmentEdits);
  Dialog.InstancePanel().SetSelectorPosition(3);
  const TInstanceRef R = Dialog.InstancePanel().GetCurrentInstance();
  EXPECT_EQ(R.Word, Right);
  EXPECT_EQ(R.Number, 3);
  EXPECT_EQ(R.Text, u"desno");
}

TEST_F(InstancePanelTest, OneInstanceShowsOfOneAndStepsNowhere) {
  AddWord(u"sam", {u"sam samcat"});
  FocusRow(0);
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 1");
  EXPECT_EQ(Dialog.InstancePanel().CurrentSegmentUpDown().Position, 1);
  // Both steps run against the same word: previous would lead to 0 and next to 2, and each must
  // leave the selector on 1.
  for (auto Step : {&TInstancePanel::ActionInstancePreviousExecute,
                    &TInstancePanel::ActionInstanceNextExecute}) {
    (Dialog.InstancePanel().*Step)();
    Dialog.InstancePanel().RefreshInstancePanel();
    EXPECT_EQ(Dialog.InstancePanel().CurrentSegmentUpDown().Position, 1);
    EXPECT_EQ(Dialog.InstancePanel().LastShown().Number, 1);
    EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), u"sam samcat");
  }
}

// The selector's position is a 16-bit number, so its maximum stops at 32767 even when a word has
// more instances. The label still gives the true count of 40000.
TEST_F(InstancePanelTest, SelectorReachesInstance32767AndStepsNoFurther) {
  TUnknownWord* Word = nullptr;
  // Only the number of instances matters here, so the segments are null. The refresh below thus
  // also runs on an instance that has no segment behind it.
  for (int I = 0; I < 40000; ++I) Word = Dialog.Lists().AddFound(u"pogost", nullptr);
  Dialog.Lists().AddLeft(Word);
  FocusRow(0);
  Dialog.InstancePanel().SetSelectorPosition(32767);
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_EQ(Dialog.InstancePanel().CurrentSegmentUpDown().Max, 32767);
  EXPECT_EQ(Dialog.InstancePanel().LastShown().Number, 32767);
  EXPECT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 40000");
  Dialog.InstancePanel()
      .ActionInstanceNextExecute();  // no wrap to a negative number, and so to instance 1
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_EQ(Dialog.InstancePanel().LastShown().Number, 32767);
}

TEST_F(InstancePanelTest, SteppingWalksTheInstancesAndStopsAtTheEnds) {
  AddWord(u"a", {u"a 1", u"a 2", u"a 3"});
  FocusRow(0);
  Dialog.InstancePanel().RefreshInstancePanel();
  // Starting on instance 1, the position goes 2, 3, 3, 2, 1, 1. The third and the sixth step press
  // against an end, where the position must stay and not wrap round to the other side.
  const std::vector<std::pair<bool, std::u16string>> Steps = {{true, u"a 2"},  {true, u"a 3"},
                                                              {true, u"a 3"},  {false, u"a 2"},
                                                              {false, u"a 1"}, {false, u"a 1"}};
  for (const auto& [Next, Target] : Steps) {
    if (Next) {
      Dialog.InstancePanel().ActionInstanceNextExecute();
    } else {
      Dialog.InstancePanel().ActionInstancePreviousExecute();
    }
    // A step moves the selector, and the refresh then loads the texts of the new instance. Both
    // are needed before the texts are compared.
    Dialog.InstancePanel().RefreshInstancePanel();
    EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), Target);
    EXPECT_EQ(Dialog.InstancePanel().SourceSegmentText(), u"vir " + Target);
  }
}

TEST_F(InstancePanelTest, RefreshReloadsOnlyOnChangeAndAsksForARepaintWhenNChanges) {
  AddWord(u"a", {u"a 1", u"a 2"});
  AddWord(u"b", {u"b 1", u"b 2"});
  FocusRow(0);
  // A repaint of the left list is asked for only while that list has the focus, because its
  // focused row shows the selector's number. Without this line the first expectation below could
  // not hold.
  Dialog.ControlFocused(TFocus::WordListView);
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_TRUE(Dialog.TakeChanges().LeftRepaint);  // 0 to 1

  // Nothing changed: the panel is not loaded again.
  Dialog.TakeChanges();
  // The changes were taken and dropped just before, so the flag checked next can only come from
  // this refresh. Reading the changes also resets them, which is why each expectation takes them
  // once.
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_FALSE(Dialog.TakeChanges().Instance);

  // Another word at the same number: reloaded, no repaint.
  FocusRow(1);
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), u"b 1");
  EXPECT_FALSE(Dialog.TakeChanges().LeftRepaint);

  // Another number with the focus in the list: repaint.
  Dialog.InstancePanel().ActionInstanceNextExecute();
  // The step from b 1 to b 2 changes the number, unlike the change of word before it, which stayed
  // at 1. Only the change of number asks for the list to be repainted.
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), u"b 2");
  EXPECT_TRUE(Dialog.TakeChanges().LeftRepaint);

  // Another number with the focus elsewhere: no repaint.
  Dialog.TakeChanges();
  Dialog.ControlFocused(TFocus::SegmentEdits);
  Dialog.InstancePanel().ActionInstancePreviousExecute();
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), u"b 1");
  EXPECT_FALSE(Dialog.TakeChanges().LeftRepaint);
}

TEST_F(InstancePanelTest, RefreshNoticesADifferentWordAtTheSameAddress) {
  // A check run frees the words and makes new ones, which may reuse a freed word's memory: the
  // same reference, number and text must still show the new word's instances.
  TUnknownWord* Word = AddWord(u"a", {u"a 1"});
  FocusRow(0);
  Dialog.InstancePanel().RefreshInstancePanel();
  ASSERT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 1");

  TSegmentData Other(7, u"vir drugi", u"a drugi");
  // Replacing the instances in place leaves the word's address, its text and the number 1 as they
  // were. A refresh that compared only these three would keep showing "of 1" and the old target.
  Word->Instances.Clear();
  Word->Instances.Add(&Other);
  Word->Instances.Add(Segments.Get(0));
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 2");
  EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), u"a drugi");
}

// The left list holds a word, but having one is not enough: the panel stays empty until a list has
// been entered.
TEST_F(InstancePanelTest, BeforeAnyListIsEnteredThePanelIsEmpty) {
  AddWord(u"a", {u"a 1"});
  Dialog.InstancePanel().RefreshInstancePanel();
  EXPECT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 0");
  EXPECT_TRUE(Dialog.InstancePanel().SourceSegmentText().empty());
  EXPECT_TRUE(Dialog.InstancePanel().TargetSegmentText().empty());
}

// Marks are pairs of a zero-based start and a length in code units. Case is ignored even for a
// word with a capital, so LJUBLJANA is marked too, unlike in the list's sample, where a capital
// makes case count.
TEST_F(InstancePanelTest, TargetMarksEveryOccurrenceBoundedByNonLetters) {
  struct TCase {
    std::u16string Word, Target;
    TMarks Marks;
  };
  // In "xabc abcd abc" the first match follows a letter and the second is followed by one, so only
  // the one at 10 is left. In "abcabc" each match touches the other, and in "aaa" both possible
  // matches have a letter beside them.
  const TCase Cases[] = {
      {u"hiša", u"Hiša in hiša.", {{0, 4}, {8, 4}}},
      {u"abc", u"abc1 abc", {{0, 3}, {5, 3}}},  // a digit does not bar it here
      {u"abc", u"1abc", {{1, 3}}},
      {u"abc", u"xabc abcd abc", {{10, 3}}},
      {u"abc", u"abcabc", {}},
      {u"aa", u"aaa", {}},
      {u"aa", u"aa-aa", {{0, 2}, {3, 2}}},
      {u"Ljubljana", u"LJUBLJANA, Ljubljana", {{0, 9}, {11, 9}}},
      {u"", u"prazno", {}},
  };
  for (const TCase& C : Cases) {
    TUnknownWord Word(C.Word);
    TSegmentData Segment(1, u"hiša abc", C.Target);
    Word.Instances.Add(&Segment);
    // ShowInstance is given the word directly, so no list, focus or selector takes part, and the
    // result depends on this reference alone.
    Dialog.InstancePanel().ShowInstance(TInstanceRef{&Word, 1, C.Word});
    EXPECT_EQ(Dialog.InstancePanel().TargetMarks(), C.Marks)
        << U8(C.Word) << " in " << U8(C.Target);
    EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), C.Target);
    EXPECT_EQ(Dialog.InstancePanel().SourceSegmentText(), u"hiša abc");
    EXPECT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 1");
  }
}

TEST_F(InstancePanelTest, ShowInstanceWithoutAWordEmptiesThePanel) {
  TUnknownWord Word(u"beseda");
  TSegmentData Segment(1, u"vir beseda", u"cilj beseda");
  Word.Instances.Add(&Segment);
  // The same segment is added twice so that instance 2 exists. In "cilj beseda" the word starts
  // after four letters and a space, which gives the mark (5, 6).
  Word.Instances.Add(&Segment);
  Dialog.InstancePanel().ShowInstance(TInstanceRef{&Word, 2, u"beseda"});
  EXPECT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 2");
  EXPECT_THAT(Dialog.InstancePanel().TargetMarks(), ElementsAre(std::make_pair(5, 6)));

  // Either half of the reference being absent is enough to empty the panel: a null word with a
  // usable number, or a real word with number 0.
  const TInstanceRef Empties[] = {{nullptr, 1, u"beseda"}, {&Word, 0, u"beseda"}};
  for (const TInstanceRef& I : Empties) {
    // The panel is filled again before each empty reference, so the second case cannot pass merely
    // because the first one left the panel empty.
    Dialog.InstancePanel().ShowInstance(TInstanceRef{&Word, 2, u"beseda"});
    Dialog.InstancePanel().ShowInstance(I);
    EXPECT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 0");
    EXPECT_TRUE(Dialog.InstancePanel().SourceSegmentText().empty());
    EXPECT_TRUE(Dialog.InstancePanel().TargetSegmentText().empty());
    EXPECT_TRUE(Dialog.InstancePanel().TargetMarks().empty());
  }
}

TEST_F(InstancePanelTest, PanelHeightIsSharedBelowTheSelectorRow) {
  struct TCase {
    std::int32_t PanelHeight, EditTop, EditHeight;
    std::int32_t Y, H, TargetTop;
  };
  // The first edit starts 6 below the selector row: 5 + 21 + 6 = 32. The remaining 139 - 32 = 107
  // is halved to 53. Each edit is 10 less than its half, so 43 high, and the second starts at 32 +
  // 53 = 85.
  const TCase Cases[] = {
      {139, 5, 21, 32, 43, 85},  // 107 / 2 = 53 toward zero
      {140, 5, 21, 32, 44, 86},
      {300, 8, 25, 39, 120, 169},
  };
  for (const TCase& C : Cases) {
    Dialog.InstancePanel().SetSegmentPanelHeight(C.PanelHeight);
    Dialog.InstancePanel().SetSelectorRow(C.EditTop, C.EditHeight);
    Dialog.InstancePanel().SegmentPanelResize();
    EXPECT_EQ(Dialog.InstancePanel().Geometry().SourceSegmentEditTop, C.Y) << C.PanelHeight;
    EXPECT_EQ(Dialog.InstancePanel().Geometry().SourceSegmentEditHeight, C.H) << C.PanelHeight;
    EXPECT_EQ(Dialog.InstancePanel().Geometry().TargetSegmentEditTop, C.TargetTop) << C.PanelHeight;
    EXPECT_EQ(Dialog.InstancePanel().Geometry().TargetSegmentEditHeight, C.H) << C.PanelHeight;
  }
}

TEST_F(InstancePanelTest, FontSizeStaysBetweenEightAndFourteen) {
  struct TCase {
    std::int32_t Size;
    bool IncEnabled, DecEnabled;
    std::int32_t AfterInc, AfterDec;
  };
  // At 8 the decrease is disabled and at 14 the increase. The last two columns also run the
  // disabled action, which must leave the size alone, so the bounds hold even when an action is
  // executed without regard to its enabled state.
  const TCase Cases[] = {
      {8, true, false, 9, 8},
      {9, true, true, 10, 8},
      {13, true, true, 14, 12},
      {14, false, true, 14, 13},
  };
  for (const TCase& C : Cases) {
    Dialog.ChangeFontSize(C.Size);
    Dialog.MainActionListUpdate();
    EXPECT_EQ(Dialog.MainActionList().ActionLayoutIncFontSize.Enabled, C.IncEnabled) << C.Size;
    EXPECT_EQ(Dialog.MainActionList().ActionLayoutDecFontSize.Enabled, C.DecEnabled) << C.Size;
    Dialog.ActionLayoutIncFontSizeExecute();
    EXPECT_EQ(Dialog.InstancePanel().FontSize(), C.AfterInc) << C.Size;
    // The increase above has already changed the size, so the case's size is set again before the
    // decrease is tried.
    Dialog.ChangeFontSize(C.Size);
    Dialog.ActionLayoutDecFontSizeExecute();
    EXPECT_EQ(Dialog.InstancePanel().FontSize(), C.AfterDec) << C.Size;
  }
}

TEST_F(InstancePanelTest, IdleUpdateRefreshesThePanelAndTheFontActions) {
  AddWord(u"a", {u"a 1", u"a 2"});
  FocusRow(0);
  Dialog.Lists().SelectRow(0, true);
  Dialog.ChangeFontSize(14);
  Dialog.MainActionListUpdate();
  EXPECT_FALSE(Dialog.MainActionList().ActionLayoutIncFontSize.Enabled);
  EXPECT_TRUE(Dialog.MainActionList().ActionLayoutDecFontSize.Enabled);
  EXPECT_EQ(Dialog.InstancePanel().SegmentCountLabel(), u"of 2");
  EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), u"a 1");
  // The step alone only moves the selector. The second idle update notices the new number and
  // loads "a 2", without a direct call to the panel's refresh.
  Dialog.InstancePanel().ActionInstanceNextExecute();
  Dialog.MainActionListUpdate();
  EXPECT_EQ(Dialog.InstancePanel().TargetSegmentText(), u"a 2");
}

// The window's measurements of its font for each size.
class TSizedFont final : public ITextMeasurer {
 public:
  void SetFont(std::u16string_view, std::int32_t Points) override { Points_ = Points; }
  std::int32_t TextWidth(std::u16string_view Text) override {
    // Only the width of "Instance" grows with the font, at five pixels a point. Every other text
    // has a fixed seven pixels per code unit, so the left edge of the edit beside that label can
    // be checked exactly.
    return Text == u"Instance" ? 5 * Points_ : static_cast<std::int32_t>(Text.size()) * 7;
  }
  std::int32_t LineHeight() override { return Points_ + 5; }

 private:
  std::int32_t Points_ = 0;
};

TEST(InstancePanelLayout, FontChangeLaysTheListsOutBelowTheirLabel) {
  // The dialog keeps a pointer to this font, so the font is declared first and outlives it.
  TSizedFont Font;
  TReviewEnvironment Environment;
  Environment.Measurer = &Font;
  TSpellerConfirmDialog Dialog(Environment);
  auto& G = Dialog.InstancePanel().Geometry();
  // Sizes go up and down again, so a layout that merely added to the former positions would drift
  // and fail. G is a reference and shows the new geometry after each change.
  for (std::int32_t Size : {8, 14, 10, 9}) {
    // Both bottom edges are taken before the font changes. A taller label pushes the tops of the
    // lists down, and the lists must give up height instead of moving their lower edges.
    const std::int32_t ListBottom = G.WordListViewTop + G.WordListViewHeight;
    const std::int32_t BoxBottom = G.ExcludedListBoxTop + G.ExcludedListBoxHeight;
    Dialog.ChangeFontSize(Size);
    EXPECT_EQ(Dialog.InstancePanel().FontSize(), Size);
    EXPECT_EQ(G.Label1Height, Size + 5);
    EXPECT_EQ(G.Label1Top, G.OptionsFrameTop + Dialog.OptionsFrame().Height + 8) << Size;
    EXPECT_EQ(G.ExcludedLabelTop, G.Label1Top) << Size;
    EXPECT_EQ(G.WordListViewTop, G.Label1Top + G.Label1Height + 3) << Size;
    EXPECT_EQ(G.ExcludedListBoxTop, G.WordListViewTop) << Size;
    EXPECT_EQ(G.WordListViewTop + G.WordListViewHeight, ListBottom) << Size;
    EXPECT_EQ(G.ExcludedListBoxTop + G.ExcludedListBoxHeight, BoxBottom) << Size;
    EXPECT_EQ(G.DiscardButtonTop, G.WordListViewTop) << Size;
    EXPECT_EQ(G.AcceptButtonTop, G.WordListViewTop + 32) << Size;
    EXPECT_EQ(G.CurrentSegmentEditLeft, G.Label3Left + 5 * Size + 8) << Size;
    EXPECT_EQ(G.SegmentCountLabelLeft,
              G.CurrentSegmentEditLeft + G.CurrentSegmentEditWidth + G.UpDownWidth + 8)
        << Size;
    // The rich edits follow the new selector row.
    EXPECT_EQ(G.SourceSegmentEditTop, G.CurrentSegmentEditTop + Size + 13 + 6) << Size;
  }
}

TEST_F(InstancePanelTest, FontChangeSizesTheOptionsFrameForTheNewFont) {
  // The smaller size is set explicitly, so the comparison does not depend on the size a new dialog
  // starts with.
  Dialog.ChangeFontSize(8);
  const std::int32_t Small = Dialog.OptionsFrame().Height;
  Dialog.ChangeFontSize(14);
  EXPECT_GT(Dialog.OptionsFrame().Height, Small);
  EXPECT_GT(Dialog.InstancePanel().Geometry().Label1Height, 13);
}

}  // namespace
