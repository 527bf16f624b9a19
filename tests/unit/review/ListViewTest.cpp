// The unknown-word list view's logic: rows, ordering and column clicks, colours, the sample cut
// to its column, the suggestion tip, type-ahead search and the Sample column's refit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    // The longest text handed over is kept as well as the number of calls, since a few calls on a
    // huge target would still be slow.
    Longest = std::max(Longest, Text.size());
    // With this width, the column widths in the tests can be compared directly with string
    // lengths.
    return static_cast<std::int32_t>(Text.size());  // one pixel per code unit
  }
  int Calls = 0;
  std::size_t Longest = 0;
};

class ListViewTest : public ::testing::Test {
 protected:
  // The environment takes the address of Measurer, which is a member declared before Dialog. It is
  // therefore constructed before the dialog can measure anything and destroyed after it. Moving it
  // below Dialog would break both.
  ListViewTest() : Dialog(MakeEnvironment()) {}

  TSpellerConfirmDialog::TEnvironment MakeEnvironment() {
    TSpellerConfirmDialog::TEnvironment E;
    E.Measurer = &Measurer;
    return E;
  }

  // A word with Count instances whose targets are Target (or "... Text ..." by default).
  TUnknownWord* AddWord(const std::u16string& Text, int Count, std::u16string Target = {}) {
    // Count must be at least 1. With 0 the loop never runs, and AddLeft would be given a null
    // word.
    TUnknownWord* Word = nullptr;
    for (int I = 0; I < Count; ++I) {
      std::u16string T = Target.empty() ? u"pred " + Text + u" po" : Target;
      auto* Segment = new TSegmentData(static_cast<std::int32_t>(Segments.Count()), u"src", T);
      Segments.Add(Segment);
      Word = Dialog.Lists().AddFound(Text, Segment);
    }
    Dialog.Lists().AddLeft(Word);
    return Word;
  }

