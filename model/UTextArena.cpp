/*
 * Copies texts one after another into the last block of blocks_, where used_ and size_ track the
 * room taken and available.
 */
#include "model/UTextArena.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::size_t BlockUnits = std::size_t{1} << 15;  // 64 KiB of UTF-16 a block
}  // namespace

std::u16string_view TTextArena::Keep(std::u16string_view Text) {
  const std::size_t need = Text.size() + 1;
  if (size_ - used_ < need) {
    // A text longer than a block gets a block of its own; the current one stays in use.
    if (need > BlockUnits / 4) {
      // Only a text needing over 8,192 units with its NUL comes here, so opening a new block
      // abandons fewer than 8,192 units.
      auto own = std::make_unique_for_overwrite<char16_t[]>(need);
      char16_t* at = own.get();
      // Goes in before the last block, because the copy below writes to blocks_.back() at used_.
      blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), std::move(own));
      std::copy(Text.begin(), Text.end(), at);
      at[Text.size()] = 0;
      return {at, Text.size()};
    }
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(BlockUnits));
    used_ = 0;
    size_ = BlockUnits;
  }
  char16_t* at = blocks_.back().get() + used_;
  std::copy(Text.begin(), Text.end(), at);
  at[Text.size()] = 0;
  used_ += need;
  return {at, Text.size()};
}

void TTextArena::Clear() noexcept {
  blocks_.clear();
  blocks_.shrink_to_fit();
  // With both at 0, even an empty text, which needs one unit, makes Keep open a block first.
  used_ = 0;
  size_ = 0;
}

TTextArena::TTextArena(TTextArena&& other) noexcept
    : blocks_(std::move(other.blocks_)),
      used_(std::exchange(other.used_, 0)),
      size_(std::exchange(other.size_, 0)) {
  // An emptied source with zeroed counters can Keep again.
  other.blocks_.clear();
}

TTextArena& TTextArena::operator=(TTextArena&& other) noexcept {
  if (this != &other) {
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    used_ = std::exchange(other.used_, 0);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}
