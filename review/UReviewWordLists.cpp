/*
 * Moves words between a left list, made of UnknownWords_ and the row state in WordListView_, and a
 * sorted right list in ExcludedListBox_. Both lists hold pointers to words that FoundWords_ owns,
 * so a move never copies a word itself. Moves of chosen words go one at a time through DiscardAt
 * and AcceptAt, while DiscardAll, SwapLists and MoveAllRight rebuild the lists in bulk. Left
 * selection is kept by row index, so it must follow each removal and be found again by text after
 * a sort. Moves and single selection changes are noted in the shared Changes_, but the setters
 * that copy in a whole selection or the viewport note nothing.
 */
#include "review/UReviewWordLists.h"

#include <algorithm>
#include <stdexcept>

#include "model/UPrefetch.h"
#include "platform/Text.h"
#include "platform/UnicodeCategory.h"

using Norvik::Platform::CompareLocale;
using Norvik::Platform::CompareLocaleIgnoreCase;
using Norvik::Platform::IsUpperLetter;

namespace {

constexpr char16_t kFullStop = u'.';

}  // namespace

// ---- TUnknownWordSortedList ---------------------------------------------------------------------

void TUnknownWordSortedList::Delete(std::int32_t Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Argument out of range");
  Items_.erase(Items_.begin() + Index);
}

TUnknownWord* TUnknownWordSortedList::Items(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Argument out of range");
  return Items_[static_cast<std::size_t>(Index)];
}

void TUnknownWordSortedList::Sort() {
  // Without a comparer the list keeps its present order, even when a ranker is set.
  if (!Comparer_) return;
  std::vector<std::int64_t> ranks;
  // Ranks replace the comparer only when the ranker accepts the list and gives exactly one number
  // per word; otherwise the comparer is asked pair by pair. Sorting numbers avoids a text
  // comparison at each step.
  if (Ranker_ && Ranker_(Items_, ranks) && ranks.size() == Items_.size()) {
    // The same sort over the same positions with the same answers: the same order, ties too.
    std::vector<std::pair<std::int64_t, TUnknownWord*>> ranked;
    ranked.reserve(Items_.size());
    for (std::size_t i = 0; i < Items_.size(); ++i) ranked.emplace_back(ranks[i], Items_[i]);
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& A, const auto& B) { return A.first < B.first; });
    for (std::size_t i = 0; i < Items_.size(); ++i) Items_[i] = ranked[i].second;
    return;
  }
  std::sort(Items_.begin(), Items_.end(),
            [this](TUnknownWord* A, TUnknownWord* B) { return Comparer_(A, B) < 0; });
}

// Compares exactly, case included, and scans from the start, so it also works while the list is
// unsorted. Each call costs a pass over the list, which matters to callers that look up many
// texts.
std::int32_t TUnknownWordSortedList::IndexOfWord(const std::u16string& Text) const {
  for (std::size_t i = 0; i < Items_.size(); ++i) {
    if (Items_[i] && Items_[i]->Text == Text) return static_cast<std::int32_t>(i);
  }
  return -1;
}

bool TReviewWordLists::TLocaleLess::operator()(const std::u16string& A,
                                               const std::u16string& B) const {
  // Texts the collation counts equal stay apart: the set is case-sensitive.
  int Order = CompareLocale(A, B);
  return Order != 0 ? Order < 0 : A < B;
}

// ---- TReviewWordLists ---------------------------------------------------------------------------

TReviewWordLists::TReviewWordLists(TReviewChanges& Changes,
                                   TUnknownWordSortedList::TComparer Comparer,
                                   TUnknownWordSortedList::TRanker Ranker)
    : Changes_(Changes),
      FoundWords_(std::make_unique<TUnknownWordList>()),
      UnknownWords_(
          std::make_unique<TUnknownWordSortedList>(std::move(Comparer), std::move(Ranker))) {}

TReviewWordLists::~TReviewWordLists() {
  // The left list refers to the words that the found words own: release it first.
  UnknownWords_.reset();
  FoundWords_.reset();
}

// The focus is flagged along with the rows because a new row count can drop the focused index or
// put another word under it.
void TReviewWordLists::ChangedRows() {
  Changes_.LeftRows = true;
  Changes_.LeftFocus = true;
}