  // The row order is returned as UTF-8 so that it can be compared with plain string literals and
  // printed readably on failure.
  std::vector<std::string> Order() const {
    std::vector<std::string> Texts;
    for (TUnknownWord* W : Dialog.Lists().UnknownWords())
      Texts.push_back(U8(std::u16string(W->Text)));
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
  // Row numbers start at 0, so with two words both 2 and -1 lie outside the list. The lookup
  // answers these with a null word instead of reading past the list.
  const auto Row = Dialog.ListView().WordListViewData(1);
  EXPECT_EQ(Row.Caption, u"dve");
  EXPECT_EQ(Row.Instances, u"12");
  EXPECT_EQ(Row.Data, Two);
  EXPECT_EQ(Dialog.ListView().WordListViewData(2).Data, nullptr);
  EXPECT_EQ(Dialog.ListView().WordListViewData(-1).Data, nullptr);
}

TEST_F(ListViewTest, CompareWordsByKeyAndDirection) {
  TUnknownWord* A = AddWord(u"apple", 3);
  TUnknownWord* B = AddWord(u"banana", 5);
  struct TCase {
    std::uint8_t Column;
    bool Descending;
    int Sign;  // of CompareWords(apple, banana)
  };
  // Apple comes before banana both by text and by its smaller count of 3 against 5, so ascending
  // gives a negative sign for all three keys, and descending only turns it round.
  const TCase Cases[] = {{1, false, -1}, {1, true, +1},  {2, false, -1},
                         {2, true, +1},  {3, false, -1}, {3, true, +1}};
  for (const TCase& C : Cases) {
    Dialog.ListView().SetSortOrder(C.Column, C.Descending);
    const int R = Dialog.ListView().CompareWords(A, B);
    // The result is reduced to its sign because its size differs by key: by count it is the
    // difference, 3 - 5 = -2, as checked at the end.
    EXPECT_EQ((R > 0) - (R < 0), C.Sign) << int(C.Column) << " " << C.Descending;
    EXPECT_EQ(Dialog.ListView().CompareWords(A, A), 0);
  }
  Dialog.ListView().SetSortOrder(2, false);
  EXPECT_EQ(Dialog.ListView().CompareWords(A, B), -2);  // the difference of the counts
}

TEST_F(ListViewTest, ByWordIsTheLocaleOrderWithCase) {
  TUnknownWord* Lower = AddWord(u"čas", 1);
  TUnknownWord* Upper = AddWord(u"ČAS", 1);
  TUnknownWord* D = AddWord(u"dan", 1);
  Dialog.ListView().SetSortOrder(1, false);
  EXPECT_LT(Dialog.ListView().CompareWords(Lower, D),
            0);  // č before d, not after z as code units sort
  // Words that differ only in case must not compare as equal, otherwise their order among
  // themselves would not be settled by the key.
  EXPECT_NE(Dialog.ListView().CompareWords(Lower, Upper), 0);
}

TEST_F(ListViewTest, WorkingModeZeroStartsMostFrequentAndColumnClicksFlip) {
  AddWord(u"beta", 2);
  AddWord(u"alfa", 7);
  AddWord(u"gama", 4);
  TUnknownWordList Report, Discarded;
  // This mode starts with the count descending: 7, 4, 2. The first click below depends on it,
  // since it hits the column that is already sorted and must flip the direction.
  Dialog.Setup(0x0700, &Segments, &Report, &Discarded, nullptr);  // working mode 0
  Dialog.Lists().SortKeepingSelection();
  EXPECT_THAT(Order(), ElementsAre("alfa", "gama", "beta"));

  struct TStep {
    std::int32_t Column;
    std::uint8_t SortColumn;
    bool Descending;
    std::vector<std::string> Order;
  };
  // Header columns count from 0 and sort keys from 1, so a click on column 1 gives key 2. Each
  // step starts from the state the one before it left. The last step returns to the count and
  // begins ascending again, since no direction is remembered per column.
  const TStep Steps[] = {
      {1, 2, false, {"beta", "gama", "alfa"}},  // already the sort column: flips to ascending
      {0, 1, false, {"alfa", "beta", "gama"}},  // a new column starts ascending
      {0, 1, true, {"gama", "beta", "alfa"}},
      {2, 1, true, {"gama", "beta", "alfa"}},  // Sample changes nothing
      {1, 2, false, {"beta", "gama", "alfa"}},
  };
  for (const TStep& S : Steps) {
    Dialog.ListView().WordListViewColumnClick(S.Column);
    EXPECT_EQ(Dialog.ListView().SortColumn(), S.SortColumn) << S.Column;
    EXPECT_EQ(Dialog.ListView().SortDescending(), S.Descending) << S.Column;
    EXPECT_THAT(Order(), ElementsAreArray(S.Order)) << S.Column;
  }
}

TEST_F(ListViewTest, WorkingModeOneStartsWithTheRarestWords) {
  AddWord(u"beta", 2);
  AddWord(u"alfa", 7);
  AddWord(u"gama", 4);
  TUnknownWordList Report, Discarded;
  // Mode 1 uses the same key as mode 0 but starts ascending: 2, 4, 7. The click on the count
  // column then turns it to descending.
  Dialog.Setup(0x0701, &Segments, &Report, &Discarded, nullptr);
  Dialog.Lists().SortKeepingSelection();
  EXPECT_THAT(Order(), ElementsAre("beta", "gama", "alfa"));
  Dialog.ListView().WordListViewColumnClick(1);
  EXPECT_THAT(Order(), ElementsAre("alfa", "gama", "beta"));
}

TEST_F(ListViewTest, SampleClickSortsAgainByTheCurrentKey) {
  AddWord(u"beta", 2);
  AddWord(u"alfa", 7);
  Dialog.ListView().SetSortOrder(2, false);
  Dialog.ListView().WordListViewColumnClick(2);
  EXPECT_THAT(Order(), ElementsAre("beta", "alfa"));
}

TEST_F(ListViewTest, ColumnClickKeepsSelectionAndFocusOnTheSameWords) {
  AddWord(u"delta", 1);
  AddWord(u"alfa", 2);
  AddWord(u"gama", 3);
  AddWord(u"beta", 4);
  // The counts 1 to 4 follow the order of adding, so sorting by count ascending keeps delta, alfa,
  // gama, beta on rows 0 to 3. The row numbers used for selecting below rely on that.
  Dialog.ListView().SetSortOrder(2, false);
  Dialog.Lists().SelectRow(1, true);  // alfa
  Dialog.Lists().SelectRow(3, true);  // beta
  Dialog.Lists().FocusRow(2);         // gama
  // Only two rows fit into the view. Once gama has moved from row 2 to row 3, a top row of 2 shows
  // rows 2 and 3, which brings the focused word back into view.
  Dialog.Lists().SetViewport(Dialog.Lists().WordListView().TopRow, 2);
  Dialog.ListView().WordListViewColumnClick(0);  // by word: alfa beta delta gama
  ASSERT_THAT(Order(), ElementsAre("alfa", "beta", "delta", "gama"));
  // Selection belongs to the words and not to the row numbers: alfa moves from row 1 to 0 and beta
  // from 3 to 1, and their marks move with them.
  EXPECT_TRUE(Dialog.Lists().WordListView().IsSelected(0));
  EXPECT_TRUE(Dialog.Lists().WordListView().IsSelected(1));
  EXPECT_FALSE(Dialog.Lists().WordListView().IsSelected(2));
  EXPECT_FALSE(Dialog.Lists().WordListView().IsSelected(3));
  EXPECT_EQ(Dialog.Lists().WordListView().SelCount(), 2);
  EXPECT_EQ(Dialog.Lists().WordListView().FocusedRow, 3);
  EXPECT_EQ(Dialog.Lists().WordListView().ScrolledTo, 3);
  EXPECT_EQ(Dialog.Lists().WordListView().TopRow, 2);  // scrolled so that the focused row is shown
}

// ---- Colours
// -------------------------------------------------------------------------------------

TEST_F(ListViewTest, RowColoursFollowSelectionFocusAndListFocus) {
  AddWord(u"a", 1);
  AddWord(u"b", 1);
  Dialog.Lists().FocusRow(1);
  using C = TColor;
  struct TCase {
    std::int32_t Row;
    bool Selected, ListHasFocus;
    TRowColors Expected;
  };
  // Row 1 has the focus and is drawn as selected although Selected is false. When the list itself
  // lacks the focus, such rows turn to the button face colour, while an ordinary row looks the
  // same either way.
  const TCase Cases[] = {
      {0, false, true, {C::clWindow, C::clWindowText, C::clInfoBk, C::clRed}},
      {0, false, false, {C::clWindow, C::clWindowText, C::clInfoBk, C::clRed}},
      {0, true, true, {C::clHighlight, C::clWindow, C::clGradientInactiveCaption, C::clRed}},
      {0, true, false, {C::clBtnFace, C::clWindowText, C::clInactiveCaption, C::clWindowText}},
      {1, false, true, {C::clHighlight, C::clWindow, C::clGradientInactiveCaption, C::clRed}},
      {1, false, false, {C::clBtnFace, C::clWindowText, C::clInactiveCaption, C::clWindowText}},
  };
  for (const TCase& T : Cases) {
    const TRowColors R = Dialog.ListView().RowColors(T.Row, T.Selected, T.ListHasFocus);
    EXPECT_EQ(R.Background, T.Expected.Background) << T.Row << T.Selected << T.ListHasFocus;
    EXPECT_EQ(R.Text, T.Expected.Text) << T.Row << T.Selected << T.ListHasFocus;
    EXPECT_EQ(R.MarkBackground, T.Expected.MarkBackground) << T.Row << T.Selected;
    EXPECT_EQ(R.MarkText, T.Expected.MarkText) << T.Row << T.Selected;
  }
}

TEST_F(ListViewTest, SortedWordColumnIsInfoBackgroundExceptOnTheFocusedRow) {
  AddWord(u"a", 1);
  AddWord(u"b", 1);
  Dialog.Lists().FocusRow(1);
  struct TCase {
    std::uint8_t SortColumn;
    std::int32_t Depth, Row;
    bool Selected;
    TColor Background, Text;
  };
  // The sorted column's background even wins over a selected row, but not over the focused one. At
  // depth 8 its text is blue as well. With another sort key, the word column takes the normal
  // colours of its row.
  const TCase Cases[] = {
      {1, 32, 0, false, TColor::clInfoBk, TColor::clWindowText},
      {1, 8, 0, false, TColor::clInfoBk, TColor::clBlue},
      {1, 8, 0, true, TColor::clInfoBk, TColor::clBlue},
      {1, 8, 1, false, TColor::clHighlight, TColor::clWindow},  // the focused row wins
      {2, 8, 0, false, TColor::clWindow, TColor::clWindowText},
      {2, 32, 0, true, TColor::clHighlight, TColor::clWindow},
  };
  for (const TCase& T : Cases) {
    Dialog.ListView().SetSortOrder(T.SortColumn, Dialog.ListView().SortDescending());
    Dialog.ListView().SetColorDepth(T.Depth);
    const TRowColors R = Dialog.ListView().WordColumnColors(T.Row, T.Selected, true);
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
  // Sub-item 1 belongs to sort key 2 and sub-item 2 to key 3, so a sub-item is marked when the key
  // is one higher. Blue text needs both the mark and a low depth: 8 gives it, 15 no longer does.
  const TCase Cases[] = {
      {2, 1, 32, TColor::clInfoBk, false}, {2, 1, 8, TColor::clInfoBk, true},
      {2, 2, 8, TColor::clWindow, false},  {3, 2, 8, TColor::clInfoBk, true},
      {3, 1, 8, TColor::clWindow, false},  {1, 1, 8, TColor::clWindow, false},
      {1, 2, 16, TColor::clWindow, false}, {3, 2, 15, TColor::clInfoBk, false},
  };
  for (const TCase& T : Cases) {
    Dialog.ListView().SetSortOrder(T.SortColumn, Dialog.ListView().SortDescending());
    Dialog.ListView().SetColorDepth(T.Depth);
    EXPECT_EQ(Dialog.ListView().SubItemBackground(T.SubItem), T.Background)
        << int(T.SortColumn) << " " << T.SubItem;
    EXPECT_EQ(Dialog.ListView().SubItemTextBlue(T.SubItem), T.Blue)
        << int(T.SortColumn) << " " << T.SubItem;
  }
}

// ---- Instances cell and the sample's instance
// -----------------------------------------------------

TEST_F(ListViewTest, FocusedRowShowsTheSelectorPositionOfTheCount) {
  AddWord(u"ena", 12);
  AddWord(u"dve", 5);
  Dialog.Lists().FocusRow(0);
  // The position is shown only on the focused row, here as "3 of 12". The other row gives its bare
  // count, since the selector does not refer to it.
  Dialog.InstancePanel().SetSelectorPosition(3);
  EXPECT_EQ(Dialog.ListView().InstancesCellText(0), u"3 of 12");
  EXPECT_EQ(Dialog.ListView().InstancesCellText(1), u"5");
}

TEST_F(ListViewTest, SampleIsInstanceNOfTheFocusedRowElseTheFirst) {
  TUnknownWord* W = nullptr;
  const char16_t* const Targets[] = {u"t0", u"t1", u"t2"};
  for (int I = 0; I < 3; ++I) {
    auto* S = new TSegmentData(I, u"s", Targets[I]);
    Segments.Add(S);
    W = Dialog.Lists().AddFound(u"beseda", S);
  }
  Dialog.Lists().AddLeft(W);
  AddWord(u"druga", 2);
  struct TCase {
    std::int32_t Focused, Row, Position;
    std::u16string Target;
  };
  // The position is used only for the focused row and only from 1 to 3. Position 4 falls back to
  // the first target, t0, and is not cut down to the last one as the instance panel would do. Zero
  // and negative positions give t0 too.
  const TCase Cases[] = {
      {0, 0, 2, u"t1"},  {0, 0, 3, u"t2"}, {0, 0, 4, u"t0"},  {0, 0, 0, u"t0"},
      {0, 0, -1, u"t0"}, {1, 0, 2, u"t0"}, {-1, 0, 3, u"t0"},
  };
  for (const TCase& C : Cases) {
    Dialog.Lists().FocusRow(C.Focused);
    Dialog.InstancePanel().SetSelectorPosition(static_cast<std::int16_t>(C.Position));
    const TSegmentData* S = Dialog.ListView().SampleInstance(C.Row);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Target, C.Target) << C.Focused << " " << C.Position;
  }
}

// ---- Sample shortening
// ----------------------------------------------------------------------------

std::u16string Words(const char* Prefix, int From, int To) {
  // Both ends are included, with single spaces between: prefix "w" from 1 to 3 gives "w1 w2 w3".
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
  // Positions count from 1, and 0 with length 0 means that nothing is marked. In "LJUBLJANA in
  // Ljubljana" the capitals do not match, so the mark starts after 9 + 4 characters, at 14. A
  // digit beside the word bars it, so "abc1" has no mark, while the instance panel would mark it.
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
    // At a width of 1000 each of these samples fits, so the text comes back uncut and only the
    // search for the word is tested.
    const TShortSample R = Dialog.ListView().ShortenSample(C.Sample, C.Word, TRect{0, 0, 1000, 16});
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
  // The whole sample needs 148 below the width less 16. After that come windows of 12, 10 and 8
  // words, each needing its length plus 3 below the width less 8. At 56 the first has 45 + 3 = 48,
  // which is not below 48, so ten words are tried. The window of six is taken unmeasured, which
  // keeps the calls at four.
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
    const TShortSample R =
        Dialog.ListView().ShortenSample(Sample, u"beseda", TRect{5, 0, 5 + C.Width, 16});
    EXPECT_EQ(R.Text, C.Text) << C.Width;
    ASSERT_EQ(R.Length, 6) << C.Width;
    // Position counts from 1 and refers to the shortened text with its leading dots, not to the
    // full sample, so one is subtracted before it is used as an index.
    EXPECT_EQ(R.Text.substr(static_cast<std::size_t>(R.Position - 1), 6), u"beseda") << C.Width;
    EXPECT_EQ(Measurer.Calls, C.Measurements) << C.Width;
  }
}

