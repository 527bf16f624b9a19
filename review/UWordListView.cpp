// The unknown-word list view: row data, ordering, column clicks, the colour choice per row, the
// sample cut to fit its column, the suggestion tip, type-ahead search and the Sample column's
// refit. Drawing itself belongs to the binding; it asks these operations what to draw.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "platform/UnicodeCategory.h"
#include "review/USpellerConfirmDialog.h"

namespace {

constexpr std::int32_t HDN_ENDTRACKW = -327;
constexpr std::int32_t HDN_DIVIDERDBLCLICKW = -325;
constexpr std::uint32_t TipDuration = 3000;

// Word characters of the sample: letters and decimal digits, so abc is no word inside abc1.
bool IsWordChar(char16_t C) noexcept {
  return Norvik::Platform::IsLetter(C) || Norvik::Platform::IsDecimalDigit(C);
}

bool ContainsUpperLetter(std::u16string_view Text) noexcept {
  for (char16_t C : Text) {
    if (Norvik::Platform::IsUpperLetter(C)) return true;
  }
  return false;
}

std::u16string Decimal(std::int64_t Value) {
  std::string Digits = std::to_string(Value);
  return std::u16string(Digits.begin(), Digits.end());
}

char16_t FoldAsciiCase(char16_t C) noexcept {
  return (C >= u'a' && C <= u'z') ? static_cast<char16_t>(C - u'a' + u'A') : C;
}

// Equal when only the case of A to Z differs, as the list control's incremental search compares.
bool SameIgnoringAsciiCase(std::u16string_view A, std::u16string_view B) noexcept {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (FoldAsciiCase(A[I]) != FoldAsciiCase(B[I])) return false;
  }
  return true;
}

// The sample's words around an occurrence: grows left and right one run of word characters per
// side and step until Budget words are counted or both ends are reached.
void GrowWindow(std::u16string_view Sample, std::size_t At, std::int32_t Budget, std::size_t& Start,
                std::size_t& End) {
  Start = At;
  End = At;
  std::int32_t Words = 0;
  while (Words < Budget && (Start > 0 || End < Sample.size())) {
    if (Start > 0) {
      while (Start > 0 && !IsWordChar(Sample[Start - 1])) --Start;
      const std::size_t RunEnd = Start;
      while (Start > 0 && IsWordChar(Sample[Start - 1])) --Start;
      if (Start != RunEnd) ++Words;
    }
    if (End < Sample.size()) {
      while (End < Sample.size() && !IsWordChar(Sample[End])) ++End;
      const std::size_t RunStart = End;
      while (End < Sample.size() && IsWordChar(Sample[End])) ++End;
      if (End != RunStart) ++Words;
    }
  }
}

}  // namespace

ITextMeasurer& TSpellerConfirmDialog::Measurer() const {
  return Environment_.Measurer != nullptr ? *Environment_.Measurer : DefaultMeasurer_;
}

std::int32_t TSpellerConfirmDialog::ListTextWidth(std::u16string_view Text) const {
  return Measurer().TextWidth(Text);
}

TSpellerConfirmDialog::TRowData TSpellerConfirmDialog::WordListViewData(std::int32_t Item) const {
  TRowData Row;
  if (!UnknownWords || Item < 0 || Item >= UnknownWords->Count()) return Row;
  TUnknownWord* Word = UnknownWords->Items(Item);
  Row.Caption = Word->Text;
  Row.Instances = Decimal(Word->Instances.Count());
  Row.Data = Word;
  return Row;
}

int TSpellerConfirmDialog::CompareWords(TUnknownWord* A, TUnknownWord* B) const {
  int Result;
  if (SortColumn == 1) {
    Result = Norvik::Platform::CompareLocale(A->Text, B->Text);
  } else {
    Result = A->Instances.Count() - B->Instances.Count();
  }
  return SortDescending ? -Result : Result;
}

void TSpellerConfirmDialog::WordListViewColumnClick(std::int32_t Column) {
  const std::int32_t Count = UnknownWords->Count();
  std::u16string FocusedText;
  bool HasFocused = false;
  if (WordListView.FocusedRow >= 0 && WordListView.FocusedRow < Count) {
    FocusedText = UnknownWords->Items(WordListView.FocusedRow)->Text;
    HasFocused = true;
  }
  std::vector<std::u16string> SelectedTexts;
  for (std::int32_t Row = 0; Row < Count; ++Row) {
    if (WordListView.IsSelected(Row)) SelectedTexts.push_back(UnknownWords->Items(Row)->Text);
  }

  if (Column == 0 || Column == 1) {
    const std::uint8_t Key = Column == 0 ? 1 : 2;
    SortDescending = SortColumn == Key ? !SortDescending : false;
    SortColumn = Key;
  }

  UnknownWords->Sort();
  WordListView.ClearSelection();
  for (const std::u16string& Text : SelectedTexts) {
    const std::int32_t Row = UnknownWords->IndexOfWord(Text);
    if (Row >= 0) WordListView.Select(Row, true);
  }
  if (HasFocused) {
    const std::int32_t Row = UnknownWords->IndexOfWord(FocusedText);
    if (Row >= 0) {
      WordListView.FocusedRow = Row;
      WordListView.MakeVisible(Row);
    }
  }
}