void TReviewWordLists::ChangedEntries() {
  Changes_.RightEntries = true;
  Changes_.RightSelection = true;
}

void TReviewWordLists::ChangedAll() {
  ChangedRows();
  ChangedEntries();
  Changes_.LeftRepaint = true;
}

// ---- Moving one word ----------------------------------------------------------------------------

void TReviewWordLists::DiscardAt(std::int32_t Index) {
  // Out-of-range indices are ignored, which also covers the -1 that DiscardWord passes on when its
  // text is not in the left list.
  if (Index < 0 || Index >= UnknownWords_->Count()) return;
  TUnknownWord* Word = UnknownWords_->Items(Index);
  // The returned index stays valid for the selection below because nothing else is inserted on the
  // right in between.
  std::int32_t Entry = ExcludedListBox_.AddItem(std::u16string(Word->Text), Word);
  UnknownWords_->Delete(Index);
  ExcludedListBox_.Entries[static_cast<std::size_t>(Entry)].Selected = true;
  // The list control keeps its selection by index; the word that moves up must not inherit it.
  WordListView_.DeleteRow(Index);
  // DeleteRow has already set the count; this call also drops a scroll target or top row that now
  // lies past the end.
  WordListView_.SetRowCount(UnknownWords_->Count());
  ChangedRows();
  ChangedEntries();
}

void TReviewWordLists::AcceptAt(std::int32_t Index) {
  if (Index < 0 || Index >= ExcludedListBox_.Count()) return;
  // The pointer must be read before Delete removes the entry that holds it. No sort follows here:
  // AcceptSelected sorts once after its last move, and AcceptWord leaves the order as it is.
  UnknownWords_->Add(ExcludedListBox_.Entries[static_cast<std::size_t>(Index)].Word);
  ExcludedListBox_.Delete(Index);
  WordListView_.SetRowCount(UnknownWords_->Count());
  ChangedRows();
  ChangedEntries();
}

void TReviewWordLists::DiscardWord(const std::u16string& Text) {
  if (Text.empty()) return;
  DiscardAt(UnknownWords_->IndexOfWord(Text));
}

bool TReviewWordLists::FindDiscarded(const std::u16string& Text, std::int32_t& Index) const {
  Index = -1;
  if (Text.empty()) return false;
  const auto& Entries = ExcludedListBox_.Entries;
  // Entries equal to Text when case is ignored stand together; the exact one is among them.
  auto First = std::lower_bound(Entries.begin(), Entries.end(), Text,
                                [](const TExcludedListBox::TEntry& E, const std::u16string& T) {
                                  return CompareLocaleIgnoreCase(E.Text, T) < 0;
                                });
  // Walks the run of case variants for the exact spelling: with "Art", "ART" and "art" standing
  // together, a search for "art" begins at the first of them and returns the third. The run ends
  // at the first entry that compares different.
  for (auto It = First; It != Entries.end() && CompareLocaleIgnoreCase(It->Text, Text) == 0; ++It) {
    if (It->Text == Text) {
      Index = static_cast<std::int32_t>(It - Entries.begin());
      return true;
    }
  }
  return false;
}

void TReviewWordLists::AcceptWord(const std::u16string& Text) {
  std::int32_t Index;
  if (FindDiscarded(Text, Index)) AcceptAt(Index);
}

// ---- Moving many words --------------------------------------------------------------------------

void TReviewWordLists::DiscardSelection() {
  // DiscardAt selects each entry it adds, so clearing first leaves exactly the moved words
  // selected on the right.
  ClearRightSelection();
  const std::int32_t Focused = WordListView_.FocusedRow;
  // P becomes the row where the focus belongs after the removals. With the focus on row 5 and rows
  // 2, 3 and 5 selected, two rows above it go, so P ends at 3, where the former row 6 now stands.
  std::int32_t P = Focused;
  // Runs from the end so that a removal shifts only rows already visited; the indices still to
  // come and their selection flags stay valid.
  for (std::int32_t i = UnknownWords_->Count() - 1; i >= 0; --i) {
    if (!WordListView_.IsSelected(i)) continue;
    DiscardAt(i);
    if (i < Focused) --P;
  }
  if (Focused >= 0) {
    ClearLeftSelection();
    // If the rows at the end went, the new last row takes the focus. An emptied left list makes P
    // -1 and nothing is selected.
    if (P >= WordListView_.RowCount) P = WordListView_.RowCount - 1;
    if (P >= 0) SelectFocusVisible(P);
  }
}

