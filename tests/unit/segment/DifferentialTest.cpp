// The tokenizer against the straightforward version kept in reference/: random texts built from
// the units and fragments every recognizer and pass reacts to, and long runs of each hostile
// pattern, under every option set, with and without listed special words. Every entry (start,
// length, kind, flags, sentence breaks) must be the same.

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

const std::vector<std::u16string>& Fragments() {
  static const std::vector<std::u16string> F = {
      u"a",       u"b",        u"Z",      u"x",      u"e",
      u"E",       u"f",        u"l",      u"č",      u"Ž",
      u"ß",       u"0",        u"1",      u"7",      u"9",
      u"123",     u"255",      u"256",    u".",      u",",
      u";",       u":",        u"!",      u"?",      u"'",
      u"\u2019",  u"\"",       u"-",      u"_",      u"(",
      u")",       u"[",        u"]",      u"{",      u"}",
      u"/",       u"\\",       u"*",      u"&",      u"#",
      u"%",       u"@",        u"+",      u"=",      u"<",
      u">",       u"|",        u"~",      u"^",      u"$",
      u"\u00AB",  u"\u00BB",   u"\u00B7", u"\u2026", u"\u2013",
      u"\u2260",  u"\u00B1",   u" ",      u"  ",     u"\t",
      u"\n",      u"\u00A0",   u"\u0301", u"\u0663", u"\u00AD",
      u"http://", u"https:",   u"ftp.",   u"www.",   u"mail.",
      u"smtp.",   u"webmail.", u"a@b.c",  u"&#",     u"&#x",
      u"&amp;",   u"&#65;",    u"<b>",    u"</b>",   u"<a href=\"x\">",
      u"<ut>",    u"</ut>",    u"\\n",    u"\\t",    u"\\N",
      u"*.",      u".txt",     u"0x1F",   u"1e5",    u"1,000",
      u"1.000,5", u"1.2.3",    u"(1)",    u"%41",    u"...",
      u"<=",      u"l'",       u"L'",     u"ca.",    u"npr.",
      u"Korvo",   u"KORVO",    u"iPhone",
  };
  return F;
}

using New::Testing::Difference;
using New::Testing::Entries;
using New::Testing::TLists;

constexpr int EveryOptionSet[] = {0, 1, 2, 3, 4, 5, 6, 7};
// The speller's usual option sets, and all three.
constexpr int UsualOptionSets[] = {2, 5, 7};

TEST(TokenizerDifferential, RandomTextsGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  std::mt19937 Random(20261221);
  const std::vector<std::u16string>& F = Fragments();
  int Failures = 0;
  for (int Round = 0; Round < 2500 && Failures < 5; ++Round) {
    std::u16string Text;
    const int Pieces = 1 + static_cast<int>(Random() % 40);
    // Some texts draw from a few fragments only, so that runs of one kind form.
    const std::size_t Pool = Round % 3 == 0 ? 3 : F.size();
    const std::size_t Offset = Random() % F.size();
    for (int I = 0; I < Pieces; ++I) Text += F[(Offset + Random() % Pool) % F.size()];
    const std::string D = Difference(Text, Lists, EveryOptionSet);
    if (!D.empty()) {
      ++Failures;
      ADD_FAILURE() << D;
    }
  }
}

TEST(TokenizerDifferential, LongRunsOfEachPatternGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  const std::vector<std::u16string>& F = Fragments();
  for (const std::u16string& A : F) {
    for (const std::u16string& B : {std::u16string(u"a"), std::u16string(u"1"), std::u16string()}) {
      std::u16string Text;
      while (Text.size() < 200) Text += A + B;
      const std::string D = Difference(Text, Lists, UsualOptionSets);
      EXPECT_TRUE(D.empty()) << D;
    }
  }
}

// A token right behind a break character, or a word that only looks like one, again and again in
// one run: every part behind a cut begins with the break character, and whether a token stands
// behind it decides between cutting there and cutting off the break character alone.
TEST(TokenizerDifferential, LongRunsOfTokensBehindBreakCharactersGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  const std::u16string Breaks[] = {u",", u".", u"'", u"(", u"-", u"/", u"\u2019", u"\u00AB", u"#"};
  const std::u16string Tokens[] = {u"www.a", u"1",  u"0x1F", u"http://a", u"a@b.c", u"&#65;",
                                   u"*.a",   u".a", u"%41",  u"1.2.3",    u"wa",    u"Korvo"};
  for (const std::u16string& B : Breaks) {
    for (const std::u16string& T : Tokens) {
      std::u16string Text;
      while (Text.size() < 300) Text += B + T;
      const std::string D = Difference(Text, Lists, UsualOptionSets);
      EXPECT_TRUE(D.empty()) << D;
    }
  }
}

// Digits in front of each break character, in runs long enough for the run's summaries: the
// shorter digit runs are read without the dispatcher, the longer ones are not.
TEST(TokenizerDifferential, DigitsInFrontOfEachBreakCharacterGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  const std::u16string Breaks = u".,;:!?'\"-()[]{}/\\*&#%@+=<>|~^$`\u00AB\u00BB\u2019\u2013\u2026";
  for (const std::size_t Digits : {1, 2, 3, 4, 7, 8, 9, 12}) {
    for (const char16_t B : Breaks) {
      std::u16string Text;
      while (Text.size() < 300) Text += std::u16string(Digits, u'4') + B;
      const std::string D = Difference(Text + u"x", Lists, UsualOptionSets);
      EXPECT_TRUE(D.empty()) << D;
    }
  }
}

