// Long runs whose parts begin with a unit that may begin only a short token (an operator, a
// character reference, a wildcard, an extension), against the reference tokenizer: those parts
// are answered from the first unit without the dispatcher, so what follows them in the run (an
// "@" that may make an address, a ":" that may end a scheme, digits that may make a number)
// must still be seen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EntryCompare.h"
#include "SegmentRender.h"
#include "reference/USegment.h"
#include "segment/USegment.h"

namespace {

namespace New = Norvik::Lang;
namespace Old = Norvik::LangReference;

using New::Testing::Entries;
using New::Testing::TEntry;

// The first entry where both differ on Text under Options, or empty.
std::string Difference(const std::u16string& Text, std::uint8_t Options) {
  const New::TNvLWordList N(Text, Options, nullptr);
  const Old::TNvLWordList R(Text, Options, nullptr);
  const std::vector<TEntry> A = Entries(N), B = Entries(R);
  if (A == B) return {};
  return "options " + std::to_string(Options) + ": " + New::Testing::FirstDifference(A, B, Text);
}

TEST(ShortTokenRuns, PartsBeginningWithAShortTokenGiveTheSameEntriesAsBefore) {
  const std::u16string Units[] = {
      u"&#x",  u"&#1",  u"&#",  u"&#1;", u"&#x1f;",  u"&a",      u"&a;",      u"&1a;",
      u"&#x&", u"*.",   u"*.a", u"*.a,", u"*.1.",    u"**.",     u"*",        u".a",
      u".a.",  u".1",   u".",   u"...",  u"x",       u"xa",      u"x:",       u"x+",
      u"x-1",  u"x.a",  u"xx:", u"+",    u"<=",      u"-",       u"=",        u"&x",
      u"*x",   u"x&#1", u".x&", u"*.x.", u"&\u00B7", u"*\u00B7", u".\u00B71",
  };
  // What may follow the run: an address, a scheme, a number, or nothing that makes a token.
  const std::u16string Tails[] = {u"", u"@b.c", u"a@b", u":/x", u"1", u";", u" x"};
  for (const std::u16string& U : Units) {
    std::u16string Run;
    while (Run.size() < 300) Run += U;
    for (const std::u16string& T : Tails) {
      for (const std::u16string& Text : {Run + T, u"(" + Run + T, Run + u"a" + T}) {
        for (const std::uint8_t Options : {std::uint8_t{2}, std::uint8_t{5}, std::uint8_t{7}}) {
          const std::string D = Difference(Text, Options);
          EXPECT_TRUE(D.empty()) << D;
        }
      }
    }
  }
}

// A part that begins with a decimal separator, in a run that holds digits further on: a lone
// separator is a number in front of a break character, and one with an exponent is too.
TEST(ShortTokenRuns, PartsBeginningWithASeparatorGiveTheSameEntriesAsBefore) {
  const std::u16string Units[] = {u",a", u".a",  u",-",   u".-",      u".(",      u",/", u",e",
                                  u".E", u",e1", u".e+1", u",\u00B7", u".\u00AD", u",_", u".a1"};
  const std::u16string Tails[] = {u"1", u"1@b.c", u",1", u".1e5", u"-1"};
  for (const std::u16string& U : Units) {
    std::u16string Run;
    while (Run.size() < 300) Run += U;
    for (const std::u16string& T : Tails) {
      for (const std::u16string& Text : {Run + T, u"1" + Run + T}) {
        for (const std::uint8_t Options : {std::uint8_t{2}, std::uint8_t{5}, std::uint8_t{7}}) {
          const std::string D = Difference(Text, Options);
          EXPECT_TRUE(D.empty()) << D;
        }
      }
    }
  }
}

// An address tried from every cut in front of its "@": whether the host's first label ends in a
// "." is remembered for the "@" and the end, and must not stand for a part whose user part stops
// short of the "@" or ends where another does.
TEST(ShortTokenRuns, AddressesTriedFromEveryCutGiveTheSameEntriesAsBefore) {
  const std::u16string Units[] = {u"a,", u"[a,", u"a[,", u"a\"", u"a;"};
  const std::u16string Tails[] = {u"@b",  u"@.b",    u"@b@c.d", u"@b.c",   u"@b.c@d.e",
                                  u"@b.", u"@[1.2]", u"@@b.c",  u"@b.c,@d"};
  for (const std::u16string& U : Units) {
    std::u16string Run;
    while (Run.size() < 300) Run += U;
    for (const std::u16string& T : Tails) {
      for (const std::u16string& Text : {Run + T, Run + T + u" " + Run + T, Run + T + Run}) {
        for (const std::uint8_t Options : {std::uint8_t{2}, std::uint8_t{5}, std::uint8_t{7}}) {
          const std::string D = Difference(Text, Options);
          EXPECT_TRUE(D.empty()) << D;
        }
      }
    }
  }
}

// A run of one unit repeated, cut into parts that end inside it (enclosed parts nested in each
// other): their flags are those of one or two of the unit, whatever the part.
TEST(ShortTokenRuns, RunsOfOneRepeatedUnitGiveTheSameEntriesAsBefore) {
  const std::u16string Units[] = {u"'",      u"\"",     u"(",      u")",      u"-", u".",
                                  u"\u2019", u"\u00B7", u"\u00AB", u"\u00BB", u"f", u"1"};
  const std::u16string Around[] = {u"", u"a", u"1", u" x", u"(a)"};
  for (const std::u16string& U : Units) {
    for (const std::size_t Length : {std::size_t{129}, std::size_t{130}, std::size_t{300}}) {
      const std::u16string Run(Length, U[0]);
      for (const std::u16string& A : Around) {
        for (const std::u16string& Text : {Run + A, A + Run, A + Run + A}) {
          for (const std::uint8_t Options : {std::uint8_t{2}, std::uint8_t{5}, std::uint8_t{7}}) {
            const std::string D = Difference(Text, Options);
            EXPECT_TRUE(D.empty()) << D;
          }
        }
      }
    }
  }
}

}  // namespace
