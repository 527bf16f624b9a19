#pragma once

// Small character tests shared by the tokenizer's units.

#include "platform/UnicodeCategory.h"
#include "reference/USegment.h"

namespace Norvik::LangReference::CharClass {

// White space as IsWhiteSpace, without a table lookup for most text: below U+2000 only U+0085,
// U+00A0 and U+1680 are white space beyond ASCII (a test checks this for every code unit).
inline bool IsSpaceUnit(char16_t U) noexcept {
  if (U < 0x80) return U == u' ' || (U >= 0x09 && U <= 0x0D);
  if (U < 0x2000 && U != 0x0085 && U != 0x00A0 && U != 0x1680) return false;
  return IsWhiteSpace(U);
}

inline bool IsAsciiDigit(char16_t U) noexcept { return U >= u'0' && U <= u'9'; }

inline bool IsAsciiLetter(char16_t U) noexcept {
  return (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z');
}

inline bool IsHexDigit(char16_t U) noexcept {
  return IsAsciiDigit(U) || (U >= u'a' && U <= u'f') || (U >= u'A' && U <= u'F');
}

// Letters of categories Lu, Ll, Lt, Lm, Lo, or decimal digits (Nd).
inline bool IsLetterOrDecimal(char16_t U) noexcept {
  return Platform::IsLetter(U) || Platform::IsDecimalDigit(U);
}

}  // namespace Norvik::LangReference::CharClass
