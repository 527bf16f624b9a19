#pragma once

// Texts kept for the life of their owner in a few large blocks instead of one allocation each:
// a list of a million words keeps their texts in some hundred blocks. Every text is followed by
// a NUL, so its view can go to a caller that wants a C string. Nothing is freed before Clear.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class TTextArena {
 public:
  TTextArena() = default;
  TTextArena(const TTextArena&) = delete;
  TTextArena& operator=(const TTextArena&) = delete;
  // The texts move with their blocks: their views stay valid.
  TTextArena(TTextArena&& other) noexcept;
  TTextArena& operator=(TTextArena&& other) noexcept;

  // A copy of Text, valid until Clear.
  std::u16string_view Keep(std::u16string_view Text);
  void Clear() noexcept;

 private:
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  std::size_t used_ = 0, size_ = 0;
};
