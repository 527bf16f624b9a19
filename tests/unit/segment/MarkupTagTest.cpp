// The markup tag grammar on its own: where a tag that begins at P ends (P when none does).

#include <gtest/gtest.h>

#include "SegmentRender.h"
#include "segment/USegment.h"

namespace Norvik::Lang {
namespace {

using Testing::ToUtf8;

TEST(ScanMarkupTag, TagsAndNonTags) {
  struct Case {
    std::u16string Text;
    std::int32_t End;  // from P = 0; 0: no tag
  } Cases[] = {
      {u"<b>", 3},
      {u"<b>x", 3},
      {u"</b>", 4},
      {u"</b >", 5},
      {u"</b\n>", 5},
      {u"</ b>", 0},
      {u"</b/>", 0},
      {u"</>", 0},
      {u"<br/>", 5},
      {u"<br />", 6},
      {u"<br / >", 0},  // nothing may stand between "/" and ">"
      {u"<a  >", 5},
      {u"<a href='x.html'>", 17},
      {u"<img src = 'a.png'/>", 20},
      {u"<a b=\"x'y\">", 11},
      {u"<a b = \"1\" c='2'>", 17},
      {u"<a\tb='1'\n/>", 11},
      {u"<a b='1'c='2'>", 0},  // attributes are separated by white space
      {u"<input disabled>", 0},
      {u"<a b=>", 0},
      {u"<a b=x>", 0},  // values are quoted
      {u"<a b='x>", 0},
      {u"<a b='x<y'>", 0},
      {u"<a b='&amp;'>", 13},
      {u"<a b='&#169;'>", 14},
      {u"<a b='&#x1F;'>", 14},
      {u"<a b='&#X1F;'>", 0},
      {u"<a b='&#;'>", 0},
      {u"<a b='&;'>", 0},
      {u"<a b='a & b'>", 0},
      {u"<a b='&amp'>", 0},
      {u"< b>", 0},
      {u"<!-- note -->", 0},
      {u"<b", 0},
      {u"<", 0},
      {u"<1a>", 0},
      {u"<h1>", 4},
      {u"<:a>", 4},
      {u"<_x:y-z.1>", 10},
      {u"<\u00E4>", 3},
      {u"<a\u0661>", 4},  // decimal digits of any script
      {u"<a\u00A0b='1'>", 9},
      {u"<ut>", 4},  // as a tag; the run scanner looks for inline code first
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(ScanMarkupTag(C.Text, 0), C.End) << ToUtf8(C.Text);
  }
}

TEST(ScanMarkupTag, StartsOnlyAtALessThanSignInsideTheText) {
  const std::u16string Text = u"x<b>y";
  EXPECT_EQ(ScanMarkupTag(Text, 1), 4);
  EXPECT_EQ(ScanMarkupTag(Text, 0), 0);
  EXPECT_EQ(ScanMarkupTag(Text, 2), 2);
  EXPECT_EQ(ScanMarkupTag(Text, 5), 5);
  EXPECT_EQ(ScanMarkupTag(Text, -1), -1);
}

}  // namespace
}  // namespace Norvik::Lang
