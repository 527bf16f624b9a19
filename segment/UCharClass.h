#pragma once

// Small character tests shared by the tokenizer's units.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/UnicodeCategory.h"
#include "segment/USegment.h"

namespace Norvik::Lang::CharClass {

// White space as IsWhiteSpace, without a table lookup for most text: below U+2000 only U+0085,
// U+00A0 and U+1680 are white space beyond ASCII (a test checks this for every code unit).
inline bool IsSpaceUnit(char16_t U) noexcept {
  if (U < 0x80) return U == u' ' || (U >= 0x09 && U <= 0x0D);
  if (U < 0x2000 && U != 0x0085 && U != 0x00A0 && U != 0x1680) return false;
  return IsWhiteSpace(U);
}

constexpr bool IsAsciiDigit(char16_t U) noexcept { return U >= u'0' && U <= u'9'; }

constexpr bool IsAsciiLetter(char16_t U) noexcept {
  return (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z');
}

constexpr bool IsHexDigit(char16_t U) noexcept {
  return IsAsciiDigit(U) || (U >= u'a' && U <= u'f') || (U >= u'A' && U <= u'F');
}

// Break characters below U+0080 as a bit set; their categories are fixed (a test checks this).
constexpr std::uint64_t AsciiBreakBits(bool High) noexcept {
  std::uint64_t Bits = 0;
  for (char16_t U = 0x21; U < 0x7F; ++U) {
    const bool Letter = (U >= u'A' && U <= u'Z') || (U >= u'a' && U <= u'z');
    const bool Digit = U >= u'0' && U <= u'9';
    if (Letter || Digit || U == NonBreakingChars[0] || (U >= 64) != High) continue;
    Bits |= std::uint64_t{1} << (U % 64);
  }
  return Bits;
}
inline constexpr std::uint64_t AsciiBreakLow = AsciiBreakBits(false);
inline constexpr std::uint64_t AsciiBreakHigh = AsciiBreakBits(true);

// IsBreakChar, with no call for ASCII.
inline bool IsBreakUnit(char16_t U) noexcept {
  if (U < 64) return ((AsciiBreakLow >> U) & 1) != 0;
  if (U < 128) return ((AsciiBreakHigh >> (U - 64)) & 1) != 0;
  return IsBreakChar(U);
}

// The class flag of a code unit (as for a unit that is not the first) and whether it is a
// hexadecimal digit (HexMark).
inline constexpr std::uint16_t HexMark = 0x8000;

// ASCII classes at compile time (their categories are fixed since Unicode 1.1); a test checks
// the table against the generated category table.
constexpr std::array<std::uint16_t, 128> MakeAsciiClasses() noexcept {
  std::array<std::uint16_t, 128> T{};
  for (char16_t U = 0; U < 128; ++U) {
    std::uint16_t C = wfOther;  // controls
    if (U == u' ') {
      C = wfSeparator;
    } else if (U >= u'0' && U <= u'9') {
      C = wfDigit;
    } else if (U >= u'A' && U <= u'Z') {
      C = wfUpper;
    } else if (U >= u'a' && U <= u'z') {
      C = wfLower;
    } else if (std::u16string_view(u"$+<=>^`|~").find(U) != std::u16string_view::npos) {
      C = wfSymbol;
    } else if (U > u' ' && U < 0x7F) {
      C = wfPunctuation;
    }
    if ((U >= u'0' && U <= u'9') || (U >= u'a' && U <= u'f') || (U >= u'A' && U <= u'F')) {
      C |= HexMark;
    }
    T[U] = C;
  }
  return T;
}

inline constexpr std::array<std::uint16_t, 128> AsciiClassTable = MakeAsciiClasses();

// Letters of categories Lu, Ll, Lt, Lm, Lo, or decimal digits (Nd).
inline bool IsLetterOrDecimal(char16_t U) noexcept {
  if (U < 128) {
    return (U >= u'0' && U <= u'9') || ((U | 0x20) >= u'a' && (U | 0x20) <= u'z');
  }
  return Platform::IsLetter(U) || Platform::IsDecimalDigit(U);
}

}  // namespace Norvik::Lang::CharClass
