// Texts whose short runs come again and again, in other places and next to other neighbours,
// against the straightforward version kept in reference/: a word the abbreviation join makes
// again takes its class from a memo, so it must be the class the word gets when it is classified
// anew, and no run may take anything from an earlier one, under every option set, with and
// without listed special words.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "EntryCompare.h"
#include "SegmentRender.h"
#include "reference/USegment.h"
#include "reference/USpecialWords.h"
#include "segment/USegment.h"
#include "segment/USpecialWords.h"

namespace {

namespace New = Norvik::Lang;
namespace Old = Norvik::LangReference;

using New::Testing::Entries;
using New::Testing::TLists;

// Every option set.
constexpr int OptionSets[] = {0, 1, 2, 3, 4, 5, 6, 7};

std::string Difference(const std::u16string& Text, const TLists& Lists) {
  return New::Testing::Difference(Text, Lists, OptionSets);
}

// Short runs as real texts repeat them, and runs each pass of refinement cuts.
const std::vector<std::u16string>& Runs() {
  static const std::vector<std::u16string> R = {
      u"1.",       u"npr.",
      u"(glej",    u"ca.",
      u"a.",       u"<a",
      u"b='&#1<a", u"l'",
      u"L'ONU",    u"a'b",
      u"a,",       u"(1)",
      u"1,000",    u"1.2.3",
      u"a@b.c",    u"*.txt",
      u"www.a",    u"Korvo,",
      u"KORVO.",   u"iPhone",
      u"Ab.",      u"\u00ABa\u00BB",
      u"\"a\"",    u"&amp;",
      u"&#x1F;",   u"0x1F",
      u"1e5",      u"%41",
      u"...",      u"a...",
      u"<=",       u"a-b",
      u"a/b",      u"(*a*)",
      u"[a]",      u"{a}",
      u"a\u2019",  u"\u010D.",
      u"a\u0301.", u"A.",
      u"etc.,",    u"ftp.a",
      u"http://a", u"a:b",
      u"#1",       u"~a",
      u"a~",       u"a_b",
      u"a\u00B7b", u"1\u00B71",
      u"\u2260",   u"a\u00AD,",
      u"\\n",      u"a\\t",
  };
  return R;
}

const std::vector<std::u16string>& Gaps() {
  static const std::vector<std::u16string> G = {u" ",  u" ",      u" ",   u"  ",    u"\n",
                                                u"\t", u"\u00A0", u"<b>", u" <b> ", u"<ut>x</ut>"};
  return G;
}

TEST(RepeatedRuns, TextsOfFewRunsComingAgainGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  std::mt19937 Random(20261222);
  const std::vector<std::u16string>& R = Runs();
  const std::vector<std::u16string>& G = Gaps();
  int Failures = 0;
  for (int Round = 0; Round < 400 && Failures < 5; ++Round) {
    // A handful of runs, so that each comes many times, now capitalised after a full stop, now
    // behind a bracket, now at the end of the text.
    std::vector<std::u16string> Pool;
    const std::size_t PoolSize = 1 + Random() % 4;
    for (std::size_t I = 0; I < PoolSize; ++I) Pool.push_back(R[Random() % R.size()]);
    std::u16string Text;
    const int Pieces = 2 + static_cast<int>(Random() % 60);
    for (int I = 0; I < Pieces; ++I) {
      Text += Pool[Random() % Pool.size()];
      if (Random() % 6 != 0) Text += G[Random() % G.size()];
    }
    const std::string D = Difference(Text, Lists);
    if (!D.empty()) {
      ++Failures;
      ADD_FAILURE() << D;
    }
  }
}

// Runs of one length that agree in their first, middle and last units take turns: a run must
// never take the entries of another one it is mistaken for.
TEST(RepeatedRuns, RunsAlikeButForOneUnitTakeTheirOwnEntries) {
  const TLists Lists;
  for (const std::u16string Middle : {u"a.X.b", u"1,1,1", u"a'b'c"}) {
    std::u16string Text;
    for (int Round = 0; Round < 3; ++Round) {
      for (const char16_t U : std::u16string(u"a.,'@:1A/\u010D-")) {
        std::u16string Run = Middle;
        Run[1] = U;
        Text += Run + u" ";
      }
    }
    const std::string D = Difference(Text, Lists);
    EXPECT_TRUE(D.empty()) << D;
  }
}

// Abbreviations of one length whose letters give other classes (hexadecimal or not, capitalised
// or not, beyond ASCII), joined in turns: each must be classified as its own text.
TEST(RepeatedRuns, AbbreviationsOfOneLengthAreClassifiedEachAsItself) {
  const TLists Lists;
  const std::u16string Letters = u"abfgxABF\u010D\u017D";
  std::u16string Text;
  for (int Round = 0; Round < 2; ++Round) {
    for (const char16_t A : Letters) {
      for (const char16_t B : Letters) {
        Text += Round == 0 ? std::u16string{A, B} : std::u16string{B, A};
        Text += u". x ";
      }
    }
  }
  const std::string D = Difference(Text, Lists);
  EXPECT_TRUE(D.empty()) << D;
}

// Runs on either side of the longest kept and of the most entries kept, and a run of one unit.
TEST(RepeatedRuns, RunsAtTheLimitsOfWhatIsKeptGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  std::vector<std::u16string> Long;
  for (const std::size_t Units : {15, 16, 17, 18, 40}) {
    Long.push_back(std::u16string(Units - 1, u'a') + u".");
    Long.push_back(std::u16string(Units, u','));
    std::u16string Mixed;
    while (Mixed.size() < Units) Mixed += u"a,";
    Long.push_back(Mixed.substr(0, Units));
  }
  for (const std::size_t Parts : {7, 8, 9, 10}) {
    std::u16string Cuts;
    for (std::size_t I = 0; I < Parts; ++I) Cuts += I % 2 == 0 ? u"a" : u"(";
    Long.push_back(Cuts);
  }
  Long.push_back(u".");
  Long.push_back(u"\u010D");
  for (const std::u16string& Run : Long) {
    std::u16string Text;
    for (int I = 0; I < 4; ++I) Text += Run + (I % 2 == 0 ? u" " : u"\n");
    const std::string D = Difference(Text + Run, Lists);
    EXPECT_TRUE(D.empty()) << D;
  }
}

// A list tokenizes another text under other options: nothing remembered for the first may answer
// for the runs of the second.
TEST(RepeatedRuns, AListReusedUnderOtherOptionsGivesTheEntriesOfANewList) {
  const std::u16string Text = u"l'ONU l'ONU a\\tb a\\tb L'A. L'A. C:\\new C:\\new";
  for (int First = 0; First < 8; ++First) {
    for (int Second = 0; Second < 8; ++Second) {
      New::TNvLWordList Reused(Text, static_cast<std::uint8_t>(First), nullptr);
      Reused.Tokenize(Text, static_cast<std::uint8_t>(Second), nullptr);
      const New::TNvLWordList Fresh(Text, static_cast<std::uint8_t>(Second), nullptr);
      EXPECT_EQ(Entries(Reused), Entries(Fresh)) << First << " then " << Second;
    }
  }
}

}  // namespace