// A target of a megabyte: the same window of words as for a short one, and no measurement of
// more than the column's width in characters and a little more.
TEST_F(ListViewTest, AHugeSampleIsNotMeasuredWhole) {
  // The filler repeats w1 to w20, so the words around the one searched for are the same as in a
  // short sample, and the expected window can be written out in full.
  const std::u16string Filler = Words("w", 1, 20) + u" ";
  std::u16string Sample;
  while (Sample.size() < 500'000) Sample += Filler;
  Sample += u"beseda ";
  while (Sample.size() < 1'000'000) Sample += Filler;
  Measurer.Calls = 0;
  Measurer.Longest = 0;
  // The width is 105 - 5 = 100, and the twelve-word window fits at once. The word lies half a
  // million code units in, so cutting must start from its position and not from the front of the
  // text.
  const TShortSample R = Dialog.ListView().ShortenSample(Sample, u"beseda", TRect{5, 0, 105, 16});
  EXPECT_EQ(R.Text, u"...w15 w16 w17 w18 w19 w20 beseda w1 w2 w3 w4 w5...");
  EXPECT_LE(Measurer.Calls, 4);
  EXPECT_LE(Measurer.Longest, 164u);
}

TEST_F(ListViewTest, SampleWindowAtTheEdgesOfTheTarget) {
  struct TCase {
    std::u16string Sample, Word;
    std::int32_t Width;
    std::u16string Text;
    std::int32_t Position;
  };
  // Words missing on one side are made up on the other, so the window still holds twelve: eleven
  // after a word at the start, eleven before one at the end. There the position is 3 dots + 43
  // characters + a space + 1 = 48. Dots appear only on a side where something was cut.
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
    const TShortSample R =
        Dialog.ListView().ShortenSample(C.Sample, C.Word, TRect{0, 0, C.Width, 16});
    EXPECT_EQ(R.Text, C.Text) << U8(C.Sample);
    EXPECT_EQ(R.Position, C.Position) << U8(C.Sample);
    // The word was searched for in small letters but may stand with a capital in the sample, so
    // the text is lowered before comparing.
    EXPECT_EQ(Norvik::Platform::LowerCase(
                  R.Text.substr(static_cast<std::size_t>(R.Position - 1), C.Word.size())),
              C.Word);
  }
}

