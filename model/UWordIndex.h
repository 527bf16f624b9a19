#pragma once

// A hash index of objects by a text they hold: one pointer and one byte of the text's hash per
// slot and no copy of the text, so a list of a million words keeps its lookups in a few
// megabytes, and a probe reads an object's text only when the byte matches. Open addressing with
// linear probing; a removal shifts the following slots back, so no slot is ever marked deleted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/UPrefetch.h"

template <typename T, std::u16string_view (*TextOf)(const T*)>
class TTextIndex {
 public:
  T* Find(std::u16string_view Text) const noexcept {
    if (used_ == 0) return nullptr;
    const std::size_t hash = Hash(Text);
    const std::uint8_t tag = Tag(hash);
    for (std::size_t i = hash & mask_; tags_[i] != 0; i = (i + 1) & mask_) {
      if (tags_[i] == tag && TextOf(slots_[i]) == Text) return slots_[i];
    }
    return nullptr;
  }

  // Item's text must not be indexed yet, and must not change while the item is.
  void Insert(T* Item) {
    if ((used_ + 1) * 8 > slots_.size() * 7) Grow();
    Place(Item);
    ++used_;
  }

  // Removes Item when it is indexed under its text.
  void Erase(const T* Item) noexcept {
    if (used_ == 0) return;
    std::size_t i = Hash(TextOf(Item)) & mask_;
    while (slots_[i] != Item) {
      if (tags_[i] == 0) return;
      i = (i + 1) & mask_;
    }
    // Shift back every following item of the cluster that may stand at or before the hole.
    for (std::size_t j = (i + 1) & mask_; tags_[j] != 0; j = (j + 1) & mask_) {
      const std::size_t home = Hash(TextOf(slots_[j])) & mask_;
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        tags_[i] = tags_[j];
        i = j;
      }
    }
    slots_[i] = nullptr;
    tags_[i] = 0;
    --used_;
  }

  void Clear() noexcept {
    slots_.clear();
    slots_.shrink_to_fit();
    tags_.clear();
    tags_.shrink_to_fit();
    mask_ = 0;
    used_ = 0;
  }

  bool Empty() const noexcept { return used_ == 0; }

 private:
  static std::size_t Hash(std::u16string_view Text) noexcept {
    return std::hash<std::u16string_view>{}(Text);
  }
  // Never 0, which marks an empty slot; from the bits that choose no slot.
  static std::uint8_t Tag(std::size_t hash) noexcept {
    return static_cast<std::uint8_t>(0x80 | (hash >> (sizeof(std::size_t) * 8 - 7)));
  }
  void Place(T* Item) noexcept {
    const std::size_t hash = Hash(TextOf(Item));
    std::size_t i = hash & mask_;
    while (tags_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = Item;
    tags_[i] = Tag(hash);
  }
  void Grow() {
    std::vector<T*> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, nullptr);
    tags_.assign(slots_.size(), 0);
    mask_ = slots_.size() - 1;
    // The items lie in hash order, scattered over memory: ask for each one's text a little
    // ahead, so that a large index is not rebuilt at the pace of one cache miss after another.
    const std::size_t count = old.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + 2 * Ahead < count) Prefetch(old[i + 2 * Ahead]);
      if (i + Ahead < count && old[i + Ahead] != nullptr) {
        Prefetch(TextOf(old[i + Ahead]).data());
      }
      if (old[i] != nullptr) Place(old[i]);
    }
  }

  static constexpr std::size_t Ahead = 8;

  std::vector<T*> slots_;
  std::vector<std::uint8_t> tags_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};
