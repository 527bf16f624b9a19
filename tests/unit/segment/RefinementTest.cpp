// Refinement of words that hold punctuation, separators, symbols or other characters: the five
// passes, with the special tokens kept whole.

#include <gtest/gtest.h>

#include "SegmentRender.h"
#include "segment/USegment.h"

namespace Norvik::Lang {
namespace {

using Testing::CheckTokens;

constexpr TNvLWordListOptions U = woUnescape;

TEST(Refinement, TokensOfTheRecognizersStayWhole) {
  CheckTokens({
      {u"1,234,567.89", U, "1,234,567.89|wkNumber|0x0028"},
      {u"1.234.567,89", U, "1.234.567,89|wkNumber|0x0028"},
      {u"12,34", U, "12,34|wkNumber|0x0028"},
      {u"1,2345", U, "1,2345|wkNumber|0x0028"},
      {u"3.14e10", U, "3.14e10|wkNumber|0x002C"},
      {u"0x1F", U, "0x1F|wkNumber|0x000E"},
      {u"1.e5", U, "1.e5|wkNumber|0x002C"},
      {u"1e5.", U, "1e5.|wkNumber|0x002C"},
      {u"1e5", U, "1e5|wkNumber|0x011C"},
      {u"2.0", U, "2.0|wkNumber|0x0028"},
      {u"2.0.1(5)", U, "2.0.1(5)|wkSpecial|0x0003"},
      {u"0255.1.1.1", U, "0255.1.1.1|wkSpecial|0x0001"},
      {u"10.0.0.256", U, "10.0.0.256|wkSpecial|0x0003"},
      {u"1.2.3.4.5", U, "1.2.3.4.5|wkSpecial|0x0003"},
      {u"100.200.255.255.000", U, "100.200.255.255.000|wkNumber|0x0001"},
      {u"http://user:pw@example.com:8080/a/b?q=1#frag", U,
       "http://user:pw@example.com:8080/a/b?q=1#frag|wkSpecial|0x0002"},
      {u"mailto:a", U, "mailto:a|wkSpecial|0x0002"},
      {u"file:/x", U, "file:/x|wkSpecial|0x0002"},
      {u"Nota:texto", U, "Nota:texto|wkSpecial|0x0002"},
      {u"john.doe@example.com", U, "john.doe@example.com|wkSpecial|0x0002"},
      {u"www.example.com", U, "www.example.com|wkSpecial|0x0002"},
      {u"*.docx", U, "*.docx|wkSpecial|0x0004"},
      {u".NET", U, ".NET|wkSpecial|0x0005"},
      {u"&amp;", U, "&amp;|wkSpecial|0x0006"},
      {u"&#169;", U, "&#169;|wkSpecial|0x0006"},
      {u"&#x1F;", U, "&#x1F;|wkSpecial|0x0006"},
      {u"\u00B1", U, "\u00B1|wkOperator|0x000C"},
      {u"...", U, "...|wkOperator|0x0010"},
  });
}

TEST(Refinement, AnAddressInAngleBracketsIsOneToken) {
  CheckTokens({
      {u"<ime@primer.si>", U,
       "<|wkOperator|0x0003 ime@primer.si|wkSpecial|0x0002 >|wkOperator|0x0005"},
      {u"<http://primer.si/pot/>", U,
       "<|wkOperator|0x0003 http://primer.si/pot/|wkSpecial|0x0002 >|wkOperator|0x0005"},
      {u"<ime@primer.si>,", U,
       "<|wkOperator|0x0003 ime@primer.si|wkSpecial|0x0002 >|wkOperator|0x0005 "
       ",|wkPunctuation|0x0000"},
      // Brackets around anything but one address keep today's tokens.
      {u"<3>", U, "<|wkOperator|0x0003 3|wkNumber|0x0008 >|wkOperator|0x0005"},
      {u"<ime@primer>", U,
       "<|wkOperator|0x0003 ime|wkWord|0x0004 @|wkPunctuation|0x0000 primer|wkWord|0x0004 "
       ">|wkOperator|0x0005"},
      {u"<ime@primer.si", U, "<|wkOperator|0x0003 ime@primer.si|wkSpecial|0x0002"},
  });
}

TEST(Refinement, TokensThatFallApart) {
  CheckTokens({
      {u"1.2.3.4:80", U, "1.2.3.4|wkSpecial|0x0001 :|wkPunctuation|0x0000 80|wkNumber|0x0008"},
      {u"10.0.0.1/33", U, "10.0.0.1|wkSpecial|0x0001 /|wkOperator|0x0009 33|wkNumber|0x0008"},
      {u"file:///x", U,
       "file|wkWord|0x0004 :|wkPunctuation|0x0000 /|wkOperator|0x0009 /|wkOperator|0x0009 "
       "/|wkOperator|0x0009 x|wkWord|0x0004"},
      {u"john@.com", U, "john|wkWord|0x0004 @|wkPunctuation|0x0000 .com|wkSpecial|0x0005"},
      {u"john@example", U, "john|wkWord|0x0004 @|wkPunctuation|0x0000 example|wkWord|0x0004"},
      {u"WWW.EXAMPLE.COM", U, "WWW|wkWord|0x0003 .EXAMPLE|wkSpecial|0x0005 .COM|wkSpecial|0x0005"},
      {u"e.g.", U, "e|wkWord|0x0114 .g|wkSpecial|0x0005 .|wkPunctuation|0x0000|1"},
      {u"&#;", U, "&|wkPunctuation|0x0000 #|wkPunctuation|0x0000 ;|wkPunctuation|0x0000"},
      {u"&#xG;", U,
       "&|wkPunctuation|0x0000 #|wkPunctuation|0x0000 x|wkWord|0x0004 G|wkWord|0x0001 "
       ";|wkPunctuation|0x0000"},
      {u"5\u00F72", U, "5|wkNumber|0x0008 \u00F7|wkOperator|0x0009 2|wkNumber|0x0008"},
      {u"%20", U, "%|wkPunctuation|0x0000 20|wkNumber|0x0008"},
      // A rejected version candidate closes the punctuation group: no e-mail address here.
      {u"1.2a@b.com", U, "1|wkNumber|0x0008 .2a@b.com|wkSpecial|0x0002"},
      {u"a1.2@b.com", U, "a1.2@b.com|wkSpecial|0x0002"},
      // A number may stop in front of "," only when the "," begins no number of its own.
      {u"1,234,", U, "1|wkNumber|0x0008 ,234|wkNumber|0x0028 ,|wkPunctuation|0x0000"},
  });
}

TEST(Refinement, LeadingSpecialTokenAndOperators) {
  CheckTokens({
      {u"x-ray", U, "x|wkWord|0x0004 -|wkOperator|0x000A ray|wkWord|0x0004"},
      {u"well-known", U, "well|wkWord|0x0004 -|wkOperator|0x000A known|wkWord|0x0004"},
      {u"x_y", U, "x|wkWord|0x0004 _y|wkWord|0x0024"},  // "x" is an operator where one begins
      {u"a<b", U, "a|wkWord|0x0114 <|wkOperator|0x0003 b|wkWord|0x0114"},
      {u"a<=b", U, "a|wkWord|0x0114 <=|wkOperator|0x0004 b|wkWord|0x0114"},
      {u"a...", U, "a|wkWord|0x0114 ...|wkOperator|0x0010"},
      {u"a\u20ACb", U, "a|wkWord|0x0114 \u20AC|wkOperator|0x0000 b|wkWord|0x0114"},
      {u"$5", U, "$|wkOperator|0x0000 5|wkNumber|0x0008"},
      {u"\u00B0", U, "\u00B0|wkOperator|0x0000"},
      {u"3.5%", U, "3.5|wkNumber|0x0028 %|wkPunctuation|0x0000"},
  });
}

TEST(Refinement, EnclosingDelimiters) {
  CheckTokens({
      {u"(abc)", U, "(|wkPunctuation|0x0000 abc|wkWord|0x0114 )|wkPunctuation|0x0000"},
      {u"\u00ABabc\u00BB", U,
       "\u00AB|wkPunctuation|0x0000 abc|wkWord|0x0114 \u00BB|wkPunctuation|0x0000"},
      {u"(*abc*)", U,
       "(|wkPunctuation|0x0000 *|wkOperator|0x000E abc|wkWord|0x0114 *|wkOperator|0x000E "
       ")|wkPunctuation|0x0000"},
      {u"/*abc*/", U,
       "/|wkOperator|0x0009 *|wkOperator|0x000E abc|wkWord|0x0114 *|wkOperator|0x000E "
       "/|wkOperator|0x0009"},
      {u"\"abc\"", U, "\"|wkPunctuation|0x0000 abc|wkWord|0x0114 \"|wkPunctuation|0x0000"},
      {u"[a-b]", U,
       "[|wkPunctuation|0x0000 a|wkWord|0x0114 -|wkOperator|0x000A b|wkWord|0x0114 "
       "]|wkPunctuation|0x0000"},
      {u"((abc))", U,
       "(|wkPunctuation|0x0000 (|wkPunctuation|0x0000 abc|wkWord|0x0114 "
       ")|wkPunctuation|0x0000 )|wkPunctuation|0x0000"},
      // Delimiters keep host characters out of the address they enclose ...
      {u"(www.a.com)", U,
       "(|wkPunctuation|0x0000 www.a.com|wkSpecial|0x0002 )|wkPunctuation|0x0000"},
      // ... but an entry of four code units or fewer is never enclosed.
      {u"(a:)", U, "(|wkPunctuation|0x0000 a:)|wkSpecial|0x0002"},
      {u"(ab:)", U,
       "(|wkPunctuation|0x0000 ab|wkWord|0x0114 :|wkPunctuation|0x0000 )|wkPunctuation|0x0000"},
      // A two-unit opener without its closer lets the one-unit pairs be tried.
      {u"(*www.a.com)", U,
       "(|wkPunctuation|0x0000 *|wkOperator|0x000E www.a.com|wkSpecial|0x0002 "
       ")|wkPunctuation|0x0000"},
      // A one-unit opener without its closer ends the test.
      {u"(www.a.com", U, "(|wkPunctuation|0x0000 www.a.com|wkSpecial|0x0002"},
  });
}

TEST(Refinement, LeadingBreakCharactersAndTheFirstBreakCharacter) {
  CheckTokens({
      {u"#1.5", U, "#|wkPunctuation|0x0000 1.5|wkNumber|0x0028"},
      {u"#!1.5", U, "#|wkPunctuation|0x0000 !|wkPunctuation|0x0000 1.5|wkNumber|0x0028"},
      {u"!abc", U, "!|wkPunctuation|0x0000 abc|wkWord|0x0114"},
      {u"abc!def", U, "abc|wkWord|0x0114 !|wkPunctuation|0x0000 def|wkWord|0x0114"},
      {u"a,b", U, "a|wkWord|0x0114 ,|wkPunctuation|0x0000 b|wkWord|0x0114"},
      {u"--", U, "-|wkOperator|0x000A -|wkOperator|0x000A"},
      {u"!?", U, "!|wkPunctuation|0x0000 ?|wkPunctuation|0x0000"},
      {u"a\u00B7b", U, "a\u00B7b|wkWord|0x0004"},
      {u"abc_def", U, "abc_def|wkWord|0x0024"},
      {u"__", U, "__|wkPunctuation|0x0000"},
      {u"l'ONU", U, "l|wkWord|0x0004 '|wkPunctuation|0x0000 ONU|wkWord|0x0003"},
  });
}

// A long run of break characters is cut into ten thousand parts, in linear time and without
// exhausting the stack: the nesting of refinement is not recursion, and the rest of a long run is
// summarized once instead of being walked again at every cut.
TEST(Refinement, LongRunsOfBreakCharacters) {
  std::u16string Text;
  for (int I = 0; I < 5000; ++I) Text += u"a-";
  const TNvLWordList List(Text, woUnescape, nullptr);
  ASSERT_EQ(List.Words.size(), Text.size());
  EXPECT_EQ(Testing::CoverageProblem(List, Text), "");
  for (std::size_t I = 0; I < List.Words.size(); ++I) {
    const TNvLWord& W = List.Words[I];
    ASSERT_EQ(W.Kind, I % 2 == 0 ? wkWord : wkOperator) << I;
    ASSERT_EQ(W.Flags, I % 2 == 0 ? 0x0114 : 10) << I;
  }
}

// The rest of a long run behind a leading break character is recognized as it would be alone.
TEST(Refinement, LongRestsOfARun) {
  const std::u16string As(300, u'a');
  const std::u16string Ones(200, u'1');
  const std::u16string Bs(200, u'b');
  const std::string A8(300, 'a');
  const std::string One8(200, '1');
  const std::string B8(200, 'b');
  Testing::CheckTokens({
      {u"#" + As + u"@b.com", U, "#|wkPunctuation|0x0000 " + A8 + "@b.com|wkSpecial|0x0002"},
      {u"#" + As + u":x", U, "#|wkPunctuation|0x0000 " + A8 + ":x|wkSpecial|0x0002"},
      {u"#A" + Bs, U, "#|wkPunctuation|0x0000 A" + B8 + "|wkWord|0x0115"},
      {u"#" + Ones, U, "#|wkPunctuation|0x0000 " + One8 + "|wkNumber|0x0008"},
      {u"#" + Ones + u"a", U, "#|wkPunctuation|0x0000 " + One8 + "a|wkWord|0x011C"},
      {u"#" + As + u"@b", U,
       "#|wkPunctuation|0x0000 " + A8 + "|wkWord|0x0114 @|wkPunctuation|0x0000 b|wkWord|0x0114"},
  });
}

// Long runs that once took time growing with the square of their length (a 256 KB text took
// minutes): parts that no pass cuts once they stand alone were asked again by every pass of every
// refinement around them, and candidate tokens that reach over the rest of the run before they
// fail were walked again from every cut in front of them.
TEST(Refinement, LongRunsWithPartsThatStandAloneOrTokensThatFailLate) {
  struct TRun {
    std::u16string Unit;
    std::string UnitEntries;  // rendered, for every repetition
    std::u16string Tail;
    std::string TailEntries;
  };
  const TRun Runs[] = {
      {u"a\u0301,", "a\u0301|wkWord|0x0804 ,|wkPunctuation|0x0000", u"", ""},
      {u"a\u00AD,", "a\u00AD|wkWord|0x0804 ,|wkPunctuation|0x0000", u"", ""},
      {u"a_,", "a_|wkWord|0x0024 ,|wkPunctuation|0x0000", u"", ""},
      {u"x_,", "x|wkWord|0x0004 _|wkPunctuation|0x0000 ,|wkPunctuation|0x0000", u"", ""},
      {u"a,", "a|wkWord|0x0114 ,|wkPunctuation|0x0000", u"b@c.d#",
       "b|wkWord|0x0114 @|wkPunctuation|0x0000 c|wkWord|0x0114 .d|wkSpecial|0x0005 "
       "#|wkPunctuation|0x0000"},
      {u"www.a,", "www|wkWord|0x0004 .a|wkSpecial|0x0005 ,|wkPunctuation|0x0000", u"\"",
       "\"|wkPunctuation|0x0000"},
      {u"a:", "a|wkWord|0x0114 :|wkPunctuation|0x0000", u"\u010D", "\u010D|wkWord|0x0004"},
  };
  for (const TRun& R : Runs) {
    constexpr std::size_t Repetitions = 65536;
    std::u16string Text;
    std::string Expected;
    for (std::size_t I = 0; I < Repetitions; ++I) {
      Text += R.Unit;
      Expected += (I == 0 ? "" : " ") + R.UnitEntries;
    }
    Text += R.Tail;
    if (!R.TailEntries.empty()) Expected += " " + R.TailEntries;
    const TNvLWordList List(Text, woUnescapeAuto | woApostrophe, nullptr);
    EXPECT_EQ(Testing::CoverageProblem(List, Text), "") << Testing::ToUtf8(R.Unit);
    EXPECT_TRUE(Testing::Render(List, Text) == Expected) << Testing::ToUtf8(R.Unit);
  }
}

}  // namespace
}  // namespace Norvik::Lang
