#include "segment/URunCache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "platform/UnicodeCategory.h"
#include "segment/UCharClass.h"

namespace Norvik::Lang {

namespace {

constexpr std::array<std::uint64_t, 2> MakeSchemeUnits() noexcept {
  std::array<std::uint64_t, 2> Bits{};
  for (char16_t U = 0; U < 128; ++U) {
    if (CharClass::IsAsciiLetter(U) || CharClass::IsAsciiDigit(U) || U == u'+' || U == u'-' ||
        U == u'.') {
      Bits[U / 64] |= std::uint64_t{1} << (U % 64);
    }
  }
  return Bits;
}
constexpr std::array<std::uint64_t, 2> SchemeUnits = MakeSchemeUnits();

}  // namespace

bool IsSchemeChar(char16_t U) noexcept {
  return U < 128 && ((SchemeUnits[U / 64] >> (U % 64)) & 1) != 0;
}

namespace {

// The units that stand for themselves in a run of Kind; all of them are ASCII.
constexpr bool InUrlRunSlow(char16_t U, TNvLRunCache::TUrlRun Kind) noexcept {
  using R = TNvLRunCache;
  const bool Hex = (U >= u'0' && U <= u'9') || (U >= u'a' && U <= u'f') || (U >= u'A' && U <= u'F');
  if (Kind == R::HexColon) return Hex || U == u':';
  if ((U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9')) return true;
  if (std::u16string_view(u"-._~!$&'()*+,;=").find(U) != std::u16string_view::npos) return true;
  switch (Kind) {
    case R::UrlUser:
      return U == u':';
    case R::UrlPath:
      return U == u':' || U == u'@';
    case R::UrlPathSlash:
      return U == u':' || U == u'@' || U == u'/';
    case R::UrlQuery:
      return U == u':' || U == u'@' || U == u'/' || U == u'?';
    default:
      return false;
  }
}

using TUnitSet = std::array<std::uint64_t, 2>;

constexpr std::array<TUnitSet, TNvLRunCache::DoubleSlash> MakeUrlRunSets() noexcept {
  std::array<TUnitSet, TNvLRunCache::DoubleSlash> Sets{};
  for (std::size_t K = 0; K < Sets.size(); ++K) {
    for (char16_t U = 0; U < 128; ++U) {
      if (InUrlRunSlow(U, static_cast<TNvLRunCache::TUrlRun>(K))) {
        Sets[K][U / 64] |= std::uint64_t{1} << (U % 64);
      }
    }
  }
  return Sets;
}

constexpr std::array<TUnitSet, TNvLRunCache::DoubleSlash> UrlRunSets = MakeUrlRunSets();

inline bool InRunSet(char16_t U, TNvLRunCache::TUrlRun Kind) noexcept {
  if (U >= 128 || Kind >= TNvLRunCache::DoubleSlash) return false;
  return ((UrlRunSets[Kind][U / 64] >> (U % 64)) & 1) != 0;
}

}  // namespace

bool InUrlRun(char16_t U, TNvLRunCache::TUrlRun Kind) noexcept { return InRunSet(U, Kind); }

const std::vector<std::int32_t>& TNvLRunCache::BuildUrl(TUrlRun Kind) const {
  std::vector<std::int32_t>& Next = FUrl[Kind];
  const auto N = static_cast<std::int32_t>(End - Begin);
  Next.resize(static_cast<std::size_t>(N) + 1);  // every offset but the last is written below
  Next[static_cast<std::size_t>(N)] = N;
  std::int32_t* const Stops = Next.data();
  if (Kind == DoubleSlash) {
    for (std::int32_t I = N; I-- > 0;) {
      Stops[I] = (Begin[I] == u'/' && I + 1 < N && Begin[I + 1] == u'/') ? I : Stops[I + 1];
    }
  } else {
    // From the end backwards, the stop of the run behind carried along.
    const TUnitSet& Set = UrlRunSets[Kind];
    const bool Octets = Kind != HexColon;
    std::int32_t Stop = N;
    for (std::int32_t I = N; I-- > 0;) {
      const char16_t U = Begin[I];
      if (U >= 128 || ((Set[U / 64] >> (U % 64)) & 1) == 0) {
        Stop = Octets && U == u'%' && N - I >= 3 && CharClass::IsHexDigit(Begin[I + 1]) &&
                       CharClass::IsHexDigit(Begin[I + 2])
                   ? Stops[I + 3]
                   : I;
      }
      Stops[I] = Stop;
    }
  }
  FUrlBuilt[Kind] = true;
  return Next;
}

const char16_t* TNvLRunCache::UrlRunCut(TUrlRun Kind, const char16_t* P,
                                        const char16_t* Last) const noexcept {
  // The run goes on past Last: it stops at Last, or at an octet's "%" that Last cuts off (a "%"
  // inside a run always begins an octet).
  if (Kind != HexColon) {
    if (Last - 1 >= P && Last[-1] == u'%') return Last - 1;
    if (Last - 2 >= P && Last[-2] == u'%') return Last - 2;
  }
  return Last;
}

namespace {

// What Build reads of a unit below U+0080, in one lookup.
constexpr std::uint8_t auHex = 0x1;
constexpr std::uint8_t auDigit = 0x2;
constexpr std::uint8_t auAt = 0x4;
constexpr std::uint8_t auScheme = 0x8;
struct TAsciiUnit {
  std::uint16_t Flag;   // the class flag
  std::uint16_t First;  // the class flag as the first unit of a range
  std::uint8_t Props;
};
constexpr std::array<TAsciiUnit, 128> MakeAsciiUnits() noexcept {
  std::array<TAsciiUnit, 128> T{};
  for (char16_t U = 0; U < 128; ++U) {
    const std::uint16_t C = CharClass::AsciiClassTable[U];
    const auto Flag = static_cast<std::uint16_t>(C & ~CharClass::HexMark);
    std::uint8_t Props = 0;
    if ((C & CharClass::HexMark) != 0) Props |= auHex;
    if (CharClass::IsAsciiDigit(U)) Props |= auDigit;
    if (U == u'@') Props |= auAt;
    if (((SchemeUnits[U / 64] >> (U % 64)) & 1) != 0) Props |= auScheme;
    T[U] = {Flag, Flag == wfUpper ? wfFirstUpper : Flag, Props};
  }
  return T;
}
constexpr std::array<TAsciiUnit, 128> AsciiUnits = MakeAsciiUnits();

}  // namespace

void TNvLRunCache::Build(const char16_t* First, const char16_t* Last) {
  Begin = First;
  End = Last;
  LastFlags = {};
  LastTokens = {};
  NewerToken = 0;
  LastEmail = {};
  FNextBuilt = {};
  FUrlBuilt = {};
  FClassBuilt = false;
  FEnd2 = -1;
  FUniform = -1;
  FCandidate = -1;
  FVotes = 0;
  const auto N = static_cast<std::int32_t>(Last - First);
  Offsets.resize(static_cast<std::size_t>(N) + 1);  // every offset but the last is written below
  TOffset* const Rec = Offsets.data();
  Rec[N] = {0, 0, N, N};
  // From the run's end backwards: the classes behind, the hexadecimal flags of the rest (kept
  // while all of it is hexadecimal digits and one of them is not a digit), and the "@" and the end
  // of a scheme nearest behind.
  std::uint16_t Behind = 0;
  std::uint16_t Hex = wfHex | wfAllHex;
  std::uint16_t HexOnce = 0;  // Hex once a unit that is not a digit is seen
  std::int32_t At = N;
  std::int32_t SchemeStop = N;
  for (std::int32_t I = N; I-- > 0;) {
    const char16_t U = First[I];
    TAsciiUnit A;
    if (U < 128) {
      A = AsciiUnits[U];
    } else {
      const std::uint16_t Flag = WideUnitClassFlag(U);
      A = {Flag, Flag == wfUpper ? wfFirstUpper : Flag, 0};
    }
    if ((A.Props & auHex) == 0) Hex = 0;
    if ((A.Props & auDigit) == 0) HexOnce = wfHex | wfAllHex;
    if ((A.Props & auAt) != 0) At = I;
    if ((A.Props & auScheme) == 0) SchemeStop = I;
    const auto Flags = static_cast<std::uint16_t>(A.First | Behind | (Hex & HexOnce));
    Behind = static_cast<std::uint16_t>(Behind | A.Flag);
    Rec[I] = {Behind, Flags, At, SchemeStop};
  }
}

namespace {

template <TNvLRunCache::TNext Kind>
bool HasNextProperty(char16_t U) noexcept {
  if constexpr (Kind == TNvLRunCache::NextNonHex) return !CharClass::IsHexDigit(U);
  if constexpr (Kind == TNvLRunCache::NextNonDigit) return !CharClass::IsAsciiDigit(U);
  if constexpr (Kind == TNvLRunCache::NextLower) {
    return UnitClassFlag(U) == wfLower;  // the class of exactly the lowercase letters
  }
  if constexpr (Kind == TNvLRunCache::NextStop) return U == u'.' || U == u'@';
  return false;
}

template <TNvLRunCache::TNext Kind>
void FillNext(const char16_t* Begin, std::int32_t N, std::int32_t* To) noexcept {
  std::int32_t P = N;
  To[N] = N;
  for (std::int32_t I = N; I-- > 0;) {
    if (HasNextProperty<Kind>(Begin[I])) P = I;
    To[I] = P;
  }
}

}  // namespace

const std::vector<std::int32_t>& TNvLRunCache::BuildNext(TNext Kind) const noexcept {
  std::vector<std::int32_t>& Next = FNext[Kind];
  const auto N = static_cast<std::int32_t>(End - Begin);
  Next.resize(static_cast<std::size_t>(N) + 1);
  std::int32_t* const To = Next.data();
  switch (Kind) {
    case NextNonHex:
      FillNext<NextNonHex>(Begin, N, To);
      break;
    case NextNonDigit:
      FillNext<NextNonDigit>(Begin, N, To);
      break;
    case NextLower:
      FillNext<NextLower>(Begin, N, To);
      break;
    default:
      FillNext<NextStop>(Begin, N, To);
      break;
  }
  FNextBuilt[Kind] = true;
  return Next;
}

namespace {

// The index in ClassBits of one of its bits, by the bit's position.
constexpr std::array<std::uint8_t, 16> MakeClassIndex() noexcept {
  std::array<std::uint8_t, 16> T{};
  for (std::size_t B = 0; B < TNvLRunCache::ClassBits.size(); ++B) {
    T[static_cast<std::size_t>(std::countr_zero(TNvLRunCache::ClassBits[B]))] =
        static_cast<std::uint8_t>(B);
  }
  return T;
}
constexpr std::array<std::uint8_t, 16> ClassIndexByBit = MakeClassIndex();

std::size_t ClassIndex(std::uint16_t Bit) noexcept {
  return ClassIndexByBit[static_cast<std::size_t>(std::countr_zero(Bit))];
}

}  // namespace

bool TNvLRunCache::SecondEndAt(std::int32_t L) const {
  // A move costs L; it waits for L / 16 votes for L, each an ask since the last move, so the
  // moves stay linear.
  if (FEnd2 >= 0) {
    if (L == FCandidate) {
      ++FVotes;
    } else if (FVotes == 0) {
      FCandidate = L;
      FVotes = 1;
    } else {
      --FVotes;
    }
    if (L != FCandidate || FVotes < L / 16) return false;
  }
  FToEnd2.resize(static_cast<std::size_t>(L) + 1);
  TToEnd2* const To = FToEnd2.data();
  To[L] = {0, 0};
  // As Build does for the run's end.
  std::uint16_t Behind = 0;
  bool AllHex = true;
  bool NotAllDigits = false;
  for (std::int32_t K = L; K-- > 0;) {
    const char16_t U = Begin[K];
    const std::uint16_t Flag = UnitClassFlag(U);
    AllHex = AllHex && CharClass::IsHexDigit(U);
    NotAllDigits = NotAllDigits || !CharClass::IsAsciiDigit(U);
    auto Flags = static_cast<std::uint16_t>((Flag == wfUpper ? wfFirstUpper : Flag) | Behind);
    if (AllHex && NotAllDigits) Flags |= wfHex | wfAllHex;
    Behind = static_cast<std::uint16_t>(Behind | Flag);
    To[K] = {Behind, Flags};
  }
  FEnd2 = L;
  FCandidate = -1;
  FVotes = 0;
  return true;
}

bool TNvLRunCache::Uniform() const noexcept {
  if (FUniform < 0) {
    const char16_t U = End[-1];
    FUniform = std::all_of(Begin, End, [U](char16_t C) noexcept { return C == U; }) ? 1 : 0;
  }
  return FUniform != 0;
}

std::uint16_t TNvLRunCache::FlagsWithin(std::int32_t I, std::int32_t L) const noexcept {
  // In a run of one repeated unit the flags of a part depend on its length alone: those of the
  // run's last unit, or of its last two.
  if (Uniform())
    return Of(static_cast<std::int32_t>(End - Begin) - (L - I == 1 ? 1 : 2)).FlagsToEnd;
  if (LastFlags.I == I && LastFlags.L == L) return LastFlags.Flags;
  const std::uint16_t Flags = FlagsWithinOnce(I, L);
  LastFlags = {I, L, Flags};
  return Flags;
}

std::uint16_t TNvLRunCache::FlagsWithinOnce(std::int32_t I, std::int32_t L) const noexcept {
  if (SecondEndAt(L)) return FToEnd2[static_cast<std::size_t>(I)].Flags;
  std::uint16_t First = UnitClassFlag(Begin[I]);
  if (First == wfUpper) First = wfFirstUpper;
  const std::uint16_t Rest = I + 1 == L         ? 0
                             : Begin + L == End ? Of(I + 1).ClassesToEnd
                                                : ClassesWithin(I + 1, L, false);
  auto Flags = static_cast<std::uint16_t>(First | Rest);
  const bool AllHex = Next(NextNonHex, I) >= L;
  const bool AllDigits = Next(NextNonDigit, I) >= L;
  if (AllHex && !AllDigits) Flags |= wfHex | wfAllHex;
  return Flags;
}

std::uint16_t TNvLRunCache::ClassesWithin(std::int32_t I, std::int32_t L,
                                          bool Vote) const noexcept {
  if (I == L) return 0;
  if (Uniform()) return Of(static_cast<std::int32_t>(End - Begin) - 1).ClassesToEnd;
  if (Vote && SecondEndAt(L)) return FToEnd2[static_cast<std::size_t>(I)].Classes;
  if (!FClassBuilt) {
    const auto N = static_cast<std::int32_t>(End - Begin);
    FNextClass.resize(static_cast<std::size_t>(N) + 1);
    TNextClass* const Next = FNextClass.data();
    // Each offset's record is the next one's with the unit's own class moved up to it; the
    // record is kept aside, not read back from the one just written. A unit of no class (the
    // middle dot) writes a slot past the record's end.
    std::array<std::int32_t, ClassBits.size() + 1> Current;
    Current.fill(N);
    std::copy_n(Current.begin(), ClassBits.size(), Next[N].begin());
    for (std::int32_t K = N; K-- > 0;) {
      const std::uint16_t Flag = UnitClassFlag(Begin[K]);
      Current[Flag == 0 ? ClassBits.size() : ClassIndex(Flag)] = K;
      std::copy_n(Current.begin(), ClassBits.size(), Next[static_cast<std::size_t>(K)].begin());
    }
    FClassBuilt = true;
  }
  // A class that occurs from I on but not from L on occurs in [I, L); only the classes that also
  // occur from L on need their next offset looked up.
  const std::uint16_t From = Of(I).ClassesToEnd;
  const std::uint16_t Behind = Of(L).ClassesToEnd;
  auto Flags = static_cast<std::uint16_t>(From & ~Behind);
  const auto Ambiguous = static_cast<std::uint16_t>(From & Behind);
  for (unsigned Rest = Ambiguous; Rest != 0; Rest &= Rest - 1) {
    const auto Bit = static_cast<std::uint16_t>(Rest & (~Rest + 1));
    if (FNextClass[static_cast<std::size_t>(I)][ClassIndex(Bit)] < L) Flags |= Bit;
  }
  return Flags;
}

}  // namespace Norvik::Lang
