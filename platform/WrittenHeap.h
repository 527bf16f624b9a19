#pragma once

// Heap memory written ahead for a thread that is about to build large tables.

#include <cstddef>

namespace Norvik::Platform {

// While it lives, the calling thread's heap holds about Bytes of memory that has been written and
// is free, and the thread's next allocations take it. A table that is read before it is written
// (a hash table from calloc, filled entry by entry) then never maps the shared zero page: on
// Linux the first write to such a page flushes the TLB of every processor that runs one of the
// process's threads, which stalls this thread and the others as long as the process is busy
// elsewhere. Where the heap is not glibc's it does nothing.
class TWrittenHeap {
 public:
  explicit TWrittenHeap(std::size_t Bytes) noexcept;
  ~TWrittenHeap();
  TWrittenHeap(const TWrittenHeap&) = delete;
  TWrittenHeap& operator=(const TWrittenHeap&) = delete;

 private:
  void* Fence_ = nullptr;
};

}  // namespace Norvik::Platform