// ---- Word rectangles and the mouse
// ------------------------------------------------------------------

TEST_F(ListViewTest, WordRectIsRecordedPerVisibleRow) {
  Dialog.Lists().SetViewport(10, 5);
  // With row 10 at the top, row 12 goes into slot 2. The right edge comes from the word's width,
  // 100 + 30 + 1 = 131, and not from the cell's right edge of 300.
  Dialog.ListView().RecordWordRect(12, TRect{100, 40, 300, 56}, 30);
  const TWordRect& R = Dialog.ListView().WordRects()[2];
  EXPECT_EQ(R.Row, 12);
  EXPECT_EQ(R.Left, 100);
  EXPECT_EQ(R.Top, 40);
  EXPECT_EQ(R.Right, 131);
  EXPECT_EQ(R.Bottom, 56);

  // Above the top row, below the last visible row and beyond 128 rows: nothing is recorded.
  Dialog.ListView().RecordWordRect(9, TRect{1, 1, 2, 2}, 1);
  Dialog.ListView().RecordWordRect(15, TRect{1, 1, 2, 2}, 1);
  // The taller view makes row 138 visible, so it is the limit of 128 slots that rejects it, not
  // the number of visible rows.
  Dialog.Lists().SetViewport(Dialog.Lists().WordListView().TopRow, 200);
  Dialog.ListView().RecordWordRect(10 + 128, TRect{1, 1, 2, 2}, 1);
  for (std::size_t K = 0; K < Dialog.ListView().WordRects().size(); ++K) {
    // Every other slot must still hold -1, the value that tells a slot without a drawn mark from
    // one that belongs to a row.
    if (K != 2) {
      EXPECT_EQ(Dialog.ListView().WordRects()[K].Row, -1) << K;
    }
  }
}

