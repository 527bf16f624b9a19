// Character classes of single code units and of whole entries.

#include <gtest/gtest.h>

#include "SegmentRender.h"
#include "platform/UnicodeCategory.h"
#include "segment/UCharClass.h"
#include "segment/URunCache.h"
#include "segment/USegment.h"

namespace Norvik::Lang {
namespace {

using Testing::ToUtf8;

std::uint16_t FlagsOf(const std::u16string& Text, TNvLWordListOptions Options = 0) {
  const TNvLWordList Owner(u"", Options, nullptr);
  return GetCharFlags(Text.data(), Text.data() + Text.size(), &Owner);
}

TEST(IsBreakChar, PunctuationAndSymbolsButNotTheJoiners) {
  for (char16_t U :
       std::u16string(u".,;:!?-()[]{}\"'\\/@#%&*+=<>|~^`$\u20AC\u00AB\u00BB\u2019\u00B0")) {
    EXPECT_TRUE(IsBreakChar(U)) << std::hex << int(U);
  }
  for (char16_t U : std::u16string(u"_\u00B7aZ09 \t\u00A0\u0301\u00B2\u4E00\xD83D")) {
    EXPECT_FALSE(IsBreakChar(U)) << std::hex << int(U);
  }
}

TEST(IsWhiteSpace, ControlsBlanksAndUnicodeSpaces) {
  for (char16_t U : std::u16string(u"\t\n\v\f\r \u0085\u00A0\u2000\u2028\u2029\u3000")) {
    EXPECT_TRUE(IsWhiteSpace(U)) << std::hex << int(U);
  }
  for (char16_t U : std::u16string(u"a_.\u200B\u0008\u001F\u0084")) {
    EXPECT_FALSE(IsWhiteSpace(U)) << std::hex << int(U);
  }
}

// The fast paths for ASCII and white space agree with the category table for every code unit.
TEST(CharacterClasses, FastPathsAgreeWithTheCategoryTable) {
  using Platform::GeneralCategory;
  for (std::uint32_t V = 0; V <= 0xFFFF; ++V) {
    const auto U = static_cast<char16_t>(V);
    const GeneralCategory C = Platform::GetGeneralCategory(U);
    const bool Space = (V >= 0x09 && V <= 0x0D) || V == 0x20 || V == 0x85 || V == 0xA0 ||
                       C == GeneralCategory::Zs || C == GeneralCategory::Zl ||
                       C == GeneralCategory::Zp;
    ASSERT_EQ(IsWhiteSpace(U), Space) << std::hex << V;
    ASSERT_EQ(CharClass::IsSpaceUnit(U), Space) << std::hex << V;
    const bool Break =
        C >= GeneralCategory::Pc && C <= GeneralCategory::So && V != u'_' && V != u'\u00B7';
    ASSERT_EQ(IsBreakChar(U), Break) << std::hex << V;
    const bool LetterOrDecimal =
        (C >= GeneralCategory::Lu && C <= GeneralCategory::Lo) || C == GeneralCategory::Nd;
    ASSERT_EQ(CharClass::IsLetterOrDecimal(U), LetterOrDecimal) << std::hex << V;
    if (V >= 128) {
      // Beyond ASCII the class comes from a table built at first use.
      std::uint16_t Wide = wfOther;
      if (C == GeneralCategory::Ll) {
        Wide = wfLower;
      } else if (C == GeneralCategory::Lu) {
        Wide = wfUpper;
      } else if (C >= GeneralCategory::Pc && C <= GeneralCategory::Po) {
        Wide = V == u'\u00B7' ? 0 : wfPunctuation;
      } else if (C >= GeneralCategory::Zs && C <= GeneralCategory::Zp) {
        Wide = wfSeparator;
      } else if (C >= GeneralCategory::Sm && C <= GeneralCategory::So) {
        Wide = wfSymbol;
      }
      ASSERT_EQ(UnitClassFlag(U), Wide) << std::hex << V;
      continue;
    }
    std::uint16_t Expected = wfOther;
    if (V >= '0' && V <= '9') {
      Expected = wfDigit;
    } else if (C == GeneralCategory::Ll) {
      Expected = wfLower;
    } else if (C == GeneralCategory::Lu) {
      Expected = wfUpper;
    } else if (C >= GeneralCategory::Pc && C <= GeneralCategory::Po) {
      Expected = wfPunctuation;
    } else if (C == GeneralCategory::Zs) {
      Expected = wfSeparator;
    } else if (C >= GeneralCategory::Sm && C <= GeneralCategory::So) {
      Expected = wfSymbol;
    }
    const bool Hex = (V >= '0' && V <= '9') || (V >= 'a' && V <= 'f') || (V >= 'A' && V <= 'F');
    if (Hex && Expected != wfDigit) Expected |= wfHex | wfAllHex;
    const char16_t Pair[2] = {u'a', U};  // not first: uppercase counts as wfUpper
    const std::uint16_t Second = GetCharFlags(Pair, Pair + 2, nullptr);
    const std::uint16_t SecondExpected =
        (Expected & static_cast<std::uint16_t>(~(wfHex | wfAllHex))) | wfLower |
        (Hex ? (wfHex | wfAllHex) : 0);
    EXPECT_EQ(Second, SecondExpected) << std::hex << V;
  }
}

TEST(GetCharFlags, ClassifiesEachCodeUnitOnItsOwn) {
  struct Case {
    std::u16string Text;
    std::uint16_t Flags;
  } Cases[] = {
      {u"", 0x0000},
      {u"NASA", 0x0003},  // first and later uppercase, no lowercase
      {u"iPhone", 0x0006},
      {u"A", 0x0111},  // a single hex letter
      {u"Ab", 0x0115},
      {u"DEADBEEF", 0x0113},
      {u"1e5", 0x011C},       // digits and a hex letter: hex
      {u"123", 0x0008},       // digits only are never hex
      {u"x1", 0x000C},        // x is no hex digit
      {u"a\u00B7b", 0x0004},  // the middle dot sets nothing
      {u"abc_def", 0x0024},
      {u"a\u00A0", 0x0044},
      {u"\u2028", 0x0040},
      {u"+\u20AC", 0x0080},
      {u"\t", 0x0800},      // a control is "other"
      {u"\u01C5", 0x0800},  // titlecase letter
      {u"\u00AA", 0x0800},  // Lo
      {u"\u00B2", 0x0800},  // a number that is no ASCII digit
      {u"\u0661", 0x0800},  // Arabic-Indic digit one (Nd)
      {u"\xD83D\xDE00", 0x0800},
      {u"a\u0301", 0x0804},
      {u"\u010Cas", 0x0005},  // non-ASCII letters by category
      {u"\u017E", 0x0004},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(FlagsOf(C.Text), C.Flags) << ToUtf8(C.Text);
  }
}

TEST(GetCharFlags, ElisionNeedsTheOptionAnApostropheSecondAndNoLowercaseAfterIt) {
  struct Case {
    std::u16string Text;
    std::uint16_t WithOption;
    std::uint16_t WithoutOption;
  } Cases[] = {
      {u"l'ONU", 0x0426, 0x0026},  {u"l\u2019ONU", 0x0426, 0x0026}, {u"l'home", 0x0024, 0x0024},
      {u"l'1", 0x042C, 0x002C},  // nothing lowercase after the apostrophe
      {u"l'", 0x0024, 0x0024},   // too short
      {u"ll'ONU", 0x0026, 0x0026}, {u"L'ONU", 0x0423, 0x0023},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(FlagsOf(C.Text, woApostrophe), C.WithOption) << ToUtf8(C.Text);
    EXPECT_EQ(FlagsOf(C.Text, 0), C.WithoutOption) << ToUtf8(C.Text);
  }
  const std::u16string T = u"l'ONU";
  EXPECT_EQ(GetCharFlags(T.data(), T.data() + T.size(), nullptr), 0x0026);
}

TEST(Classify, FlagsByKindAndWordsThatAreTokens) {
  const std::u16string Text = u" \t\u00A0<=\u20AC<b>.123x-ray";
  TNvLWordList Owner(u"", woUnescape, nullptr);
  struct Case {
    std::int32_t Start, Length;
    TNvLWordKind Kind;
    TNvLWordKind NewKind;
    std::uint16_t Flags;
  } Cases[] = {
      {0, 3, wkSpace, wkSpace, sfBlank | sfTab | sfOther},
      {3, 2, wkOperator, wkOperator, 4},  // "<=" is one operator of the table
      {5, 1, wkOperator, wkOperator, 0},  // the euro sign is none
      {3, 3, wkOperator, wkOperator, 0},  // "<=" and more is not one operator
      {6, 3, wkMarkup, wkMarkup, 0},
      {9, 1, wkPunctuation, wkPunctuation, 0},
      {10, 3, wkNumber, wkNumber, 0},  // a number classified again loses its flags
      {10, 3, wkSpecial, wkSpecial, 0},
      {10, 3, wkWord, wkNumber, wfDigit},  // a word that is a number becomes one
      {9, 4, wkWord, wkNumber, wfDigit | wfPunctuation},
      {13, 5, wkWord, wkWord, wfLower | wfPunctuation},  // "x" is an operator, but not the whole
  };
  for (const auto& C : Cases) {
    TNvLWord W{&Owner, C.Start, C.Length, C.Kind, 0xFFFF, 0};
    Classify(W, Text);
    EXPECT_EQ(W.Kind, C.NewKind) << C.Start << "+" << C.Length;
    EXPECT_EQ(W.Flags, C.Flags) << C.Start << "+" << C.Length;
  }
}

// The summaries of a run answer for every part of it what a walk over the part gives: the
// flags of every rest of the run, and the classes of every range.
TEST(RunSummaries, FlagsAndClassesOfEveryRangeAsTheWalkGivesThem) {
  const std::u16string Texts[] = {
      u"Ab1.c\u00B7D\u2019e f\u00A0G,0x1F",
      u"09af'AB\u00E9\u0301-\u00AB\u00BB",
      u"ABC\u010Cx#\t",
      u"123",
      u"cafe'D",
      u"\u0410\u0431\u2013+<=\u20AC",
  };
  for (const std::u16string& T : Texts) {
    TNvLRunCache Run;
    const char16_t* First = T.data();
    Run.Build(First, First + T.size());
    const auto N = static_cast<std::int32_t>(T.size());
    for (std::int32_t I = 0; I < N; ++I) {
      ASSERT_EQ(Run.Of(I).FlagsToEnd, GetCharFlags(First + I, First + N, nullptr))
          << "from " << I << " of " << ToUtf8(T);
      for (std::int32_t L = I + 1; L <= N; ++L) {
        std::uint16_t Walked = 0;
        for (std::int32_t K = I; K < L; ++K)
          Walked |= UnitClassFlag(T[static_cast<std::size_t>(K)]);
        ASSERT_EQ(Run.ClassesOf(I, L), Walked) << "[" << I << ", " << L << ") of " << ToUtf8(T);
      }
    }
  }
}

// Parts asked for in the order refinement asks them: many that end at one place inside the run
// (the parts of an enclosed part), then others. The second end moves to an end asked for often
// and answers for it; every answer stays what the walk gives.
TEST(RunSummaries, FlagsAndClassesForEndsAskedAgainAndAgain) {
  std::u16string T;
  for (int I = 0; I < 40; ++I) T += u"a'B1fé.·";
  TNvLRunCache Run;
  const char16_t* First = T.data();
  Run.Build(First, First + T.size());
  const auto N = static_cast<std::int32_t>(T.size());
  const auto Check = [&](std::int32_t I, std::int32_t L) {
    std::uint16_t Walked = 0;
    for (std::int32_t K = I; K < L; ++K) Walked |= UnitClassFlag(T[static_cast<std::size_t>(K)]);
    ASSERT_EQ(Run.ClassesOf(I, L), Walked) << "[" << I << ", " << L << ")";
    ASSERT_EQ(Run.FlagsOf(I, L), GetCharFlags(First + I, First + L, nullptr))
        << "[" << I << ", " << L << ")";
  };
  for (const std::int32_t L : {N - 1, N - 7, N - 1, 200, 3}) {
    for (std::int32_t I = 0; I < L; ++I) Check(I, L);
  }
  // Ends that change at every ask.
  for (std::int32_t I = 0; I + 2 < N; ++I) {
    Check(I, I + 2);
    if (I < N - 5) Check(I, N - 1 - (I % 5));
  }
}

}  // namespace
}  // namespace Norvik::Lang
