// The review of builds without a window system: nobody reviews, so every found word is reported
// unless it is remembered as a false alarm, and nothing is stored afterwards.

#include "review/headless/UHeadlessReview.h"

#include <utility>
#include <vector>

#include "review/USpellerConfirmDialog.h"

std::int32_t THeadlessReview::RunModal(TSpellerConfirmDialog& Dialog, void* /*Owner*/) {
  if (Dialog.WorkingMode() == wmMisspellings) {
    // The right-hand list holds the words to report: all of them, as if every word had been
    // moved right. One sort instead of one sorted insertion per word; equal texts keep the
    // order in which they would have been inserted.
    std::vector<TExcludedListBox::TEntry> entries;
    for (std::int32_t i = Dialog.UnknownWords->Count() - 1; i >= 0; --i) {
      TUnknownWord* word = Dialog.UnknownWords->Items(i);
      entries.push_back({word->Text, word, false});
    }
    Dialog.ExcludedListBox.AddItems(std::move(entries));
    Dialog.UnknownWords->Clear();
    Dialog.WordListView.SetRowCount(0);
  }
  Dialog.ModalResult = 1;
  return 1;
}
