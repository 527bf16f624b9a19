#pragma once

// A review runner for tests of the job that put in their own review entry: it confirms, and a
// confirmed job stores its decisions as after a real review.

#include "review/UReviewRunner.h"
#include "review/USpellerConfirmDialog.h"

class TConfirmingReview final : public IReviewRunner {
 public:
  std::int32_t RunModal(TSpellerConfirmDialog& Dialog, void* /*Owner*/) override {
    Dialog.SetModalResult(1);
    return 1;
  }
  bool StoresDecisions() const override { return true; }
};
