#pragma once

// One piece of work on a thread of its own, for a library that a host may unload at any time.
// Wait() returns once the work has run. A thread's exit needs the loader lock, which a host that
// unloads us holds while our destructors run: on that path Wait() does not wait for the exit, and
// the thread, parked in the system after its work, never runs the library's code again. The
// work itself must not load libraries (bind them before Start). Start() returns once the thread
// has begun the work, for a thread's start needs the loader lock as well: never call it from the
// library's entry point.

#include <functional>
#include <memory>

namespace Norvik::Platform {

class TBackgroundTask {
 public:
  TBackgroundTask();
  TBackgroundTask(const TBackgroundTask&) = delete;
  TBackgroundTask& operator=(const TBackgroundTask&) = delete;
  ~TBackgroundTask();

  // False when no thread could be had; the caller then does the work itself.
  bool Start(std::function<void()> Work);
  // Returns at once when nothing was started or the work has already been waited for.
  void Wait() noexcept;
  bool Started() const noexcept { return State_ != nullptr; }

  // Called by the library's unload path before it destroys what owns tasks.
  static void LibraryUnloading() noexcept;

  struct TState;

 private:
  std::unique_ptr<TState> State_;
};

}  // namespace Norvik::Platform
