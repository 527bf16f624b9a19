// The review of builds without a window system: nobody reviews, so every found word is reported
// unless it is remembered as a false alarm, and nothing is stored afterwards.

#include "review/headless/UHeadlessReview.h"

#include "review/USpellerConfirmDialog.h"

std::int32_t THeadlessReview::RunModal(TSpellerConfirmDialog& Dialog, void* /*Owner*/) {
  return Dialog.ConfirmUnreviewed();
}