// Moves the words that pass Rule, whether selected or not, and restores the selection among those
// that stay. Selection and focus are remembered as texts because row indices shift with every
// removal.
void TReviewWordLists::DiscardWhere(const TLeftRule& Rule) {
  std::u16string FocusText;
  if (WordListView_.FocusedRow >= 0 && WordListView_.FocusedRow < UnknownWords_->Count()) {
    FocusText = UnknownWords_->Items(WordListView_.FocusedRow)->Text;
  }
  TTextSet Remembered;
  for (std::int32_t i = 0; i < UnknownWords_->Count(); ++i) {
    if (WordListView_.IsSelected(i)) Remembered.emplace(UnknownWords_->Items(i)->Text);
  }
  ClearRightSelection();
  for (std::int32_t i = UnknownWords_->Count() - 1; i >= 0; --i) {
    TUnknownWord* Word = UnknownWords_->Items(i);
    if (!Rule(Word)) continue;
    // A word that leaves must not be looked up again on the left. What remains in the set are the
    // selected words that stay.
    Remembered.erase(std::u16string(Word->Text));
    DiscardAt(i);
  }
  ClearLeftSelection();
  if (UnknownWords_->Count() > 0) {
    // When no remembered word is left, SelectRowsByText has still set the focus, to the old
    // focused word if it stayed and otherwise to row 0. That row is then selected, so a list with
    // rows never ends up without a selection.
    if (!SelectRowsByText(Remembered, FocusText)) SelectRow(WordListView_.FocusedRow, true);
  }
}

void TReviewWordLists::DiscardAll() {
  // What DiscardWhere with a rule that passes every word leaves, in one merge instead of one
  // sorted insertion and one list shift per word (minutes for a hundred thousand words): the
  // right list's old selection cleared, every moved entry selected, the left list empty.
  ExcludedListBox_.ClearSelection();
  std::vector<TExcludedListBox::TEntry> Moved;
  Moved.reserve(static_cast<std::size_t>(UnknownWords_->Count()));
  // Goes backwards like the loop in DiscardWhere, because AddItems keeps the given order among
  // entries that sort together: of "Art" in row 3 and "ART" in row 7, "ART" comes first on the
  // right.
  for (std::int32_t i = UnknownWords_->Count() - 1; i >= 0; --i) {
    TUnknownWord* Word = UnknownWords_->Items(i);
    Moved.push_back({std::u16string(Word->Text), Word, true});
  }
  ExcludedListBox_.AddItems(std::move(Moved));
  UnknownWords_->Clear();
  // Setting the count to zero also drops the focus and every selection flag.
  WordListView_.SetRowCount(0);
  WordListView_.ClearSelection();
  ChangedRows();
  ChangedEntries();
}

// Moves the entries for which Moves returns true, then selects one neighbour on the right and the
// moved words on the left. Moves gets the current index of an entry that is still in the list.
void TReviewWordLists::AcceptSelected(const std::function<bool(std::int32_t)>& Moves) {
  TTextSet Moved;
  std::int32_t Q = -1;
  for (std::int32_t i = ExcludedListBox_.Count() - 1; i >= 0; --i) {
    if (!Moves(i)) continue;
    // The text is copied before AcceptAt removes the entry; it is the only way to find the word
    // again once the left list is sorted.
    Moved.insert(ExcludedListBox_.Entries[static_cast<std::size_t>(i)].Text);
    AcceptAt(i);
    Q = i;
  }
  // With nothing moved, both lists keep their order and selection.
  if (Q < 0) return;
  // Q is the lowest index moved, since the loop runs downwards. If entries 1 and 3 of five move, Q
  // is 1 and the former entry 2, now at 1, is selected. If Q lies past the end, the last entry is
  // taken.
  if (Q < ExcludedListBox_.Count()) {
    ExcludedListBox_.Entries[static_cast<std::size_t>(Q)].Selected = true;
  } else if (ExcludedListBox_.Count() > 0) {
    ExcludedListBox_.Entries.back().Selected = true;
  }
  UnknownWords_->Sort();
  // The flags still belong to the row positions before the sort, so they are cleared before the
  // moved words are selected by text.
  ClearLeftSelection();
  SelectRowsByText(Moved, u"");
  ChangedRows();
}

