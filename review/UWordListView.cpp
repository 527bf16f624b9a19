/*
 * Supplies what the list of unknown words shows and how it reacts: cell texts, colours, sort
 * order, shortened samples, suggestion tips, typed search and column refitting. It does no
 * drawing; it reads rows from Lists_ and the chosen instance from Selector_, and reports needed
 * work through flags in Changes_. Painting and tips are tied together: RecordWordRect notes where
 * words were drawn, WordListViewMouseMove arms the tip when the mouse is over one of them, and
 * WordListViewInfoTip then fetches and times the text. SortColumn_ holds a key, not a column
 * index: 1 is the word, 2 the instance count.
 */
#include "review/UWordListView.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "platform/UnicodeCategory.h"

namespace {

constexpr std::int32_t HDN_ENDTRACKW = -327;
constexpr std::int32_t HDN_DIVIDERDBLCLICKW = -325;
// Measured in the units of the Now_ clock.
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
  // Both ends start at the word's first character, so the first run to the right is the word
  // itself and uses up one of the budget. In "one two three" with At = 4 and a budget of 2, the
  // left step takes "one", the right step "two", and the window is "one two".
  Start = At;
  End = At;
  std::int32_t Words = 0;
  while (Words < Budget && (Start > 0 || End < Sample.size())) {
    if (Start > 0) {
      while (Start > 0 && !IsWordChar(Sample[Start - 1])) --Start;
      const std::size_t RunEnd = Start;
      while (Start > 0 && IsWordChar(Sample[Start - 1])) --Start;
      // A side that meets only punctuation before its end counts no word, so the other side can
      // use the rest of the budget.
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

// The four references are kept, not copied, so the lists, selector, changes and measurer must
// outlive this object.
TWordListViewModel::TWordListViewModel(TReviewWordLists& Lists, const TUpDownState& Selector,
                                       TReviewChanges& Changes, ITextMeasurer& Measurer,
                                       std::function<std::uint32_t()> Now)
    : Lists_(Lists),
      Selector_(Selector),
      Changes_(Changes),
      Measurer_(Measurer),
      Now_(std::move(Now)) {}

std::int32_t TWordListViewModel::ListTextWidth(std::u16string_view Text) const {
  return Measurer_.TextWidth(Text);
}

void TWordListViewModel::SetSortOrder(std::uint8_t Column, bool Descending) {
  SortColumn_ = Column;
  SortDescending_ = Descending;
  Changes_.LeftRepaint = true;
}

TWordListViewModel::TRowData TWordListViewModel::WordListViewData(std::int32_t Item) const {
  TRowData Row;
  // A row outside the list gives an empty row instead of an access past the end, for instance when
  // the list has just become shorter.
  if (Item < 0 || Item >= Lists_.UnknownWords().Count()) return Row;
  TUnknownWord* Word = Lists_.UnknownWords().Items(Item);
  Row.Caption = Word->Text;
  Row.Instances = Decimal(Word->Instances.Count());
  Row.Data = Word;
  return Row;
}

// Any key other than 1 compares by instance count. Equal items give 0 in both directions, so their
// order is left to the sort.
int TWordListViewModel::CompareWords(TUnknownWord* A, TUnknownWord* B) const {
  int Result;
  if (SortColumn_ == 1) {
    Result = Norvik::Platform::CompareLocale(A->Text, B->Text);
  } else {
    Result = A->Instances.Count() - B->Instances.Count();
  }
  return SortDescending_ ? -Result : Result;
}

// Gives the sort plain numbers in place of calls to CompareWords. Counts 5 and 2 sorted descending
// become -5 and -2, so an ascending sort of the ranks puts 5 first. For the word key it returns
// false and leaves Ranks untouched; the caller must then compare the words.
bool TWordListViewModel::RankWords(const std::vector<TUnknownWord*>& Words,
                                   std::vector<std::int64_t>& Ranks) const {
  if (SortColumn_ == 1) return false;
  Ranks.clear();
  Ranks.reserve(Words.size());
  for (const TUnknownWord* Word : Words) {
    const std::int64_t Count = Word->Instances.Count();
    Ranks.push_back(SortDescending_ ? -Count : Count);
  }
  return true;
}

void TWordListViewModel::WordListViewColumnClick(std::int32_t Column) {
  if (Column == 0 || Column == 1) {
    const std::uint8_t Key = Column == 0 ? 1 : 2;
    // A second click on the same column reverses the order, while a change of column starts
    // ascending.
    SortDescending_ = SortColumn_ == Key ? !SortDescending_ : false;
    SortColumn_ = Key;
  }
  // A click on "Sample" only sorts again by the current key.
  Lists_.SortKeepingSelection();
  Changes_.LeftRepaint = true;
}

TRowColors TWordListViewModel::RowColors(std::int32_t Row, bool Selected, bool ListHasFocus) const {
  // The focused row is coloured like a selected one even when it is not selected.
  if (!Selected && Row != Lists_.WordListView().FocusedRow) {
    return {TColor::clWindow, TColor::clWindowText, TColor::clInfoBk, TColor::clRed};
  }
  if (ListHasFocus) {
    return {TColor::clHighlight, TColor::clWindow, TColor::clGradientInactiveCaption,
            TColor::clRed};
  }
  return {TColor::clBtnFace, TColor::clWindowText, TColor::clInactiveCaption, TColor::clWindowText};
}

TRowColors TWordListViewModel::WordColumnColors(std::int32_t Row, bool Selected,
                                                bool ListHasFocus) const {
  const TRowColors Scheme = RowColors(Row, Selected, ListHasFocus);
  TRowColors Colors = Scheme;
  if (SortColumn_ == 1) {
    Colors.Background = TColor::clInfoBk;
    // At low colour depths the blue text marks the sorted column in addition to the background.
    if (ColorDepth_ < 15) Colors.Text = TColor::clBlue;
  }
  // The focused row keeps its own colours even in the sorted column.
  if (Row == Lists_.WordListView().FocusedRow) {
    Colors.Background = Scheme.Background;
    Colors.Text = Scheme.Text;
  }
  return Colors;
}

TColor TWordListViewModel::SubItemBackground(std::int32_t SubItem) const {
  // Subitem 1 belongs to key 2 and subitem 2 to key 3. WordListViewColumnClick sets only keys 1
  // and 2.
  if (SubItem == 1) return SortColumn_ == 2 ? TColor::clInfoBk : TColor::clWindow;
  if (SubItem == 2) return SortColumn_ == 3 ? TColor::clInfoBk : TColor::clWindow;
  return TColor::clWindow;
}

bool TWordListViewModel::SubItemTextBlue(std::int32_t SubItem) const {
  return SubItemBackground(SubItem) == TColor::clInfoBk && ColorDepth_ < 15;
}

std::u16string TWordListViewModel::InstancesCellText(std::int32_t Row) const {
  if (Row < 0 || Row >= Lists_.UnknownWords().Count()) return {};
  const std::int32_t Count = Lists_.UnknownWords().Items(Row)->Instances.Count();
  if (Row != Lists_.WordListView().FocusedRow) return Decimal(Count);
  // Only the focused row follows the selector, so it reads for example "2 of 5" where other rows
  // show just "5".
  return Decimal(Selector_.Position) + u" of " + Decimal(Count);
}

const TSegmentData* TWordListViewModel::SampleInstance(std::int32_t Row) const {
  if (Row < 0 || Row >= Lists_.UnknownWords().Count()) return nullptr;
  const TInstanceList& Instances = Lists_.UnknownWords().Items(Row)->Instances;
  if (Instances.Count() == 0) return nullptr;
  const std::int32_t N = Selector_.Position;
  // The selector counts from 1 and may not fit this word's list, so a position out of range falls
  // back to the first instance.
  if (Row == Lists_.WordListView().FocusedRow && N >= 1 && N <= Instances.Count()) {
    return Instances.Get(N - 1);
  }
  return Instances.Get(0);
}

// Position in the result counts from 1 within the returned text, and 0 means the word was not
// found as a whole word; the sample then comes back uncut. A sample that fits is also returned
// whole, but with the position set.
TShortSample TWordListViewModel::ShortenSample(const std::u16string& Sample,
                                               const std::u16string& Word,
                                               const TRect& Rect) const {
  TShortSample Result{Sample, 0, 0};
  if (Word.empty()) return Result;

  // A word without capitals marks its capitalised forms too (Beseda at a sentence start).
  const bool IgnoreCase = !ContainsUpperLetter(Word);
  // Offsets found in Compared are used on Sample below, which relies on LowerCase keeping the
  // length.
  const std::u16string Compared = IgnoreCase ? Norvik::Platform::LowerCase(Sample) : Sample;
  const std::u16string Needle = IgnoreCase ? Norvik::Platform::LowerCase(Word) : Word;

  std::size_t At = Compared.find(Needle);
  while (At != std::u16string::npos) {
    const std::size_t After = At + Needle.size();
    const bool FreeBefore = At == 0 || !IsWordChar(Compared[At - 1]);
    const bool FreeAfter = After >= Compared.size() || !IsWordChar(Compared[After]);
    if (FreeBefore && FreeAfter) break;
    // The search goes on one character later, not after the needle, so overlapping occurrences are
    // tried too.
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
  // Tries windows of about 12, 10 and 8 words and stops at the first that fits. The one of 6 is
  // taken without measuring, so the loop ends even in a very narrow column.
  for (std::int32_t Budget = 12;; Budget -= 2) {
    GrowWindow(Sample, At, Budget, Start, End);
    if (Budget <= 6) break;
    const std::u16string_view Window(Sample.data() + Start, End - Start);
    if (ListTextWidth(Window) + 3 < W - 8) break;
  }

  std::u16string Text = Sample.substr(Start, End - Start);
  if (Start > 0) {
    Text.insert(0, u"...");
    // The three dots push the word right, and the cut start pulls it left. A word at offset 40
    // with Start = 25 gets 41 + 3 - 25 = 19.
    Result.Position += 3;
  }
  if (End < Sample.size()) Text += u"...";
  Result.Position -= static_cast<std::int32_t>(Start);
  Result.Text = std::move(Text);
  return Result;
}

void TWordListViewModel::RecordWordRect(std::int32_t Row, const TRect& Rect, std::int32_t Width) {
  // Slots are numbered from the top visible row, and a row outside the visible range or the array
  // is not recorded. The row number is stored as well, so that a slot left over after scrolling
  // can be recognised.
  const std::int32_t K = Row - Lists_.WordListView().TopRow;
  if (K < 0 || K >= Lists_.WordListView().VisibleRows ||
      K >= static_cast<std::int32_t>(WordRects_.size())) {
    return;
  }
  WordRects_[static_cast<std::size_t>(K)] = {Row, Rect.Left, Rect.Top, Rect.Left + Width + 1,
                                             Rect.Bottom};
}

void TWordListViewModel::WordListViewMouseMove(std::int32_t X, std::int32_t Y) {
  // A repeated message for the same point must not arm the tip again, or a tip that has run out
  // would come back under a resting mouse.
  if (X == LastMouseX_ && Y == LastMouseY_) return;
  LastMouseX_ = X;
  LastMouseY_ = Y;
  std::int32_t Entries = Lists_.WordListView().VisibleRows;
  if (Entries > static_cast<std::int32_t>(WordRects_.size())) {
    Entries = static_cast<std::int32_t>(WordRects_.size());
  }
  for (std::int32_t K = 0; K < Entries; ++K) {
    const TWordRect& R = WordRects_[static_cast<std::size_t>(K)];
    // An entry counts only for the row now shown at its place: a slot never drawn, or left over
    // from a row scrolled away, is no mark.
    if (R.Row < 0 || R.Row != Lists_.WordListView().TopRow + K) continue;
    if (R.Left <= X && X <= R.Right && R.Top <= Y && Y <= R.Bottom) {
      TipState_ = TTipState::Armed;
      return;
    }
  }
  TipState_ = TTipState::None;
}

// Runs the tip through its states: None shows nothing, Armed takes over the row's word, Fetching
// builds the text and Showing keeps it until the deadline. Armed at clock 10000, the text is built
// in the same call and returned until 13000. Without a clock T stays 0, so that deadline is not
// reached.
std::u16string TWordListViewModel::WordListViewInfoTip(std::int32_t Item) {
  const std::uint32_t T = Now_ ? Now_() : 0;
  if (TipState_ == TTipState::None) return {};

  const std::u16string RowCaption = WordListViewData(Item).Caption;
  if (TipState_ == TTipState::Armed || RowCaption != TipWord_) {
    // The row now holds another word than the tip was made for, and no mouse move has armed it, so
    // the old text must not be shown.
    if (TipState_ != TTipState::Armed) {
      TipState_ = TTipState::None;
      return {};
    }
    TipWord_ = RowCaption;
    TipText_.clear();
    TipDeadline_ = T;
    TipState_ = TTipState::Fetching;
  }

  if (TipState_ == TTipState::Fetching) {
    if (T >= TipDeadline_) {
      TStringArray Suggestions;
      if (Speller_) Speller_->GetSuggestions(TipWord_, Suggestions);
      std::u16string Lines;
      for (const std::u16string& Suggestion : Suggestions) {
        // Suggestions that contain a space, such as a word split in two, are left out. If none
        // remain, the text says there are no suggestions.
        if (Suggestion.find(u' ') != std::u16string::npos) continue;
        Lines += u"\r\n";
        Lines += Suggestion;
      }
      if (!Lines.empty()) {
        TipText_ = u"Suggestions for \"" + TipWord_ + u"\":" + Lines;
      } else {
        TipText_ = u"No suggestions for \"" + TipWord_ + u"\"";
      }
      TipState_ = TTipState::Showing;
      TipDeadline_ = T + TipDuration;
    }
  } else if (TipState_ == TTipState::Showing && T >= TipDeadline_) {
    TipText_.clear();
    TipState_ = TTipState::None;
  }
  return TipText_;
}

// Scans from the first row whatever the accepted direction, and returns -1 when nothing matches.
std::int32_t TWordListViewModel::WordListViewDataFind(TSearchDirection Direction,
                                                      const std::u16string& Text) const {
  if (Direction != TSearchDirection::Right && Direction != TSearchDirection::Below &&
      Direction != TSearchDirection::All) {
    return -1;
  }
  const std::int32_t Count = Lists_.UnknownWords().Count();
  for (std::int32_t Row = 0; Row < Count; ++Row) {
    TUnknownWord* Word = Lists_.UnknownWords().Items(Row);
    // Sorted by count, the typed text must equal the whole number: "12" finds 12 but not 120.
    // Otherwise it is compared with the start of the word, and a word shorter than the text cannot
    // match because the lengths differ.
    const std::u16string Key = SortColumn_ == 2 ? Decimal(Word->Instances.Count())
                                                : std::u16string(Word->Text.substr(0, Text.size()));
    if (SameIgnoringAsciiCase(Key, Text)) return Row;
  }
  return -1;
}

void TWordListViewModel::RefitSampleColumn() {
  // Only records the request: the counter tells repeated refits apart, while the flag just says
  // that one is due.
  ++RefitCount_;
  Changes_.Refit = true;
}

void TWordListViewModel::WordListViewHeaderNotify(std::int32_t Code) {
  // Only the end of a column drag or a double click on a divider counts. The refit waits for
  // RefitIfNeeded, so several causes before that call lead to one refit.
  if (Code == HDN_ENDTRACKW || Code == HDN_DIVIDERDBLCLICKW) RefitPending_ = true;
}

void TWordListViewModel::RefitIfNeeded() {
  if (Lists_.WordListView().ClientWidth != LastClientWidth_) {
    // The new width is remembered at once, so the next call with the same width does not ask for
    // another refit.
    LastClientWidth_ = Lists_.WordListView().ClientWidth;
    RefitPending_ = true;
  }
  if (RefitPending_) {
    RefitPending_ = false;
    RefitSampleColumn();
  }
}