TRowColors TSpellerConfirmDialog::RowColors(std::int32_t Row, bool Selected,
                                            bool ListHasFocus) const {
  if (!Selected && Row != WordListView.FocusedRow) {
    return {TColor::clWindow, TColor::clWindowText, TColor::clInfoBk, TColor::clRed};
  }
  if (ListHasFocus) {
    return {TColor::clHighlight, TColor::clWindow, TColor::clGradientInactiveCaption,
            TColor::clRed};
  }
  return {TColor::clBtnFace, TColor::clWindowText, TColor::clInactiveCaption, TColor::clWindowText};
}

TRowColors TSpellerConfirmDialog::WordColumnColors(std::int32_t Row, bool Selected,
                                                   bool ListHasFocus) const {
  const TRowColors Scheme = RowColors(Row, Selected, ListHasFocus);
  TRowColors Colors = Scheme;
  if (SortColumn == 1) {
    Colors.Background = TColor::clInfoBk;
    if (ColorDepth < 15) Colors.Text = TColor::clBlue;
  }
  // The focused row keeps its own colours even in the sorted column.
  if (Row == WordListView.FocusedRow) {
    Colors.Background = Scheme.Background;
    Colors.Text = Scheme.Text;
  }
  return Colors;
}

TColor TSpellerConfirmDialog::SubItemBackground(std::int32_t SubItem) const {
  if (SubItem == 1) return SortColumn == 2 ? TColor::clInfoBk : TColor::clWindow;
  if (SubItem == 2) return SortColumn == 3 ? TColor::clInfoBk : TColor::clWindow;
  return TColor::clWindow;
}

bool TSpellerConfirmDialog::SubItemTextBlue(std::int32_t SubItem) const {
  return SubItemBackground(SubItem) == TColor::clInfoBk && ColorDepth < 15;
}

std::u16string TSpellerConfirmDialog::InstancesCellText(std::int32_t Row) const {
  if (!UnknownWords || Row < 0 || Row >= UnknownWords->Count()) return {};
  const std::int32_t Count = UnknownWords->Items(Row)->Instances.Count();
  if (Row != WordListView.FocusedRow) return Decimal(Count);
  return Decimal(CurrentSegmentUpDown.Position) + u" of " + Decimal(Count);
}

const TSegmentData* TSpellerConfirmDialog::SampleInstance(std::int32_t Row) const {
  if (!UnknownWords || Row < 0 || Row >= UnknownWords->Count()) return nullptr;
  const TSegmentList& Instances = UnknownWords->Items(Row)->Instances;
  if (Instances.Count() == 0) return nullptr;
  const std::int32_t N = CurrentSegmentUpDown.Position;
  if (Row == WordListView.FocusedRow && N >= 1 && N <= Instances.Count()) {
    return Instances.Get(N - 1);
  }
  return Instances.Get(0);
}

TShortSample TSpellerConfirmDialog::ShortenSample(const std::u16string& Sample,
                                                  const std::u16string& Word,
                                                  const TRect& Rect) const {
  TShortSample Result{Sample, 0, 0};
  if (Word.empty()) return Result;

  // A word without capitals marks its capitalised forms too (Beseda at a sentence start).
  const bool IgnoreCase = !ContainsUpperLetter(Word);
  const std::u16string Compared = IgnoreCase ? Norvik::Platform::LowerCase(Sample) : Sample;
  const std::u16string Needle = IgnoreCase ? Norvik::Platform::LowerCase(Word) : Word;

  std::size_t At = Compared.find(Needle);
  while (At != std::u16string::npos) {
    const std::size_t After = At + Needle.size();
    const bool FreeBefore = At == 0 || !IsWordChar(Compared[At - 1]);
    const bool FreeAfter = After >= Compared.size() || !IsWordChar(Compared[After]);
    if (FreeBefore && FreeAfter) break;
    At = Compared.find(Needle, At + 1);
  }
  if (At == std::u16string::npos) return Result;

  Result.Position = static_cast<std::int32_t>(At) + 1;
  Result.Length = static_cast<std::int32_t>(Word.size());

  const std::int32_t W = Rect.Width();
  // A long sample is measured by a prefix first: when that is too wide already, so is the whole
  // (widths only grow with the text), and a segment of a megabyte is not measured at every paint.
  const std::size_t Prefix = static_cast<std::size_t>(std::max<std::int32_t>(W, 0)) + 64;
  const bool PrefixTooWide =
      Compared.size() > Prefix &&
      ListTextWidth(std::u16string_view(Compared).substr(0, Prefix)) >= W - 16;
  if (!PrefixTooWide && ListTextWidth(Compared) < W - 16) return Result;

  std::size_t Start = 0, End = 0;
  for (std::int32_t Budget = 12;; Budget -= 2) {
    GrowWindow(Sample, At, Budget, Start, End);
    if (Budget <= 6) break;
    const std::u16string_view Window(Sample.data() + Start, End - Start);
    if (ListTextWidth(Window) + 3 < W - 8) break;
  }

  std::u16string Text = Sample.substr(Start, End - Start);
  if (Start > 0) {
    Text.insert(0, u"...");
    Result.Position += 3;
  }
  if (End < Sample.size()) Text += u"...";
  Result.Position -= static_cast<std::int32_t>(Start);
  Result.Text = std::move(Text);
  return Result;
}

