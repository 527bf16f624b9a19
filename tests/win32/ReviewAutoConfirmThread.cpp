// Linked into a test program, confirms every review dialog its jobs show, from a thread of its
// own, as a host without a reviewer would.

#include <atomic>
#include <thread>

#include "tests/win32/ReviewAutoConfirm.h"

namespace {

struct TAutoConfirm {
  std::atomic<bool> Stop{false};
  std::thread Worker;
  TAutoConfirm()
      : Worker([this] {
          while (!Stop) {
            for (HWND Form : ReviewAutoConfirm::FindReviewDialogs(GetCurrentProcessId())) {
              ReviewAutoConfirm::ConfirmReview(Form);
            }
            Sleep(10);
          }
        }) {}
  ~TAutoConfirm() {
    Stop = true;
    if (Worker.joinable()) Worker.join();
  }
};

TAutoConfirm AutoConfirm;

}  // namespace
