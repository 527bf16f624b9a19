// The unknown-word list view's logic: rows, ordering and column clicks, colours, the sample cut
// to its column, the suggestion tip, type-ahead search and the Sample column's refit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "review/USpellerConfirmDialog.h"
#include "tests/support/FakeSpeller.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::string U8(const std::u16string& S) { return Norvik::Platform::Utf16ToUtf8(S); }
std::u16string U16(const std::string& S) { return Norvik::Platform::Utf8ToUtf16(S); }

// Counts how often the dialog measures, so the four-measurement bound can be checked.
class TCountingMeasurer : public ITextMeasurer {
 public:
  std::int32_t TextWidth(std::u16string_view Text) override {
    ++Calls;
    return static_cast<std::int32_t>(Text.size());  // one pixel per code unit
  }
  int Calls = 0;
};

class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest() : Dialog(MakeEnvironment()) {}

  TSpellerConfirmDialog::TEnvironment MakeEnvironment() {
    TSpellerConfirmDialog::TEnvironment E;
    E.Measurer = &Measurer;
    return E;
  }

  // A word with Count instances whose targets are Target (or "... Text ..." by default).
  TUnknownWord* AddWord(const std::u16string& Text, int Count, std::u16string Target = {}) {
    TUnknownWord* Word = nullptr;
    for (int I = 0; I < Count; ++I) {
      std::u16string T = Target.empty() ? u"pred " + Text + u" po" : Target;
      auto* Segment = new TSegmentData(static_cast<std::int32_t>(Segments.Count()), u"src", T);
      Segments.Add(Segment);
      Word = Dialog.FoundWords->Add(Text, Segment);
    }
    Dialog.UnknownWords->Add(Word);
    Dialog.WordListView.SetRowCount(Dialog.UnknownWords->Count());
    return Word;
  }

  std::vector<std::string> Order() const {
    std::vector<std::string> Texts;
    for (TUnknownWord* W : *Dialog.UnknownWords) Texts.push_back(U8(W->Text));
    return Texts;
  }

  TCountingMeasurer Measurer;
  TSegmentList Segments{true};
  TSpellerConfirmDialog Dialog;
};

// ---- Rows and ordering ------------------------------------------------------------------------

TEST_F(ListViewTest, RowDataGivesCaptionCountAndWord) {
  AddWord(u"ena", 1);
  TUnknownWord* Two = AddWord(u"dve", 12);
  const auto Row = Dialog.WordListViewData(1);
  EXPECT_EQ(Row.Caption, u"dve");
  EXPECT_EQ(Row.Instances, u"12");
  EXPECT_EQ(Row.Data, Two);
  EXPECT_EQ(Dialog.WordListViewData(2).Data, nullptr);
  EXPECT_EQ(Dialog.WordListViewData(-1).Data, nullptr);
}

TEST_F(ListViewTest, CompareWordsByKeyAndDirection) {
  TUnknownWord* A = AddWord(u"apple", 3);
  TUnknownWord* B = AddWord(u"banana", 5);
  struct TCase {
    std::uint8_t Column;
    bool Descending;
    int Sign;  // of CompareWords(apple, banana)
  };
  const TCase Cases[] = {{1, false, -1}, {1, true, +1},  {2, false, -1},
                         {2, true, +1},  {3, false, -1}, {3, true, +1}};
  for (const TCase& C : Cases) {
    Dialog.SortColumn = C.Column;
    Dialog.SortDescending = C.Descending;
    const int R = Dialog.CompareWords(A, B);
    EXPECT_EQ((R > 0) - (R < 0), C.Sign) << int(C.Column) << " " << C.Descending;
    EXPECT_EQ(Dialog.CompareWords(A, A), 0);
  }
  Dialog.SortColumn = 2;
  Dialog.SortDescending = false;
  EXPECT_EQ(Dialog.CompareWords(A, B), -2);  // the difference of the counts
}

TEST_F(ListViewTest, ByWordIsTheLocaleOrderWithCase) {
  TUnknownWord* Lower = AddWord(u"čas", 1);
  TUnknownWord* Upper = AddWord(u"ČAS", 1);
  TUnknownWord* D = AddWord(u"dan", 1);
  Dialog.SortColumn = 1;
  Dialog.SortDescending = false;
  EXPECT_LT(Dialog.CompareWords(Lower, D), 0);  // č before d, not after z as code units sort
  EXPECT_NE(Dialog.CompareWords(Lower, Upper), 0);
}

