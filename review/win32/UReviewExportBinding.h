#pragma once

// The review dialog's export and About requests, carried out on Windows: the clipboard, Word and
// Excel for the six export actions, the About box for ActionHelpAbout.

#include <windows.h>

class TSpellerConfirmDialog;

namespace Norvik::Review::Win32 {

// Sets Dialog's OnExport and OnAbout; Form is the dialog's window, the owner of the message box
// and of the About box. The dialog's Caption titles the message box.
void BindExportAndAbout(TSpellerConfirmDialog& Dialog, HWND Form);

}  // namespace Norvik::Review::Win32
