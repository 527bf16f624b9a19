// The passes over the finished list: trailing punctuation, punctuation runs, abbreviations,
// sentence breaks, apostrophe joins.

#include <gtest/gtest.h>

#include "SegmentRender.h"
#include "segment/USegment.h"

namespace Norvik::Lang {
namespace {

using Testing::CheckTokens;

// Escapes are replaced but apostrophes stay entries of their own, so under these options "l'home"
// gives three entries.
constexpr TNvLWordListOptions U = woUnescape;
// ApostropheJoins runs some texts under both sets, so a join shown here is known to come from
// woApostrophe alone.
constexpr TNvLWordListOptions A = woUnescape | woApostrophe;

// The last token that is not a space gives up its final mark, unless it is the first entry: "123.
// " stays whole while " 123." is split, because there a space entry comes before the number. The
// split-off mark is appended at the end of the list, behind any trailing space, so entries can
// leave text order: in "Total 123. " the dot is at index 9 but is listed after the space at index
// 10. The number's flags also drop from 0x0028 to 0.
TEST(PostProcess, TrailingPunctuation) {
  // An expected token reads text|kind|flags, with a fourth field where the entry carries a
  // sentence break. Spaces inside a token are written ␠ because plain spaces separate the tokens.
  CheckTokens({
      {u"Total 123. ", U,
       "Total|wkWord|0x0005 ␠|wkSpace|0x0001 123|wkNumber|0x0000 ␠|wkSpace|0x0001 "
       ".|wkPunctuation|0x0000|1"},
      {u"123.", U, "123.|wkNumber|0x0028"},  // the only token keeps its dot
      {u"123. ", U, "123.|wkNumber|0x0028 ␠|wkSpace|0x0001"},
      {u" 123.", U, "␠|wkSpace|0x0001 123|wkNumber|0x0000 .|wkPunctuation|0x0000|1"},
      {u"x abc_", U, "x|wkWord|0x0004 ␠|wkSpace|0x0001 abc|wkWord|0x0114 _|wkPunctuation|0x0000"},
      {u"x abc\u00B7", U,
       "x|wkWord|0x0004 ␠|wkSpace|0x0001 abc|wkWord|0x0114 \u00B7|wkWord|0x0000"},
      {u"abc\u00B7", U, "abc\u00B7|wkWord|0x0004"},
      {u"a b_  ", U,
       "a|wkWord|0x0114 ␠|wkSpace|0x0001 b|wkWord|0x0114 ␠␠|wkSpace|0x0001 "
       "_|wkPunctuation|0x0000"},
      // Operators and special tokens keep theirs.
      {u"see www.a.com.", U, "see|wkWord|0x0004 ␠|wkSpace|0x0001 www.a.com.|wkSpecial|0x0002"},
      {u"a ...", U, "a|wkWord|0x0114 ␠|wkSpace|0x0001 ...|wkOperator|0x0010"},
      // An unterminated inline-code run is no operator or special token.
      {u"x <ut>a.", U,
       "x|wkWord|0x0004 ␠|wkSpace|0x0001 <ut>a|wkMarkup|0x0000 .|wkPunctuation|0x0000|1"},
      {u"x <b>", U, "x|wkWord|0x0004 ␠|wkSpace|0x0001 <b>|wkMarkup|0x0000"},
  });
}

// Neighbouring punctuation marks merge into one entry. The degree sign becomes wkOperator with
// flags 0, which is no code in OperatorMappings, so the kind alone does not prove that a table row
// matched.
TEST(PostProcess, PunctuationAndSymbolRuns) {
  CheckTokens({
      {u"a __ b", U,
       "a|wkWord|0x0114 ␠|wkSpace|0x0001 __|wkPunctuation|0x0000 ␠|wkSpace|0x0001 "
       "b|wkWord|0x0114"},
      {u"a \u00B0 b", U,
       "a|wkWord|0x0114 ␠|wkSpace|0x0001 \u00B0|wkOperator|0x0000 ␠|wkSpace|0x0001 "
       "b|wkWord|0x0114"},
      {u"\u00B7", U, "\u00B7|wkWord|0x0000"},
  });
}

// Joining the dot to its word also removes the sentence break: "etc. and" has none, while "Dr.
// Smith" keeps a separate dot and its space carries one. The word itself must qualify: "abcde."
// joins with five letters, "approx." with six does not, nor do "ab1." with its digit and "eTc."
// with its inner capital. A joined word shows 0x0220 in its flags, as in 0x0004 becoming 0x0224.
TEST(PostProcess, Abbreviations) {
  // What follows decides too. A comma, colon, semicolon or second dot directly behind is enough,
  // but "!" is not. Otherwise a lowercase word must come after a space, and a tag or ")" in
  // between is skipped: "etc.<b> and" joins, "etc.<b>and" does not. After an opening bracket
  // "iPhone" allows the join, while "see" and "IPHONE" do not.
  CheckTokens({
      {u"etc. and", U, "etc.|wkWord|0x0224 ␠|wkSpace|0x0001 and|wkWord|0x0004"},
      {u"Etc. and", U, "Etc.|wkWord|0x0225 ␠|wkSpace|0x0001 and|wkWord|0x0004"},
      {u"Dr. Smith", U,
       "Dr|wkWord|0x0005 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 Smith|wkWord|0x0005"},
      {u"approx. then", U,
       "approx|wkWord|0x0004 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 then|wkWord|0x0004"},
      {u"abcde. x", U, "abcde.|wkWord|0x0224 ␠|wkSpace|0x0001 x|wkWord|0x0004"},
      {u"ab1. x", U, "ab1|wkWord|0x011C .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 x|wkWord|0x0004"},
      {u"eTc. x", U, "eTc|wkWord|0x0006 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 x|wkWord|0x0004"},
      {u"etc.,", U, "etc.|wkWord|0x0224 ,|wkPunctuation|0x0000"},
      {u"etc.: x", U, "etc.|wkWord|0x0224 :|wkPunctuation|0x0000 ␠|wkSpace|0x0001 x|wkWord|0x0004"},
      {u"etc.;", U, "etc.|wkWord|0x0224 ;|wkPunctuation|0x0000"},
      {u"etc..", U, "etc.|wkWord|0x0224 .|wkPunctuation|0x0000|1"},
      {u"etc.!", U, "etc|wkWord|0x0004 .|wkPunctuation|0x0000 !|wkPunctuation|0x0000"},
      {u"x etc.", U, "x|wkWord|0x0004 ␠|wkSpace|0x0001 etc|wkWord|0x0004 .|wkPunctuation|0x0000|1"},
      {u"ca. (iPhone", U,
       "ca.|wkWord|0x0224 ␠|wkSpace|0x0001 (|wkPunctuation|0x0000 iPhone|wkWord|0x0006"},
      {u"ca. [iPhone", U,
       "ca.|wkWord|0x0224 ␠|wkSpace|0x0001 [|wkPunctuation|0x0000 iPhone|wkWord|0x0006"},
      {u"etc. (see", U,
       "etc|wkWord|0x0004 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 (|wkPunctuation|0x0000 "
       "see|wkWord|0x0004"},
      {u"ca. (IPHONE", U,
       "ca|wkWord|0x0114 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 (|wkPunctuation|0x0000 "
       "IPHONE|wkWord|0x0003"},
      {u"ca. (", U,
       "ca|wkWord|0x0114 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 (|wkPunctuation|0x0000"},
      {u"(etc.) and", U,
       "(|wkPunctuation|0x0000 etc.|wkWord|0x0224 )|wkPunctuation|0x0000 ␠|wkSpace|0x0001 "
       "and|wkWord|0x0004"},
      {u"(etc.)", U,
       "(|wkPunctuation|0x0000 etc|wkWord|0x0004 .|wkPunctuation|0x0000 "
       ")|wkPunctuation|0x0000"},
      {u"(etc.)<b>", U,
       "(|wkPunctuation|0x0000 etc|wkWord|0x0004 .|wkPunctuation|0x0000 "
       ")|wkPunctuation|0x0000 <b>|wkMarkup|0x0000"},
      {u"etc.<b> and", U,
       "etc.|wkWord|0x0224 <b>|wkMarkup|0x0000 ␠|wkSpace|0x0001 and|wkWord|0x0004"},
      {u"etc. <b> and", U,
       "etc.|wkWord|0x0224 ␠|wkSpace|0x0001 <b>|wkMarkup|0x0000 ␠|wkSpace|0x0001 "
       "and|wkWord|0x0004"},
      {u"etc.<b>and", U,
       "etc|wkWord|0x0004 .|wkPunctuation|0x0000 <b>|wkMarkup|0x0000 and|wkWord|0x0004"},
      {u"etc. . x", U,
       "etc|wkWord|0x0004 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 .|wkPunctuation|0x0000 "
       "␠|wkSpace|0x0001|1 x|wkWord|0x0004"},
      {u"e.g. x", U,
       "e|wkWord|0x0114 .g|wkSpecial|0x0005 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 "
       "x|wkWord|0x0004"},
      {u"etc. 5", U,
       "etc|wkWord|0x0004 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 5|wkNumber|0x0008"},
  });
}

// The break is counted on the space after a dot, or on the dot itself when it ends the list. A tag
// between dot and space prevents it, and "!", "?" and the "..." operator set none. Single capitals
// get no exception, so "A. B. C." has three breaks.
TEST(PostProcess, SentenceBreaks) {
  CheckTokens({
      {u"Hello world.", U,
       "Hello|wkWord|0x0005 ␠|wkSpace|0x0001 world|wkWord|0x0004 .|wkPunctuation|0x0000|1"},
      {u"Ok.  Next", U,
       "Ok|wkWord|0x0005 .|wkPunctuation|0x0000 ␠␠|wkSpace|0x0001|1 Next|wkWord|0x0005"},
      {u"Ok.<b>  Next", U,
       "Ok|wkWord|0x0005 .|wkPunctuation|0x0000 <b>|wkMarkup|0x0000 ␠␠|wkSpace|0x0001 "
       "Next|wkWord|0x0005"},
      {u"A. B. C.", U,
       "A|wkWord|0x0111 .|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 B|wkWord|0x0111 "
       ".|wkPunctuation|0x0000 ␠|wkSpace|0x0001|1 C|wkWord|0x0111 .|wkPunctuation|0x0000|1"},
      {u"a... b", U, "a|wkWord|0x0114 ...|wkOperator|0x0010 ␠|wkSpace|0x0001 b|wkWord|0x0114"},
      {u"Hi! Yes? No.", U,
       "Hi|wkWord|0x0005 !|wkPunctuation|0x0000 ␠|wkSpace|0x0001 Yes|wkWord|0x0005 "
       "?|wkPunctuation|0x0000 ␠|wkSpace|0x0001 No|wkWord|0x0005 .|wkPunctuation|0x0000|1"},
  });
}

// A join needs a word directly on both sides of one apostrophe; a space, a number or a second
// apostrophe there prevents it. Joins chain, so the five entries of "rock'n'roll" become one. The
// result carries 0x0020, and 0x0400 as well when the part after the apostrophe is all capitals:
// "qu'ONU" gives 0x0426, "qu'Onu" 0x0026.
TEST(PostProcess, ApostropheJoins) {
  CheckTokens({
      {u"l'home", A, "l'home|wkWord|0x0024"},
      {u"l'ONU", A, "l'ONU|wkWord|0x0426"},
      {u"l\u2019ONU", A, "l\u2019ONU|wkWord|0x0426"},
      {u"rock'n'roll", A, "rock'n'roll|wkWord|0x0024"},
      {u"qu'ONU", A, "qu'ONU|wkWord|0x0426"},  // the join sets it, not the classification
      {u"qu'Onu", A, "qu'Onu|wkWord|0x0026"},
      {u"l'home", U, "l|wkWord|0x0004 '|wkPunctuation|0x0000 home|wkWord|0x0004"},
      {u"l'ONU", U, "l|wkWord|0x0004 '|wkPunctuation|0x0000 ONU|wkWord|0x0003"},
      {u"rock'n'roll", U,
       "rock|wkWord|0x0004 '|wkPunctuation|0x0000 n|wkWord|0x0004 '|wkPunctuation|0x0000 "
       "roll|wkWord|0x0004"},
      {u"'abc'", A, "'|wkPunctuation|0x0000 abc|wkWord|0x0114 '|wkPunctuation|0x0000"},
      {u"l''home", A,
       "l|wkWord|0x0004 '|wkPunctuation|0x0000 '|wkPunctuation|0x0000 home|wkWord|0x0004"},
      {u"d'1", A, "d|wkWord|0x0114 '|wkPunctuation|0x0000 1|wkNumber|0x0008"},
      {u"x l'home.", A,
       "x|wkWord|0x0004 ␠|wkSpace|0x0001 l'home|wkWord|0x0024 .|wkPunctuation|0x0000|1"},
      {u"l' home", A, "l|wkWord|0x0004 '|wkPunctuation|0x0000 ␠|wkSpace|0x0001 home|wkWord|0x0004"},
      // Escapes are replaced before the join looks at the entries.
      {u"l'\\nhome", A,
       "l|wkWord|0x0004 '|wkPunctuation|0x0000 \\n|wkSpace|0x0008 home|wkWord|0x0004"},
  });
}

}  // namespace
}  // namespace Norvik::Lang
