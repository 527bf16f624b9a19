#pragma once

// What a host does when nobody sits in front of the review dialog: finds it by its window class
// and closes it with OK through window messages, as a user would, confirming every word first
// when the right list holds the words to report. The suites that check the real DLL through its
// exports (ABI, bad input, the host under Wine) use it, so that every job still shows the dialog.

#include <windows.h>

#include <string>
#include <vector>

namespace ReviewAutoConfirm {

// The visible review dialogs of process Pid (any process for 0).
std::vector<HWND> FindReviewDialogs(DWORD Pid);

// A control of the dialog by its identifier, at any depth.
HWND FindControl(HWND Form, int Id);

// In working mode 1 ("Real Misspellings" on the right) moves every word to the right list, then
// presses OK. False when the window is no review dialog that takes input.
bool ConfirmReview(HWND Form);

// As a reviewer who judges: in working mode 1 moves every word to the right list, then each of
// Rejected back to the left with a double click on its entry, then presses OK. With Untouched
// nothing is moved: what the dialog shows (remembered decisions) is confirmed as it is.
bool JudgeReview(HWND Form, const std::vector<std::wstring>& Rejected, bool Untouched);

}  // namespace ReviewAutoConfirm
