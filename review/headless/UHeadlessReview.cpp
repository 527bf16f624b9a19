// The review of builds without a window system: nobody reviews, so every found word is reported
// unless it is remembered as a false alarm, and nothing is stored afterwards.

#include "review/headless/UHeadlessReview.h"

namespace {

class THeadlessReviewRunner final : public IReviewRunner {
 public:
  TSpellerConfirmDialog::TEnvironment Environment() override { return {}; }
  std::int32_t RunModal(TSpellerConfirmDialog& Dialog, void* /*Owner*/) override {
    // In working mode 1 the right-hand list holds the words to report: all of them.
    if (Dialog.WorkingMode() == 1) Dialog.MoveAllRight();
    Dialog.ModalResult = 1;
    return 1;
  }
  bool StoresDecisions() const override { return false; }
};

}  // namespace

IReviewRunner& HeadlessReviewRunner() {
  static THeadlessReviewRunner Runner;
  return Runner;
}