TEST_F(ListViewTest, MouseOnAMarkArmsTheTipAndElsewhereDisarms) {
  Dialog.Lists().SetViewport(0, 10);
  Dialog.ListView().RecordWordRect(3, TRect{100, 48, 400, 64}, 40);  // x 100..141, y 48..64
  struct TStep {
    std::int32_t X, Y;
    TTipState State;
  };
  // All four edges belong to the mark: (100, 48) and (141, 64) still arm the tip, while one pixel
  // further left, right or down takes it away.
  const TStep Steps[] = {
      {120, 50, TTipState::Armed}, {99, 50, TTipState::None},  {100, 48, TTipState::Armed},
      {141, 64, TTipState::Armed}, {142, 64, TTipState::None}, {141, 65, TTipState::None},
      {0, 0, TTipState::None},  // a slot that was never drawn is no mark
  };
  for (const TStep& S : Steps) {
    Dialog.ListView().WordListViewMouseMove(S.X, S.Y);
    EXPECT_EQ(Dialog.ListView().TipState(), S.State) << S.X << "," << S.Y;
  }
  // The same position again changes nothing, even when the mark is drawn elsewhere meanwhile.
  Dialog.ListView().WordListViewMouseMove(120, 50);
  Dialog.ListView().RecordWordRect(3, TRect{300, 48, 400, 64}, 40);
  Dialog.ListView().WordListViewMouseMove(120, 50);
  EXPECT_EQ(Dialog.ListView().TipState(), TTipState::Armed);
}

