#pragma once

// Summaries of a long text run, valid while it is refined or joined. Every cut makes the
// recognizers look at a part of the run again; for any part [First, Last) inside the run these
// answer in constant time what would otherwise be a walk over the part (its character-class
// flags, where the next "@" is, where a URL scheme would end), so the work on a run stays linear
// in its length.

#include <array>
#include <cstdint>
#include <vector>

#include "segment/UCharClass.h"
#include "segment/USegment.h"

namespace Norvik::Lang {

struct TNvLRunCache {
  const char16_t* Begin = nullptr;
  const char16_t* End = nullptr;

  // The class flags a unit can have when it is not the first of its range.
  static constexpr std::array<std::uint16_t, 7> ClassBits = {
      wfLower, wfUpper, wfPunctuation, wfSeparator, wfSymbol, wfOther, wfDigit};

  // For each offset I of the run (and the run's length, for the empty rest), in one record, what
  // every part asks for: the flags of the rest of the run from I on (the parts cut off a run's
  // front all end where it ends), the first "@" at or after I and the first unit at or after I
  // that no URL scheme holds (the run's length when there is none).
  struct TOffset {
    std::uint16_t ClassesToEnd;  // the OR of the class flags from I to the run's end
    std::uint16_t FlagsToEnd;    // the character-class flags of [I, end) but wfElision
    std::int32_t NextAt;         // "@"
    std::int32_t SchemeEnd;      // not a URL scheme character
  };
  std::vector<TOffset> Offsets;

  const TOffset& Of(std::int32_t I) const noexcept { return Offsets[static_cast<std::size_t>(I)]; }

  // For each offset, the first offset at or after it where the unit has the property (the run's
  // length when there is none); each built when first asked for, as only some parts need it.
  enum TNext : std::uint8_t {
    NextNonHex,    // not an ASCII hexadecimal digit
    NextNonDigit,  // not an ASCII digit
    NextLower,     // a lowercase letter
    NextStop,      // "." or "@"
    NextKinds
  };
  std::int32_t Next(TNext Kind, std::int32_t I) const noexcept {
    const std::vector<std::int32_t>& V = FNextBuilt[Kind] ? FNext[Kind] : BuildNext(Kind);
    return V[static_cast<std::size_t>(I)];
  }

  void Build(const char16_t* First, const char16_t* Last);
  // Answers for no range until the next Build.
  void Forget() noexcept { Begin = End = nullptr; }

  // The flags FlagsWithin last computed, and for which range: a part that ends inside the run is
  // often asked for twice in a row, by a pass, then when it is cut off as an entry.
  struct TFlagsMemo {
    std::int32_t I = -1;
    std::int32_t L = -1;
    std::uint16_t Flags = 0;
  };
  mutable TFlagsMemo LastFlags;

  // The dispatcher's last two answers for words over the run, and for which ranges and flags: a
  // pass that finds a token behind leading break characters asks about a short part in front
  // of it before the part the token begins is classified.
  struct TTokenMemo {
    const char16_t* First = nullptr;
    const char16_t* Last = nullptr;
    std::uint16_t CharFlags = 0;
    const char16_t* End = nullptr;
    TNvLWordKind Kind = wkWord;
    std::uint16_t Flags = 0;
  };
  mutable std::array<TTokenMemo, 2> LastTokens;
  mutable std::uint8_t NewerToken = 0;  // the index of the newer in LastTokens

  // An e-mail address tried from every cut in front of its "@": whether a "." ends the host's
  // first label depends on the "@" and the end alone, and once the user part reaches the "@", so
  // does the rest of the scan. For the last "@" and end asked: that label's answer, and whether
  // the rest was scanned and its result (the address's end, or null when it failed).
  struct TEmailMemo {
    const char16_t* At = nullptr;
    const char16_t* Last = nullptr;
    const char16_t* End = nullptr;
    bool LabelEnds = false;
    bool Scanned = false;
  };
  mutable TEmailMemo LastEmail;

  // Runs of the URL grammar, each built when first asked for: for each offset, where the run of
  // that kind starting there stops when nothing bounds it but the end of the summarized run.
  enum TUrlRun : std::uint8_t {
    UrlHost,       // host characters and percent-encoded octets
    UrlUser,       // the same and ":" (user information)
    UrlPath,       // path characters (a segment) and percent-encoded octets
    UrlPathSlash,  // path characters, "/" and percent-encoded octets
    UrlQuery,      // query characters and percent-encoded octets
    HexColon,      // hexadecimal digits and ":" (an IPv6 address)
    DoubleSlash,   // not a run: the first offset at or after this one where "//" begins
    UrlRuns
  };
  const std::vector<std::int32_t>& Url(TUrlRun Kind) const {
    return FUrlBuilt[Kind] ? FUrl[Kind] : BuildUrl(Kind);
  }

  // Where the run of Kind that starts at P stops before Last (P < Last, both covered): a
  // percent-encoded octet that Last would cut ends the run in front of it.
  const char16_t* UrlRunEnd(TUrlRun Kind, const char16_t* P, const char16_t* Last) const noexcept {
    const char16_t* Stop = Begin + Url(Kind)[static_cast<std::size_t>(At(P))];
    if (Stop <= Last) return Stop;
    return UrlRunCut(Kind, P, Last);
  }

