#pragma once

// How the review is shown: the seam between the review's logic and the binding of a build. The
// Windows build hands the job the dialog's window, builds without a window system the headless
// review (review/headless/); the logic never knows which.

#include <cstdint>
#include <memory>

#include "review/UReviewControls.h"

class TSpellerConfirmDialog;

class IReviewRunner {
 public:
  virtual ~IReviewRunner() = default;
  // The environment the dialog is created in: a window binding gives the measurer of its real
  // font (valid while the runner lives), the system's version, colour depth and desktop, and
  // the caption; the default is the fixed one of tests and the headless review.
  virtual TReviewEnvironment Environment() { return {}; }
  // Shows the prepared dialog modally over Owner (null: no owner) and returns its modal result:
  // 1 when the user confirmed with OK.
  virtual std::int32_t RunModal(TSpellerConfirmDialog& Dialog, void* Owner) = 0;
  // Whether a confirmed review's decisions are stored: false when nobody reviewed anything.
  virtual bool StoresDecisions() const = 0;
};

using IReviewRunnerRef = std::shared_ptr<IReviewRunner>;