void TReviewWordLists::AcceptSelection() {
  // The flags can be read while entries are being removed because AcceptSelected selects a new
  // entry only after its loop.
  AcceptSelected([this](std::int32_t i) {
    return ExcludedListBox_.Entries[static_cast<std::size_t>(i)].Selected;
  });
}

void TReviewWordLists::AcceptWhere(const TRightRule& Rule) {
  AcceptSelected([this, &Rule](std::int32_t i) {
    const auto& Entry = ExcludedListBox_.Entries[static_cast<std::size_t>(i)];
    return Rule(Entry.Text, Entry.Word);
  });
}

void TReviewWordLists::AcceptAll() {
  AcceptWhere([](const std::u16string&, TUnknownWord*) { return true; });
  // AcceptSelected leaves all moved words selected; this reduces the selection to the first row.
  // It applies even when the right list was empty and nothing moved.
  ClearLeftSelection();
  if (UnknownWords_->Count() > 0) SelectFocusVisible(0);
}

// Adds the rows of Texts to the selection without clearing it, then focuses the row of FocusText
// or, failing that, the first text found. Texts missing from the left list are skipped. The result
// tells whether any text was found, not whether a row got the focus.
bool TReviewWordLists::SelectRowsByText(const TTextSet& Texts, const std::u16string& FocusText) {
  std::int32_t First = -1;
  for (const auto& Text : Texts) {
    std::int32_t Row = UnknownWords_->IndexOfWord(Text);
    if (Row < 0) continue;
    WordListView_.Select(Row, true);
    Changes_.LeftSelection.Add(Row);
    if (First < 0) First = Row;
  }
  std::int32_t Row = FocusText.empty() ? -1 : UnknownWords_->IndexOfWord(FocusText);
  if (Row < 0) Row = First;
  // The last resort moves only the focus to row 0; selecting it is up to the caller, as
  // DiscardWhere does.
  if (Row < 0 && UnknownWords_->Count() > 0) Row = 0;
  if (Row >= 0) {
    WordListView_.FocusedRow = Row;
    WordListView_.MakeVisible(Row);
    Changes_.LeftFocus = true;
  }
  return First >= 0;
}

void TReviewWordLists::SwapLists() {
  // The result of moving every left word right (last row first) and then every former right
  // entry back by its text, in the right list's order, built in one pass instead of one sorted
  // insertion and one removal per word, which costs seconds for tens of thousands of words.
  std::vector<TUnknownWord*> Back;
  Back.reserve(ExcludedListBox_.Entries.size());
  // The right list's words must be collected before Clear, and in its order, because that becomes
  // the new order on the left.
  for (const auto& Entry : ExcludedListBox_.Entries) Back.push_back(Entry.Word);
  std::vector<TExcludedListBox::TEntry> Moved;
  Moved.reserve(static_cast<std::size_t>(UnknownWords_->Count()));
  for (std::int32_t i = UnknownWords_->Count() - 1; i >= 0; --i) {
    TUnknownWord* Word = UnknownWords_->Items(i);
    // Unlike in DiscardAll, the moved entries arrive unselected; only the first one is selected at
    // the end.
    Moved.push_back({std::u16string(Word->Text), Word, false});
  }
  ExcludedListBox_.Clear();
  ExcludedListBox_.AddItems(std::move(Moved));
  // Not sorted again: the left list keeps the right list's alphabetical order for now.
  UnknownWords_->Clear();
  for (TUnknownWord* Word : Back) UnknownWords_->Add(Word);
  // Going through zero first wipes the old flags and focus. Setting the new count directly would
  // keep them by index, and rows of the former left list would pass their selection to unrelated
  // words.
  WordListView_.SetRowCount(0);
  WordListView_.SetRowCount(UnknownWords_->Count());
  if (UnknownWords_->Count() > 0) SelectFocusVisible(0);
  ExcludedListBox_.ItemIndex = -1;
  if (ExcludedListBox_.Count() > 0) {
    ExcludedListBox_.ItemIndex = 0;
    ExcludedListBox_.Entries[0].Selected = true;
  }
  ChangedRows();
  ChangedEntries();
}

