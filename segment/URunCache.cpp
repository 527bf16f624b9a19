#include "segment/URunCache.h"

#include "platform/UnicodeCategory.h"
#include "segment/UCharClass.h"

namespace Norvik::Lang {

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
  const auto N = static_cast<std::int32_t>(Last - First);
  const auto Size = static_cast<std::size_t>(N) + 1;
  for (auto& Next : NextClass) Next.assign(Size, N);
  for (auto* Next : {&NextNonHex, &NextNonDigit, &NextLower, &NextAt, &NextStop, &SchemeEnd}) {
    Next->assign(Size, N);
  }
  for (std::int32_t I = N; I-- > 0;) {
    const auto At = static_cast<std::size_t>(I);
    const char16_t U = First[I];
    const std::uint16_t Class = UnitClassFlag(U);
    for (std::size_t B = 0; B < ClassBits.size(); ++B) {
      NextClass[B][At] = Class == ClassBits[B] ? I : NextClass[B][At + 1];
    }
    NextNonHex[At] = CharClass::IsHexDigit(U) ? NextNonHex[At + 1] : I;
    NextNonDigit[At] = CharClass::IsAsciiDigit(U) ? NextNonDigit[At + 1] : I;
    NextLower[At] = Platform::IsLowerLetter(U) ? I : NextLower[At + 1];
    NextAt[At] = U == u'@' ? I : NextAt[At + 1];
    NextStop[At] = (U == u'.' || U == u'@') ? I : NextStop[At + 1];
    SchemeEnd[At] = IsSchemeChar(U) ? SchemeEnd[At + 1] : I;
  }
}

}  // namespace Norvik::Lang