TEST_F(ListViewTest, WorkingModeZeroStartsMostFrequentAndColumnClicksFlip) {
  AddWord(u"beta", 2);
  AddWord(u"alfa", 7);
  AddWord(u"gama", 4);
  TUnknownWordList Report, Discarded;
  Dialog.Setup(0x0700, &Segments, &Report, &Discarded, nullptr);  // working mode 0
  Dialog.UnknownWords->Sort();
  EXPECT_THAT(Order(), ElementsAre("alfa", "gama", "beta"));

  struct TStep {
    std::int32_t Column;
    std::uint8_t SortColumn;
    bool Descending;
    std::vector<std::string> Order;
  };
  const TStep Steps[] = {
      {1, 2, false, {"beta", "gama", "alfa"}},  // already the sort column: flips to ascending
      {0, 1, false, {"alfa", "beta", "gama"}},  // a new column starts ascending
      {0, 1, true, {"gama", "beta", "alfa"}},
      {2, 1, true, {"gama", "beta", "alfa"}},  // Sample changes nothing
      {1, 2, false, {"beta", "gama", "alfa"}},
  };
  for (const TStep& S : Steps) {
    Dialog.WordListViewColumnClick(S.Column);
    EXPECT_EQ(Dialog.SortColumn, S.SortColumn) << S.Column;
    EXPECT_EQ(Dialog.SortDescending, S.Descending) << S.Column;
    EXPECT_THAT(Order(), ElementsAreArray(S.Order)) << S.Column;
  }
}

TEST_F(ListViewTest, WorkingModeOneStartsWithTheRarestWords) {
  AddWord(u"beta", 2);
  AddWord(u"alfa", 7);
  AddWord(u"gama", 4);
  TUnknownWordList Report, Discarded;
  Dialog.Setup(0x0701, &Segments, &Report, &Discarded, nullptr);
  Dialog.UnknownWords->Sort();
  EXPECT_THAT(Order(), ElementsAre("beta", "gama", "alfa"));
  Dialog.WordListViewColumnClick(1);
  EXPECT_THAT(Order(), ElementsAre("alfa", "gama", "beta"));
}

TEST_F(ListViewTest, SampleClickSortsAgainByTheCurrentKey) {
  AddWord(u"beta", 2);
  AddWord(u"alfa", 7);
  Dialog.SortColumn = 2;
  Dialog.SortDescending = false;
  Dialog.WordListViewColumnClick(2);
  EXPECT_THAT(Order(), ElementsAre("beta", "alfa"));
}

TEST_F(ListViewTest, ColumnClickKeepsSelectionAndFocusOnTheSameWords) {
  AddWord(u"delta", 1);
  AddWord(u"alfa", 2);
  AddWord(u"gama", 3);
  AddWord(u"beta", 4);
  Dialog.SortColumn = 2;
  Dialog.SortDescending = false;
  Dialog.WordListView.Select(1, true);  // alfa
  Dialog.WordListView.Select(3, true);  // beta
  Dialog.WordListView.FocusedRow = 2;   // gama
  Dialog.WordListView.VisibleRows = 2;
  Dialog.WordListViewColumnClick(0);  // by word: alfa beta delta gama
  ASSERT_THAT(Order(), ElementsAre("alfa", "beta", "delta", "gama"));
  EXPECT_TRUE(Dialog.WordListView.IsSelected(0));
  EXPECT_TRUE(Dialog.WordListView.IsSelected(1));
  EXPECT_FALSE(Dialog.WordListView.IsSelected(2));
  EXPECT_FALSE(Dialog.WordListView.IsSelected(3));
  EXPECT_EQ(Dialog.WordListView.SelCount(), 2);
  EXPECT_EQ(Dialog.WordListView.FocusedRow, 3);
  EXPECT_EQ(Dialog.WordListView.ScrolledTo, 3);
  EXPECT_EQ(Dialog.WordListView.TopRow, 2);  // scrolled so that the focused row is shown
}

// ---- Colours
// -------------------------------------------------------------------------------------

