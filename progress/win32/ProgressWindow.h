#pragma once

// The progress dialog's Win32 window.

#include <memory>

#include "progress/UProgressDialog.h"

// Builds the hidden window for Dialog; a click on its Cancel button calls
// Dialog.CancelButtonClick(). Null when the window cannot be created (the logic then runs
// without one).
std::unique_ptr<IProgressView> CreateProgressWindow(TProgressDialog& Dialog);
