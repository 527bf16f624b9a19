#pragma once

// Kind and flags of short entries classified before, by their text: the abbreviation join makes
// the same short words again and again in a text that repeats them.

#include <array>
#include <cstdint>
#include <string_view>

#include "segment/USegment.h"

namespace Norvik::Lang {

// Kind and flags that classification gave short entries of one list (one set of options), by
// their text and the kind they came in with.
class TNvLClassifyMemo {
 public:
  static constexpr std::int32_t MaxUnits = 8;

  TNvLClassifyMemo() noexcept {
    for (TSlot& S : FSlots) S.Units = 0;
  }

  // Classify(Entry, Text), answered from the memo when it can be.
  void Classify(TNvLWord& Entry, std::u16string_view Text) noexcept;

 private:
  struct TSlot {
    std::uint8_t Units;  // 0: empty
    TNvLWordKind KindIn;
    TNvLWordKind Kind;
    std::uint16_t Flags;
    std::array<char16_t, MaxUnits> Text;
  };
  static constexpr std::size_t SlotCount = 32;
  std::array<TSlot, SlotCount> FSlots;
};

}  // namespace Norvik::Lang