// Empties the left list into the right one but, unlike DiscardAll, leaves the right list's
// selection alone and adds the entries unselected.
void TReviewWordLists::MoveAllRight() {
  // One sorted merge instead of one sorted insertion per word; equal texts keep the order in
  // which moving the rows from the last to the first would have inserted them.
  std::vector<TExcludedListBox::TEntry> Entries;
  Entries.reserve(static_cast<std::size_t>(UnknownWords_->Count()));
  // The rows are in the view's order, not in memory order: the words are fetched 16 rows ahead
  // and their texts 8.
  for (std::int32_t i = UnknownWords_->Count() - 1; i >= 0; --i) {
    // The bounds keep Items from throwing near the start of the list. Reading the text pointer at
    // distance 8 touches a word that was requested eight passes earlier, so it has had time to
    // arrive.
    if (i >= 16) Prefetch(UnknownWords_->Items(i - 16));
    if (i >= 8) Prefetch(UnknownWords_->Items(i - 8)->Text.data());
    TUnknownWord* Word = UnknownWords_->Items(i);
    Entries.push_back({std::u16string(Word->Text), Word, false});
  }
  ExcludedListBox_.AddItems(std::move(Entries));
  UnknownWords_->Clear();
  WordListView_.SetRowCount(0);
  ChangedRows();
  ChangedEntries();
}

// ---- The rules ----------------------------------------------------------------------------------

bool TReviewWordLists::IsUppercaseWord(const std::u16string& Text) {
  // Needed because all_of is true for an empty range, which would make an empty text count as
  // uppercase.
  if (Text.empty()) return false;
  return std::all_of(Text.begin(), Text.end(), [](char16_t C) { return IsUpperLetter(C); });
}

bool TReviewWordLists::OccursInSource(const std::u16string& Word, const std::u16string& Source) {
  return Norvik::Platform::FindWholeWordFrom(Word, Source) != std::u16string::npos;
}

// Needs an uppercase text that stands as a whole word in the source of every occurrence; a single
// miss rejects it. An entry without a word, or a word without occurrences, is judged by its text
// alone.
bool TReviewWordLists::IsUppercaseInSource(const std::u16string& Text, TUnknownWord* Word) {
  if (!IsUppercaseWord(Text)) return false;
  if (!Word) return true;
  for (TSegmentData* Instance : Word->Instances) {
    // An occurrence without a segment has no source to stand in.
    if (!Instance || !OccursInSource(Text, std::u16string(Instance->Source))) return false;
  }
  return true;
}

bool TReviewWordLists::IsAbbreviation(const std::u16string& Text) {
  // The empty test must come first, since back() on an empty string is undefined. A text such as
  // "etc." passes, and so does a lone full stop.
  return !Text.empty() && Text.back() == kFullStop;
}

// ---- Order and selection ------------------------------------------------------------------------

void TReviewWordLists::SortKeepingSelection() {
  const std::int32_t Count = UnknownWords_->Count();
  std::u16string FocusedText;
  // A separate flag, so that the focus is looked up only if there was one, whatever its text.
  bool HasFocused = false;
  if (WordListView_.FocusedRow >= 0 && WordListView_.FocusedRow < Count) {
    FocusedText = UnknownWords_->Items(WordListView_.FocusedRow)->Text;
    HasFocused = true;
  }
  std::vector<std::u16string> SelectedTexts;
  for (std::int32_t Row = 0; Row < Count; ++Row) {
    if (WordListView_.IsSelected(Row)) SelectedTexts.emplace_back(UnknownWords_->Items(Row)->Text);
  }
  UnknownWords_->Sort();
  // The sort moves words but not their flags. Without this, whatever words landed on the old
  // selected rows would be selected too.
  WordListView_.ClearSelection();
  for (const std::u16string& Text : SelectedTexts) {
    const std::int32_t Row = UnknownWords_->IndexOfWord(Text);
    if (Row >= 0) WordListView_.Select(Row, true);
  }
  if (HasFocused) {
    const std::int32_t Row = UnknownWords_->IndexOfWord(FocusedText);
    if (Row >= 0) {
      WordListView_.FocusedRow = Row;
      WordListView_.MakeVisible(Row);
    }
  }
  ChangedRows();
}

