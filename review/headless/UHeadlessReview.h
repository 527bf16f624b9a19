#pragma once

// The review of builds without a window system.

#include "review/UReviewRunner.h"

// Nobody reviews: every found word is reported unless it is remembered as a false alarm, and
// nothing is stored afterwards.
class THeadlessReview final : public IReviewRunner {
 public:
  std::int32_t RunModal(TSpellerConfirmDialog& Dialog, void* Owner) override;
  bool StoresDecisions() const override { return false; }
};
