/*
 * Sets the dialog's two callbacks: exported text goes to the clipboard, Word or Excel by its
 * target, and an About request opens the About box with the review form as its owner.
 */
#include "review/win32/UReviewExportBinding.h"

#include "about/win32/UBaseAboutDialogWindow.h"
#include "review/USpellerConfirmDialog.h"
#include "review/win32/UWordListAutomation.h"

namespace Norvik::Review::Win32 {

void BindExportAndAbout(TSpellerConfirmDialog& Dialog, HWND Form) {
  // Dialog is captured by reference, so the callback can be used only while Dialog and the window
  // Form exist.
  Dialog.OnExport = [&Dialog, Form](const std::u16string& Text, TExportTarget Target) {
    switch (Target) {
      case TExportTarget::Clipboard:
        ExportWordsToClipboard(Form, Text);
        break;
      case TExportTarget::Word:
        ExportWordsToWord(Form, Dialog.Caption, Text);
        break;
      case TExportTarget::Excel:
        ExportWordsToExcel(Form, Dialog.Caption, Text);
        break;
    }
  };
  // Owner the review dialog, options 0, the plug-in library's own version.
  Dialog.OnAbout = [Form] { Common::ShowAbout(Form, 0, u""); };
}

}  // namespace Norvik::Review::Win32
