// Run scanning: white space, text runs, inline code and markup tags; escape replacement; the end
// of the text at its first NUL.

#include <gtest/gtest.h>

#include "SegmentRender.h"
#include "segment/USegment.h"

namespace Norvik::Lang {
namespace {

using Testing::CheckTokens;

// Runs the tokenizer over short literal texts and compares what comes out with the expected
// entries. The table tests hand CheckTokens a text, its options and one rendered string, in which
// each entry reads text|kind|flags, with a further "|1" where a sentence break is counted. Since
// entries show the source text, an escape appears as its backslash and letter even where it was
// taken as white space. The later tests build or change a list directly, to reach what a rendering
// can't show: PostProcess calls, owners, and the indexes used by InsertWord and DeleteWord.
constexpr TNvLWordListOptions U = woUnescape;

// The strings get an explicit length because a conversion from a bare literal would stop at the
// NUL and never pass it on. In "Hi.\0 x" the full stop is the last entry before the NUL, so the
// sentence break is counted on the stop itself.
TEST(Tokenizer, EmptyTextsAndTheFirstNul) {
  CheckTokens({
      {u"", U, ""},
      {std::u16string(u"\0abc", 4), U, ""},
      {std::u16string(u"ab\0cd", 5), U, "ab|wkWord|0x0114"},
      {std::u16string(u"Hi.\0 x", 6), U, "Hi|wkWord|0x0005 .|wkPunctuation|0x0000|1"},
  });
}

// Flags add up over an entry: a blank gives 0x0001, blank, tab, CR and LF together 0x0007, and the
// other white space 0x0008. Words made of a, b or c carry 0x0110 besides their case bits, so "a"
// is 0x0114 where "world" is 0x0004.
TEST(Tokenizer, WordsAndWhiteSpace) {
  CheckTokens({
      {u"Hello world.", U,
       "Hello|wkWord|0x0005 ␠|wkSpace|0x0001 world|wkWord|0x0004 .|wkPunctuation|0x0000|1"},
      {u"  a", U, "␠␠|wkSpace|0x0001 a|wkWord|0x0114"},
      {u"a \t\r\n", U, "a|wkWord|0x0114 ␠␉␍␤|wkSpace|0x0007"},
      {u"a\u00A0\u2028\u0085\u000B\u000C\u3000b", U,
       "a|wkWord|0x0114 \u00A0\u2028\u0085\u000B\u000C\u3000|wkSpace|0x0008 b|wkWord|0x0114"},
      {u"\u010Crka \u017Eaba", U,
       "\u010Crka|wkWord|0x0005 ␠|wkSpace|0x0001 \u017Eaba|wkWord|0x0004"},
      {u"\xD83D\xDE00 a\xD83D\xDE00", U,
       "\U0001F600|wkWord|0x0800 ␠|wkSpace|0x0001 a\U0001F600|wkWord|0x0804"},
      {u"a\u0301b", U, "a\u0301b|wkWord|0x0804"},  // other characters do not cut a word
  });
}

// Without a closing "</ut>" the run reaches to the end of the text, blanks included. The opening
// is matched in lowercase: "<UT>" is an ordinary tag, so the x behind it stays a word.
TEST(Tokenizer, InlineCode) {
  CheckTokens({
      {u"x<ut>code</ut>y", U, "x|wkWord|0x0004 <ut>code</ut>|wkMarkup|0x0000 y|wkWord|0x0004"},
      {u"<ut>a b", U, "<ut>a␠b|wkMarkup|0x0000"},
      {u"a <ut>b", U, "a|wkWord|0x0114 ␠|wkSpace|0x0001 <ut>b|wkMarkup|0x0000"},
      {u"<ut>a</ut><ut>b</ut>", U, "<ut>a</ut>|wkMarkup|0x0000 <ut>b</ut>|wkMarkup|0x0000"},
      // Markup inside is not looked at; the first "</ut>" ends the run.
      {u"<ut><b>x</ut>y</ut>", U,
       "<ut><b>x</ut>|wkMarkup|0x0000 y|wkWord|0x0004 </ut>|wkMarkup|0x0000"},
      {u"<UT>x</UT>", U, "<UT>|wkMarkup|0x0000 x|wkWord|0x0004 </UT>|wkMarkup|0x0000"},
      {u"<ut", U, "<|wkOperator|0x0003 ut|wkWord|0x0004"},
  });
}

// A "<" that begins no tag falls back to an operator, and the rest is tokenized as usual. An
// attribute without a value, a blank after the "<" and a comment all end that way.
TEST(Tokenizer, MarkupTags) {
  CheckTokens({
      {u"See <a href='x.html'>link</a>.", U,
       "See|wkWord|0x0005 ␠|wkSpace|0x0001 <a␠href='x.html'>|wkMarkup|0x0000 "
       "link|wkWord|0x0004 </a>|wkMarkup|0x0000 .|wkPunctuation|0x0000|1"},
      {u"a<b", U, "a|wkWord|0x0114 <|wkOperator|0x0003 b|wkWord|0x0114"},
      {u"a<br/>b", U, "a|wkWord|0x0114 <br/>|wkMarkup|0x0000 b|wkWord|0x0114"},
      {u"<br />", U, "<br␠/>|wkMarkup|0x0000"},
      {u"<img src = 'a.png'/>", U, "<img␠src␠=␠'a.png'/>|wkMarkup|0x0000"},
      {u"<input disabled>", U,
       "<|wkOperator|0x0003 input|wkWord|0x0004 ␠|wkSpace|0x0001 disabled|wkWord|0x0004 "
       ">|wkOperator|0x0005"},
      {u"< b>", U, "<|wkOperator|0x0003 ␠|wkSpace|0x0001 b|wkWord|0x0114 >|wkOperator|0x0005"},
      {u"<!-- note -->", U,
       "<|wkOperator|0x0003 !|wkPunctuation|0x0000 -|wkOperator|0x000A -|wkOperator|0x000A "
       "␠|wkSpace|0x0001 note|wkWord|0x0004 ␠|wkSpace|0x0001 -|wkOperator|0x000A "
       "-|wkOperator|0x000A >|wkOperator|0x0005"},
      // An escape inside a tag is white space of the working copy.
      {u"<a\\nb='1'>x", U, "<a\\nb='1'>|wkMarkup|0x0000 x|wkWord|0x0004"},
  });
}

// The automatic option decides once for the whole text. In "a\n\tb" the backslash after "\n" is
// enough, so "\t" is replaced too although a lowercase b follows it. With both options set,
// woUnescape wins and no such evidence is needed.
TEST(Tokenizer, EscapeSequences) {
  constexpr TNvLWordListOptions Auto = woUnescapeAuto;
  CheckTokens({
      {u"Line\\nNext", U, "Line|wkWord|0x0005 \\n|wkSpace|0x0008 Next|wkWord|0x0005"},
      {u"Line\\nNext", 0, "Line|wkWord|0x0005 \\|wkPunctuation|0x0000 nNext|wkWord|0x0006"},
      {u"\\n", U, "\\n|wkSpace|0x0008"},
      {u"a\\rb\\tc", U,
       "a|wkWord|0x0114 \\r|wkSpace|0x0008 b|wkWord|0x0114 \\t|wkSpace|0x0008 c|wkWord|0x0114"},
      {u"a\\n b", U, "a|wkWord|0x0114 \\n␠|wkSpace|0x0009 b|wkWord|0x0114"},
      {u"\\\\n", U, "\\|wkPunctuation|0x0000 \\|wkPunctuation|0x0000 n|wkWord|0x0004"},
      {u"a\\N", U, "a|wkWord|0x0114 \\|wkPunctuation|0x0000 N|wkWord|0x0001"},
      // Automatic: only when an escape is followed by a backslash or an uppercase letter.
      {u"a\\nb", Auto, "a|wkWord|0x0114 \\|wkPunctuation|0x0000 nb|wkWord|0x0004"},
      {u"a\\nB", Auto, "a|wkWord|0x0114 \\n|wkSpace|0x0008 B|wkWord|0x0111"},
      {u"a\\n\\tb", Auto, "a|wkWord|0x0114 \\n\\t|wkSpace|0x0008 b|wkWord|0x0114"},
      {u"a\\n\u010C", Auto, "a|wkWord|0x0114 \\n|wkSpace|0x0008 \u010C|wkWord|0x0001"},
      {u"C:\\new\\Text", Auto,
       "C|wkWord|0x0111 :|wkPunctuation|0x0000 \\|wkPunctuation|0x0000 new|wkWord|0x0004 "
       "\\|wkPunctuation|0x0000 Text|wkWord|0x0005"},
      {u"C:\\new\\Text", U,
       "C|wkWord|0x0111 :|wkPunctuation|0x0000 \\n|wkSpace|0x0008 ew|wkWord|0x0004 "
       "\\|wkPunctuation|0x0000 Text|wkWord|0x0005"},
      {u"C:\\new\\Text", U | Auto,
       "C|wkWord|0x0111 :|wkPunctuation|0x0000 \\n|wkSpace|0x0008 ew|wkWord|0x0004 "
       "\\|wkPunctuation|0x0000 Text|wkWord|0x0005"},
      // The test looks at an escaped backslash's "n" too; the replacement then leaves it alone.
      {u"x\\\\nA\\nb", Auto,
       "x|wkWord|0x0004 \\|wkPunctuation|0x0000 \\|wkPunctuation|0x0000 nA|wkWord|0x0006 "
       "\\n|wkSpace|0x0008 b|wkWord|0x0114"},
  });
}

// PostProcess is virtual and runs only for a text that is not empty.
class TCountingList : public TNvLWordList {
 public:
  // Starts without a text on purpose: a virtual call made while the base is being constructed
  // would not reach the override, so counting has to wait for Tokenize on the finished object.
  TCountingList() : TNvLWordList(woUnescape) {}
  int Calls = 0;
  // Hands on to the base, without which the sentence break expected on the last entry of "a b."
  // would be missing.
  void PostProcess(std::u16string_view Text, const TNvLSpecialWordList* SpecialWords) override {
    ++Calls;
    TNvLWordList::PostProcess(Text, SpecialWords);
  }
};

// One list is reused throughout, so entries or options left over from an earlier call would show.
TEST(Tokenizer, TokenizeBuildsAnewAndPostProcessesOnlyText) {
  TCountingList List;
  List.Tokenize(u"a b.", woUnescape, nullptr);
  EXPECT_EQ(List.Calls, 1);
  EXPECT_EQ(List.Words.size(), 4u);
  EXPECT_EQ(List.Words[3].SentenceBreaks, 1);
  List.Tokenize(u"", woUnescape, nullptr);
  EXPECT_EQ(List.Calls, 1);
  EXPECT_TRUE(List.Words.empty());
  // Fills the list again so that the next call has something to clear. That text begins with a NUL
  // and counts as empty, so "x" alone raises Calls from 1 to 2.
  List.Tokenize(u"x", woUnescape, nullptr);
  List.Tokenize(std::u16string(u"\0x", 2), woUnescape, nullptr);
  EXPECT_EQ(List.Calls, 2);
  EXPECT_TRUE(List.Words.empty());
  // The new options replace the old ones. The three parts l, ' and ONU are joined into one word.
  List.Tokenize(u"l'ONU", woApostrophe, nullptr);
  EXPECT_EQ(List.Options, woApostrophe);
  ASSERT_EQ(List.Words.size(), 1u);
  EXPECT_EQ(List.Words[0].Flags, 0x0426);
}

// Owner must be the address of this very list object, not merely of one with equal contents.
TEST(Tokenizer, EntriesBelongToTheirList) {
  const TNvLWordList List(u"a b", woUnescape, nullptr);
  EXPECT_EQ(List.Options, woUnescape);
  for (const TNvLWord& W : List.Words) {
    EXPECT_EQ(W.Owner, &List);
  }
}

// The text is "ab x-y 12", so the entries passed in start at 7, 0 and 3. They come in as plain
// words without flags, and insertion classifies them: "12" turns into a number.
TEST(WordList, InsertWordPlacesClassifiesAndRefines) {
  const std::u16string Text = u"ab x-y 12";
  TNvLWordList List(u"", woUnescape, nullptr);
  // An index of -1 appends, which in an empty list gives position 0.
  EXPECT_EQ(List.InsertWord(Text, TNvLWord{&List, 7, 2, wkWord, 0, 0}, -1), 0);
  EXPECT_EQ(List.InsertWord(Text, TNvLWord{&List, 0, 2, wkWord, 0, 0}, 0), 0);
  // Placed at 1 and cut there; the parts follow it, the entry that was at 1 moves behind them.
  EXPECT_EQ(List.InsertWord(Text, TNvLWord{&List, 3, 3, wkWord, 0, 0}, 1), 1);
  EXPECT_EQ(Testing::Render(List, Text),
            "ab|wkWord|0x0114 x|wkWord|0x0004 -|wkOperator|0x000A y|wkWord|0x0004 "
            "12|wkNumber|0x0008");
  // An index past the end appends as well. The blank at position 2 of the text thus lands behind
  // "12": the list keeps the order asked for and does not sort by start.
  EXPECT_EQ(List.InsertWord(Text, TNvLWord{&List, 2, 1, wkSpace, 0, 0}, 99), 5);
  List.DeleteWord(5);
  // Neither -1 nor 5, now one past the last of five entries, may remove anything. The final call
  // then takes "ab" away from the front.
  List.DeleteWord(-1);
  List.DeleteWord(5);
  List.DeleteWord(0);
  EXPECT_EQ(Testing::Render(List, Text),
            "x|wkWord|0x0004 -|wkOperator|0x000A y|wkWord|0x0004 12|wkNumber|0x0008");
}

}  // namespace
}  // namespace Norvik::Lang
