#include "platform/BackgroundTask.h"

#include <windows.h>

#include <atomic>

namespace Norvik::Platform {

struct TBackgroundTask::TState {
  std::function<void()> Work;
  HANDLE Done = nullptr;
  HANDLE Release = nullptr;
  HANDLE Thread = nullptr;
};

namespace {

std::atomic<bool> Unloading{false};

DWORD WINAPI RunTask(void* parameter) {
  auto* state = static_cast<TBackgroundTask::TState*>(parameter);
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
}

}  // namespace

void TBackgroundTask::LibraryUnloading() noexcept { Unloading = true; }

TBackgroundTask::TBackgroundTask() = default;
TBackgroundTask::~TBackgroundTask() { Wait(); }

bool TBackgroundTask::Start(std::function<void()> Work) {
  if (State_) return false;
  auto state = std::make_unique<TState>();
  state->Work = std::move(Work);
  state->Done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  state->Release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (state->Done != nullptr && state->Release != nullptr) {
    state->Thread = CreateThread(nullptr, 0, &RunTask, state.get(), 0, nullptr);
  }
  if (state->Thread == nullptr) {
    CloseAll(*state);
    return false;
  }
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
