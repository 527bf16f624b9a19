#pragma once

// What the review dialog's logic asks of its window, besides mirroring the state that the change
// record names: to open a context menu, the About dialog or an export, and to show the progress
// of a check run that the open dialog runs itself (F5, Apply). Without a view (tests, the
// headless review) these requests do nothing.

#include <string>

#include "review/UReviewActions.h"
#include "review/UReviewControls.h"

class IReviewView {
 public:
  virtual ~IReviewView() = default;
  // Opens the menu: at the button that belongs to it, else at the mouse.
  virtual void Popup(const TPopupMenu& Menu) = 0;
  virtual void ShowAbout() = 0;
  // The text of a list in the target's format, not empty: onto the clipboard, then into Word or
  // Excel.
  virtual void Export(const std::u16string& Text, TExportTarget Target) = 0;
  // A check run inside the open dialog moved its progress bar (shown, moved, hidden at the end):
  // paint it and dispatch what keeps the window painted. The run takes no input meanwhile.
  virtual void CheckProgress(const TProgressBarState& Bar) = 0;
};
