/*
 * Builds every table of the run cache in one pass from the last unit to the first, so that each
 * entry comes from the one after it, and hands the cache out through its owner.
 */
#include "reference/URunCache.h"

#include "platform/UnicodeCategory.h"
#include "reference/UCharClass.h"

namespace Norvik::LangReference {

bool IsSchemeChar(char16_t U) noexcept {
  return CharClass::IsAsciiLetter(U) || CharClass::IsAsciiDigit(U) || U == u'+' || U == u'-' ||
         U == u'.';
}

const TNvLRunCache* ActiveRunCache(const TNvLWordList* Owner) noexcept {
  return Owner != nullptr ? Owner->FRunCache : nullptr;
}

void TNvLRunCache::Build(const char16_t* First, const char16_t* Last) {
  Begin = First;
  End = Last;
  const auto N = static_cast<std::size_t>(Last - First);
  // Index N stands for the empty rest, so that [I + 1, End) and [I + 2, End) can be read for any
  // I of the run.
  Classes.assign(N + 2, 0);
  // An empty rest counts as all hex and all digits; each unit can then only clear these bits.
  Summary.assign(N + 2, AllHex | AllDigits);
  NextAt.assign(N + 1, static_cast<std::int32_t>(N));
  NextStop.assign(N + 1, static_cast<std::int32_t>(N));
  SchemeEnd.assign(N + 1, static_cast<std::int32_t>(N));
  // For "a@b", NextAt becomes 1, 1, 3, 3 and SchemeEnd 1, 1, 3, 3: "@" ends the scheme run at its
  // own offset, and 3 means End.
  for (std::size_t I = N; I-- > 0;) {
    const char16_t U = First[I];
    Classes[I] = static_cast<std::uint16_t>(Classes[I + 1] | UnitClassFlag(U));
    std::uint8_t S = Summary[I + 1];
    if (!CharClass::IsHexDigit(U)) S &= static_cast<std::uint8_t>(~AllHex);
    if (!CharClass::IsAsciiDigit(U)) S &= static_cast<std::uint8_t>(~AllDigits);
    if (Platform::IsLowerLetter(U)) S |= HasLower;
    Summary[I] = S;
    const auto Here = static_cast<std::int32_t>(I);
    NextAt[I] = U == u'@' ? Here : NextAt[I + 1];
    NextStop[I] = (U == u'.' || U == u'@') ? Here : NextStop[I + 1];
    SchemeEnd[I] = IsSchemeChar(U) ? SchemeEnd[I + 1] : Here;
  }
}

}  // namespace Norvik::LangReference
