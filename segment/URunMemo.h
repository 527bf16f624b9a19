#pragma once

// The entries of recently refined short text runs, by their text, for the runs of one text. The
// entries of a short run depend on nothing but its text and the list's options, so a run that
// comes again (in real texts "1.", "npr.", "(glej") takes a copy instead of being classified and
// refined once more.

#include <array>
#include <cstdint>
#include <string_view>

#include "segment/USegment.h"

namespace Norvik::Lang {

class TNvLRunMemo {
 public:
  // Longest run kept, and most entries of one.
  static constexpr std::int32_t MaxUnits = 16;
  static constexpr std::int32_t MaxEntries = 8;

  TNvLRunMemo() noexcept {
    for (TSlot& S : FSlots) S.Units = 0;
  }

  // Appends to Owner the entries remembered for Run, moved to begin at Start; false when there
  // are none.
  bool Recall(std::u16string_view Run, std::int32_t Start, TNvLWordList& Owner) const;

  // Remembers the entries [First, Last) that Run, beginning at Start, was cut into.
  void Remember(std::u16string_view Run, std::int32_t Start, const TNvLWord* First,
                const TNvLWord* Last) noexcept;

  static bool Fits(std::int32_t Units) noexcept { return Units > 1 && Units <= MaxUnits; }

 private:
  struct TEntry {
    std::uint8_t Offset;
    std::uint8_t Length;
    TNvLWordKind Kind;
    std::uint16_t Flags;
    std::uint16_t SentenceBreaks;
  };
  struct TSlot {
    std::uint8_t Units;  // 0: empty
    std::uint8_t Count;
    std::array<char16_t, MaxUnits> Text;
    std::array<TEntry, MaxEntries> Entries;
  };
  static constexpr std::size_t SlotCount = 128;

  static std::size_t SlotOf(std::u16string_view Run) noexcept {
    const std::size_t N = Run.size();
    const std::size_t H = N * 0x9E5u + Run[0] * 31u + Run[N - 1] * 7u + Run[N / 2];
    return (H ^ (H >> 7)) % SlotCount;
  }

  std::array<TSlot, SlotCount> FSlots;
};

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
