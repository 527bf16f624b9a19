#pragma once

// The dispatcher over precomputed character-class flags, so that classification reads an entry's
// code units once for its flags.

#include <array>
#include <cstdint>
#include <string_view>

#include "segment/USegment.h"

namespace Norvik::Lang {

const char16_t* RecognizeSpecialWithFlags(const char16_t* First, const char16_t* Last,
                                          TNvLWordKind& Kind, const TNvLWordList* Owner,
                                          std::uint16_t CharFlags, std::uint16_t& Flags) noexcept;

struct TNvLRunCache;

// Whether the dispatcher finds no token over [First, Last) (a word of the character-class flags
// CharFlags inside the run that Run summarizes), as its first unit, the next "@" and the end of a
// scheme show at once; false when the recognizers must be asked.
bool NoTokenOverRun(const TNvLRunCache& Run, const char16_t* First, const char16_t* Last,
                    std::uint16_t CharFlags) noexcept;

// RecognizeSpecialWithFlags for a word over [First, Last) inside the run that Run summarizes.
const char16_t* RecognizeOverRun(const TNvLRunCache& Run, const char16_t* First,
                                 const char16_t* Last, std::uint16_t CharFlags, TNvLWordKind& Kind,
                                 std::uint16_t& Flags) noexcept;

// A word of one unit below U+0080 as ClassifyEntry classifies it.
struct TNvLUnitWord {
  TNvLWordKind Kind = wkWord;
  std::uint16_t Flags = 0;
  bool Token = false;           // a token the dispatcher recognized
  std::uint16_t CharFlags = 0;  // its character-class flags
};
std::array<TNvLUnitWord, 128> MakeAsciiUnitWords() noexcept;
// Inline, as the refinement reads it for most parts it cuts off.
inline const std::array<TNvLUnitWord, 128>& AsciiUnitWords() noexcept {
  static const std::array<TNvLUnitWord, 128> Table = MakeAsciiUnitWords();
  return Table;
}

// Classify, also reporting for a word where the dispatcher's token ended (its start when there was
// none), so that refinement need not ask again for the same entry. NoToken: the caller knows
// that no token starts the word, so the dispatcher is not asked.
void ClassifyEntry(TNvLWord& Entry, std::u16string_view Text, std::int32_t& RecognizedEnd,
                   bool NoToken = false) noexcept;

}  // namespace Norvik::Lang
