#pragma once

// The dispatcher over precomputed character-class flags, so that classification reads an entry's
// code units once for its flags.

#include <cstdint>

#include "segment/USegment.h"

namespace Norvik::Lang {

const char16_t* RecognizeSpecialWithFlags(const char16_t* First, const char16_t* Last,
                                          TNvLWordKind& Kind, std::uint16_t CharFlags,
                                          std::uint16_t& Flags) noexcept;

}  // namespace Norvik::Lang
