#include "segment/URecognizers.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "segment/UCharClass.h"
#include "segment/URecognizeSpecial.h"
#include "segment/URunCache.h"

namespace Norvik::Lang {

using CharClass::IsAsciiDigit;
using CharClass::IsAsciiLetter;
using CharClass::IsHexDigit;
using CharClass::IsLetterOrDecimal;

namespace {

// Reads a run of ASCII digits. Value saturates: it is only ever compared with small bounds.
const char16_t* ReadDigits(const char16_t* P, const char16_t* Last,
                           std::uint32_t* Value = nullptr) noexcept {
  std::uint32_t V = 0;
  while (P < Last && IsAsciiDigit(*P)) {
    if (V < 1000000) V = V * 10 + static_cast<std::uint32_t>(*P - u'0');
    ++P;
  }
  if (Value != nullptr) *Value = V;
  return P;
}

const char16_t* ReadLettersOrDecimals(const char16_t* P, const char16_t* Last) noexcept {
  while (P < Last && IsLetterOrDecimal(*P)) ++P;
  return P;
}

// Character classes of URLs (RFC 3986), each also taking a percent-encoded octet.
using TUrlRun = TNvLRunCache::TUrlRun;

// One character of the class or one percent-encoded octet; P when neither.
const char16_t* UrlChar(const char16_t* P, const char16_t* Last, TUrlRun Class) noexcept {
  if (P >= Last) return P;
  if (*P == u'%' && Last - P >= 3 && IsHexDigit(P[1]) && IsHexDigit(P[2])) return P + 3;
  if (InUrlRun(*P, Class)) return P + 1;
  return P;
}

// Every start inside a long run may be asked for the same run again (an e-mail address is tried
// from every cut in front of its "@"), so over a run with summaries the run's end is looked up.
const char16_t* UrlRun(const char16_t* P, const char16_t* Last, TUrlRun Class,
                       const TNvLRunCache* Run) noexcept {
  if (P >= Last) return P;
  if (Run != nullptr && Run->Covers(P, Last)) return Run->UrlRunEnd(Class, P, Last);
  for (;;) {
    const char16_t* N = UrlChar(P, Last, Class);
    if (N == P) return P;
    P = N;
  }
}

// The path behind an authority: "/" and a segment, as long as a "/" follows. Null when a segment
// is empty before Last ("//", or a "/" in front of a character that no path holds).
const char16_t* AuthorityPath(const char16_t* P, const char16_t* Last,
                              const TNvLRunCache* Run) noexcept {
  if (Run != nullptr && Run->Covers(P, Last)) {
    const char16_t* End = Run->UrlRunEnd(TNvLRunCache::UrlPathSlash, P, Last);
    const char16_t* Double =
        Run->Begin + Run->Url(TNvLRunCache::DoubleSlash)[static_cast<std::size_t>(Run->At(P))];
    if (Double + 1 < End) return nullptr;
    if (End[-1] == u'/' && End < Last) return nullptr;
    return End;
  }
  while (P < Last && *P == u'/') {
    const char16_t* S = P + 1;
    P = UrlRun(S, Last, TNvLRunCache::UrlPath, nullptr);
    if (P == S && P < Last) return nullptr;
  }
  return P;
}

// The operator table's first rows by first unit: ASCII ones by the unit, the others (a handful)
// by a search; -1 where no row begins with the unit.
constexpr std::array<std::int8_t, 128> MakeAsciiOperatorRows() noexcept {
  std::array<std::int8_t, 128> Rows{};
  for (std::int8_t& R : Rows) R = -1;
  for (std::size_t I = OperatorMappings.size(); I-- > 0;) {
    const char16_t U = OperatorMappings[I].Text[0];
    if (U < 128) Rows[U] = static_cast<std::int8_t>(I);
  }
  return Rows;
}
constexpr std::array<std::int8_t, 128> AsciiOperatorRows = MakeAsciiOperatorRows();

struct TOperatorStart {
  char16_t Unit;
  std::int8_t Row;
};
constexpr std::size_t WideOperatorStartCount() noexcept {
  std::size_t N = 0;
  for (std::size_t I = 0; I < OperatorMappings.size(); ++I) {
    const char16_t U = OperatorMappings[I].Text[0];
    bool Seen = false;
    for (std::size_t J = 0; J < I; ++J) Seen = Seen || OperatorMappings[J].Text[0] == U;
    if (U >= 128 && !Seen) ++N;
  }
  return N;
}
constexpr std::array<TOperatorStart, WideOperatorStartCount()> MakeWideOperatorStarts() noexcept {
  std::array<TOperatorStart, WideOperatorStartCount()> Starts{};
  std::size_t N = 0;
  for (std::size_t I = 0; I < OperatorMappings.size(); ++I) {
    const char16_t U = OperatorMappings[I].Text[0];
    bool Seen = false;
    for (std::size_t J = 0; J < I; ++J) Seen = Seen || OperatorMappings[J].Text[0] == U;
    if (U >= 128 && !Seen) Starts[N++] = {U, static_cast<std::int8_t>(I)};
  }
  return Starts;
}
constexpr std::array<TOperatorStart, WideOperatorStartCount()> WideOperatorStarts =
    MakeWideOperatorStarts();

// Classification takes a unit beyond ASCII that begins an operator for that operator.
constexpr bool WideOperatorsAreOneUnit() noexcept {
  for (const TMapping& M : OperatorMappings) {
    if (M.Text[0] >= 128 && M.Text.size() != 1) return false;
  }
  return true;
}
static_assert(WideOperatorsAreOneUnit());

}  // namespace

constexpr bool OperatorsAtMostThreeUnits() noexcept {
  for (const TMapping& M : OperatorMappings) {
    if (M.Text.empty() || M.Text.size() > 3) return false;
  }
  return true;
}
static_assert(OperatorsAtMostThreeUnits());

// A bit for the low six bits of each first unit beyond ASCII: most units (letters, quotes,
// dashes) are ruled out by one test, not by a walk of the starts.
constexpr std::uint64_t MakeWideOperatorMask() noexcept {
  std::uint64_t Mask = 0;
  for (const TOperatorStart& S : WideOperatorStarts) Mask |= std::uint64_t{1} << (S.Unit % 64);
  return Mask;
}
constexpr std::uint64_t WideOperatorMask = MakeWideOperatorMask();

int FirstOperatorRow(char16_t U) noexcept {
  if (U < 128) return AsciiOperatorRows[U];
  if (((WideOperatorMask >> (U % 64)) & 1) == 0) return -1;
  for (const TOperatorStart& S : WideOperatorStarts) {
    if (S.Unit == U) return S.Row;
  }
  return -1;
}

namespace {

bool StartsWith(const char16_t* First, const char16_t* Last, std::u16string_view Text) noexcept {
  return static_cast<std::size_t>(Last - First) >= Text.size() &&
         std::u16string_view(First, Text.size()) == Text;
}

}  // namespace

const char16_t* ScanIPAddress(const char16_t* First, const char16_t* Last,
                              TNvLScanValues& W) noexcept {
  const char16_t* P = First;
  for (int Group = 1;; ++Group) {
    std::uint32_t Value = 0;
    const char16_t* E = ReadDigits(P, Last, &Value);
    if (E == P || Value > 255) return First;
    P = E;
    if (Group == 4) break;
    if (P >= Last || *P != u'.') return First;
    ++P;
  }
  W.WKind = wkSpecial;
  W.WFlags = scIPAddress;
  if (P < Last && *P == u'.') return First;
  if (P < Last && *P == u'/') {
    std::uint32_t Prefix = 0;
    const char16_t* E = ReadDigits(P + 1, Last, &Prefix);
    if (E > P + 1 && Prefix <= 32) return E;
  }
  return P;
}

const char16_t* ScanGroupedNumber(const char16_t* First, const char16_t* Last, char16_t D,
                                  char16_t G, TNvLScanValues& W) noexcept {
  W.WKind = wkNumber;
  const char16_t* P = ReadDigits(First, Last);
  if (P > First) {
    while (P < Last && *P == G) {
      const char16_t* E = ReadDigits(P + 1, Last);
      if (E - (P + 1) != 3) return First;
      P = E;
    }
  }
  if (P < Last && *P == D) P = ReadDigits(P + 1, Last);
  const char16_t* End1 = P;
  if (End1 == First) return First;
  if (P < Last && (*P == u'E' || *P == u'e')) {
    ++P;
    if (P < Last && (*P == u'+' || *P == u'-')) ++P;
    const char16_t* AfterSign = P;
    const char16_t* E = ReadDigits(P, Last);
    if (E > P) {
      P = E;
      while (P < Last && *P == G) {
        E = ReadDigits(P + 1, Last);
        if (E - (P + 1) != 3) return End1;
        P = E;
      }
    }
    if (P < Last && *P == D) P = ReadDigits(P + 1, Last);
    if (P > AfterSign) return P;
  }
  return End1;
}

const char16_t* ScanNumber(const char16_t* First, const char16_t* Last, char16_t D,
                           TNvLScanValues& W) noexcept {
  if (Last - First >= 2 && First[0] == u'0' && (First[1] == u'x' || First[1] == u'X')) {
    const char16_t* P = First + 2;
    while (P < Last && IsHexDigit(*P)) ++P;
    if (P == First + 2) return First;
    W.WKind = wkNumber;
    return P;
  }
  const char16_t* End = First;
  const char16_t* P = ReadDigits(First, Last);
  if (P > First) {
    W.WKind = wkNumber;
    End = P;
  }
  if (P < Last && *P == D) {
    const char16_t* S = P + 1;
    P = ReadDigits(S, Last);
    if (P > S) {
      W.WKind = wkNumber;
      End = P;
    }
  }
  if (P > First && P < Last && (*P == u'E' || *P == u'e')) {
    ++P;
    if (P < Last && (*P == u'+' || *P == u'-')) ++P;
    const char16_t* AfterSign = P;
    const char16_t* E = ReadDigits(P, Last);
    if (E > P) W.WKind = wkNumber;
    P = E;
    if (P < Last && *P == D) {
      const char16_t* S = P + 1;
      P = ReadDigits(S, Last);
      if (P > S) W.WKind = wkNumber;
    }
    if (P > AfterSign) End = P;
  }
  return End;
}

const char16_t* ScanVersion(const char16_t* First, const char16_t* Last,
                            TNvLScanValues& W) noexcept {
  const char16_t* P = ReadDigits(First, Last);
  if (P == First || P >= Last || *P != u'.') return First;
  const char16_t* E = ReadDigits(P + 1, Last);
  if (E == P + 1) return First;
  W.WKind = wkSpecial;
  W.WFlags = scVersion;
  const char16_t* End2 = E;
  P = E;
  while (P < Last && *P == u'.') {
    E = ReadDigits(P + 1, Last);
    if (E == P + 1) return End2;
    P = E;
  }
  if (P < Last && *P == u'(') {
    E = ReadDigits(P + 1, Last);
    if (E > P + 1 && E < Last && *E == u')') return E + 1;
  }
  return P;
}

const char16_t* ScanURL(const char16_t* First, const char16_t* Last, bool WithScheme,
                        TNvLScanValues& W) noexcept {
  const char16_t* P = First;
  if (WithScheme) {
    if (P >= Last || !IsAsciiLetter(*P)) return First;
    ++P;
    if (W.Run != nullptr && P < Last && W.Run->Covers(P, Last)) {
      P = W.Run->Begin + W.Run->SchemeEndWithin(W.Run->At(P), W.Run->At(Last));
    } else {
      while (P < Last && IsSchemeChar(*P)) ++P;
    }
    if (P >= Last || *P != u':') return First;
    ++P;
  }
  bool Authority = false;
  if (!WithScheme || (Last - P >= 2 && P[0] == u'/' && P[1] == u'/')) {
    if (WithScheme) P += 2;
    Authority = true;
    if (P < Last && *P != u'[') {
      const char16_t* Saved = P;
      P = UrlRun(P, Last, TNvLRunCache::UrlUser, W.Run);
      if (P < Last && *P == u'@') {
        ++P;
      } else {
        P = Saved;
      }
    }
    if (P < Last && *P == u'[') {
      ++P;
      P = UrlRun(P, Last, TNvLRunCache::HexColon, W.Run);
      if (P >= Last || *P != u']') return First;
      ++P;
    } else {
      const char16_t* H = UrlRun(P, Last, TNvLRunCache::UrlHost, W.Run);
      if (H == P) return First;
      P = H;
    }
    if (P < Last && *P == u':') {
      ++P;
      if (P >= Last || !IsAsciiDigit(*P)) return First;
      if (W.Run != nullptr && W.Run->Covers(P, Last)) {
        P = W.Run->Begin + W.Run->Within(TNvLRunCache::NextNonDigit, W.Run->At(P), W.Run->At(Last));
      } else {
        P = ReadDigits(P, Last);
      }
    }
  }
  bool Path = false;
  if (P < Last) {
    if (Authority) {
      if (*P != u'/' || (P + 1 < Last && P[1] == u'/')) return First;
      if (P + 1 == Last) {
        P = Last;
      } else {
        P = AuthorityPath(P, Last, W.Run);
        if (P == nullptr) return First;
      }
    } else {
      const char16_t* S = P;
      P = UrlRun(P, Last, TNvLRunCache::UrlPathSlash, W.Run);
      Path = P > S;
    }
  }
  if (!Authority && !Path) return First;
  W.WKind = wkSpecial;
  W.WFlags = scURL;
  if (P < Last && *P == u'?') P = UrlRun(P + 1, Last, TNvLRunCache::UrlQuery, W.Run);
  if (P < Last && *P == u'#') P = UrlRun(P + 1, Last, TNvLRunCache::UrlQuery, W.Run);
  return P;
}

const char16_t* ScanEmail(const char16_t* First, const char16_t* Last, TNvLScanValues& W) noexcept {
  const bool Cached = W.Run != nullptr && W.Run->Covers(First, Last);
  const char16_t* At = First;
  if (Cached) {
    At = W.Run->Begin + W.Run->AtWithin(W.Run->At(First), W.Run->At(Last));
  } else {
    while (At < Last && *At != u'@') ++At;
  }
  if (At >= Last || At == First) return First;
  if (!Cached) {
    const char16_t* Stop = At + 1;
    while (Stop < Last && *Stop != u'.' && *Stop != u'@') ++Stop;
    if (Stop == At + 1 || Stop >= Last || *Stop != u'.') return First;
    return ScanURL(First, Last, false, W);
  }
  TNvLRunCache::TEmailMemo& Memo = W.Run->LastEmail;
  if (Memo.At != At || Memo.Last != Last) {
    const char16_t* Stop = At + 1;
    if (Stop < Last) {
      Stop = W.Run->Begin + W.Run->Within(TNvLRunCache::NextStop, W.Run->At(Stop), W.Run->At(Last));
    }
    Memo = {At, Last, nullptr, Stop != At + 1 && Stop < Last && *Stop == u'.', false};
  }
  if (!Memo.LabelEnds) return First;
  if (*First == u'[' || W.Run->UrlRunEnd(TNvLRunCache::UrlUser, First, Last) != At) {
    return ScanURL(First, Last, false, W);
  }
  // The user part reaches the "@": what follows does not depend on where it began.
  if (!Memo.Scanned) {
    const char16_t* End = ScanURL(First, Last, false, W);
    Memo.End = End == First ? nullptr : End;
    Memo.Scanned = true;
    return End;
  }
  if (Memo.End == nullptr) return First;
  W.WKind = wkSpecial;
  W.WFlags = scURL;
  return Memo.End;
}

const char16_t* ScanHostName(const char16_t* First, const char16_t* Last,
                             TNvLScanValues& W) noexcept {
  if (First >= Last || (*First != u'w' && *First != u'f' && *First != u's' && *First != u'm')) {
    return First;
  }
  for (std::u16string_view Prefix : {u"www.", u"ftp.", u"smtp.", u"mail.", u"webmail."}) {
    if (StartsWith(First, Last, Prefix)) return ScanURL(First, Last, false, W);
  }
  return First;
}

const char16_t* ScanWildcard(const char16_t* First, const char16_t* Last,
                             TNvLScanValues& W) noexcept {
  if (Last - First < 3 || First[0] != u'*' || First[1] != u'.') return First;
  const char16_t* E = ReadLettersOrDecimals(First + 2, Last);
  if (E == First + 2) return First;
  W.WKind = wkSpecial;
  W.WFlags = scWildcard;
  return E;
}

const char16_t* ScanExtension(const char16_t* First, const char16_t* Last,
                              TNvLScanValues& W) noexcept {
  if (Last - First < 2 || First[0] != u'.') return First;
  const char16_t* E = ReadLettersOrDecimals(First + 1, Last);
  if (E == First + 1) return First;
  W.WKind = wkSpecial;
  W.WFlags = scExtension;
  return E;
}

const char16_t* ScanEntity(const char16_t* First, const char16_t* Last,
                           TNvLScanValues& W) noexcept {
  if (First >= Last || *First != u'&') return First;
  const char16_t* P = First + 1;
  const char16_t* E = P;
  if (P < Last && *P == u'#') {
    E = ReadDigits(P + 1, Last);
    if (E == P + 1) {
      E = P;
      if (P + 1 < Last && P[1] == u'x') {
        const char16_t* H = P + 2;
        while (H < Last && IsHexDigit(*H)) ++H;
        if (H > P + 2) E = H;
      }
    }
  } else {
    E = ReadLettersOrDecimals(P, Last);
  }
  if (E == P || E >= Last || *E != u';') return First;
  W.WKind = wkSpecial;
  W.WFlags = scEntity;
  return E + 1;
}

namespace {

// The operator table's rows packed for the scan: the units behind the first (0 where the text is
// shorter) and, by row, the next row that begins with the same unit (the table's size when none
// does), so that a scan visits only the rows that may match, without reading the texts.
struct TOperatorRow {
  char16_t Second;
  char16_t Third;
  std::uint8_t Length;
  std::uint8_t Next;
  std::uint16_t Code;
};
constexpr std::array<TOperatorRow, OperatorMappings.size()> MakeOperatorRows() noexcept {
  std::array<TOperatorRow, OperatorMappings.size()> Rows{};
  for (std::size_t I = 0; I < OperatorMappings.size(); ++I) {
    const std::u16string_view T = OperatorMappings[I].Text;
    std::size_t J = I + 1;
    while (J < OperatorMappings.size() && OperatorMappings[J].Text[0] != T[0]) ++J;
    Rows[I] = {T.size() > 1 ? T[1] : u'\0', T.size() > 2 ? T[2] : u'\0',
               static_cast<std::uint8_t>(T.size()), static_cast<std::uint8_t>(J),
               OperatorMappings[I].Code};
  }
  return Rows;
}
constexpr std::array<TOperatorRow, OperatorMappings.size()> OperatorRows = MakeOperatorRows();

// A NUL inside an operator would be taken for the end of a shorter text.
constexpr bool OperatorsHoldNoNul() noexcept {
  for (const TMapping& M : OperatorMappings) {
    if (M.Text.find(u'\0') != std::u16string_view::npos) return false;
  }
  return true;
}
static_assert(OperatorsHoldNoNul());

}  // namespace

const char16_t* ScanOperator(const char16_t* First, const char16_t* Last,
                             TNvLScanValues& W) noexcept {
  if (First >= Last) return First;
  // Most ranges begin with a unit that begins no operator: one test, not a walk of the table.
  const int Row = FirstOperatorRow(*First);
  if (Row < 0) return First;
  // The units the longer texts compare, NUL past the range's end (no text holds a NUL).
  const char16_t Second = Last - First > 1 ? First[1] : u'\0';
  const char16_t Third = Last - First > 2 ? First[2] : u'\0';
  for (auto I = static_cast<std::size_t>(Row); I < OperatorRows.size(); I = OperatorRows[I].Next) {
    const TOperatorRow& R = OperatorRows[I];
    if ((R.Length < 2 || Second == R.Second) && (R.Length < 3 || Third == R.Third)) {
      W.WKind = wkOperator;
      W.WFlags = R.Code;
      return First + R.Length;
    }
  }
  return First;
}

namespace {

// The units below U+0080 that a token may begin with, as the dispatcher asks: a digit, a
// decimal separator, the first letter of a host name prefix, "*", "&", "." or an operator.
constexpr std::array<bool, 128> MakeTokenStarts() noexcept {
  std::array<bool, 128> T{};
  for (char16_t U = 0; U < 128; ++U) {
    T[U] = (U >= u'0' && U <= u'9') ||
           std::u16string_view(u".,wfsm*&").find(U) != std::u16string_view::npos ||
           AsciiOperatorRows[U] >= 0;
  }
  return T;
}
constexpr std::array<bool, 128> TokenStarts = MakeTokenStarts();

bool MayBeginToken(char16_t U) noexcept { return TokenStarts[U]; }

// What a first unit may begin, as the dispatcher asks: a number (a digit, or a decimal separator
// when the range holds digits), a URL with a scheme (a letter), a host name, a wildcard, an
// entity or an extension (its own token, by its first unit), or an operator.
constexpr std::uint8_t stDigit = 0x01;
constexpr std::uint8_t stSeparator = 0x02;
constexpr std::uint8_t stLetter = 0x04;
constexpr std::uint8_t stOwnToken = 0x08;
constexpr std::uint8_t stHost = 0x10;
constexpr std::uint8_t stOperator = 0x20;

constexpr std::array<std::uint8_t, 128> MakeAsciiStarts() noexcept {
  std::array<std::uint8_t, 128> T{};
  for (char16_t U = 0; U < 128; ++U) {
    std::uint8_t S = 0;
    if (U >= u'0' && U <= u'9') S |= stDigit;
    if (U == u'.' || U == u',') S |= stSeparator;
    if ((U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z')) S |= stLetter;
    if (U == u'w' || U == u'f' || U == u's' || U == u'm') S |= stOwnToken | stHost;
    if (U == u'*' || U == u'&' || U == u'.') S |= stOwnToken;
    if (AsciiOperatorRows[U] >= 0) S |= stOperator;
    T[U] = S;
  }
  return T;
}
constexpr std::array<std::uint8_t, 128> AsciiStarts = MakeAsciiStarts();

std::uint8_t UnitStarts(char16_t U) noexcept {
  if (U < 128) return AsciiStarts[U];
  return FirstOperatorRow(U) >= 0 ? stOperator : 0;
}

// Whether a range that begins with a decimal separator may be a number by the scanners' rules:
// behind a lone separator they need a digit, an exponent, or the end of the candidate (the end of
// the range or a break character), as the digits further on do not count.
[[gnu::always_inline]] inline bool SeparatorMayBeginNumber(const char16_t* First,
                                                           const char16_t* Last) noexcept {
  if (Last - First < 2) return true;
  const char16_t U = First[1];
  return IsAsciiDigit(U) || U == u'e' || U == u'E' || CharClass::IsBreakUnit(U);
}

const char16_t* Dispatch(const char16_t* First, const char16_t* Last, TNvLWordKind& Kind,
                         const TNvLRunCache* Run, std::uint16_t CharFlags,
                         std::uint16_t& Flags) noexcept {
  TNvLScanValues W{Kind, CharFlags, Run};
  Flags = W.WFlags;
  if (W.WFlags == wfDigit) {
    Kind = wkNumber;
    return Last;
  }
  // A candidate counts when it reaches the end of the range or stops in front of a break
  // character; numbers must not stop in front of their own separators.
  auto Fits = [First, Last](const char16_t* E, bool NotAtDot, bool NotAtComma) {
    if (E == First) return false;
    if (E == Last) return true;
    if (E < First || E > Last || !CharClass::IsBreakUnit(*E)) return false;
    return !(NotAtDot && *E == u'.') && !(NotAtComma && *E == u',');
  };
  auto Accept = [&](const char16_t* E) {
    Kind = W.WKind;
    Flags = W.WFlags;
    return E;
  };
  const char16_t* E;
  // What the first unit may begin, in one lookup.
  const char16_t U = First < Last ? *First : u'\0';
  const std::uint8_t Starts = UnitStarts(U);
  // A number, address or version begins with a digit or with its decimal separator; the rest of
  // the range cannot make one begin elsewhere.
  if ((Starts & stDigit) != 0 ||
      ((Starts & stSeparator) != 0 && (W.WFlags & wfDigit) != 0 &&
       (W.WFlags & wfPunctuation) != 0 && SeparatorMayBeginNumber(First, Last))) {
    if (E = ScanIPAddress(First, Last, W); Fits(E, false, false)) return Accept(E);
    if (E = ScanGroupedNumber(First, Last, u'.', u',', W); Fits(E, true, true)) return Accept(E);
    if (E = ScanGroupedNumber(First, Last, u',', u'.', W); Fits(E, true, true)) return Accept(E);
    if (E = ScanNumber(First, Last, u'.', W); Fits(E, true, false)) return Accept(E);
    if (E = ScanNumber(First, Last, u',', W); Fits(E, true, false)) return Accept(E);
    if (E = ScanVersion(First, Last, W); Fits(E, false, false)) return Accept(E);
  }
  // No token but an operator is a single unit long.
  // Each recognizer below is asked only when the first unit can begin its token (the test each
  // makes first, before it changes the working values).
  if ((W.WFlags & wfPunctuation) != 0 && Last - First > 1) {
    // Over a run with summaries, a scheme that ends in no ":" and a range with no "@" are seen
    // at once, without the recognizers' calls.
    const bool Cached = Run != nullptr && Run->Covers(First, Last);
    const std::int32_t I = Cached ? Run->At(First) : 0;
    const std::int32_t L = Cached ? Run->At(Last) : 0;
    const auto SchemeStops = [&]() noexcept {
      if (I + 1 >= L) return false;
      const std::int32_t P = Run->SchemeEndWithin(I + 1, L);
      return P < L && Run->Begin[P] == u':';
    };
    if ((Starts & stLetter) != 0 && (!Cached || SchemeStops())) {
      if (E = ScanURL(First, Last, true, W); Fits(E, false, false)) return Accept(E);
    }
    if (!Cached || Run->AtWithin(I, L) < L) {
      if (E = ScanEmail(First, Last, W); Fits(E, false, false)) return Accept(E);
    }
    if ((Starts & stOwnToken) != 0) {
      if ((Starts & stHost) != 0) {
        if (E = ScanHostName(First, Last, W); Fits(E, false, false)) return Accept(E);
      } else if (U == u'*') {
        if (E = ScanWildcard(First, Last, W); Fits(E, false, false)) return Accept(E);
      } else if (U == u'&') {
        if (E = ScanEntity(First, Last, W); E != First) return Accept(E);
      } else if (U == u'.') {
        if (E = ScanExtension(First, Last, W); Fits(E, false, false)) return Accept(E);
      }
    }
  }
  if ((W.WFlags & (wfPunctuation | wfSymbol)) != 0 && (Starts & stOperator) != 0) {
    if (E = ScanOperator(First, Last, W); E != First) return Accept(E);
  }
  return First;
}

}  // namespace

namespace {

// Whether no "." ends the host's first label behind the "@" at offset At, in front of any other
// "@" and of Last: the e-mail scan then fails at once.
[[gnu::noinline]] bool NoHostLabel(const TNvLRunCache& Run, const char16_t* Last,
                                   std::int32_t At) noexcept {
  const std::int32_t L = Run.At(Last);
  const std::int32_t Stop = At + 1 < L ? Run.Within(TNvLRunCache::NextStop, At + 1, L) : L;
  return Stop == At + 1 || Stop >= L || Run.Begin[Stop] != u'.';
}

// Whether the e-mail scan over [First, Last), with the first "@" at offset At, fails: as the
// memo of the last address tried already shows (every part in front of an "@" asks the same), or
// at once, with no "." ending the host's first label.
bool EmailFails(const TNvLRunCache& Run, const char16_t* First, const char16_t* Last,
                std::int32_t At) noexcept {
  const TNvLRunCache::TEmailMemo& M = Run.LastEmail;
  const char16_t* const A = Run.Begin + At;
  if (M.At != A || M.Last != Last) return NoHostLabel(Run, Last, At);
  if (!M.LabelEnds) return true;
  return M.Scanned && M.End == nullptr && *First != u'[' &&
         Run.UrlRunEnd(TNvLRunCache::UrlUser, First, Last) == A;
}

// NoTokenOverRun, inlined into the dispatcher's entry.
[[gnu::always_inline]] inline bool NoTokenOver(const TNvLRunCache& Run, const char16_t* First,
                                               const char16_t* Last,
                                               std::uint16_t CharFlags) noexcept {
  const char16_t U = *First;
  const std::int32_t I = Run.At(First);
  const std::int32_t L = Run.At(Last);
  if (CharFlags == wfDigit || (U < 128 ? MayBeginToken(U) : FirstOperatorRow(U) >= 0)) {
    // A comma begins nothing but a number, and that needs a digit; a dot begins a number, an
    // extension (a letter or digit follows) or "...".
    const bool Digits = (CharFlags & wfDigit) != 0;
    const bool Comma = U == u',' && !Digits;
    const bool Dot = U == u'.' && !Digits &&
                     !(Last - First > 1 && (First[1] == u'.' || IsLetterOrDecimal(First[1])));
    if (!Comma && !Dot) return false;
  }
  // An "@" ahead may make an e-mail address, but none begins at the "@" itself.
  if (const std::int32_t At = Run.Of(I).NextAt;
      At < L && U != u'@' && !EmailFails(Run, First, Last, At)) {
    return false;
  }
  if (!IsAsciiLetter(U) || I + 1 >= L) return true;
  const std::int32_t P = Run.SchemeEndWithin(I + 1, L);
  if (P >= L || Run.Begin[P] != u':') return true;
  // A URL of that scheme with no authority ends where its path does, and it counts only at the
  // part's end or in front of a break character.
  const char16_t* Path = Run.Begin + P + 1;
  if (Last - Path >= 2 && Path[0] == u'/' && Path[1] == u'/') return false;
  const char16_t* E = Path < Last ? Run.UrlRunEnd(TNvLRunCache::UrlPathSlash, Path, Last) : Path;
  if (E == Path) return true;  // no path, no URL
  if (E < Last && (*E == u'?' || *E == u'#')) return false;
  return E != Last && !CharClass::IsBreakUnit(*E);
}

}  // namespace

bool NoTokenOverRun(const TNvLRunCache& Run, const char16_t* First, const char16_t* Last,
                    std::uint16_t CharFlags) noexcept {
  return NoTokenOver(Run, First, Last, CharFlags);
}

namespace {

// The units below U+0080 that begin no number and no host name but may begin an operator, an
// entity, a wildcard or an extension.
constexpr std::array<bool, 128> MakeQuickStarts() noexcept {
  std::array<bool, 128> T{};
  for (std::size_t U = 0; U < 128; ++U) {
    T[U] = (AsciiStarts[U] & (stDigit | stHost)) == 0 &&
           (AsciiStarts[U] & (stOwnToken | stOperator)) != 0;
  }
  return T;
}
constexpr std::array<bool, 128> QuickStarts = MakeQuickStarts();

// The dispatcher's answer for a part that holds no "@" and begins with one of QuickStarts, when
// its first unit settles which few recognizers are asked (no number, no URL with a scheme):
// those are short scans, cheaper than the dispatcher's round. False when the dispatcher must be
// asked.
[[gnu::always_inline]] inline bool QuickAnswer(const TNvLRunCache& Run, const char16_t* First,
                                               const char16_t* Last, std::uint16_t CharFlags,
                                               TNvLWordKind& Kind, std::uint16_t& Flags,
                                               const char16_t*& End) noexcept {
  const char16_t U = *First;
  const std::uint8_t S = AsciiStarts[U];
  if (CharFlags == wfDigit) return false;
  const std::int32_t I = Run.At(First);
  const std::int32_t L = Run.At(Last);
  const bool Punctuation = (CharFlags & wfPunctuation) != 0;
  if ((S & stSeparator) != 0 && (CharFlags & wfDigit) != 0 && Punctuation) return false;
  if ((S & stLetter) != 0 && I + 1 < L) {
    const std::int32_t P = Run.SchemeEndWithin(I + 1, L);
    if (P < L && Run.Begin[P] == u':') return false;
  }
  Flags = CharFlags;
  End = First;
  TNvLScanValues W{Kind, CharFlags, &Run};
  const auto Accept = [&](const char16_t* E) noexcept {
    Kind = W.WKind;
    Flags = W.WFlags;
    End = E;
    return true;
  };
  if ((S & stOwnToken) != 0 && Punctuation && Last - First > 1) {
    // A wildcard or an extension counts where it reaches the end or a break character.
    const auto Fits = [Last](const char16_t* E) noexcept {
      return E == Last || CharClass::IsBreakUnit(*E);
    };
    const char16_t* E = First;
    if (U == u'*') {
      if (E = ScanWildcard(First, Last, W); E != First && Fits(E)) return Accept(E);
    } else if (U == u'&') {
      if (E = ScanEntity(First, Last, W); E != First) return Accept(E);
    } else if (E = ScanExtension(First, Last, W); E != First && Fits(E)) {
      return Accept(E);
    }
  }
  if ((S & stOperator) != 0 && (CharFlags & (wfPunctuation | wfSymbol)) != 0) {
    if (const char16_t* E = ScanOperator(First, Last, W); E != First) return Accept(E);
  }
  return true;
}

// RecognizeOverRun past its quick answers: the dispatcher, through the memo of its last answers.
const char16_t* RememberedOverRun(const TNvLRunCache& Run, const char16_t* First,
                                  const char16_t* Last, std::uint16_t CharFlags, TNvLWordKind& Kind,
                                  std::uint16_t& Flags) noexcept {
  // A part of a run is often asked for twice in a row: by a pass, then when it is cut off.
  std::array<TNvLRunCache::TTokenMemo, 2>& Memos = Run.LastTokens;
  const auto Same = [&](const TNvLRunCache::TTokenMemo& M) noexcept {
    return M.First == First && M.Last == Last && M.CharFlags == CharFlags;
  };
  std::uint8_t Newer = Run.NewerToken;
  if (!Same(Memos[Newer])) {
    Newer ^= 1;  // the older answer, or its place
    Run.NewerToken = Newer;
    TNvLRunCache::TTokenMemo& M = Memos[Newer];
    if (!Same(M)) {
      TNvLWordKind K = wkWord;
      std::uint16_t F = 0;
      const char16_t* End = Dispatch(First, Last, K, &Run, CharFlags, F);
      M = {First, Last, CharFlags, End, K, F};
    }
  }
  const TNvLRunCache::TTokenMemo& Memo = Memos[Newer];
  Kind = Memo.Kind;
  Flags = Memo.Flags;
  return Memo.End;
}

}  // namespace

const char16_t* RecognizeOverRun(const TNvLRunCache& Run, const char16_t* First,
                                 const char16_t* Last, std::uint16_t CharFlags, TNvLWordKind& Kind,
                                 std::uint16_t& Flags) noexcept {
  // Most parts of a hostile run begin no token, and that shows from their first unit, the next
  // "@" and the end of a scheme, without the recognizers; but digits with nothing of a class
  // between them (middle dots) are a number, whatever their first unit.
  if (NoTokenOver(Run, First, Last, CharFlags)) {
    Flags = CharFlags;
    return First;
  }
  // Digits in front of a break character that no address, grouped or decimal number and no
  // version goes on with: the dispatcher's first number scan that fits takes the digits alone.
  // A few digits are read here; longer runs of them go to the dispatcher, which reads them from
  // the summaries.
  if (const char16_t U = *First; U >= u'0' && U <= u'9' && CharFlags != wfDigit) {
    const char16_t* P = First + 1;
    const char16_t* Stop = Last - First > 8 ? First + 8 : Last;
    while (P < Stop && *P >= u'0' && *P <= u'9') ++P;
    if (P < Stop && *P != u'.' && *P != u',' && CharClass::IsBreakUnit(*P)) {
      Kind = wkNumber;
      Flags = CharFlags;
      return P;
    }
  }
  // Parts that only an operator, an entity, a wildcard or an extension may begin are scanned at
  // once: those tokens are short, cheaper to scan than to remember.
  if (const char16_t U = *First;
      U < 128 && QuickStarts[U] && Run.Of(Run.At(First)).NextAt >= Run.At(Last)) {
    if (AsciiStarts[U] == stOperator) {
      Flags = CharFlags;
      if ((CharFlags & (wfPunctuation | wfSymbol)) == 0) return First;
      TNvLScanValues W{Kind, CharFlags, &Run};
      const char16_t* E = ScanOperator(First, Last, W);
      if (E != First) {
        Kind = W.WKind;
        Flags = W.WFlags;
      }
      return E;
    }
    if (const char16_t* End = nullptr; QuickAnswer(Run, First, Last, CharFlags, Kind, Flags, End)) {
      return End;
    }
  }
  return RememberedOverRun(Run, First, Last, CharFlags, Kind, Flags);
}

const char16_t* RecognizeSpecialWithFlags(const char16_t* First, const char16_t* Last,
                                          TNvLWordKind& Kind, const TNvLWordList* Owner,
                                          std::uint16_t CharFlags, std::uint16_t& Flags) noexcept {
  const TNvLRunCache* Run = ActiveRunCache(Owner);
  if (Run == nullptr || Kind != wkWord || !Run->Covers(First, Last)) {
    return Dispatch(First, Last, Kind, Run, CharFlags, Flags);
  }
  return RecognizeOverRun(*Run, First, Last, CharFlags, Kind, Flags);
}

const char16_t* RecognizeSpecial(const char16_t* First, const char16_t* Last, TNvLWordKind& Kind,
                                 const TNvLWordList* Owner, std::uint16_t& Flags) noexcept {
  return RecognizeSpecialWithFlags(First, Last, Kind, Owner, GetCharFlags(First, Last, Owner),
                                   Flags);
}

}  // namespace Norvik::Lang
