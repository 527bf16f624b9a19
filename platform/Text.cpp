#include "platform/Text.h"

#include "platform/UnicodeCategory.h"

namespace Norvik::Platform {

bool ContainsLowerLetter(std::u16string_view text) noexcept {
  for (char16_t u : text) {
    if (IsLowerLetter(u)) return true;
  }
  return false;
}

bool SameTextIgnoreCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && LowerCase(a) == LowerCase(b);
}

std::size_t StrLen16(const char16_t* text) noexcept {
  std::size_t n = 0;
  if (text != nullptr) {
    while (text[n] != 0) ++n;
  }
  return n;
}

}  // namespace Norvik::Platform
