// Linked into a test program, confirms every review dialog its jobs show, from a thread of its
// own, as a host without a reviewer would.

#include <atomic>

#include "tests/win32/AnsweringThread.h"
#include "tests/win32/ReviewAutoConfirm.h"

namespace {

struct TAutoConfirm {
  std::atomic<bool> Stop{false};
  // Joined while the program ends: the last dialog may have closed while a message to it was
  // on its way.
  TAnsweringThread Worker{[this] {
    while (!Stop) {
      for (HWND Form : ReviewAutoConfirm::FindReviewDialogs(GetCurrentProcessId())) {
        ReviewAutoConfirm::ConfirmReview(Form);
      }
      Sleep(10);
    }
  }};
  ~TAutoConfirm() {
    Stop = true;
    Worker.Join();
  }
};

TAutoConfirm AutoConfirm;

}  // namespace
