#include "tests/win32/ReviewDialogDriver.h"