// Runs whose parts no pass cuts once they stand alone, and candidate tokens that reach over the
// rest of a run before they fail at its end: long enough for the run's summaries to answer.
TEST(TokenizerDifferential, LongRunsWithAFailingEndGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  const std::pair<std::u16string, std::u16string> Runs[] = {
      {u"a\u0301,", u""},
      {u"a\u00AD,", u""},
      {u"a_,", u""},
      {u"x_,", u""},
      {u"a,", u"@b.c#"},
      {u"a,", u"@b.c\""},
      {u"a,", u"@[1:2:3"},
      {u"a,", u"@[1:2:3]/x"},
      {u"a,", u"@b:123/x//y"},
      {u"a,", u"@b.c/d/e/\""},
      {u"a,", u"@b.c/d/e/"},
      {u"a,", u"@b.c/d?e#f\u010D"},
      {u"a,", u"@b%41.c%4"},
      {u"a@b.c/d,", u"\""},
      // The user part stops short of the "@" for some starts and reaches it for others.
      {u"a\"b,", u"@c.de"},
      {u"[a,", u"@c.de"},
      {u"a,", u"@c"},
      {u"a.b,", u"@c.de/f"},
      {u"www.a,", u"\""},
      {u"www.a,", u"/b%4"},
      {u"www.a/b", u"/\""},
      {u"a:", u"\u010D"},
      // A URL of a scheme and a path: where the path stops decides whether it counts.
      {u"a:", u"b?c\u010D"},
      {u"a:", u"b#c"},
      {u"a:", u"b,"},
      {u"a:b", u"/"},
      {u"a:", u"//b"},
      {u"a:", u""},
      {u"a:", u"%4"},
      {u"a:%41", u"%"},
      {u"a.", u"a:b/c\u010D"},
      {u"a.", u"a://b,c,d/e?f#g\u010D"},
      {u"a.", u"a://[1:2]:8/x"},
      {u",000", u",00"},
      {u"1:", u"a"},
      {u"a//", u"b"},
      {u"/a", u"//"},
  };
  for (const auto& [Unit, Tail] : Runs) {
    std::u16string Text;
    while (Text.size() < 400) Text += Unit;
    for (const std::u16string& End : {Tail, Tail + u" x", u"(" + Tail}) {
      const std::string D = Difference(Text + End, Lists, UsualOptionSets);
      EXPECT_TRUE(D.empty()) << D;
    }
  }
}

// Digits with middle dots (units of no class) between them are a number wherever they begin: so
// is the long part behind the first cut, asked over the run's summaries.
TEST(TokenizerDifferential, DigitsAmongMiddleDotsBehindACutGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  for (const std::u16string Front : {u",", u"a,", u"(", u"1.", u"\u00B7,"}) {
    std::u16string Text = Front;
    while (Text.size() < 400) Text += u"\u00B71";
    for (const std::u16string& End :
         {std::u16string(), std::u16string(u"\u00B7"), std::u16string(u",")}) {
      const std::string D = Difference(Text + End, Lists, UsualOptionSets);
      EXPECT_TRUE(D.empty()) << D;
    }
  }
}

}  // namespace

// Chains of words and apostrophes long enough for the joins to read the run's summaries: the
// words in front may be capitalised without lowercase letters (the elision mark), begin a token
// or reach one over the chain ("@", a scheme, digits).
TEST(TokenizerDifferential, LongApostropheChainsGiveTheSameEntriesAsBefore) {
  const TLists Lists;
  for (const std::u16string Unit :
       {u"a'", u"L'", u"A'B'", u"\u2019a", u"l'A", u"a'1'", u"\u010D\u2019", u"w'", u"A\u2019"}) {
    std::u16string Chain;
    while (Chain.size() < 300) Chain += Unit;
    for (const std::u16string Front : {u"", u"1", u"A", u"AB'", u"http:", u"x@y.z'", u"ftp."}) {
      for (const std::u16string End : {u"", u"a", u"A", u"@b.c", u"1", u":x", u"'"}) {
        const std::string D = Difference(Front + Chain + End, Lists, UsualOptionSets);
        EXPECT_TRUE(D.empty()) << D;
      }
    }
  }
}

// A list keeps its work lists between texts (as the speller keeps one list per thread): what it
// found for the parts of one text must not pass for those of the next text of the same shape, nor
// for the same parts under other options.
TEST(TokenizerDifferential, AListReusedForAnotherTextGivesTheEntriesOfANewList) {
  const std::pair<std::u16string, std::u16string> Pairs[] = {
      {u"@@@@@@@@a", u"@@@@@@@@A"}, {u"'''''1", u"'''''x"},     {u"#-#-#-a.", u"#-#-#-\u010D."},
      {u"<<<<<b", u"<<<<<B"},       {u"&#&#&#1", u"&#&#&#x"},   {u",,,,,,e", u",,,,,,\u00DF"},
      {u"&#1.1,", u"&#1.1,"},       {u",l'A,d'E", u",l'A,d'E"}, {u"(.1)<a", u"(.1)<a"},
  };
  for (const auto& [A, B] : Pairs) {
    for (const std::size_t Repeat : {std::size_t{1}, std::size_t{40}}) {
      std::u16string First, Second;
      for (std::size_t I = 0; I < Repeat; ++I) {
        First += A;
        Second += B;
      }
      for (const int Before : EveryOptionSet) {
        for (const int Options : UsualOptionSets) {
          const auto O = static_cast<std::uint8_t>(Options);
          New::TNvLWordList Reused(First, static_cast<std::uint8_t>(Before), nullptr);
          Reused.Tokenize(Second, O, nullptr);
          const New::TNvLWordList Fresh(Second, O, nullptr);
          EXPECT_EQ(Entries(Reused), Entries(Fresh))
              << New::Testing::ToUtf8(First) << " (options " << Before << ") then "
              << New::Testing::ToUtf8(Second) << " (options " << Options << ")";
        }
      }
    }
  }
}