TEST_F(ListViewTest, RowColoursFollowSelectionFocusAndListFocus) {
  AddWord(u"a", 1);
  AddWord(u"b", 1);
  Dialog.WordListView.FocusedRow = 1;
  using C = TColor;
  struct TCase {
    std::int32_t Row;
    bool Selected, ListHasFocus;
    TRowColors Expected;
  };
  const TCase Cases[] = {
      {0, false, true, {C::clWindow, C::clWindowText, C::clInfoBk, C::clRed}},
      {0, false, false, {C::clWindow, C::clWindowText, C::clInfoBk, C::clRed}},
      {0, true, true, {C::clHighlight, C::clWindow, C::clGradientInactiveCaption, C::clRed}},
      {0, true, false, {C::clBtnFace, C::clWindowText, C::clInactiveCaption, C::clWindowText}},
      {1, false, true, {C::clHighlight, C::clWindow, C::clGradientInactiveCaption, C::clRed}},
      {1, false, false, {C::clBtnFace, C::clWindowText, C::clInactiveCaption, C::clWindowText}},
  };
  for (const TCase& T : Cases) {
    const TRowColors R = Dialog.RowColors(T.Row, T.Selected, T.ListHasFocus);
    EXPECT_EQ(R.Background, T.Expected.Background) << T.Row << T.Selected << T.ListHasFocus;
    EXPECT_EQ(R.Text, T.Expected.Text) << T.Row << T.Selected << T.ListHasFocus;
    EXPECT_EQ(R.MarkBackground, T.Expected.MarkBackground) << T.Row << T.Selected;
    EXPECT_EQ(R.MarkText, T.Expected.MarkText) << T.Row << T.Selected;
  }
}

TEST_F(ListViewTest, SortedWordColumnIsInfoBackgroundExceptOnTheFocusedRow) {
  AddWord(u"a", 1);
  AddWord(u"b", 1);
  Dialog.WordListView.FocusedRow = 1;
  struct TCase {
    std::uint8_t SortColumn;
    std::int32_t Depth, Row;
    bool Selected;
    TColor Background, Text;
  };
  const TCase Cases[] = {
      {1, 32, 0, false, TColor::clInfoBk, TColor::clWindowText},
      {1, 8, 0, false, TColor::clInfoBk, TColor::clBlue},
      {1, 8, 0, true, TColor::clInfoBk, TColor::clBlue},
      {1, 8, 1, false, TColor::clHighlight, TColor::clWindow},  // the focused row wins
      {2, 8, 0, false, TColor::clWindow, TColor::clWindowText},
      {2, 32, 0, true, TColor::clHighlight, TColor::clWindow},
  };
  for (const TCase& T : Cases) {
    Dialog.SortColumn = T.SortColumn;
    Dialog.ColorDepth = T.Depth;
    const TRowColors R = Dialog.WordColumnColors(T.Row, T.Selected, true);
    EXPECT_EQ(R.Background, T.Background) << int(T.SortColumn) << " " << T.Depth << " " << T.Row;
    EXPECT_EQ(R.Text, T.Text) << int(T.SortColumn) << " " << T.Depth << " " << T.Row;
  }
}

TEST_F(ListViewTest, SubItemBackgroundMarksTheSortedColumn) {
  struct TCase {
    std::uint8_t SortColumn;
    std::int32_t SubItem, Depth;
    TColor Background;
    bool Blue;
  };
  const TCase Cases[] = {
      {2, 1, 32, TColor::clInfoBk, false}, {2, 1, 8, TColor::clInfoBk, true},
      {2, 2, 8, TColor::clWindow, false},  {3, 2, 8, TColor::clInfoBk, true},
      {3, 1, 8, TColor::clWindow, false},  {1, 1, 8, TColor::clWindow, false},
      {1, 2, 16, TColor::clWindow, false}, {3, 2, 15, TColor::clInfoBk, false},
  };
  for (const TCase& T : Cases) {
    Dialog.SortColumn = T.SortColumn;
    Dialog.ColorDepth = T.Depth;
    EXPECT_EQ(Dialog.SubItemBackground(T.SubItem), T.Background)
        << int(T.SortColumn) << " " << T.SubItem;
    EXPECT_EQ(Dialog.SubItemTextBlue(T.SubItem), T.Blue) << int(T.SortColumn) << " " << T.SubItem;
  }
}

