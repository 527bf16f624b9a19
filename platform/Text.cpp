/*
 * Text helpers without platform-specific branches: a UTF-8 encoder, a letter scan and a whole-word
 * search on the category table, a case-blind equality built on LowerCase, and a length count.
 */
#include "platform/Text.h"

#include "platform/UnicodeCategory.h"

namespace Norvik::Platform {

// Surrogate values are not checked here, so a caller must replace them first, as EncodeUtf8 does.
void AppendUtf8(std::uint32_t CodePoint, std::string& Out) {
  const std::uint32_t cp = CodePoint;
  if (cp < 0x80) {
    Out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    Out += static_cast<char>(0xC0 | (cp >> 6));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC, for instance, splits into 2, 02 and 2C and gives E2 82 AC.
    Out += static_cast<char>(0xE0 | (cp >> 12));
    Out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (cp >> 18));
    Out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool ContainsLowerLetter(std::u16string_view text) noexcept {
  for (char16_t u : text) {
    if (IsLowerLetter(u)) return true;
  }
  return false;
}

std::size_t FindWholeWordFrom(std::u16string_view Word, std::u16string_view Text,
                              std::size_t From) noexcept {
  if (Word.empty()) return std::u16string_view::npos;
  // A rejected hit advances by one unit, not by the word's length, so overlapping hits count:
  // "a-a" in "xa-a-a" fails at 1 and is found at 3.
  for (std::size_t at = Text.find(Word, From); at != std::u16string_view::npos;
       at = Text.find(Word, at + 1)) {
    const std::size_t end = at + Word.size();
    const bool freeBefore = at == 0 || !IsLetter(Text[at - 1]);
    const bool freeAfter = end == Text.size() || !IsLetter(Text[end]);
    if (freeBefore && freeAfter) return at;
  }
  return std::u16string_view::npos;
}

bool SameTextIgnoreCase(std::u16string_view a, std::u16string_view b) {
  // LowerCase keeps the length, so differing sizes settle the answer before two strings are built.
  return a.size() == b.size() && LowerCase(a) == LowerCase(b);
}

// A null pointer counts as an empty text.
std::size_t StrLen16(const char16_t* text) noexcept {
  std::size_t n = 0;
  if (text != nullptr) {
    while (text[n] != 0) ++n;
  }
  return n;
}

}  // namespace Norvik::Platform
