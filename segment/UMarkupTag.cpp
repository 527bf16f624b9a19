#include <string_view>

#include "segment/UCharClass.h"
#include "segment/USegment.h"

namespace Norvik::Lang {

namespace {

// A cursor over the text being scanned; every step stays inside it.
struct TTagCursor {
  std::u16string_view S;
  std::size_t P;

  bool At(char16_t U) const noexcept { return P < S.size() && S[P] == U; }
  bool AtEnd() const noexcept { return P >= S.size(); }
  char16_t Cur() const noexcept { return S[P]; }

  bool SkipWhiteSpace() noexcept {
    const std::size_t From = P;
    while (!AtEnd() && CharClass::IsSpaceUnit(Cur())) ++P;
    return P > From;
  }

  // Below U+0080 the letters are A-Z and a-z, the decimal digits 0-9.
  static bool IsNameStart(char16_t U) noexcept {
    if (U < 128) return CharClass::IsAsciiLetter(U) || U == u':' || U == u'_';
    return Platform::IsLetter(U);
  }
  static bool IsNameChar(char16_t U) noexcept {
    if (U < 128) {
      return CharClass::IsAsciiLetter(U) || CharClass::IsAsciiDigit(U) || U == u'-' || U == u'.' ||
             U == u':' || U == u'_';
    }
    return Platform::IsLetter(U) || Platform::IsDecimalDigit(U);
  }

  bool Name() noexcept {
    if (AtEnd() || !IsNameStart(Cur())) return false;
    ++P;
    while (!AtEnd() && IsNameChar(Cur())) ++P;
    return true;
  }

  // "&" followed by a Name, "#" and digits, or "#x" and hexadecimal digits, then ";".
  bool CharacterReference() noexcept {
    ++P;  // "&"
    if (At(u'#')) {
      ++P;
      const bool Hex = At(u'x');
      if (Hex) ++P;
      const std::size_t From = P;
      while (!AtEnd() && (Hex ? CharClass::IsHexDigit(Cur()) : CharClass::IsAsciiDigit(Cur()))) {
        ++P;
      }
      if (P == From) return false;
    } else if (!Name()) {
      return false;
    }
    if (!At(u';')) return false;
    ++P;
    return true;
  }

  bool QuotedValue() noexcept {
    if (AtEnd() || (Cur() != u'"' && Cur() != u'\'')) return false;
    const char16_t Quote = Cur();
    ++P;
    while (!AtEnd() && Cur() != Quote) {
      if (Cur() == u'<') return false;
      if (Cur() == u'&') {
        if (!CharacterReference()) return false;
      } else {
        ++P;
      }
    }
    if (AtEnd()) return false;
    ++P;
    return true;
  }
};

}  // namespace

std::int32_t ScanMarkupTag(std::u16string_view Text, std::int32_t P) noexcept {
  if (P < 0 || static_cast<std::size_t>(P) >= Text.size() || Text[P] != u'<') return P;
  TTagCursor C{Text, static_cast<std::size_t>(P) + 1};
  if (C.At(u'/')) {
    ++C.P;
    if (!C.Name()) return P;
    C.SkipWhiteSpace();
    return C.At(u'>') ? static_cast<std::int32_t>(C.P + 1) : P;
  }
  if (!C.Name()) return P;
  // Attributes: white space alone, or white space and Name = "value". A Name without a value
  // (a bare HTML attribute) makes the whole thing no tag.
  while (C.SkipWhiteSpace()) {
    if (C.AtEnd() || !TTagCursor::IsNameStart(C.Cur())) break;
    C.Name();
    C.SkipWhiteSpace();
    if (!C.At(u'=')) return P;
    ++C.P;
    C.SkipWhiteSpace();
    if (!C.QuotedValue()) return P;
  }
  if (C.At(u'/')) ++C.P;
  return C.At(u'>') ? static_cast<std::int32_t>(C.P + 1) : P;
}

}  // namespace Norvik::Lang