// ---- Instances cell and the sample's instance
// -----------------------------------------------------

TEST_F(ListViewTest, FocusedRowShowsTheSelectorPositionOfTheCount) {
  AddWord(u"ena", 12);
  AddWord(u"dve", 5);
  Dialog.WordListView.FocusedRow = 0;
  Dialog.CurrentSegmentUpDown.Position = 3;
  EXPECT_EQ(Dialog.InstancesCellText(0), u"3 of 12");
  EXPECT_EQ(Dialog.InstancesCellText(1), u"5");
}

TEST_F(ListViewTest, SampleIsInstanceNOfTheFocusedRowElseTheFirst) {
  TUnknownWord* W = nullptr;
  const char16_t* const Targets[] = {u"t0", u"t1", u"t2"};
  for (int I = 0; I < 3; ++I) {
    auto* S = new TSegmentData(I, u"s", Targets[I]);
    Segments.Add(S);
    W = Dialog.FoundWords->Add(u"beseda", S);
  }
  Dialog.UnknownWords->Add(W);
  AddWord(u"druga", 2);
  struct TCase {
    std::int32_t Focused, Row, Position;
    std::u16string Target;
  };
  const TCase Cases[] = {
      {0, 0, 2, u"t1"},  {0, 0, 3, u"t2"}, {0, 0, 4, u"t0"},  {0, 0, 0, u"t0"},
      {0, 0, -1, u"t0"}, {1, 0, 2, u"t0"}, {-1, 0, 3, u"t0"},
  };
  for (const TCase& C : Cases) {
    Dialog.WordListView.FocusedRow = C.Focused;
    Dialog.CurrentSegmentUpDown.Position = static_cast<std::int16_t>(C.Position);
    const TSegmentData* S = Dialog.SampleInstance(C.Row);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Target, C.Target) << C.Focused << " " << C.Position;
  }
}

// ---- Sample shortening
// ----------------------------------------------------------------------------

std::u16string Words(const char* Prefix, int From, int To) {
  std::string S;
  for (int I = From; I <= To; ++I) {
    if (!S.empty()) S += ' ';
    S += Prefix + std::to_string(I);
  }
  return U16(S);
}

TEST_F(ListViewTest, SampleMarksTheWholeWordUnderTheCaseRule) {
  struct TCase {
    std::u16string Word, Sample;
    std::int32_t Position, Length;
  };
  const TCase Cases[] = {
      {u"beseda", u"Beseda je tu.", 1, 6},               // no capital: case is ignored
      {u"Ljubljana", u"LJUBLJANA in Ljubljana", 14, 9},  // a capital: case must match
      {u"Ljubljana", u"LJUBLJANA", 0, 0},
      {u"abc", u"abc1", 0, 0},  // digits are word characters here
      {u"abc", u"1abc", 0, 0},
      {u"abc", u"abc1 abc", 6, 3},
      {u"abc", u"xabc abc", 6, 3},
      {u"abc", u"abc", 1, 3},
      {u"ab", u"(ab)", 2, 2},
      {u"hiša", u"Hiša.", 1, 4},
      {u"", u"kar koli", 0, 0},
  };
  for (const TCase& C : Cases) {
    const TShortSample R = Dialog.ShortenSample(C.Sample, C.Word, TRect{0, 0, 1000, 16});
    EXPECT_EQ(R.Text, C.Sample) << U8(C.Word) << " in " << U8(C.Sample);
    EXPECT_EQ(R.Position, C.Position) << U8(C.Word) << " in " << U8(C.Sample);
    EXPECT_EQ(R.Length, C.Length) << U8(C.Word) << " in " << U8(C.Sample);
  }
}

