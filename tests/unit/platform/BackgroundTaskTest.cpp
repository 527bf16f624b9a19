/*
 * Runs work on a background task and checks that both Wait and the task's destructor hold the
 * caller until it is done, and that a task takes one work at a time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/BackgroundTask.h"

using Norvik::Platform::TBackgroundTask;

TEST(BackgroundTask, WaitReturnsOnlyAfterTheWorkHasRun) {
  std::atomic<bool> gate{false};
  // A plain int, as it is read only after Wait.
  int result = 0;
  TBackgroundTask task;
  ASSERT_TRUE(task.Start([&] {
    while (!gate) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    result = 42;
  }));
  EXPECT_TRUE(task.Started());
  EXPECT_FALSE(task.Start([] {})) << "one piece of work at a time";
  gate = true;
  task.Wait();
  EXPECT_EQ(result, 42);
  EXPECT_FALSE(task.Started());
  task.Wait();  // nothing left to wait for
}

TEST(BackgroundTask, TheOwnersEndWaitsAndAThrowingWorkEndsNothing) {
  std::atomic<int> runs{0};
  {
    TBackgroundTask task;
    ASSERT_TRUE(task.Start([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++runs;
      throw 1;
    }));
  }
  // Read after the destructor, which waited out the sleep.
  EXPECT_EQ(runs, 1);
  TBackgroundTask again;
  ASSERT_TRUE(again.Start([&] { ++runs; }));
  again.Wait();
  EXPECT_EQ(runs, 2);
}
