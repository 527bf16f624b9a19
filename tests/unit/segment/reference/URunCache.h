#pragma once

// Summaries of a long text run, valid while it is refined. Every cut makes the recognizers look at
// the rest of the run again; for the part that reaches to the run's end these answer in constant
// time what would otherwise be a walk over the rest (its character-class flags, where the next "@"
// is, where a URL scheme would end), so refining a run stays linear in its length.

#include <cstdint>
#include <vector>

#include "reference/USegment.h"

namespace Norvik::LangReference {

struct TNvLRunCache {
  const char16_t* Begin = nullptr;
  const char16_t* End = nullptr;
  // For each position I of the run, about [I, End):
  std::vector<std::uint16_t> Classes;   // OR of the class flags of its units (none counted first)
  std::vector<std::uint8_t> Summary;    // AllHex, AllDigits, HasLower bits
  std::vector<std::int32_t> NextAt;     // offset of the first "@" (End when none)
  std::vector<std::int32_t> NextStop;   // offset of the first "." or "@" (End when none)
  std::vector<std::int32_t> SchemeEnd;  // end of the run of URL scheme characters starting here

  static constexpr std::uint8_t AllHex = 1;
  static constexpr std::uint8_t AllDigits = 2;
  static constexpr std::uint8_t HasLower = 4;

  void Build(const char16_t* First, const char16_t* Last);

  // Whether it answers for [First, Last).
  bool Covers(const char16_t* First, const char16_t* Last) const noexcept {
    return Last == End && First >= Begin && First < End;
  }
  std::size_t At(const char16_t* P) const noexcept { return static_cast<std::size_t>(P - Begin); }
};

// Runs shorter than this are cheap enough to walk.
constexpr std::int32_t RunCacheThreshold = 128;

// The summaries of the run that Owner is refining, or none.
const TNvLRunCache* ActiveRunCache(const TNvLWordList* Owner) noexcept;

// Class flag of one code unit when it is not the first of its range (wfDigit for ASCII digits).
std::uint16_t UnitClassFlag(char16_t U) noexcept;

bool IsSchemeChar(char16_t U) noexcept;

}  // namespace Norvik::LangReference
