/*
 * Splits ranges of items over worker threads and checks what comes back. The work callback fills a
 * text slot for its chunk, possibly out of order, and the take callback empties the slots in chunk
 * order on the calling thread. The slots are shared by chunks a window apart, so a slot must be
 * taken before it is filled again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/host/ParallelChunks.h"

using namespace KorvoHost;

namespace {

struct TCase {
  std::size_t Count, ChunkSize;
  unsigned Threads;
};

}  // namespace

TEST(ParallelChunks, EveryChunkIsTakenOnceInOrderOnTheCallingThread) {
  // Empty, short, single-threaded and evenly divided runs: {10, 3, 1} gives chunks 0-3, 3-6, 6-9
  // and 9-10, the last one short.
  const TCase cases[] = {{0, 4, 4}, {1, 4, 4}, {10, 3, 1}, {1000, 7, 8}, {100, 1, 16}, {64, 64, 3}};
  for (const TCase& c : cases) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> slots(WindowSlots(c.Threads));
    std::vector<int> seen(c.Count, 0);
    std::string taken;
    std::size_t nextTake = 0, items = 0;
    ParallelChunks(
        c.Count, c.ChunkSize, c.Threads,
        [&](std::size_t chunk, std::size_t from, std::size_t to) {
          // Uneven work, so that later chunks can finish first.
          if (chunk % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
          // The slot still holds the text of the chunk one window earlier, hence the clear before
          // filling it.
          std::string& text = slots[chunk % slots.size()];
          text.clear();
          for (std::size_t i = from; i < to; ++i) text += std::to_string(i) + ",";
        },
        [&](std::size_t chunk, std::size_t from, std::size_t to) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(chunk, nextTake++);
          EXPECT_EQ(from, chunk * c.ChunkSize);
          for (std::size_t i = from; i < to; ++i) ++seen[i];
          items += to - from;
          taken += slots[chunk % slots.size()];
        });
    std::string expected;
    for (std::size_t i = 0; i < c.Count; ++i) expected += std::to_string(i) + ",";
    EXPECT_EQ(taken, expected) << c.Count << " " << c.ChunkSize << " " << c.Threads;
    EXPECT_EQ(items, c.Count);
    for (int n : seen) EXPECT_EQ(n, 1);
  }
}

TEST(ParallelChunks, AFailingChunkEndsTheRunWithItsException) {
  for (unsigned threads : {1u, 6u}) {
    std::atomic<int> after{0};
    std::size_t taken = 0;
    EXPECT_THROW(ParallelChunks(
                     10000, 10, threads,
                     [&](std::size_t chunk, std::size_t, std::size_t) {
                       if (chunk == 5) throw std::runtime_error("chunk 5");
                       // Counted on the workers, so it has to be atomic.
                       if (chunk > 5 + WindowSlots(threads)) ++after;
                     },
                     [&](std::size_t, std::size_t, std::size_t) { ++taken; }),
                 std::runtime_error);
    // Nothing past the failure is taken, and the window keeps the workers near it.
    EXPECT_LE(taken, 5u);
    EXPECT_EQ(after.load(), 0);
  }
}