// Makes the first row and the first entry the only selected ones. The left focus is flagged even
// if row 0 already had it, so that the scroll request is noticed.
void TReviewWordLists::SelectFirstItems() {
  ClearLeftSelection();
  if (WordListView_.RowCount > 0) {
    WordListView_.FocusedRow = 0;
    WordListView_.Select(0, true);
    WordListView_.ScrolledTo = 0;
    Changes_.LeftSelection.Add(0);
    Changes_.LeftFocus = true;
  }
  ClearRightSelection();
  if (ExcludedListBox_.Count() > 0) SelectEntry(0, true);
}

void TReviewWordLists::SelectLoneFocusedRow() {
  const std::int32_t Focused = WordListView_.FocusedRow;
  // Lets the selection follow the focus when at most one row is selected: with row 7 selected and
  // the focus on row 4, only row 4 stays selected. A selection of two or more rows is left as it
  // is.
  if (WordListView_.SelCount() <= 1 && UnknownWords_->Count() > 0 && Focused >= 0 &&
      !WordListView_.IsSelected(Focused)) {
    ClearLeftSelection();
    SelectRow(Focused, true);
  }
}

void TReviewWordLists::SelectOnActivation() {
  if (UnknownWords_->Count() > 0) {
    // Row 0 is added to the left selection, whereas SelectFirstItems clears the other rows first
    // and asks for a scroll.
    FocusRow(0);
    SelectRow(0, true);
  }
  ClearRightSelection();
  if (ExcludedListBox_.Count() > 0) SelectEntry(0, true);
}

// Row must be a valid row, because the focus is set without a check. The focus is flagged even
// when it did not move, since the row may still have to be scrolled into view.
void TReviewWordLists::SelectFocusVisible(std::int32_t Row) {
  SelectRow(Row, true);
  WordListView_.FocusedRow = Row;
  WordListView_.MakeVisible(Row);
  Changes_.LeftFocus = true;
}

void TReviewWordLists::ClearLeftSelection() {
  // Only the rows that were selected change.
  const auto& Selected = WordListView_.Selected;
  const auto First = std::find(Selected.begin(), Selected.end(), true);
  if (First == Selected.end()) return;
  const auto Last = std::find(Selected.rbegin(), Selected.rend(), true);
  // The reverse search gives the distance from the start plus one, hence the subtraction. With
  // rows 1 and 4 of six selected, the recorded range is 1 to 4. It has to be worked out before the
  // flags are cleared.
  Changes_.LeftSelection.Add(static_cast<std::int32_t>(First - Selected.begin()),
                             static_cast<std::int32_t>(Selected.rend() - Last) - 1);
  WordListView_.ClearSelection();
}

void TReviewWordLists::ClearRightSelection() {
  if (ExcludedListBox_.SelCount() == 0) return;
  ExcludedListBox_.ClearSelection();
  Changes_.RightSelection = true;
}

// ---- What the user does in the controls ---------------------------------------------------------

void TReviewWordLists::SelectRow(std::int32_t Row, bool Selected) {
  // A row already in the wanted state is not recorded, so the window has nothing to update for it.
  if (WordListView_.IsSelected(Row) == Selected) return;
  WordListView_.Select(Row, Selected);
  Changes_.LeftSelection.Add(Row);
}

void TReviewWordLists::FocusRow(std::int32_t Row) {
  // A row outside the list means no focus: in a list of ten rows, 10 becomes -1.
  if (Row < -1 || Row >= WordListView_.RowCount) Row = -1;
  if (WordListView_.FocusedRow == Row) return;
  WordListView_.FocusedRow = Row;
  Changes_.LeftFocus = true;
}

