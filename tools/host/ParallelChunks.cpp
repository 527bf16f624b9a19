/*
 * Splits a range into chunks, lets worker threads compute them and hands the results over on the
 * calling thread in chunk order. Workers draw chunk numbers from a shared counter, and the caller
 * waits for each number in turn before taking it. One mutex guards the counters, the done flags,
 * the stop flag and the stored exception. Two condition variables carry the signals: a chunk is
 * finished, or a slot is free.
 */
#include "tools/host/ParallelChunks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Text.h"

namespace KorvoHost {

std::size_t WindowSlots(unsigned threads) { return std::max(1u, threads) * std::size_t{4}; }

void ParallelChunks(std::size_t count, std::size_t chunkSize, unsigned threads,
                    const std::function<void(std::size_t, std::size_t, std::size_t)>& work,
                    const std::function<void(std::size_t, std::size_t, std::size_t)>& take) {
  chunkSize = std::max<std::size_t>(chunkSize, 1);
  // Rounds up, so that a short last chunk counts: 10 items in chunks of 4 give 13 / 4 = 3 chunks,
  // [0, 4), [4, 8) and [8, 10).
  const std::size_t chunks = (count + chunkSize - 1) / chunkSize;
  const auto bounds = [&](std::size_t k, std::size_t& from, std::size_t& to) {
    from = k * chunkSize;
    to = std::min(count, from + chunkSize);
  };
  // Every chunk on this thread, in order: one processor, one chunk, or no thread to be had.
  const auto runHere = [&] {
    for (std::size_t k = 0; k < chunks; ++k) {
      std::size_t from = 0, to = 0;
      bounds(k, from, to);
      work(k, from, to);
      take(k, from, to);
    }
  };
  if (threads <= 1 || chunks <= 1) {
    runHere();
    return;
  }
  const std::size_t window = WindowSlots(threads);
  std::mutex mutex;
  std::condition_variable ready, space;
  std::vector<char> done(window, 0);
  std::size_t next = 0, taken = 0;
  bool stop = false;
  std::exception_ptr error;
  const std::uint32_t locale = Norvik::Platform::ThreadTextLocale();
  const auto worker = [&] {
    Norvik::Platform::SetThreadTextLocale(locale);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      // With 4 threads the window is 16. Chunk 16 shares slot 0 with chunk 0, so it may not start
      // before chunk 0 is taken.
      space.wait(lock, [&] { return stop || next >= chunks || next < taken + window; });
      if (stop || next >= chunks) return;
      const std::size_t k = next++;
      lock.unlock();
      try {
        std::size_t from = 0, to = 0;
        bounds(k, from, to);
        work(k, from, to);
      } catch (...) {
        lock.lock();
        if (!error) error = std::current_exception();
        stop = true;
        ready.notify_all();
        space.notify_all();
        return;
      }
      lock.lock();
      done[k % window] = 1;
      ready.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    try {
      pool.emplace_back(worker);
    } catch (const std::system_error&) {
      break;
    }
  }
  const auto finish = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    space.notify_all();
    for (std::thread& t : pool) t.join();
  };
  if (pool.empty()) {
    finish();
    runHere();
    return;
  }
  try {
    for (std::size_t k = 0; k < chunks; ++k) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [&] { return error || done[k % window] != 0; });
        if (error) break;
      }
      std::size_t from = 0, to = 0;
      bounds(k, from, to);
      take(k, from, to);
      {
        std::lock_guard<std::mutex> lock(mutex);
        // Both change under one lock: were the slot released with its flag still set, the caller
        // could take chunk k + window before its work is done.
        done[k % window] = 0;
        taken = k + 1;
      }
      // One slot more: one worker may start a chunk (waking them all costs each a wake-up).
      space.notify_one();
    }
  } catch (...) {
    // The workers use locals of this function, so they are joined before the exception leaves it.
    finish();
    throw;
  }
  finish();
  if (error) std::rethrow_exception(error);
}

}  // namespace KorvoHost