  // Whether it answers for [First, Last).
  bool Covers(const char16_t* First, const char16_t* Last) const noexcept {
    return First >= Begin && Last <= End && First < Last;
  }
  std::int32_t At(const char16_t* P) const noexcept { return static_cast<std::int32_t>(P - Begin); }

  // OR of the class flags of the units at offsets [I, L).
  std::uint16_t ClassesOf(std::int32_t I, std::int32_t L) const noexcept {
    if (Begin + L == End) return Of(I).ClassesToEnd;
    if (L == FEnd2) return FToEnd2[static_cast<std::size_t>(I)].Classes;
    return ClassesWithin(I, L);
  }
  // The character-class flags of the units at offsets [I, L) but wfElision (I < L).
  std::uint16_t FlagsOf(std::int32_t I, std::int32_t L) const noexcept {
    if (Begin + L == End) return Of(I).FlagsToEnd;
    if (L == FEnd2) return FToEnd2[static_cast<std::size_t>(I)].Flags;
    return FlagsWithin(I, L);
  }
  // The first unit in [I, L) that no URL scheme holds, or L.
  std::int32_t SchemeEndWithin(std::int32_t I, std::int32_t L) const noexcept {
    const std::int32_t P = Of(I).SchemeEnd;
    return P < L ? P : L;
  }
  // The first "@" in [I, L), or L.
  std::int32_t AtWithin(std::int32_t I, std::int32_t L) const noexcept {
    const std::int32_t P = Of(I).NextAt;
    return P < L ? P : L;
  }
  // The first offset in [I, L) with the property of Kind, or L.
  std::int32_t Within(TNext Kind, std::int32_t I, std::int32_t L) const noexcept {
    const std::int32_t P = Next(Kind, I);
    return P < L ? P : L;
  }

 private:
  const std::vector<std::int32_t>& BuildNext(TNext Kind) const noexcept;
  const std::vector<std::int32_t>& BuildUrl(TUrlRun Kind) const;
  // UrlRunEnd for a run that goes on past Last.
  const char16_t* UrlRunCut(TUrlRun Kind, const char16_t* P, const char16_t* Last) const noexcept;

  // ClassesOf and FlagsOf for a range that ends inside the run, not at the second end.
  // Vote: the ask counts toward moving the second end (FlagsWithin has counted it already).
  std::uint16_t ClassesWithin(std::int32_t I, std::int32_t L, bool Vote = true) const noexcept;
  std::uint16_t FlagsWithin(std::int32_t I, std::int32_t L) const noexcept;
  std::uint16_t FlagsWithinOnce(std::int32_t I, std::int32_t L) const noexcept;

  // By class bit, the first offset at or after each one with a unit of that class; built when a
  // range that ends inside the run first asks (most ranges end where the run ends).
  // Whether the run is one unit repeated (a hostile run of quotes, say): 1 or 0, -1 until a range
  // that ends inside the run first asks.
  mutable std::int8_t FUniform = -1;
  bool Uniform() const noexcept;
  using TNextClass = std::array<std::int32_t, ClassBits.size()>;
  mutable std::vector<TNextClass> FNextClass;
  mutable bool FClassBuilt = false;
  // A second end: the parts cut off the front of an enclosed part all end where it ends, so for
  // one offset inside the run (-1: none yet) the classes and flags from each offset up to it, as
  // ClassesToEnd and FlagsToEnd are for the run's end. It moves to an end asked for again and
  // again, once the asks since it last moved pay for the move.
  struct TToEnd2 {
    std::uint16_t Classes;
    std::uint16_t Flags;
  };
  mutable std::vector<TToEnd2> FToEnd2;
  mutable std::int32_t FEnd2 = -1;
  // The other end asked for most (a majority vote over the asks since the second end moved) and
  // its votes: the second end moves there once they pay for the move, so ends that each are asked
  // only a few times (nested enclosed parts) never move it.
  mutable std::int32_t FCandidate = -1;
  mutable std::int32_t FVotes = 0;
  // Moves the second end to L when that is due; true when it is at L.
  bool SecondEndAt(std::int32_t L) const;
  mutable std::array<std::vector<std::int32_t>, NextKinds> FNext;
  mutable std::array<bool, NextKinds> FNextBuilt{};
  mutable std::array<std::vector<std::int32_t>, UrlRuns> FUrl;
  mutable std::array<bool, UrlRuns> FUrlBuilt{};
};

// Runs shorter than this are cheap enough to walk.
constexpr std::int32_t RunCacheThreshold = 128;

// The summaries of the run that Owner is refining or joining, or none.
inline const TNvLRunCache* ActiveRunCache(const TNvLWordList* Owner) noexcept {
  return Owner != nullptr ? Owner->FRunCache : nullptr;
}

// UnitClassFlag beyond ASCII.
std::uint16_t WideUnitClassFlag(char16_t U) noexcept;

// Class flag of one code unit when it is not the first of its range (wfDigit for ASCII digits).
inline std::uint16_t UnitClassFlag(char16_t U) noexcept {
  return U < 128 ? static_cast<std::uint16_t>(CharClass::AsciiClassTable[U] & ~CharClass::HexMark)
                 : WideUnitClassFlag(U);
}

bool IsSchemeChar(char16_t U) noexcept;

// A code unit that stands for itself in a run of Kind (UrlHost .. HexColon).
bool InUrlRun(char16_t U, TNvLRunCache::TUrlRun Kind) noexcept;

}  // namespace Norvik::Lang
