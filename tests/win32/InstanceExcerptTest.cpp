// The excerpt the instance panel shows of a very long segment.

#include <gtest/gtest.h>

#include <string>

#include "review/win32/UInstanceExcerpt.h"

namespace {

using namespace Norvik::Review::Win32;

constexpr std::size_t Limit = 400;

// Words of five letters and a space, the word to mark at word number At.
std::u16string Filler(std::size_t Words, std::size_t At, std::u16string_view Word) {
  std::u16string Text;
  for (std::size_t i = 0; i < Words; ++i) {
    Text += i == At ? std::u16string(Word) : u"abcde";
    Text += u' ';
  }
  return Text;
}

TTextMarks Find(const std::u16string& Text, std::u16string_view Word) {
  TTextMarks Marks;
  for (auto At = Text.find(Word); At != std::u16string::npos; At = Text.find(Word, At + 1))
    Marks.emplace_back(static_cast<std::int32_t>(At), static_cast<std::int32_t>(Word.size()));
  return Marks;
}

bool StartsWith(const std::u16string& Text, std::u16string_view Head) {
  return Text.compare(0, Head.size(), Head) == 0;
}

bool EndsWith(const std::u16string& Text, std::u16string_view Tail) {
  return Text.size() >= Tail.size() &&
         Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}

TEST(InstanceExcerpt, ShortTextsAreShownWhole) {
  for (const std::u16string& Text :
       {std::u16string(), std::u16string(u"hisa in Hisa"), std::u16string(Limit, u'q')}) {
    const TTextMarks Marks = Find(Text, u"hisa");
    const TInstanceExcerpt E = InstanceExcerpt(Text, Marks, Limit);
    EXPECT_EQ(E.Text, Text);
    EXPECT_EQ(E.Marks, Marks);
    EXPECT_FALSE(E.Shortened);
  }
}

// Where the first occurrence stands decides which ends are cut; the marked word is always
// inside, marked at its place, and every cut is marked.
TEST(InstanceExcerpt, LongTextsAreCutAroundTheFirstOccurrence) {
  const struct {
    std::size_t At;  // word number of the occurrence, of 1000 words
    bool CutBefore, CutAfter;
  } Cases[] = {{0, false, true}, {10, false, true}, {500, true, true}, {999, true, false}};
  for (const auto& Case : Cases) {
    const std::u16string Text = Filler(1000, Case.At, u"hisaz");
    const TInstanceExcerpt E = InstanceExcerpt(Text, Find(Text, u"hisaz"), Limit);
    EXPECT_TRUE(E.Shortened);
    EXPECT_EQ(StartsWith(E.Text, ExcerptCutBefore), Case.CutBefore) << Case.At;
    EXPECT_EQ(EndsWith(E.Text, ExcerptCutAfter), Case.CutAfter) << Case.At;
    EXPECT_LE(E.Text.size(), Limit + 8) << Case.At;
    EXPECT_GE(E.Text.size(), Limit - 40) << Case.At;
    ASSERT_EQ(E.Marks.size(), 1u) << Case.At;
    EXPECT_EQ(E.Text.substr(static_cast<std::size_t>(E.Marks[0].first), 5), u"hisaz") << Case.At;
    // Cut at spaces: no word is shown in part.
    const std::u16string Inner = E.Text.substr(
        Case.CutBefore ? 4 : 0, E.Text.size() - (Case.CutBefore ? 4 : 0) - (Case.CutAfter ? 4 : 0));
    EXPECT_TRUE(StartsWith(Inner, u"abcde ") || StartsWith(Inner, u"hisaz "))
        << "starts with a whole word";
    EXPECT_TRUE(EndsWith(Inner, u"abcde") || EndsWith(Inner, u"abcde ") ||
                EndsWith(Inner, u"hisaz "))
        << Case.At;
  }
}

// Every occurrence inside the excerpt is marked there; those outside, or cut through, are not.
TEST(InstanceExcerpt, MarksOutsideTheExcerptAreLeftOut) {
  std::u16string Text;
  while (Text.size() < 100000) Text += u"qwerzx blorfik, ";
  const TTextMarks Marks = Find(Text, u"qwerzx");
  const TInstanceExcerpt E = InstanceExcerpt(Text, Marks, Limit);
  EXPECT_EQ(E.Marks, Find(E.Text, u"qwerzx"));
  EXPECT_GT(E.Marks.size(), 20u);
  EXPECT_LT(E.Marks.size(), 30u);

  // A mark that runs over the cut is not carried into the excerpt.
  const std::u16string Long(10000, u'q');
  const TInstanceExcerpt One = InstanceExcerpt(Long, {{0, 10000}}, Limit);
  EXPECT_TRUE(One.Marks.empty());
  EXPECT_EQ(One.Text, std::u16string(Limit, u'q') + ExcerptCutAfter) << "no space to cut at";
}

// A cut never parts a surrogate pair or a CR LF line break.
TEST(InstanceExcerpt, CutsKeepPairsTogether) {
  const std::u16string Pairs[] = {u"\U0001D400", u"\r\n"};
  for (const std::u16string& Pair : Pairs) {
    std::u16string Text;
    while (Text.size() < 3000) Text += Pair;
    Text += u"hisa";
    while (Text.size() < 6000) Text += Pair;
    for (std::size_t Shift = 0; Shift < 2; ++Shift) {
      const std::u16string Shifted = Text.substr(Shift);
      const TInstanceExcerpt E = InstanceExcerpt(Shifted, Find(Shifted, u"hisa"), Limit);
      std::u16string Inner = E.Text.substr(4, E.Text.size() - 8);
      ASSERT_EQ(E.Marks.size(), 1u);
      const auto Word = static_cast<std::size_t>(E.Marks[0].first) - 4;
      EXPECT_EQ(Inner.substr(Word, 4), u"hisa");
      Inner.erase(Word, 4);
      EXPECT_EQ(Inner.size() % 2, 0u) << "whole pairs only";
      for (std::size_t i = 0; i + 1 < Inner.size(); i += 2)
        ASSERT_EQ(Inner.substr(i, 2), Pair) << i << " shift " << Shift;
    }
  }
}

// Without occurrences the excerpt is the segment's beginning.
TEST(InstanceExcerpt, WithoutMarksFromTheStart) {
  const std::u16string Text = Filler(1000, 1000, u"");
  const TInstanceExcerpt E = InstanceExcerpt(Text, {}, Limit);
  EXPECT_TRUE(StartsWith(E.Text, u"abcde abcde"));
  EXPECT_TRUE(EndsWith(E.Text, ExcerptCutAfter));
  EXPECT_TRUE(E.Marks.empty());
}

}  // namespace
