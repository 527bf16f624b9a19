#pragma once

// Unicode general category of one UTF-16 code unit, from a generated table so that every build
// classifies text identically. Surrogate halves are Cs.

#include <cstdint>

namespace Norvik::Platform {

enum class GeneralCategory : std::uint8_t {
  Cn,
  Lu,
  Ll,
  Lt,
  Lm,
  Lo,
  Mn,
  Mc,
  Me,
  Nd,
  Nl,
  No,
  Pc,
  Pd,
  Ps,
  Pe,
  Pi,
  Pf,
  Po,
  Sm,
  Sc,
  Sk,
  So,
  Zs,
  Zl,
  Zp,
  Cc,
  Cf,
  Cs,
  Co
};

GeneralCategory GetGeneralCategory(char16_t unit) noexcept;

inline bool IsLowerLetter(char16_t u) noexcept {
  return GetGeneralCategory(u) == GeneralCategory::Ll;
}
inline bool IsUpperLetter(char16_t u) noexcept {
  return GetGeneralCategory(u) == GeneralCategory::Lu;
}

// Lu, Ll, Lt, Lm, Lo.
inline bool IsLetter(char16_t u) noexcept {
  auto c = GetGeneralCategory(u);
  return c >= GeneralCategory::Lu && c <= GeneralCategory::Lo;
}

// Nd.
inline bool IsDecimalDigit(char16_t u) noexcept {
  return GetGeneralCategory(u) == GeneralCategory::Nd;
}

// Nd, Nl, No.
inline bool IsNumber(char16_t u) noexcept {
  auto c = GetGeneralCategory(u);
  return c >= GeneralCategory::Nd && c <= GeneralCategory::No;
}

inline bool IsLetterOrNumber(char16_t u) noexcept {
  auto c = GetGeneralCategory(u);
  return (c >= GeneralCategory::Lu && c <= GeneralCategory::Lo) ||
         (c >= GeneralCategory::Nd && c <= GeneralCategory::No);
}

// Pc, Pd, Ps, Pe, Pi, Pf, Po.
inline bool IsPunctuation(char16_t u) noexcept {
  auto c = GetGeneralCategory(u);
  return c >= GeneralCategory::Pc && c <= GeneralCategory::Po;
}

// Sm, Sc, Sk, So.
inline bool IsSymbol(char16_t u) noexcept {
  auto c = GetGeneralCategory(u);
  return c >= GeneralCategory::Sm && c <= GeneralCategory::So;
}

// Zs, Zl, Zp.
inline bool IsSeparator(char16_t u) noexcept {
  auto c = GetGeneralCategory(u);
  return c >= GeneralCategory::Zs && c <= GeneralCategory::Zp;
}

}  // namespace Norvik::Platform