void TSpellerConfirmDialog::RecordWordRect(std::int32_t Row, const TRect& Rect,
                                           std::int32_t Width) {
  const std::int32_t K = Row - WordListView.TopRow;
  if (K < 0 || K >= WordListView.VisibleRows || K >= static_cast<std::int32_t>(WordRects.size())) {
    return;
  }
  WordRects[static_cast<std::size_t>(K)] = {Row, Rect.Left, Rect.Top, Rect.Left + Width + 1,
                                            Rect.Bottom};
}

void TSpellerConfirmDialog::WordListViewMouseMove(std::int32_t X, std::int32_t Y) {
  if (X == LastMouseX && Y == LastMouseY) return;
  LastMouseX = X;
  LastMouseY = Y;
  std::int32_t Entries = WordListView.VisibleRows;
  if (Entries > static_cast<std::int32_t>(WordRects.size())) {
    Entries = static_cast<std::int32_t>(WordRects.size());
  }
  for (std::int32_t K = 0; K < Entries; ++K) {
    const TWordRect& R = WordRects[static_cast<std::size_t>(K)];
    // An entry counts only for the row now shown at its place: a slot never drawn, or left over
    // from a row scrolled away, is no mark.
    if (R.Row < 0 || R.Row != WordListView.TopRow + K) continue;
    if (R.Left <= X && X <= R.Right && R.Top <= Y && Y <= R.Bottom) {
      TipState = TTipState::Armed;
      return;
    }
  }
  TipState = TTipState::None;
}

std::u16string TSpellerConfirmDialog::WordListViewInfoTip(std::int32_t Item) {
  const std::uint32_t T = Now();
  if (TipState == TTipState::None) return {};

  const std::u16string RowCaption = WordListViewData(Item).Caption;
  if (TipState == TTipState::Armed || RowCaption != TipWord) {
    if (TipState != TTipState::Armed) {
      TipState = TTipState::None;
      return {};
    }
    TipWord = RowCaption;
    TipText.clear();
    TipDeadline = T;
    TipState = TTipState::Fetching;
  }

  if (TipState == TTipState::Fetching) {
    if (T >= TipDeadline) {
      TStringArray Suggestions;
      if (Speller) Speller->GetSuggestions(TipWord, Suggestions);
      std::u16string Lines;
      for (const std::u16string& Suggestion : Suggestions) {
        if (Suggestion.find(u' ') != std::u16string::npos) continue;
        Lines += u"\r\n";
        Lines += Suggestion;
      }
      if (!Lines.empty()) {
        TipText = u"Suggestions for \"" + TipWord + u"\":" + Lines;
      } else {
        TipText = u"No suggestions for \"" + TipWord + u"\"";
      }
      TipState = TTipState::Showing;
      TipDeadline = T + TipDuration;
    }
  } else if (TipState == TTipState::Showing && T >= TipDeadline) {
    TipText.clear();
    TipState = TTipState::None;
  }
  return TipText;
}

std::int32_t TSpellerConfirmDialog::WordListViewDataFind(TSearchDirection Direction,
                                                         const std::u16string& Text) const {
  if (Direction != TSearchDirection::Right && Direction != TSearchDirection::Below &&
      Direction != TSearchDirection::All) {
    return -1;
  }
  const std::int32_t Count = UnknownWords->Count();
  for (std::int32_t Row = 0; Row < Count; ++Row) {
    TUnknownWord* Word = UnknownWords->Items(Row);
    const std::u16string Key =
        SortColumn == 2 ? Decimal(Word->Instances.Count()) : Word->Text.substr(0, Text.size());
    if (SameIgnoringAsciiCase(Key, Text)) return Row;
  }
  return -1;
}

void TSpellerConfirmDialog::RefitSampleColumn() { ++RefitCount; }

void TSpellerConfirmDialog::WordListViewHeaderNotify(std::int32_t Code) {
  if (Code == HDN_ENDTRACKW || Code == HDN_DIVIDERDBLCLICKW) RefitPending = true;
}

void TSpellerConfirmDialog::RefitIfNeeded() {
  if (WordListView.ClientWidth != LastClientWidth) {
    LastClientWidth = WordListView.ClientWidth;
    RefitPending = true;
  }
  if (RefitPending) {
    RefitPending = false;
    RefitSampleColumn();
  }
}