TEST_F(ListViewTest, SampleWindowsShrinkFromTwelveToSixWords) {
  // 148 code units, one pixel each; the word stands after twenty words.
  const std::u16string Sample = Words("w", 1, 20) + u" beseda " + Words("v", 1, 20);
  struct TCase {
    std::int32_t Width;
    std::u16string Text;
    int Measurements;
  };
  const TCase Cases[] = {
      {200, Sample, 1},
      {165, Sample, 1},  // 148 < 165 - 16
      {164, u"...w15 w16 w17 w18 w19 w20 beseda v1 v2 v3 v4 v5...", 2},
      {100, u"...w15 w16 w17 w18 w19 w20 beseda v1 v2 v3 v4 v5...", 2},
      {57, u"...w15 w16 w17 w18 w19 w20 beseda v1 v2 v3 v4 v5...", 2},  // 45 + 3 < 57 - 8
      {56, u"...w16 w17 w18 w19 w20 beseda v1 v2 v3 v4...", 3},
      {55, u"...w16 w17 w18 w19 w20 beseda v1 v2 v3 v4...", 3},
      {45, u"...w17 w18 w19 w20 beseda v1 v2 v3...", 4},
      {10, u"...w18 w19 w20 beseda v1 v2...", 4},  // shown although it does not fit
  };
  for (const TCase& C : Cases) {
    Measurer.Calls = 0;
    const TShortSample R = Dialog.ShortenSample(Sample, u"beseda", TRect{5, 0, 5 + C.Width, 16});
    EXPECT_EQ(R.Text, C.Text) << C.Width;
    ASSERT_EQ(R.Length, 6) << C.Width;
    EXPECT_EQ(R.Text.substr(static_cast<std::size_t>(R.Position - 1), 6), u"beseda") << C.Width;
    EXPECT_EQ(Measurer.Calls, C.Measurements) << C.Width;
  }
}

TEST_F(ListViewTest, SampleWindowAtTheEdgesOfTheTarget) {
  struct TCase {
    std::u16string Sample, Word;
    std::int32_t Width;
    std::u16string Text;
    std::int32_t Position;
  };
  const TCase Cases[] = {
      // At the very start: no leading dots and eleven words after the word.
      {u"beseda " + Words("v", 1, 20), u"beseda", 60, u"beseda " + Words("v", 1, 11) + u"...", 1},
      // At the very end with its full stop: nothing cut behind it.
      {Words("w", 1, 20) + u" beseda.", u"beseda", 70, u"..." + Words("w", 10, 20) + u" beseda.",
       48},
      // Capitalised in the sample: the window keeps the sample's own case.
      {Words("w", 1, 20) + u" Beseda, " + Words("v", 1, 20), u"beseda", 60,
       u"...w15 w16 w17 w18 w19 w20 Beseda, v1 v2 v3 v4 v5...", 28},
  };
  for (const TCase& C : Cases) {
    const TShortSample R = Dialog.ShortenSample(C.Sample, C.Word, TRect{0, 0, C.Width, 16});
    EXPECT_EQ(R.Text, C.Text) << U8(C.Sample);
    EXPECT_EQ(R.Position, C.Position) << U8(C.Sample);
    EXPECT_EQ(Norvik::Platform::LowerCase(
                  R.Text.substr(static_cast<std::size_t>(R.Position - 1), C.Word.size())),
              C.Word);
  }
}

// ---- Word rectangles and the mouse
// ------------------------------------------------------------------

TEST_F(ListViewTest, WordRectIsRecordedPerVisibleRow) {
  Dialog.WordListView.TopRow = 10;
  Dialog.WordListView.VisibleRows = 5;
  Dialog.RecordWordRect(12, TRect{100, 40, 300, 56}, 30);
  const TWordRect& R = Dialog.WordRects[2];
  EXPECT_EQ(R.Row, 12);
  EXPECT_EQ(R.Left, 100);
  EXPECT_EQ(R.Top, 40);
  EXPECT_EQ(R.Right, 131);
  EXPECT_EQ(R.Bottom, 56);

  // Above the top row, below the last visible row and beyond 128 rows: nothing is recorded.
  Dialog.RecordWordRect(9, TRect{1, 1, 2, 2}, 1);
  Dialog.RecordWordRect(15, TRect{1, 1, 2, 2}, 1);
  Dialog.WordListView.VisibleRows = 200;
  Dialog.RecordWordRect(10 + 128, TRect{1, 1, 2, 2}, 1);
  for (std::size_t K = 0; K < Dialog.WordRects.size(); ++K) {
    if (K != 2) {
      EXPECT_EQ(Dialog.WordRects[K].Row, -1) << K;
    }
  }
}

