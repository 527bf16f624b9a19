#pragma once

// Objects of one size from slabs instead of one heap allocation each: no allocator header and
// no rounding per object, which is most of the cost of a small object. Freed places are reused;
// the slabs go back to the heap when the last object is freed. Safe on several threads.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class TFixedPool {
 public:
  // Places of Size bytes (rounded up to a pointer) aligned for any object of that size.
  explicit TFixedPool(std::size_t Size, std::size_t PerSlab = 2048);
  TFixedPool(const TFixedPool&) = delete;
  TFixedPool& operator=(const TFixedPool&) = delete;

  void* Take();
  void Give(void* Place) noexcept;

  std::size_t Slabs() const;
  std::size_t Live() const;

 private:
  const std::size_t size_;
  const std::size_t perSlab_;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<unsigned char[]>> slabs_;
  std::size_t used_ = 0;  // places handed out of the last slab
  void* free_ = nullptr;  // freed places, each holding the next one
  std::size_t live_ = 0;
};
