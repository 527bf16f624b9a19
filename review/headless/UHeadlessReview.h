#pragma once

// The review of builds without a window system.

#include "review/USpellerConfirmDialog.h"

IReviewRunner& HeadlessReviewRunner();