void TReviewWordLists::SetLeftSelection(const std::vector<std::int32_t>& Rows,
                                        std::int32_t Focused) {
  // Replaces the whole selection and focus without noting it in Changes_, unlike SelectRow and
  // FocusRow. Row numbers outside the list are ignored, and such a focus becomes -1.
  WordListView_.ClearSelection();
  for (std::int32_t Row : Rows) WordListView_.Select(Row, true);
  WordListView_.FocusedRow = Focused >= 0 && Focused < WordListView_.RowCount ? Focused : -1;
}

void TReviewWordLists::SelectEntry(std::int32_t Index, bool Selected) {
  if (Index < 0 || Index >= ExcludedListBox_.Count()) return;
  auto& Entry = ExcludedListBox_.Entries[static_cast<std::size_t>(Index)];
  if (Entry.Selected == Selected) return;
  Entry.Selected = Selected;
  Changes_.RightSelection = true;
}

void TReviewWordLists::SetItemIndex(std::int32_t Index) {
  if (Index < -1 || Index >= ExcludedListBox_.Count()) Index = -1;
  if (ExcludedListBox_.ItemIndex == Index) return;
  ExcludedListBox_.ItemIndex = Index;
  Changes_.RightSelection = true;
}

void TReviewWordLists::SetRightSelection(const std::vector<bool>& Selected,
                                         std::int32_t ItemIndex) {
  auto& Entries = ExcludedListBox_.Entries;
  for (std::size_t k = 0; k < Entries.size(); ++k) {
    // A vector shorter than the list leaves the remaining entries unselected, and surplus flags
    // are ignored. Nothing is noted in Changes_ here either.
    Entries[k].Selected = k < Selected.size() && Selected[k];
  }
  ExcludedListBox_.ItemIndex =
      ItemIndex >= 0 && ItemIndex < ExcludedListBox_.Count() ? ItemIndex : -1;
}

void TReviewWordLists::SetViewport(std::int32_t TopRow, std::int32_t VisibleRows) {
  WordListView_.TopRow = std::max(TopRow, 0);
  // With zero visible rows, MakeVisible can still move the top row up but no longer down.
  WordListView_.VisibleRows = std::max(VisibleRows, 0);
}

void TReviewWordLists::SetClientWidth(std::int32_t Width) { WordListView_.ClientWidth = Width; }

// Hands out the pending scroll row once: the field is reset, so a second call returns -1 until
// another row is made visible. The range test guards against a row that has since left the list.
std::int32_t TReviewWordLists::TakeScrollRequest() {
  const std::int32_t Row = WordListView_.ScrolledTo;
  WordListView_.ScrolledTo = -1;
  return Row >= 0 && Row < WordListView_.RowCount ? Row : -1;
}

// ---- Filling ------------------------------------------------------------------------------------

void TReviewWordLists::ClearLists() {
  UnknownWords_->Clear();
  ExcludedListBox_.Clear();
  // Also resets the viewport to its defaults, so the top row, visible rows and client width hold
  // again only after SetViewport and SetClientWidth. FoundWords_ is not touched.
  WordListView_ = {};
  ChangedAll();
}

// Puts the occurrence only among the found words; the word shows up in a list once AddLeft or
// AddRight gets the returned pointer.
TUnknownWord* TReviewWordLists::AddFound(const std::u16string& Text, TSegmentData* Segment) {
  return FoundWords_->Add(Text, Segment);
}

void TReviewWordLists::AddLeft(TUnknownWord* Word) {
  if (Word == nullptr) return;
  UnknownWords_->Add(Word);
  // The new row starts unselected and no sort takes place; SortKeepingSelection brings the rows
  // into order afterwards.
  WordListView_.SetRowCount(UnknownWords_->Count());
  ChangedRows();
}

void TReviewWordLists::AddRight(const std::u16string& Text, TUnknownWord* Word) {
  if (Word == nullptr) return;
  // Text orders and finds the entry on the right, while lookups on the left use the word's own
  // text. After an accept the row is selected again only if the two are equal.
  ExcludedListBox_.AddItem(Text, Word);
  ChangedEntries();
}
