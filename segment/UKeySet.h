#pragma once

// A set of small non-negative keys with the next key at or after a given one in a few steps: a
// bit per key and, above it, a bit per non-empty word of the level below, up to one word.

#include <bit>
#include <cstdint>
#include <vector>

namespace Norvik::Lang {

class TNvLKeySet {
 public:
  // Empties the set and makes room for keys 0 .. Size - 1.
  void Reset(std::size_t Size) {
    std::size_t Words = (Size + 63) / 64;
    std::size_t L = 0;
    do {
      if (L == FLevels.size()) FLevels.emplace_back();
      FLevels[L].assign(Words, 0);
      ++L;
      Words = (Words + 63) / 64;
    } while (FLevels[L - 1].size() > 1);
    FLevels.resize(L);
  }

  void Insert(std::size_t Key) noexcept {
    for (auto& Level : FLevels) {
      std::uint64_t& Word = Level[Key / 64];
      const std::uint64_t Bit = std::uint64_t{1} << (Key % 64);
      const bool WasEmpty = Word == 0;
      Word |= Bit;
      if (!WasEmpty) return;
      Key /= 64;
    }
  }

  void Erase(std::size_t Key) noexcept {
    for (auto& Level : FLevels) {
      std::uint64_t& Word = Level[Key / 64];
      Word &= ~(std::uint64_t{1} << (Key % 64));
      if (Word != 0) return;
      Key /= 64;
    }
  }

  // The smallest key at or after Key, or -1.
  std::int64_t Next(std::size_t Key) const noexcept {
    std::size_t L = 0;
    // Up while the rest of the word at this level is empty.
    for (;; ++L) {
      if (L == FLevels.size()) return -1;
      const std::vector<std::uint64_t>& Level = FLevels[L];
      if (Key / 64 >= Level.size()) return -1;
      const std::uint64_t Rest = Level[Key / 64] & (~std::uint64_t{0} << (Key % 64));
      if (Rest != 0) {
        Key = (Key / 64) * 64 + static_cast<std::size_t>(std::countr_zero(Rest));
        break;
      }
      Key = Key / 64 + 1;
    }
    // Down along the first set bits.
    while (L-- > 0) {
      const std::uint64_t Word = FLevels[L][Key];
      Key = Key * 64 + static_cast<std::size_t>(std::countr_zero(Word));
    }
    return static_cast<std::int64_t>(Key);
  }

 private:
  std::vector<std::vector<std::uint64_t>> FLevels;  // FLevels[0]: a bit per key
};

}  // namespace Norvik::Lang
