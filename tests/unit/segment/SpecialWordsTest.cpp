// Listed special words: the sorted list, the longest-match search, and how the tokenizer uses it.

#include <gtest/gtest.h>

#include "SegmentRender.h"
#include "segment/USpecialWords.h"

namespace Norvik::Lang {
namespace {

using Testing::Render;

TNvLSpecialWordList MakeList(
    std::initializer_list<std::pair<const char16_t*, std::uint16_t>> Words) {
  TNvLSpecialWordList List;
  for (const auto& [Text, Flags] : Words) List.Add(TNvLSpecialWord(Text, Flags, 1, 2));
  return List;
}

TEST(SpecialWordList, KeepsItsItemsSortedAndFindsThem) {
  const TNvLSpecialWordList List = MakeList({{u"b", 2}, {u"a", 1}, {u"c", 3}, {u"b", 9}});
  ASSERT_EQ(List.Count(), 3);
  EXPECT_EQ(List[0].Text, u"a");
  EXPECT_EQ(List[1].Text, u"b");
  EXPECT_EQ(List[1].Flags, 2);  // a second "b" is not added
  EXPECT_EQ(List[2].Data1, 1);
  EXPECT_EQ(List[2].Data2, 2);
  int Index = -1;
  EXPECT_TRUE(List.Find(u"c", Index));
  EXPECT_EQ(Index, 2);
  EXPECT_FALSE(List.Find(u"bb", Index));
  EXPECT_EQ(Index, 2);
  EXPECT_FALSE(List.Find(u"", Index));
  EXPECT_EQ(Index, 0);
  EXPECT_FALSE(List.Find(u"z", Index));
  EXPECT_EQ(Index, 3);
}

TEST(FindSpecialWordAt, TheLongestListedWordThatBeginsThere) {
  const TNvLSpecialWordList List =
      MakeList({{u"New", 1}, {u"New York", 2}, {u"Newark", 3}, {u"+1", 4}, {u"+2", 5}});
  struct Case {
    std::u16string Text;
    std::int32_t P;
    int Found;  // -1: none
  } Cases[] = {
      {u"New York", 0, 3},       // the whole rest of the text is listed
      {u"New York City", 0, 3},  // the item before the insertion point is a prefix
      {u"in New York", 3, 3},
      {u"New Jersey", 0, 2},
      {u"Newton", 0, 2},  // walks back over "Newark" and "New York", which share the stem
      {u"Ne", 0, -1},
      {u"Apple", 0, -1},
      {u"+1x", 0, 0},
      {u"+3", 0, -1},  // "+2" is no prefix and "+1" has no stem to walk back with
  };
  for (const auto& C : Cases) {
    const std::optional<int> Found = FindSpecialWordAt(List, C.Text, C.P);
    EXPECT_EQ(Found.value_or(-1), C.Found) << Testing::ToUtf8(C.Text);
  }
}

TEST(SpecialWordAt, TheWordMustNotRunOnIntoALetterOrDigit) {
  const TNvLSpecialWordList List = MakeList({{u"New York", 7}, {u"x", 8}});
  struct Case {
    std::u16string Text;
    std::int32_t P;
    std::int32_t End;  // -1: none
  } Cases[] = {
      {u"New York", 0, 8},    {u"New York, NY", 0, 8}, {u"New York City", 0, 8},
      {u"New Yorker", 0, -1}, {u"New York2", 0, -1},   {u"New York\u0161", 0, -1},
      {u"a New York", 2, 10},
  };
  for (const auto& C : Cases) {
    const auto Match = SpecialWordAt(List, C.Text, C.P);
    EXPECT_EQ(Match ? Match->End : -1, C.End) << Testing::ToUtf8(C.Text);
    if (Match) {
      EXPECT_EQ(Match->Flags, 7);
    }
  }
}

std::string Tokens(const std::u16string& Text, const TNvLSpecialWordList& List) {
  const TNvLWordList Words(Text, woUnescape, &List);
  EXPECT_EQ(Testing::CoverageProblem(Words, Text), "") << Testing::ToUtf8(Text);
  return Render(Words, Text);
}

TEST(SplitAtSpecialWord, TheRunScannerTakesListedWordsWhole) {
  const TNvLSpecialWordList List =
      MakeList({{u"New York", 0x1234}, {u"3D", 0x0007}, {u"a ", 0x0009}, {u"NASA", 0x0042}});
  // A listed word that reaches over white space: the scanner goes on behind it.
  EXPECT_EQ(Tokens(u"I love New York.", List),
            "I|wkWord|0x0001 ␠|wkSpace|0x0001 love|wkWord|0x0004 ␠|wkSpace|0x0001 "
            "New␠York|wkSpecial|0x1234 .|wkPunctuation|0x0000|1");
  // Digits directly before the first letter belong to the word; the rest is added around it.
  EXPECT_EQ(Tokens(u"(3D)", List),
            "(|wkPunctuation|0x0000 3D|wkSpecial|0x0007 )|wkPunctuation|0x0000");
  EXPECT_EQ(Tokens(u"New Yorker", List), "New|wkWord|0x0005 ␠|wkSpace|0x0001 Yorker|wkWord|0x0005");
  // Ending inside white space: the scanner goes on there in the blank state.
  EXPECT_EQ(Tokens(u"a  b", List), "a␠|wkSpecial|0x0009 ␠|wkSpace|0x0001 b|wkWord|0x0114");
  EXPECT_EQ(Tokens(u"NASA", List), "NASA|wkSpecial|0x0042");
  EXPECT_EQ(Tokens(u"New York<b>x", List),
            "New␠York|wkSpecial|0x1234 <b>|wkMarkup|0x0000 x|wkWord|0x0004");
  // Only the first letter of a run is looked at; the marking pass finds the rest.
  EXPECT_EQ(Tokens(u"x-NASA", List), "x|wkWord|0x0004 -|wkOperator|0x000A NASA|wkSpecial|0x0042");
}

TEST(SplitAtSpecialWord, ASpecialWordEndingAtMarkupOrInlineCode) {
  const TNvLSpecialWordList List = MakeList({{u"a <ut>b", 0x0005}, {u"c <b", 0x0006}});
  EXPECT_EQ(Tokens(u"a <ut>b</ut> x", List),
            "a␠<ut>b|wkSpecial|0x0005 </ut>|wkMarkup|0x0000 ␠|wkSpace|0x0001 x|wkWord|0x0004");
  EXPECT_EQ(Tokens(u"c <b>", List), "c␠<b|wkSpecial|0x0006 >|wkOperator|0x0005");
}

TEST(MarkSpecialWords, ListedWordsWithCapitalsButNeverTheFirstEntry) {
  const TNvLSpecialWordList List = MakeList({{u"NASA", 0x0042}, {u"A", 1}, {u"nasa", 3}});
  const std::u16string Text = u"NASA x NASA A nasa x-nasa";
  TNvLWordList Words(Text, woUnescape, nullptr);
  MarkSpecialWords(Words, Text, &List);
  EXPECT_EQ(Render(Words, Text),
            "NASA|wkWord|0x0003 ␠|wkSpace|0x0001 x|wkWord|0x0004 ␠|wkSpace|0x0001 "
            "NASA|wkSpecial|0x0042 ␠|wkSpace|0x0001 A|wkWord|0x0111 ␠|wkSpace|0x0001 "
            "nasa|wkWord|0x0004 ␠|wkSpace|0x0001 x|wkWord|0x0004 -|wkOperator|0x000A "
            "nasa|wkWord|0x0004");
  MarkSpecialWords(Words, Text, nullptr);  // no list: nothing happens
  EXPECT_EQ(Words.Words[0].Kind, wkWord);
}

TEST(MarkSpecialWords, WithoutAListNothingIsMarked) {
  const std::u16string Text = u"x-NASA";
  const TNvLWordList Words(Text, woUnescape, nullptr);
  EXPECT_EQ(Render(Words, Text), "x|wkWord|0x0004 -|wkOperator|0x000A NASA|wkWord|0x0003");
}

}  // namespace
}  // namespace Norvik::Lang
