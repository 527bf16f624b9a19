#pragma once

// A test's helper thread that drives windows of the thread that started it. Join() waits for it
// while answering the messages it sends: a helper inside SendMessage to a window of a thread that
// only waits, as at the end of a job whose dialog has just closed, would wait for ever, and so
// would the join.

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

class TAnsweringThread {
 public:
  explicit TAnsweringThread(std::function<void()> Work)
      : Worker_([this, Work = std::move(Work)] {
          Work();
          Ended_ = true;
        }) {}
  TAnsweringThread(const TAnsweringThread&) = delete;
  TAnsweringThread& operator=(const TAnsweringThread&) = delete;
  ~TAnsweringThread() { Join(); }

  void Join() {
    if (!Worker_.joinable()) return;
    while (!Ended_) {
      // Sent messages only: what is posted stays for this thread's own loop.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
      MSG Msg;
      PeekMessageW(&Msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    Worker_.join();
  }

 private:
  std::atomic<bool> Ended_{false};
  std::thread Worker_;
};