TEST_F(ListViewTest, MarkOfARowScrolledAwayArmsNothing) {
  Dialog.Lists().SetViewport(0, 10);
  Dialog.ListView().RecordWordRect(3, TRect{100, 48, 400, 64}, 40);
  Dialog.Lists().SetViewport(
      1, Dialog.Lists()
             .WordListView()
             .VisibleRows);  // row 4 now stands where row 3 was drawn, without a mark
  // The rectangle stored for row 3 still covers this point, but with row 1 at the top its slot now
  // stands for row 4. The stored row number no longer agrees, so the old mark must not count.
  Dialog.ListView().WordListViewMouseMove(120, 50);
  EXPECT_EQ(Dialog.ListView().TipState(), TTipState::None);
}

// ---- Suggestion tip
// ------------------------------------------------------------------------------

class TipTest : public ListViewTest {
 protected:
  TipTest() {
    // The clock reads Ticks at each call, so a test moves time on by assigning to it and never has
    // to wait.
    Dialog.SetClock([this] { return Ticks; });
    Dialog.ListView().SetSpeller(Speller);
    AddWord(u"ab", 1);
    AddWord(u"xy", 1);
  }
  // The mouse moves onto the mark of the first row shown, from another place each time.
  void Arm() {
    Dialog.ListView().RecordWordRect(Dialog.Lists().WordListView().TopRow, TRect{0, 0, 100, 16},
                                     50);
    // A mouse message at an unchanged position is ignored, so x alternates between 1 and 2. Both
    // lie on the mark recorded above, and each call counts as a real move that arms the tip again.
    Dialog.ListView().WordListViewMouseMove(1 + (Moves++ % 2), 1);
    ASSERT_EQ(Dialog.ListView().TipState(), TTipState::Armed);
  }
  std::shared_ptr<TFakeSpeller> Speller = std::make_shared<TFakeSpeller>();
  std::uint32_t Ticks = 50000;
  int Moves = 0;
};