TEST_F(ListViewTest, MouseOnAMarkArmsTheTipAndElsewhereDisarms) {
  Dialog.WordListView.TopRow = 0;
  Dialog.WordListView.VisibleRows = 10;
  Dialog.RecordWordRect(3, TRect{100, 48, 400, 64}, 40);  // x 100..141, y 48..64
  struct TStep {
    std::int32_t X, Y;
    TTipState State;
  };
  const TStep Steps[] = {
      {120, 50, TTipState::Armed}, {99, 50, TTipState::None},  {100, 48, TTipState::Armed},
      {141, 64, TTipState::Armed}, {142, 64, TTipState::None}, {141, 65, TTipState::None},
      {0, 0, TTipState::None},  // a slot that was never drawn is no mark
  };
  for (const TStep& S : Steps) {
    Dialog.WordListViewMouseMove(S.X, S.Y);
    EXPECT_EQ(Dialog.TipState, S.State) << S.X << "," << S.Y;
  }
  // The same position again changes nothing.
  Dialog.WordListViewMouseMove(120, 50);
  Dialog.TipState = TTipState::Showing;
  Dialog.WordListViewMouseMove(120, 50);
  EXPECT_EQ(Dialog.TipState, TTipState::Showing);
}

TEST_F(ListViewTest, MarkOfARowScrolledAwayArmsNothing) {
  Dialog.WordListView.TopRow = 0;
  Dialog.WordListView.VisibleRows = 10;
  Dialog.RecordWordRect(3, TRect{100, 48, 400, 64}, 40);
  Dialog.WordListView.TopRow = 1;  // row 4 now stands where row 3 was drawn, without a mark
  Dialog.WordListViewMouseMove(120, 50);
  EXPECT_EQ(Dialog.TipState, TTipState::None);
}

// ---- Suggestion tip
// ------------------------------------------------------------------------------

class TipTest : public ListViewTest {
 protected:
  TipTest() {
    Dialog.Clock = [this] { return Ticks; };
    Dialog.Speller = Speller;
    AddWord(u"ab", 1);
    AddWord(u"xy", 1);
  }
  std::shared_ptr<TFakeSpeller> Speller = std::make_shared<TFakeSpeller>();
  std::uint32_t Ticks = 50000;
};

TEST_F(TipTest, ListsSuggestionsWithoutSpacesUnderAHeading) {
  Speller->suggestions = {u"ab cd", u"abc", u"abd"};
  Dialog.TipState = TTipState::Armed;
  EXPECT_EQ(Dialog.WordListViewInfoTip(0), u"Suggestions for \"ab\":\r\nabc\r\nabd");
  EXPECT_EQ(Dialog.TipState, TTipState::Showing);
  EXPECT_EQ(Dialog.TipWord, u"ab");
  EXPECT_EQ(Dialog.TipDeadline, 53000u);
}

TEST_F(TipTest, NoUsableSuggestionsGiveTheEmptyTip) {
  const TStringArray Cases[] = {{}, {u"a b", u"x y z"}};
  for (const TStringArray& Suggestions : Cases) {
    Speller->suggestions = Suggestions;
    Dialog.TipState = TTipState::Armed;
    EXPECT_EQ(Dialog.WordListViewInfoTip(1), u"No suggestions for \"xy\"");
  }
}

TEST_F(TipTest, StateMachineOverTime) {
  Speller->suggestions = {u"abc"};
  const std::u16string Tip = u"Suggestions for \"ab\":\r\nabc";
  struct TStep {
    const char* What;
    std::uint32_t At;
    bool Arm;
    std::int32_t Item;
    std::u16string Text;
    TTipState After;
  };
  const TStep Steps[] = {
      {"not armed: no tip", 50000, false, 0, u"", TTipState::None},
      {"armed: fetched at once", 50000, true, 0, Tip, TTipState::Showing},
      {"same word before the deadline", 52999, false, 0, Tip, TTipState::Showing},
      {"same word at the deadline", 53000, false, 0, u"", TTipState::None},
      {"stays gone until armed again", 53001, false, 0, u"", TTipState::None},
      {"armed again", 60000, true, 0, Tip, TTipState::Showing},
      {"another word while showing", 60001, false, 1, u"", TTipState::None},
  };
  for (const TStep& S : Steps) {
    Ticks = S.At;
    if (S.Arm) Dialog.TipState = TTipState::Armed;
    EXPECT_EQ(Dialog.WordListViewInfoTip(S.Item), S.Text) << S.What;
    EXPECT_EQ(Dialog.TipState, S.After) << S.What;
  }
  // Fetched once per arming, not on every request.
  EXPECT_THAT(Speller->asked, ElementsAre(u"ab", u"ab"));
}

