#include "platform/BackgroundTask.h"

#include <windows.h>

#include <atomic>

namespace Norvik::Platform {

struct TBackgroundTask::TState {
  std::function<void()> Work;
  HANDLE Entered = nullptr;
  HANDLE Done = nullptr;
  HANDLE Release = nullptr;
  HANDLE Thread = nullptr;
};

namespace {

std::atomic<bool> Unloading{false};

DWORD WINAPI RunTask(void* parameter) {
  auto* state = static_cast<TBackgroundTask::TState*>(parameter);
  SetEvent(state->Entered);
  try {
    state->Work();
  } catch (...) {
    // The work's own caller finds out by the state it left; nothing may end the process.
  }
  // Back in our code only when the owner lets us go, which it never does while unloading.
  SignalObjectAndWait(state->Done, state->Release, INFINITE, FALSE);
  return 0;
}

void CloseAll(TBackgroundTask::TState& state) {
  if (state.Thread != nullptr) CloseHandle(state.Thread);
  if (state.Release != nullptr) CloseHandle(state.Release);
  if (state.Done != nullptr) CloseHandle(state.Done);
  if (state.Entered != nullptr) CloseHandle(state.Entered);
}

}  // namespace

void TBackgroundTask::LibraryUnloading() noexcept { Unloading = true; }

TBackgroundTask::TBackgroundTask() = default;
TBackgroundTask::~TBackgroundTask() { Wait(); }

bool TBackgroundTask::Start(std::function<void()> Work) {
  if (State_) return false;
  auto state = std::make_unique<TState>();
  state->Work = std::move(Work);
  state->Entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  state->Done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  state->Release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (state->Entered != nullptr && state->Done != nullptr && state->Release != nullptr) {
    state->Thread = CreateThread(nullptr, 0, &RunTask, state.get(), 0, nullptr);
  }
  if (state->Thread == nullptr) {
    CloseAll(*state);
    return false;
  }
  // A new thread attaches to every loaded library under the loader lock before it runs the
  // work. A host that unloads us right after this call holds that lock while Wait() waits for
  // the work: the thread must be past its attach by then, or neither would ever go on.
  WaitForSingleObject(state->Entered, INFINITE);
  State_ = std::move(state);
  return true;
}

void TBackgroundTask::Wait() noexcept {
  if (!State_) return;
  WaitForSingleObject(State_->Done, INFINITE);
  if (Unloading) {
    // The parked thread still waits on Release: leave it and its state be.
    State_.release();
    return;
  }
  SetEvent(State_->Release);
  WaitForSingleObject(State_->Thread, INFINITE);
  CloseAll(*State_);
  State_.reset();
}

}  // namespace Norvik::Platform
