/*
 * Take prefers the most recently freed place, then the next unused one in the last slab, then a
 * new slab. Give links a place into the free chain through its own first bytes. One mutex guards
 * all of this state.
 */
#include "model/UFixedPool.h"

#include <cstring>

namespace {
std::size_t PlaceSize(std::size_t Size) {
  // With 8-byte pointers, 1 becomes 8 and 20 becomes 24, so every place can hold the chain link.
  constexpr std::size_t Unit = alignof(void*);
  const std::size_t size = Size < sizeof(void*) ? sizeof(void*) : Size;
  return (size + Unit - 1) / Unit * Unit;
}
}  // namespace

TFixedPool::TFixedPool(std::size_t Size, std::size_t PerSlab)
    : size_(PlaceSize(Size)), perSlab_(PerSlab == 0 ? 1 : PerSlab) {}

void* TFixedPool::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  void* place;
  if (free_ != nullptr) {
    place = free_;
    std::memcpy(&free_, place, sizeof free_);
  } else {
    if (slabs_.empty() || used_ == perSlab_) {
      // new[] of unsigned char is aligned for every fundamental type.
      slabs_.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[size_ * perSlab_]));
      used_ = 0;
    }
    place = slabs_.back().get() + size_ * used_++;
  }
  ++live_;
  return place;
}

void TFixedPool::Give(void* Place) noexcept {
  if (Place == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (--live_ == 0) {
    // Nothing lives any more: the job's words are gone, and so is their memory.
    slabs_.clear();
    slabs_.shrink_to_fit();
    used_ = 0;
    // The chain ran through the slabs just dropped, so it must go with them.
    free_ = nullptr;
    return;
  }
  std::memcpy(Place, &free_, sizeof free_);
  free_ = Place;
}

std::size_t TFixedPool::Slabs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slabs_.size();
}

std::size_t TFixedPool::Live() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return live_;
}