TEST_F(TipTest, ListsSuggestionsWithoutSpacesUnderAHeading) {
  Speller->suggestions = {u"ab cd", u"abc", u"abd"};
  Arm();
  // "ab cd" contains a space and is left out, and the others keep the speller's order. The
  // deadline is set when the tip is fetched: 50000 + 3000 = 53000.
  EXPECT_EQ(Dialog.ListView().WordListViewInfoTip(0), u"Suggestions for \"ab\":\r\nabc\r\nabd");
  EXPECT_EQ(Dialog.ListView().TipState(), TTipState::Showing);
  EXPECT_EQ(Dialog.ListView().TipWord(), u"ab");
  EXPECT_EQ(Dialog.ListView().TipDeadline(), 53000u);
}

TEST_F(TipTest, NoUsableSuggestionsGiveTheEmptyTip) {
  // An empty answer and one made up only of suggestions with spaces lead to the same text, because
  // the check comes after those have been dropped.
  const TStringArray Cases[] = {{}, {u"a b", u"x y z"}};
  for (const TStringArray& Suggestions : Cases) {
    Speller->suggestions = Suggestions;
    Arm();
    // The tip was armed over the first row, yet the text names "xy": the word is taken from the
    // row asked for, not from the one where the mouse armed it.
    EXPECT_EQ(Dialog.ListView().WordListViewInfoTip(1), u"No suggestions for \"xy\"");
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
  // The tip fetched at 50000 is still given at 52999 and is gone at 53000, so the deadline itself
  // is already too late. After that, or after a request for another word, the state is None and
  // only a new arming brings text back.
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
    if (S.Arm) Arm();
    EXPECT_EQ(Dialog.ListView().WordListViewInfoTip(S.Item), S.Text) << S.What;
    EXPECT_EQ(Dialog.ListView().TipState(), S.After) << S.What;
  }
  // Fetched once per arming, not on every request.
  EXPECT_THAT(Speller->asked, ElementsAre(u"ab", u"ab"));
}

