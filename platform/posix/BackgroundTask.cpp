#include "platform/BackgroundTask.h"

#include <system_error>
#include <thread>

namespace Norvik::Platform {

struct TBackgroundTask::TState {
  std::thread Thread;
};

void TBackgroundTask::LibraryUnloading() noexcept {}

TBackgroundTask::TBackgroundTask() = default;
TBackgroundTask::~TBackgroundTask() { Wait(); }

bool TBackgroundTask::Start(std::function<void()> Work) {
  if (State_) return false;
  auto state = std::make_unique<TState>();
  try {
    state->Thread = std::thread([work = std::move(Work)] {
      try {
        work();
      } catch (...) {
        // The work's own caller finds out by the state it left; nothing may end the process.
      }
    });
  } catch (const std::system_error&) {
    return false;
  }
  State_ = std::move(state);
  return true;
}

void TBackgroundTask::Wait() noexcept {
  if (!State_) return;
  if (State_->Thread.joinable()) State_->Thread.join();
  State_.reset();
}

}  // namespace Norvik::Platform
