#pragma once

// The About dialog's window: TBaseAboutDialog's controls and sheets, bound to its logic.

#include <windows.h>

#include <string>

namespace Norvik::Common {

// Bit of ShowAbout's Options: centre on the desktop rather than on the owner.
inline constexpr unsigned char AboutCentreOnDesktop = 0x1;

// Shows the About dialog modally over Owner (disabled meanwhile) for the module FileName (empty:
// the plug-in library's own file). Returns the modal result (1 for OK); 0 when the window could
// not be created, in which case nothing is left behind.
int ShowAbout(HWND Owner, unsigned char Options, const std::u16string& FileName);

}  // namespace Norvik::Common