TEST_F(TipTest, ArmingOnAnotherRowNamesThatRowsWord) {
  Speller->suggestions = {u"xyz"};
  Arm();
  Dialog.ListView().WordListViewInfoTip(0);
  // Without this second arming, a request for another word while "ab" is showing would only end
  // the tip. Arming again lets the next request fetch for the new row.
  Arm();
  EXPECT_EQ(Dialog.ListView().WordListViewInfoTip(1), u"Suggestions for \"xy\":\r\nxyz");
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
  // By instances the whole number must match: "1" finds row 3 with its count of 1 and passes over
  // 12 and 120. By word, or by key 3, the typed text is a beginning, and the first row that fits
  // wins. A typed capital finds nothing in "Čaj", while "čaj" finds row 3. Left and Above find
  // nothing.
  const TCase Cases[] = {
      {2, D::Below, u"12", 1},  {2, D::All, u"120", 4},       {2, D::Right, u"1", 3},
      {2, D::Below, u"7", -1},  {1, D::Below, u"ab", 1},      {1, D::All, u"aba", 2},
      {1, D::Below, u"abc", 4}, {1, D::Below, u"zebra", 0},   {1, D::Below, u"Čaj", -1},
      {1, D::Below, u"čaj", 3}, {1, D::Below, u"abakus", -1}, {1, D::Left, u"ab", -1},
      {1, D::Above, u"ab", -1}, {3, D::Below, u"ab", 1},
  };
  for (const TCase& C : Cases) {
    Dialog.ListView().SetSortOrder(C.SortColumn, Dialog.ListView().SortDescending());
    EXPECT_EQ(Dialog.ListView().WordListViewDataFind(C.Direction, C.Typed), C.Row)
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
    // A refit left pending by the case before would hide a code that asks for none, so it is used
    // up first.
    Dialog.ListView().RefitIfNeeded();  // takes any pending refit
    Dialog.ListView().WordListViewHeaderNotify(C.Code);
    EXPECT_EQ(Dialog.ListView().RefitPending(), C.Pending) << C.Code;
  }

  Dialog.ListView().RefitIfNeeded();
  // The width is set to the one already fitted, and nothing is pending, so the next call has no
  // reason to refit. The count is taken as a baseline because the loop above may have refitted
  // already.
  Dialog.Lists().SetClientWidth(Dialog.ListView().LastClientWidth());
  const std::int32_t Before = Dialog.ListView().RefitCount();
  Dialog.ListView().RefitIfNeeded();
  EXPECT_EQ(Dialog.ListView().RefitCount(), Before);

  Dialog.Lists().SetClientWidth(Dialog.ListView().LastClientWidth() + 40);
  Dialog.ListView().RefitIfNeeded();
  // The first call stores the new width, so the second finds no difference, and the count rises by
  // one and not by two.
  Dialog.ListView().RefitIfNeeded();
  EXPECT_EQ(Dialog.ListView().RefitCount(), Before + 1);
  EXPECT_EQ(Dialog.ListView().LastClientWidth(), Dialog.Lists().WordListView().ClientWidth);

  // The width is unchanged here, so this refit is caused by the notification alone, and carrying
  // it out must clear the pending flag.
  Dialog.ListView().WordListViewHeaderNotify(-327);
  Dialog.ListView().RefitIfNeeded();
  EXPECT_FALSE(Dialog.ListView().RefitPending());
  EXPECT_EQ(Dialog.ListView().RefitCount(), Before + 2);

  // The idle update does the same.
  Dialog.Lists().SetClientWidth(Dialog.Lists().WordListView().ClientWidth + 10);
  Dialog.MainActionListUpdate();
  EXPECT_EQ(Dialog.ListView().RefitCount(), Before + 3);
  // A further idle update at the same width must not refit again; otherwise the column would be
  // refitted each time the program is idle.
  Dialog.MainActionListUpdate();
  EXPECT_EQ(Dialog.ListView().RefitCount(), Before + 3);
}

}  // namespace
