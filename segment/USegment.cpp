#include "segment/USegment.h"

#include <array>
#include <string_view>

#include "platform/UnicodeCategory.h"
#include "segment/UCharClass.h"
#include "segment/URecognizeSpecial.h"
#include "segment/URecognizers.h"
#include "segment/URunCache.h"

namespace Norvik::Lang {

const char* WordKindName(TNvLWordKind Kind) noexcept {
  switch (Kind) {
    case wkSpace:
      return "wkSpace";
    case wkWord:
      return "wkWord";
    case wkMarkup:
      return "wkMarkup";
    case wkNumber:
      return "wkNumber";
    case wkOperator:
      return "wkOperator";
    case wkPunctuation:
      return "wkPunctuation";
    case wkSpecial:
      return "wkSpecial";
  }
  return "?";
}

using Platform::GeneralCategory;
using Platform::GetGeneralCategory;

namespace {

bool IsBreakCategory(char16_t U) noexcept {
  if (U == NonBreakingChars[1]) return false;
  const GeneralCategory C = GetGeneralCategory(U);
  return C >= GeneralCategory::Pc && C <= GeneralCategory::So;
}

std::uint16_t UnitClass(char16_t U) noexcept;

// A code unit's class flag and whether it is a break character, in one byte per unit of the
// basic plane: a long run of units beyond ASCII asks for them several times per unit.
constexpr std::array<std::uint16_t, 8> WideClassFlags = {
    0, wfLower, wfUpper, wfPunctuation, wfSeparator, wfSymbol, wfOther, wfDigit};
constexpr std::uint8_t WideBreakBit = 0x80;

const std::array<std::uint8_t, 0x10000>& WideUnits() noexcept {
  static const std::array<std::uint8_t, 0x10000> Table = [] {
    std::array<std::uint8_t, 0x10000> T{};
    for (std::uint32_t V = 0; V < 0x10000; ++V) {
      const auto U = static_cast<char16_t>(V);
      const std::uint16_t Class = UnitClass(U);
      std::uint8_t Code = 0;
      while (WideClassFlags[Code] != Class) ++Code;
      T[V] = static_cast<std::uint8_t>(Code | (IsBreakCategory(U) ? WideBreakBit : 0));
    }
    return T;
  }();
  return Table;
}

}  // namespace

bool IsBreakChar(char16_t U) noexcept {
  if (U < 64) return ((CharClass::AsciiBreakLow >> U) & 1) != 0;
  if (U < 128) return ((CharClass::AsciiBreakHigh >> (U - 64)) & 1) != 0;
  return (WideUnits()[U] & WideBreakBit) != 0;
}

bool IsWhiteSpace(char16_t U) noexcept {
  if ((U >= 0x0009 && U <= 0x000D) || U == 0x0020 || U == 0x0085 || U == 0x00A0) return true;
  if (U < 0x0080) return false;
  return Platform::IsSeparator(U);
}

namespace {

using CharClass::HexMark;

std::uint16_t UnitClass(char16_t U) noexcept {
  switch (GetGeneralCategory(U)) {
    case GeneralCategory::Ll:
      return wfLower;
    case GeneralCategory::Lu:
      return wfUpper;
    case GeneralCategory::Pc:
    case GeneralCategory::Pd:
    case GeneralCategory::Ps:
    case GeneralCategory::Pe:
    case GeneralCategory::Pi:
    case GeneralCategory::Pf:
    case GeneralCategory::Po:
      // A middle dot joins letters (Catalan l·l) and marks nothing.
      return U == u'\u00B7' ? 0 : wfPunctuation;
    case GeneralCategory::Zs:
    case GeneralCategory::Zl:
    case GeneralCategory::Zp:
      return wfSeparator;
    case GeneralCategory::Sm:
    case GeneralCategory::Sc:
    case GeneralCategory::Sk:
    case GeneralCategory::So:
      return wfSymbol;
    default:
      return wfOther;
  }
}

constexpr const std::array<std::uint16_t, 128>& AsciiClasses() noexcept {
  return CharClass::AsciiClassTable;
}

// UnitClass from the table.
std::uint16_t WideUnitClass(char16_t U) noexcept { return WideClassFlags[WideUnits()[U] & 7]; }

}  // namespace

std::uint16_t WideUnitClassFlag(char16_t U) noexcept { return WideUnitClass(U); }

namespace {

bool HasElisionOption(const TNvLWordList* Owner) noexcept {
  return Owner != nullptr && (Owner->Options & woApostrophe) != 0;
}

bool IsApostropheUnit(char16_t U) noexcept { return U == u'\'' || U == u'\u2019'; }

// Whether an elision's apostrophe may follow the first unit of [I, L): no lowercase letter
// follows it. A lowercase letter is a unit of the class wfLower, so for a part that reaches the
// run's end the classes behind show it.
[[gnu::always_inline]] inline bool ElisionOverRun(const TNvLRunCache& Run, std::int32_t I,
                                                  std::int32_t L,
                                                  const TNvLWordList* Owner) noexcept {
  if (!IsApostropheUnit(Run.Begin[I + 1]) || L - I <= 2 || !HasElisionOption(Owner)) return false;
  if (Run.Begin + L == Run.End) return (Run.Of(I + 2).ClassesToEnd & wfLower) == 0;
  return Run.Next(TNvLRunCache::NextLower, I + 2) >= L;
}

// GetCharFlags from the summaries of the run being refined. Most parts reach the run's end or
// its second end: their flags are looked up at once.
inline std::uint16_t CachedCharFlags(const TNvLRunCache& Run, const char16_t* First,
                                     const char16_t* Last, const TNvLWordList* Owner) noexcept {
  const std::int32_t I = Run.At(First);
  const std::int32_t L = Run.At(Last);
  std::uint16_t Flags = Last == Run.End ? Run.Of(I).FlagsToEnd : Run.FlagsOf(I, L);
  if (ElisionOverRun(Run, I, L, Owner)) Flags |= wfElision;
  return Flags;
}

// GetCharFlags by a walk over the range; kept out of line, so that the summaries' answer is
// not slowed by the walk's registers.
[[gnu::noinline]] std::uint16_t WalkedCharFlags(const char16_t* First, const char16_t* Last,
                                                const TNvLWordList* Owner) noexcept {
  if (First >= Last) return 0;
  const auto ClassOf = [](char16_t U) noexcept {
    return U < 128 ? AsciiClasses()[U] : WideUnitClass(U);
  };
  // Every unit has one class flag or none, so the AND of the classes is wfDigit exactly when all
  // units are digits, and it keeps HexMark when all are hexadecimal digits.
  const std::uint16_t Head = ClassOf(*First);
  std::uint16_t Or = 0;
  std::uint16_t And = Head;
  for (const char16_t* P = First + 1; P < Last; ++P) {
    const std::uint16_t Class = ClassOf(*P);
    Or |= Class;
    And &= Class;
  }
  const auto FirstClass = static_cast<std::uint16_t>(Head & ~HexMark);
  auto Flags = static_cast<std::uint16_t>((FirstClass == wfUpper ? wfFirstUpper : FirstClass) |
                                          (Or & ~HexMark));
  const bool AllHex = (And & HexMark) != 0;
  const bool AllDigits = (And & ~HexMark) == wfDigit;
  if (AllHex && !AllDigits) Flags |= wfHex | wfAllHex;
  if (Last - First > 2 && IsApostropheUnit(First[1]) && HasElisionOption(Owner)) {
    // A lowercase letter is a unit of the class wfLower.
    bool LowerFollows = false;
    for (const char16_t* P = First + 2; P < Last; ++P) {
      if ((ClassOf(*P) & ~HexMark) == wfLower) {
        LowerFollows = true;
        break;
      }
    }
    if (!LowerFollows) Flags |= wfElision;
  }
  return Flags;
}

}  // namespace

std::uint16_t GetCharFlags(const char16_t* First, const char16_t* Last,
                           const TNvLWordList* Owner) noexcept {
  if (Last - First > RunCacheThreshold) {
    const TNvLRunCache* Run = ActiveRunCache(Owner);
    if (Run != nullptr && Run->Covers(First, Last))
      return CachedCharFlags(*Run, First, Last, Owner);
  }
  return WalkedCharFlags(First, Last, Owner);
}

namespace {

std::uint16_t SpaceFlags(const char16_t* First, const char16_t* Last) noexcept {
  std::uint16_t Flags = 0;
  for (const char16_t* P = First; P < Last; ++P) {
    switch (*P) {
      case u' ':
        Flags |= sfBlank;
        break;
      case u'\t':
        Flags |= sfTab;
        break;
      case u'\n':
      case u'\r':
        Flags |= sfLineBreak;
        break;
      default:
        Flags |= sfOther;
        break;
    }
  }
  return Flags;
}

}  // namespace

// The general path makes the table (its options and the run being refined change nothing for
// one unit).
std::array<TNvLUnitWord, 128> MakeAsciiUnitWords() noexcept {
  std::array<TNvLUnitWord, 128> T{};
  for (char16_t U = 0; U < 128; ++U) {
    const std::uint16_t Flags = GetCharFlags(&U, &U + 1, nullptr);
    TNvLWordKind Kind = wkWord;
    std::uint16_t TokenFlags = 0;
    const char16_t* End = RecognizeSpecialWithFlags(&U, &U + 1, Kind, nullptr, Flags, TokenFlags);
    T[U] = End == &U + 1 ? TNvLUnitWord{Kind, TokenFlags, true, Flags}
                         : TNvLUnitWord{wkWord, Flags, false, Flags};
  }
  return T;
}

namespace {

// The code of the operator that is one unit below U+0080, as the first row of the table that is
// that unit gives it; 0 for none.
constexpr std::array<std::uint16_t, 128> MakeAsciiOperatorCodes() noexcept {
  std::array<std::uint16_t, 128> Codes{};
  for (std::size_t Row = OperatorMappings.size(); Row-- > 0;) {
    const std::u16string_view Text = OperatorMappings[Row].Text;
    if (Text.size() == 1 && Text[0] < 128) Codes[Text[0]] = OperatorMappings[Row].Code;
  }
  return Codes;
}
constexpr std::array<std::uint16_t, 128> AsciiOperatorCodes = MakeAsciiOperatorCodes();

}  // namespace

void ClassifyEntry(TNvLWord& Entry, std::u16string_view Text, std::int32_t& RecognizedEnd,
                   bool NoToken) noexcept {
  Entry.Flags = 0;
  RecognizedEnd = Entry.Start;
  const char16_t* First = Text.data() + Entry.Start;
  const char16_t* Last = First + Entry.Length;
  switch (Entry.Kind) {
    case wkSpace:
      Entry.Flags = SpaceFlags(First, Last);
      break;
    case wkWord: {
      if (Entry.Length == 1 && *First < 128) {
        const TNvLUnitWord& W = AsciiUnitWords()[*First];
        Entry.Kind = W.Kind;
        Entry.Flags = W.Flags;
        if (W.Token) RecognizedEnd = Entry.Start + 1;
        break;
      }
      if (Entry.Length == 1) {
        // One unit beyond ASCII: its class (as GetCharFlags gives it), and the only token the
        // dispatcher finds in one such unit is an operator of that one unit.
        std::uint16_t Class = WideUnitClass(*First);
        if (Class == wfUpper) Class = wfFirstUpper;
        Entry.Flags = Class;
        if (NoToken || (Class & (wfPunctuation | wfSymbol)) == 0) break;
        if (const int Row = FirstOperatorRow(*First); Row >= 0) {
          Entry.Kind = wkOperator;
          Entry.Flags = OperatorMappings[static_cast<std::size_t>(Row)].Code;
          RecognizedEnd = Entry.Start + 1;
        }
        break;
      }
      TNvLWordKind Kind = wkWord;
      std::uint16_t Flags = 0;
      const char16_t* End;
      const TNvLRunCache* Run = ActiveRunCache(Entry.Owner);
      if (Entry.Length > RunCacheThreshold && Run != nullptr && Run->Covers(First, Last)) {
        // A long part of the run being refined: no walk, and its summaries asked only once.
        Entry.Flags = CachedCharFlags(*Run, First, Last, Entry.Owner);
        if (NoToken) break;
        End = RecognizeOverRun(*Run, First, Last, Entry.Flags, Kind, Flags);
      } else {
        Entry.Flags = WalkedCharFlags(First, Last, Entry.Owner);
        if (NoToken) break;
        End = RecognizeSpecialWithFlags(First, Last, Kind, Entry.Owner, Entry.Flags, Flags);
      }
      RecognizedEnd = static_cast<std::int32_t>(End - Text.data());
      if (End == Last) {
        Entry.Kind = Kind;
        Entry.Flags = Flags;
      }
      break;
    }
    case wkOperator: {
      if (Entry.Length == 1 && *First < 128) {
        Entry.Flags = AsciiOperatorCodes[*First];
        break;
      }
      // The length and the first unit rule out most rows at once.
      const auto Length = static_cast<std::size_t>(Entry.Length);
      for (const TMapping& M : OperatorMappings) {
        if (M.Text.size() == Length && M.Text[0] == *First &&
            std::u16string_view(First, Length) == M.Text) {
          Entry.Flags = M.Code;
          break;
        }
      }
      break;
    }
    default:
      break;
  }
}

void Classify(TNvLWord& Entry, std::u16string_view Text) noexcept {
  std::int32_t RecognizedEnd = 0;
  ClassifyEntry(Entry, Text, RecognizedEnd);
}

}  // namespace Norvik::Lang
