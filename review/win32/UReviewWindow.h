#pragma once

// The review dialog's window: the Win32 binding of the review logic.

#include "review/UReviewRunner.h"

// A runner that shows the review dialog modally on the calling thread.
IReviewRunnerRef CreateReviewWindowRunner();