TEST_F(TipTest, ArmingOnAnotherRowNamesThatRowsWord) {
  Speller->suggestions = {u"xyz"};
  Dialog.TipState = TTipState::Armed;
  Dialog.WordListViewInfoTip(0);
  Dialog.TipState = TTipState::Armed;
  EXPECT_EQ(Dialog.WordListViewInfoTip(1), u"Suggestions for \"xy\":\r\nxyz");
}

// ---- Type-ahead search
// ----------------------------------------------------------------------------

TEST_F(ListViewTest, TypeAheadByInstancesOrByWord) {
  AddWord(u"Zebra", 3);
  AddWord(u"ABECEDA", 12);
  AddWord(u"abak", 12);
  AddWord(u"čaj", 1);
  AddWord(u"Abc", 120);
  struct TCase {
    std::uint8_t SortColumn;
    TSearchDirection Direction;
    std::u16string Typed;
    std::int32_t Row;
  };
  using D = TSearchDirection;
  const TCase Cases[] = {
      {2, D::Below, u"12", 1},  {2, D::All, u"120", 4},       {2, D::Right, u"1", 3},
      {2, D::Below, u"7", -1},  {1, D::Below, u"ab", 1},      {1, D::All, u"aba", 2},
      {1, D::Below, u"abc", 4}, {1, D::Below, u"zebra", 0},   {1, D::Below, u"Čaj", -1},
      {1, D::Below, u"čaj", 3}, {1, D::Below, u"abakus", -1}, {1, D::Left, u"ab", -1},
      {1, D::Above, u"ab", -1}, {3, D::Below, u"ab", 1},
  };
  for (const TCase& C : Cases) {
    Dialog.SortColumn = C.SortColumn;
    EXPECT_EQ(Dialog.WordListViewDataFind(C.Direction, C.Typed), C.Row)
        << int(C.SortColumn) << " " << U8(C.Typed);
  }
}

// ---- Sample column refit
// --------------------------------------------------------------------------

TEST_F(ListViewTest, HeaderNotificationsAndWidthChangesRefitOnce) {
  struct TCase {
    std::int32_t Code;
    bool Pending;
  };
  const TCase Cases[] = {{-327, true}, {-325, true}, {-326, false}, {-12, false}, {0, false}};
  for (const TCase& C : Cases) {
    Dialog.RefitPending = false;
    Dialog.WordListViewHeaderNotify(C.Code);
    EXPECT_EQ(Dialog.RefitPending, C.Pending) << C.Code;
  }

  Dialog.RefitPending = false;
  Dialog.WordListView.ClientWidth = Dialog.LastClientWidth;
  const std::int32_t Before = Dialog.RefitCount;
  Dialog.RefitIfNeeded();
  EXPECT_EQ(Dialog.RefitCount, Before);

  Dialog.WordListView.ClientWidth = Dialog.LastClientWidth + 40;
  Dialog.RefitIfNeeded();
  Dialog.RefitIfNeeded();
  EXPECT_EQ(Dialog.RefitCount, Before + 1);
  EXPECT_EQ(Dialog.LastClientWidth, Dialog.WordListView.ClientWidth);

  Dialog.WordListViewHeaderNotify(-327);
  Dialog.RefitIfNeeded();
  EXPECT_FALSE(Dialog.RefitPending);
  EXPECT_EQ(Dialog.RefitCount, Before + 2);

  // The idle update does the same.
  Dialog.WordListView.ClientWidth += 10;
  Dialog.MainActionListUpdate();
  EXPECT_EQ(Dialog.RefitCount, Before + 3);
  Dialog.MainActionListUpdate();
  EXPECT_EQ(Dialog.RefitCount, Before + 3);
}

}  // namespace
