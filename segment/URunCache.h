#pragma once

// Summaries of a long text run, valid while it is refined or joined. Every cut makes the
// recognizers look at a part of the run again; for any part [First, Last) inside the run these
// answer in constant time what would otherwise be a walk over the part (its character-class
// flags, where the next "@" is, where a URL scheme would end), so the work on a run stays linear
// in its length.

#include <array>
#include <cstdint>
#include <vector>

#include "segment/USegment.h"

namespace Norvik::Lang {

struct TNvLRunCache {
  const char16_t* Begin = nullptr;
  const char16_t* End = nullptr;

  // The class flags a unit can have when it is not the first of its range.
  static constexpr std::array<std::uint16_t, 7> ClassBits = {
      wfLower, wfUpper, wfPunctuation, wfSeparator, wfSymbol, wfOther, wfDigit};

  // For each offset I of the run (and the run's length, for the empty rest), the first offset at
  // or after I where the unit has the property; the run's length when there is none.
  std::array<std::vector<std::int32_t>, ClassBits.size()> NextClass;
  std::vector<std::int32_t> NextNonHex;    // not an ASCII hexadecimal digit
  std::vector<std::int32_t> NextNonDigit;  // not an ASCII digit
  std::vector<std::int32_t> NextLower;     // a lowercase letter
  std::vector<std::int32_t> NextAt;        // "@"
  std::vector<std::int32_t> NextStop;      // "." or "@"
  std::vector<std::int32_t> SchemeEnd;     // not a URL scheme character

  void Build(const char16_t* First, const char16_t* Last);

  // Whether it answers for [First, Last).
  bool Covers(const char16_t* First, const char16_t* Last) const noexcept {
    return First >= Begin && Last <= End && First < Last;
  }
  std::int32_t At(const char16_t* P) const noexcept { return static_cast<std::int32_t>(P - Begin); }

  // OR of the class flags of the units at offsets [I, L).
  std::uint16_t ClassesOf(std::int32_t I, std::int32_t L) const noexcept {
    std::uint16_t Flags = 0;
    for (std::size_t B = 0; B < ClassBits.size(); ++B) {
      if (NextClass[B][static_cast<std::size_t>(I)] < L) Flags |= ClassBits[B];
    }
    return Flags;
  }
  // The first offset in [I, L) with the property of Next, or L.
  static std::int32_t Within(const std::vector<std::int32_t>& Next, std::int32_t I,
                             std::int32_t L) noexcept {
    const std::int32_t P = Next[static_cast<std::size_t>(I)];
    return P < L ? P : L;
  }
};

// Runs shorter than this are cheap enough to walk.
constexpr std::int32_t RunCacheThreshold = 128;

// The summaries of the run that Owner is refining or joining, or none.
const TNvLRunCache* ActiveRunCache(const TNvLWordList* Owner) noexcept;

// Class flag of one code unit when it is not the first of its range (wfDigit for ASCII digits).
std::uint16_t UnitClassFlag(char16_t U) noexcept;

bool IsSchemeChar(char16_t U) noexcept;

}  // namespace Norvik::Lang
