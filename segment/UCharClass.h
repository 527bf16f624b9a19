#pragma once

// Small character tests shared by the tokenizer's units.

#include "platform/UnicodeCategory.h"

namespace Norvik::Lang::CharClass {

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

// Punctuation of any category, "_" and U+00B7 included.
inline bool IsPunctuationChar(char16_t U) noexcept { return Platform::IsPunctuation(U); }

}  // namespace Norvik::Lang::CharClass
