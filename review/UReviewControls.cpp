/*
 * Holds the state behind the two lists as plain data: the right list is a sorted vector of entries
 * with a caret index, the left one a row count with one selection flag per row. Operations that
 * insert or remove positions also adjust the indices that point at them, such as the caret or the
 * focused row. Sorted insertion, bulk merging and the binary searches of callers depend on the
 * entries staying in the same case-ignoring order. Nothing here notes what changed; that is left
 * to the caller.
 */
#include "review/UReviewControls.h"

#include <algorithm>
#include <iterator>

#include "platform/Text.h"

using Norvik::Platform::CompareLocaleIgnoreCase;
using Norvik::Platform::SameTextIgnoreCase;
using Norvik::Platform::StableLocaleOrder;

// ---- TExcludedListBox ---------------------------------------------------------------------------

std::int32_t TExcludedListBox::AddItem(const std::u16string& Text, TUnknownWord* Word) {
  // After every entry that sorts before or with it, as a sorted list box inserts.
  auto Place = std::upper_bound(Entries.begin(), Entries.end(), Text,
                                [](const std::u16string& T, const TEntry& E) {
                                  return CompareLocaleIgnoreCase(T, E.Text) < 0;
                                });
  auto Index = static_cast<std::int32_t>(Place - Entries.begin());
  Entries.insert(Place, TEntry{Text, Word, false});
  // An entry placed at or above the caret pushes the caret's entry down: with the caret at 2, an
  // insertion at 2 moves it to 3.
  if (ItemIndex >= Index) ++ItemIndex;
  return Index;
}

void TExcludedListBox::AddItems(std::vector<TEntry> Items) {
  const auto Less = [](const TEntry& A, const TEntry& B) {
    return CompareLocaleIgnoreCase(A.Text, B.Text) < 0;
  };
  {
    std::vector<std::u16string_view> texts;
    texts.reserve(Items.size());
    for (const TEntry& item : Items) texts.push_back(item.Text);
    // The views point into Items, so the order must be complete before the loop below moves the
    // first entry out.
    const std::vector<std::uint32_t> order = StableLocaleOrder(texts, true);
    std::vector<TEntry> sorted;
    sorted.reserve(Items.size());
    for (const std::uint32_t i : order) sorted.push_back(std::move(Items[i]));
    Items = std::move(sorted);
  }
  if (ItemIndex >= 0 && ItemIndex < Count()) {
    // The caret stays on its entry: it moves down by the new entries that sort before it.
    const TEntry& Current = Entries[static_cast<std::size_t>(ItemIndex)];
    ItemIndex += static_cast<std::int32_t>(
        std::lower_bound(Items.begin(), Items.end(), Current, Less) - Items.begin());
  }
  // Marks the border between the two sorted runs. It is kept as a number because the insertion may
  // reallocate and invalidate iterators.
  const auto Old = static_cast<std::ptrdiff_t>(Entries.size());
  Entries.insert(Entries.end(), std::make_move_iterator(Items.begin()),
                 std::make_move_iterator(Items.end()));
  // A stable merge: of entries that sort together, those already there come first.
  std::inplace_merge(Entries.begin(), Entries.begin() + Old, Entries.end(), Less);
}

void TExcludedListBox::Delete(std::int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  Entries.erase(Entries.begin() + Index);
  // If the caret's own entry goes, the index stays and names the entry that followed. At the end
  // it steps back: of three entries with the caret at 2, deleting 2 leaves it at 1. An emptied
  // list gives -1.
  if (ItemIndex > Index) {
    --ItemIndex;
  } else if (ItemIndex >= Count()) {
    ItemIndex = Count() - 1;
  }
}

void TExcludedListBox::Clear() {
  Entries.clear();
  ItemIndex = -1;
}

std::int32_t TExcludedListBox::FindStringExact(const std::u16string& Text) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (SameTextIgnoreCase(Entries[static_cast<std::size_t>(i)].Text, Text)) return i;
  }
  return -1;
}

std::int32_t TExcludedListBox::SelCount() const noexcept {
  return static_cast<std::int32_t>(
      std::count_if(Entries.begin(), Entries.end(), [](const TEntry& E) { return E.Selected; }));
}

void TExcludedListBox::ClearSelection() noexcept {
  for (auto& E : Entries) E.Selected = false;
}

// ---- TWordListViewState -------------------------------------------------------------------------

void TWordListViewState::SetRowCount(std::int32_t Count) {
  // A virtual list keeps the selection by index: rows beyond the new end lose it, and a focus
  // beyond the end is dropped.
  RowCount = std::max(Count, 0);
  Selected.resize(static_cast<std::size_t>(RowCount), false);
  if (FocusedRow >= RowCount) FocusedRow = -1;
  if (ScrolledTo >= RowCount) ScrolledTo = -1;
  // Only a top row past the end is pulled back, to show a full last page: 50 rows left with 20
  // visible give 30.
  if (TopRow > 0 && TopRow >= RowCount) TopRow = std::max(RowCount - VisibleRows, 0);
}

void TWordListViewState::DeleteRow(std::int32_t Row) {
  if (Row < 0 || Row >= static_cast<std::int32_t>(Selected.size())) return;
  Selected.erase(Selected.begin() + Row);
  RowCount = static_cast<std::int32_t>(Selected.size());
  if (FocusedRow >= RowCount) FocusedRow = -1;
}

void TWordListViewState::ClearSelection() { std::fill(Selected.begin(), Selected.end(), false); }

std::int32_t TWordListViewState::SelCount() const noexcept {
  return static_cast<std::int32_t>(std::count(Selected.begin(), Selected.end(), true));
}

bool TWordListViewState::IsSelected(std::int32_t Row) const noexcept {
  return Row >= 0 && Row < static_cast<std::int32_t>(Selected.size()) &&
         Selected[static_cast<std::size_t>(Row)];
}

void TWordListViewState::Select(std::int32_t Row, bool Value) {
  if (Row < 0 || Row >= static_cast<std::int32_t>(Selected.size())) return;
  Selected[static_cast<std::size_t>(Row)] = Value;
}

// Scrolls by the least amount: with TopRow 10 and 20 visible rows, row 35 sets TopRow to 16, so it
// becomes the last row shown. A row already in view leaves TopRow alone.
void TWordListViewState::MakeVisible(std::int32_t Row) {
  if (Row < 0 || Row >= RowCount) return;
  ScrolledTo = Row;
  if (Row < TopRow) {
    TopRow = Row;
  } else if (VisibleRows > 0 && Row >= TopRow + VisibleRows) {
    TopRow = Row - VisibleRows + 1;
  }
}
