// The dispatcher: which recognizer is tried when, which candidate is accepted, and what a rejected
// candidate leaves behind.

#include <gtest/gtest.h>

#include "SegmentRender.h"
#include "segment/USegment.h"

namespace Norvik::Lang {
namespace {

using Testing::ToUtf8;

struct TDispatchCase {
  std::u16string Text;
  std::ptrdiff_t End;  // 0: nothing recognized
  TNvLWordKind Kind;
  std::uint16_t Flags;
};

void CheckDispatch(std::initializer_list<TDispatchCase> Cases) {
  const TNvLWordList Owner(u"", 0, nullptr);
  for (const auto& C : Cases) {
    TNvLWordKind Kind = wkWord;
    std::uint16_t Flags = 0xABCD;
    const char16_t* First = C.Text.data();
    const char16_t* End = RecognizeSpecial(First, First + C.Text.size(), Kind, &Owner, Flags);
    EXPECT_EQ(End - First, C.End) << ToUtf8(C.Text);
    EXPECT_EQ(Kind, C.Kind) << ToUtf8(C.Text);
    EXPECT_EQ(Flags, C.Flags) << ToUtf8(C.Text);
  }
}

TEST(RecognizeSpecial, NothingFoundLeavesTheKindAndReportsTheCharacterFlags) {
  CheckDispatch({
      {u"abc", 0, wkWord, 0x0114},
      {u"a1b", 0, wkWord, 0x011C},  // digits without punctuation open no number group
      {u"(abc", 0, wkWord, 0x0024},
      {u"\u00B0", 0, wkWord, 0x0080},
  });
}

TEST(RecognizeSpecial, DigitsOnlyAreANumberAtOnce) {
  CheckDispatch({
      {u"7", 1, wkNumber, wfDigit},
      {u"0123456789", 10, wkNumber, wfDigit},
  });
}

TEST(RecognizeSpecial, NumberGroupInOrder) {
  CheckDispatch({
      {u"0255.1.1.1", 10, wkSpecial, scIPAddress},  // address before version
      {u"10.0.0.256", 10, wkSpecial, scVersion},
      {u"1.2.3.4:80", 7, wkSpecial, scIPAddress},  // stops in front of ":"
      {u"2.0", 3, wkNumber, 0x0028},               // grouped number before version
      {u"2.0.1(5)", 8, wkSpecial, scVersion},
      {u"1,234,567.89", 12, wkNumber, 0x0028},
      {u"1.234.567,89", 12, wkNumber, 0x0028},
      {u"12,34", 5, wkNumber, 0x0028},
      {u"123.", 4, wkNumber, 0x0028},
      {u"0x1F", 4, wkNumber, 0x000E},  // the hexadecimal number
      {u"1.5)", 3, wkNumber, 0x0028},  // stops in front of a break character
      {u"1,5-", 3, wkNumber, 0x0028},
      {u"1,234,", 1, wkNumber, 0x0028},       // a number may not stop at "," ...
      {u"1.2.3.x", 3, wkSpecial, scVersion},  // ... nor at "."; a version may
      {u".5", 2, wkNumber, 0x0028},           // digits and punctuation open it too
      {u"x1.5", 1, wkOperator, 14},           // no number here, but "x"
  });
}

// A recognizer writes its kind and code before the acceptance test, so a rejected IPv4 candidate
// leaves code 1 behind for the number accepted after it.
TEST(RecognizeSpecial, ANumberAfterARejectedAddressCarriesItsCode) {
  CheckDispatch({
      {u"100.200.255.255.000", 19, wkNumber, scIPAddress},
  });
}

// After a rejected version candidate (code 3) the punctuation and operator groups are closed:
// an e-mail address that begins with a version-like number is not seen.
TEST(RecognizeSpecial, ARejectedCandidateClosesTheLaterGroups) {
  CheckDispatch({
      {u"1.2a@b.com", 0, wkWord, 0x002C},
      {u"a1.2@b.com", 10, wkSpecial, scURL},
  });
}

TEST(RecognizeSpecial, PunctuationGroupInOrder) {
  CheckDispatch({
      {u"http://a.b/c", 12, wkSpecial, scURL},
      {u"a@b.c", 5, wkSpecial, scURL},
      {u"www.a.b", 7, wkSpecial, scURL},
      {u"*.docx", 6, wkSpecial, scWildcard},
      {u"&amp;x", 5, wkSpecial, scEntity},  // a reference counts wherever it ends
      {u".NET", 4, wkSpecial, scExtension},
      {u".NET\u00E9", 5, wkSpecial, scExtension},
      {u".g.", 2, wkSpecial, scExtension},
      {u"a@b.c\u00E9", 0, wkWord, 0x0024},  // stops in front of a letter: refused
      {u"-ray", 1, wkOperator, 10},         // an operator counts wherever it ends
      {u"x-ray", 1, wkOperator, 14},
      {u"...x", 3, wkOperator, 16},
      {u"+5", 1, wkOperator, 15},
  });
}

}  // namespace
}  // namespace Norvik::Lang
