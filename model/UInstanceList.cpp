/*
 * What is added decides the form of the list: nulls alone raise a count, a first segment becomes a
 * tagged pointer, and any other mix moves to a heap vector. The list owns that vector but not the
 * segments. Once a vector, it stays one until Clear.
 */
#include "model/UInstanceList.h"

#include <limits>
#include <memory>
#include <stdexcept>

#include "model/UKVSpellerClasses.h"

// The one segment shares the word with the tag.
static_assert(alignof(TSegmentData) >= 4);

std::int32_t TInstanceList::Count() const noexcept {
  if (Counted()) return static_cast<std::int32_t>(bits_ >> 1);
  if (Single()) return 1;
  return bits_ == 0 ? 0 : static_cast<std::int32_t>(Vector()->size());
}

TSegmentData* TInstanceList::Get(std::int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Argument out of range");
  return At(index);
}

void TInstanceList::Add(TSegmentData* segment) {
  const std::int32_t count = Count();
  if (count == std::numeric_limits<std::int32_t>::max())
    throw std::length_error("Too many instances");
  if (segment == nullptr && (bits_ == 0 || Counted())) {
    // A third null turns 5 (two nulls) into 7, which Count shifts back to 3.
    bits_ = (static_cast<std::uintptr_t>(count) + 1) << 1 | 1;
    return;
  }
  if (bits_ == 0) {
    bits_ = reinterpret_cast<std::uintptr_t>(segment) | OneSegment;
    return;
  }
  if (!Listed()) {
    // The occurrences so far keep their places ahead of the new one.
    auto vector = std::make_unique<TVector>();
    vector->reserve(static_cast<std::size_t>(count) + 1);
    if (Single()) {
      vector->push_back(Segment());
    } else {
      vector->resize(static_cast<std::size_t>(count), nullptr);
    }
    vector->push_back(segment);
    // The word changes only once the vector is filled, so a failed allocation leaves the list as
    // it was.
    bits_ = reinterpret_cast<std::uintptr_t>(vector.release());
    return;
  }
  Vector()->push_back(segment);
}

void TInstanceList::Clear() noexcept {
  if (Listed()) delete Vector();
  bits_ = 0;
}
