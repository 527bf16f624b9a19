#pragma once

// The occurrences of one unknown word: segments it was found in, in order, and null for an
// occurrence recorded without a segment (a remembered word). A list of nothing but null
// occurrences - every word of a loaded word file - is a count in one word of memory, and so is a
// list of one segment - most words of a job; a second occurrence turns it into a vector.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

class TSegmentData;

class TInstanceList {
 public:
  TInstanceList() = default;
  ~TInstanceList() { Clear(); }
  TInstanceList(const TInstanceList&) = delete;
  TInstanceList& operator=(const TInstanceList&) = delete;

  std::int32_t Count() const noexcept;
  // Throws std::out_of_range("Argument out of range") outside 0 .. Count-1.
  TSegmentData* Get(std::int32_t index) const;
  // Segment may be null.
  void Add(TSegmentData* segment);
  void Clear() noexcept;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TSegmentData*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TSegmentData*;

    const_iterator() = default;
    TSegmentData* operator*() const noexcept { return list_->At(index_); }
    const_iterator& operator++() noexcept {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) noexcept {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const noexcept { return index_ == other.index_; }

   private:
    friend class TInstanceList;
    const_iterator(const TInstanceList* list, std::int32_t index) : list_(list), index_(index) {}
    const TInstanceList* list_ = nullptr;
    std::int32_t index_ = 0;
  };

  const_iterator begin() const noexcept { return {this, 0}; }
  const_iterator end() const noexcept { return {this, Count()}; }

 private:
  using TVector = std::vector<TSegmentData*>;

  // Either a vector of the occurrences; or with the low bit set twice the number of null ones;
  // or with the second bit set the one segment.
  static constexpr std::uintptr_t OneSegment = 2;
  bool Counted() const noexcept { return (bits_ & 1) != 0; }
  bool Single() const noexcept { return (bits_ & 3) == OneSegment; }
  bool Listed() const noexcept { return bits_ != 0 && (bits_ & 3) == 0; }
  TVector* Vector() const noexcept { return reinterpret_cast<TVector*>(bits_); }
  TSegmentData* Segment() const noexcept {
    return reinterpret_cast<TSegmentData*>(bits_ & ~std::uintptr_t{3});
  }
  TSegmentData* At(std::int32_t index) const noexcept {
    if (Counted()) return nullptr;
    return Single() ? Segment() : (*Vector())[static_cast<std::size_t>(index)];
  }

  std::uintptr_t bits_ = 0;
};
