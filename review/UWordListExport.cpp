/*
 * Turns either word list of the dialog into text, one word per line, and hands it to the view with
 * the chosen target. The six action handlers differ only in list and target; all go through
 * ExportWords, which gets its text from ExportText.
 */
#include <string>

#include "review/USpellerConfirmDialog.h"

namespace {

// One line of the export in the target's format.
void AppendLine(std::u16string& Text, std::u16string_view Word, const TUnknownWord* Entry,
                TExportTarget Target) {
  Text += Word;
  if (Target == TExportTarget::Excel) {
    // "%s%s\t%d\r\n": the word, a tab and its number of instances.
    Text += u'\t';
    // An entry without a word object is exported with a count of 0. A word with three instances
    // gives the word, a tab and 3.
    const std::int32_t Count = Entry ? Entry->Instances.Count() : 0;
    for (char C : std::to_string(Count)) Text += static_cast<char16_t>(C);
  }
  Text += u"\r\n";
}

}  // namespace

// Each entry adds at least its line break, so the result is empty only when the list is.
std::u16string TSpellerConfirmDialog::ExportText(TExportList List, TExportTarget Target) const {
  std::u16string Text;
  if (List == TExportList::Left) {
    for (TUnknownWord* Word : Lists_.UnknownWords()) AppendLine(Text, Word->Text, Word, Target);
  } else {
    for (const auto& Entry : Lists_.ExcludedListBox().Entries) {
      AppendLine(Text, Entry.Text, Entry.Word, Target);
    }
  }
  return Text;
}

std::u16string TSpellerConfirmDialog::ExportWords(TExportList List, TExportTarget Target) {
  std::u16string Text = ExportText(List, Target);
  // An empty list leaves the clipboard alone and starts no application.
  if (Text.empty()) return Text;
  // Without a view nothing is exported, but the caller still gets the text.
  if (View_ != nullptr) View_->Export(Text, Target);
  return Text;
}

void TSpellerConfirmDialog::ActionDiscardCopyExecute() {
  ExportWords(TExportList::Left, TExportTarget::Clipboard);
}

void TSpellerConfirmDialog::ActionDiscardOpenMSWordExecute() {
  ExportWords(TExportList::Left, TExportTarget::Word);
}

void TSpellerConfirmDialog::ActionDiscardOpenMSExcelExecute() {
  ExportWords(TExportList::Left, TExportTarget::Excel);
}

void TSpellerConfirmDialog::ActionAcceptCopyExecute() {
  ExportWords(TExportList::Right, TExportTarget::Clipboard);
}

void TSpellerConfirmDialog::ActionAcceptOpenMSWordExecute() {
  ExportWords(TExportList::Right, TExportTarget::Word);
}

void TSpellerConfirmDialog::ActionAcceptOpenMSExcelExecute() {
  ExportWords(TExportList::Right, TExportTarget::Excel);
}
