#pragma once

// A set of small non-negative keys with the next key at or after a given one in a few steps: a
// bit per key and, above it, a bit per non-empty word of the level below, up to one word. All
// levels share one buffer, kept between resets.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace Norvik::Lang {

class TNvLKeySet {
 public:
  // Empties the set and makes room for keys 0 .. Size - 1.
  void Reset(std::size_t Size) {
    std::size_t Words = (Size + 63) / 64;
    std::size_t Total = 0;
    FCount = 0;
    FPopulation = 0;
    do {
      FStart[FCount] = Total;
      FSize[FCount] = Words;
      ++FCount;
      Total += Words;
      Words = (Words + 63) / 64;
    } while (FSize[FCount - 1] > 1);
    FBits.assign(Total, 0);
  }

  void Insert(std::size_t Key) noexcept {
    std::uint64_t* Bits = FBits.data();
    const std::uint64_t Bit = std::uint64_t{1} << (Key % 64);
    const std::uint64_t Word = Bits[Key / 64];
    if ((Word & Bit) != 0) return;  // in the set already
    Bits[Key / 64] = Word | Bit;
    ++FPopulation;
    if (Word != 0) return;
    // The word was empty: the levels above learn of it.
    for (std::size_t L = 1; L < FCount; ++L) {
      Key /= 64;
      std::uint64_t& Above = Bits[FStart[L] + Key / 64];
      const bool WasEmpty = Above == 0;
      Above |= std::uint64_t{1} << (Key % 64);
      if (!WasEmpty) return;
    }
  }

  void Erase(std::size_t Key) noexcept {
    std::uint64_t* Bits = FBits.data();
    const std::uint64_t Bit = std::uint64_t{1} << (Key % 64);
    const std::uint64_t Word = Bits[Key / 64];
    if ((Word & Bit) == 0) return;  // not in the set
    Bits[Key / 64] = Word & ~Bit;
    --FPopulation;
    if (Word != Bit) return;
    // The word is empty now: so may be the words above it.
    for (std::size_t L = 1; L < FCount; ++L) {
      Key /= 64;
      std::uint64_t& Above = Bits[FStart[L] + Key / 64];
      Above &= ~(std::uint64_t{1} << (Key % 64));
      if (Above != 0) return;
    }
  }

  bool Empty() const noexcept { return FPopulation == 0; }

  // The smallest key at or after Key, or -1.
  std::int64_t Next(std::size_t Key) const noexcept {
    const std::uint64_t* Bits = FBits.data();
    // An empty set (refinement leaves its sets empty behind it) answers at once.
    if (Empty()) return -1;
    std::size_t L = 0;
    // Up while the rest of the word at this level is empty.
    for (;; ++L) {
      if (L == FCount) return -1;
      if (Key / 64 >= FSize[L]) return -1;
      const std::uint64_t Rest = Bits[FStart[L] + Key / 64] & (~std::uint64_t{0} << (Key % 64));
      if (Rest != 0) {
        Key = (Key / 64) * 64 + static_cast<std::size_t>(std::countr_zero(Rest));
        break;
      }
      Key = Key / 64 + 1;
    }
    // Down along the first set bits.
    while (L-- > 0) {
      const std::uint64_t Word = Bits[FStart[L] + Key];
      Key = Key * 64 + static_cast<std::size_t>(std::countr_zero(Word));
    }
    return static_cast<std::int64_t>(Key);
  }

 private:
  // Keys below 2^32 need at most six levels.
  static constexpr std::size_t MaxLevels = 7;
  std::vector<std::uint64_t> FBits;  // level 0 (a bit per key) first
  std::array<std::size_t, MaxLevels> FStart{};
  std::array<std::size_t, MaxLevels> FSize{};
  std::size_t FCount = 0;
  std::size_t FPopulation = 0;  // keys in the set
};

}  // namespace Norvik::Lang
