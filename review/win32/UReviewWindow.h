#pragma once

// The review dialog's window: the Win32 binding of the review logic.

#include "review/USpellerConfirmDialog.h"

// Shows the review dialog modally on the calling thread.
IReviewRunner& Win32ReviewRunner();
