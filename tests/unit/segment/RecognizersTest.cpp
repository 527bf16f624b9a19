// Each recognizer on its own: where its token ends (0: none) and what it leaves in the working
// values, which it writes as soon as it has found its token.

#include <gtest/gtest.h>

#include <functional>

#include "SegmentRender.h"
#include "segment/URecognizers.h"
#include "segment/URunCache.h"

namespace Norvik::Lang {
namespace {

using Testing::ToUtf8;

using TScan = std::function<const char16_t*(const char16_t*, const char16_t*, TNvLScanValues&)>;

struct TScanCase {
  std::u16string Text;
  std::ptrdiff_t End;  // length of the token; 0 when there is none
  TNvLWordKind Kind;   // working kind afterwards (starts as wkWord)
  std::uint16_t Code;  // working flags afterwards (start as 0xABCD)
};

void Check(const char* Name, const TScan& Scan, std::initializer_list<TScanCase> Cases) {
  for (const auto& C : Cases) {
    TNvLScanValues W{wkWord, 0xABCD};
    const char16_t* First = C.Text.data();
    const char16_t* End = Scan(First, First + C.Text.size(), W);
    EXPECT_EQ(End - First, C.End) << Name << " " << ToUtf8(C.Text);
    EXPECT_EQ(W.WKind, C.Kind) << Name << " " << ToUtf8(C.Text);
    EXPECT_EQ(W.WFlags, C.Code) << Name << " " << ToUtf8(C.Text);
  }
}

constexpr std::uint16_t Kept = 0xABCD;

TEST(ScanIPAddress, FourGroupsUpTo255AndAnOptionalPrefix) {
  Check("ip", ScanIPAddress,
        {
            {u"1.2.3.4", 7, wkSpecial, scIPAddress},
            {u"255.255.255.255", 15, wkSpecial, scIPAddress},
            {u"0255.001.1.1", 12, wkSpecial, scIPAddress},  // leading zeros
            {u"256.1.1.1", 0, wkWord, Kept},
            {u"1.2.3.256", 0, wkWord, Kept},
            {u"99999999999.1.1.1", 0, wkWord, Kept},  // too large for any group
            {u"1.2.3", 0, wkWord, Kept},
            {u"1..2.3.4", 0, wkWord, Kept},
            {u".1.2.3.4", 0, wkWord, Kept},
            {u"1.2.3.4.", 0, wkSpecial, scIPAddress},  // written, then refused: a fifth group
            {u"1.2.3.4.5", 0, wkSpecial, scIPAddress},
            {u"1.2.3.4/32", 10, wkSpecial, scIPAddress},
            {u"1.2.3.4/0032", 12, wkSpecial, scIPAddress},
            {u"1.2.3.4/33", 7, wkSpecial, scIPAddress},  // the prefix is left out
            {u"1.2.3.4/", 7, wkSpecial, scIPAddress},
            {u"1.2.3.4/x", 7, wkSpecial, scIPAddress},
            {u"1.2.3.4:80", 7, wkSpecial, scIPAddress},
            {u"1.2.3.4a", 7, wkSpecial, scIPAddress},
        });
}

TEST(ScanGroupedNumber, DotDecimalCommaGroups) {
  auto Scan = [](const char16_t* F, const char16_t* L, TNvLScanValues& W) {
    return ScanGroupedNumber(F, L, u'.', u',', W);
  };
  Check("grouped .", Scan,
        {
            {u"1,234,567.89", 12, wkNumber, Kept},
            {u"1234567,890", 11, wkNumber, Kept},  // the part before a group has any length
            {u"1,23", 0, wkNumber, Kept},          // a group of two: none, but written
            {u"1,2345", 0, wkNumber, Kept},
            {u"1,234,", 0, wkNumber, Kept},
            {u"12.5", 4, wkNumber, Kept},
            {u"5.", 2, wkNumber, Kept},  // the separator without digits belongs to it
            {u".5", 2, wkNumber, Kept},
            {u".", 1, wkNumber, Kept},
            {u"x", 0, wkNumber, Kept},
            {u"1.2.3", 3, wkNumber, Kept},
            {u"1e5", 3, wkNumber, Kept},
            {u"1E+5", 4, wkNumber, Kept},
            {u"3.14e-10", 8, wkNumber, Kept},
            {u"1.e5", 4, wkNumber, Kept},
            {u"1e5.", 4, wkNumber, Kept},
            {u"1e5.25", 6, wkNumber, Kept},
            {u"1e5,000", 7, wkNumber, Kept},  // exponents may be grouped too
            {u"1e5,00", 1, wkNumber, Kept},   // a bad group there drops the whole exponent
            {u"1e", 1, wkNumber, Kept},
            {u"1e+", 1, wkNumber, Kept},
            {u"1e.", 3, wkNumber, Kept},  // something after the sign: the separator
            {u"e5", 0, wkNumber, Kept},
        });
}

TEST(ScanGroupedNumber, CommaDecimalDotGroups) {
  auto Scan = [](const char16_t* F, const char16_t* L, TNvLScanValues& W) {
    return ScanGroupedNumber(F, L, u',', u'.', W);
  };
  Check("grouped ,", Scan,
        {
            {u"1.234.567,89", 12, wkNumber, Kept},
            {u"12,34", 5, wkNumber, Kept},
            {u"1,2345", 6, wkNumber, Kept},
            {u"1.2", 0, wkNumber, Kept},
            {u"100.200.255.255.000", 19, wkNumber, Kept},
        });
}

TEST(ScanNumber, HexadecimalDecimalAndExponent) {
  auto Dot = [](const char16_t* F, const char16_t* L, TNvLScanValues& W) {
    return ScanNumber(F, L, u'.', W);
  };
  Check("number .", Dot,
        {
            {u"0x1F", 4, wkNumber, Kept},
            {u"0X1fz", 4, wkNumber, Kept},
            {u"0x", 0, wkWord, Kept},
            {u"0xg", 0, wkWord, Kept},  // no decimal fallback after "0x"
            {u"12.5", 4, wkNumber, Kept},
            {u"12.", 2, wkNumber, Kept},  // a separator without digits is not part of it
            {u"12.e5", 5, wkNumber, Kept},
            {u"12.e", 2, wkNumber, Kept},
            {u"1e5.", 4, wkNumber, Kept},  // ... but it is after an exponent
            {u"1e+5.5", 6, wkNumber, Kept},
            {u".5", 2, wkNumber, Kept},
            {u".", 0, wkWord, Kept},
            {u"e5", 0, wkWord, Kept},  // an exponent needs something before it
            {u"1,5", 1, wkNumber, Kept},
            {u"x", 0, wkWord, Kept},
        });
  auto Comma = [](const char16_t* F, const char16_t* L, TNvLScanValues& W) {
    return ScanNumber(F, L, u',', W);
  };
  Check("number ,", Comma,
        {
            {u"1,5", 3, wkNumber, Kept},
            {u"1.5", 1, wkNumber, Kept},
        });
}

TEST(ScanVersion, GroupsOfDigitsAndABuildNumber) {
  Check("version", ScanVersion,
        {
            {u"1.2", 3, wkSpecial, scVersion},
            {u"10.0.0.256", 10, wkSpecial, scVersion},
            {u"1.2.3.4.5", 9, wkSpecial, scVersion},
            {u"1.2.3.", 3, wkSpecial, scVersion},  // an empty group ends it after the second
            {u"1.2.3.x", 3, wkSpecial, scVersion},
            {u"2.0.1(5)", 8, wkSpecial, scVersion},
            {u"2.0(5", 3, wkSpecial, scVersion},
            {u"2.0()", 3, wkSpecial, scVersion},
            {u"2.0(x)", 3, wkSpecial, scVersion},
            {u"1", 0, wkWord, Kept},
            {u"1.", 0, wkWord, Kept},
            {u".1", 0, wkWord, Kept},
            {u"1.x", 0, wkWord, Kept},
        });
}

TEST(ScanURL, WithScheme) {
  auto Scan = [](const char16_t* F, const char16_t* L, TNvLScanValues& W) {
    return ScanURL(F, L, true, W);
  };
  const std::u16string Full = u"http://user:pw@example.com:8080/a/b?q=1&r=%20#frag";
  Check("url", Scan,
        {
            {Full, static_cast<std::ptrdiff_t>(Full.size()), wkSpecial, scURL},
            {u"http://example.com", 18, wkSpecial, scURL},
            {u"https://a.b/", 12, wkSpecial, scURL},
            {u"https://a.b/c/", 14, wkSpecial, scURL},  // an empty last segment is fine
            {u"http://[::1]:80/x", 17, wkSpecial, scURL},
            {u"http://a/b?x=1/2?3#f/g", 22, wkSpecial, scURL},
            {u"http://a/%41b", 13, wkSpecial, scURL},
            {u"http://a.b/c\u00E9", 12, wkSpecial, scURL},  // stops at a non-ASCII letter
            {u"mailto:a", 8, wkSpecial, scURL},
            {u"file:/x", 7, wkSpecial, scURL},
            {u"Nota:texto", 10, wkSpecial, scURL},
            {u"a+b-c.d:x", 9, wkSpecial, scURL},
            {u"file:///x", 0, wkWord, Kept},  // empty host
            {u"http://", 0, wkWord, Kept},
            {u"http://[::1", 0, wkWord, Kept},
            {u"http://a:/", 0, wkWord, Kept},    // a port needs digits
            {u"http://a:80x", 0, wkWord, Kept},  // the authority must end in "/" or the range
            {u"http://a?q", 0, wkWord, Kept},    // a query right after the host
            {u"http://a#f", 0, wkWord, Kept},
            {u"http://a//b", 0, wkWord, Kept},
            {u"http://a/b//c", 0, wkWord, Kept},
            {u"http://a/?q", 0, wkWord, Kept},  // an empty segment before the query
            {u"http://a/%4", 0, wkWord, Kept},
            {u"abc:", 0, wkWord, Kept},  // neither authority nor path
            {u"1abc:x", 0, wkWord, Kept},
            {u"abc", 0, wkWord, Kept},
            {u"C:\\new", 0, wkWord, Kept},
        });
}

TEST(ScanURL, WithoutSchemeTheRangeIsAnAuthority) {
  auto Scan = [](const char16_t* F, const char16_t* L, TNvLScanValues& W) {
    return ScanURL(F, L, false, W);
  };
  Check("url", Scan,
        {
            {u"example.com", 11, wkSpecial, scURL},
            {u"a@b.c", 5, wkSpecial, scURL},
            {u"a:b@c.d:25/x", 12, wkSpecial, scURL},
            {u"a:b", 0, wkWord, Kept},  // no "@": the ":" starts a port without digits
            {u"@b", 2, wkSpecial, scURL},
            {u"/x", 0, wkWord, Kept},
        });
}

TEST(ScanEmail, AnAtAfterTheFirstCodeUnitAndADotInTheHost) {
  Check("email", ScanEmail,
        {
            {u"john.doe@example.com", 20, wkSpecial, scURL},
            {u"a@b.c", 5, wkSpecial, scURL},
            {u"a@b.c.", 6, wkSpecial, scURL},
            {u"@b.c", 0, wkWord, Kept},
            {u"a@.c", 0, wkWord, Kept},
            {u"a@b", 0, wkWord, Kept},
            {u"a@b@c.d", 0, wkWord, Kept},
            {u"a@b.c>", 0, wkWord, Kept},  // the address decides: ">" is no host character
            {u"abc", 0, wkWord, Kept},
        });
}

TEST(ScanHostName, OnlyAfterAKnownLowercasePrefix) {
  Check("host", ScanHostName,
        {
            {u"www.example.com", 15, wkSpecial, scURL},
            {u"ftp.x.org/pub", 13, wkSpecial, scURL},
            {u"smtp.x", 6, wkSpecial, scURL},
            {u"mail.x", 6, wkSpecial, scURL},
            {u"webmail.x.y", 11, wkSpecial, scURL},
            {u"WWW.EXAMPLE.COM", 0, wkWord, Kept},
            {u"wwwx.a", 0, wkWord, Kept},
            {u"web.x", 0, wkWord, Kept},
        });
}

TEST(ScanWildcardAndExtension, ADotAndLettersOrDigits) {
  Check("wildcard", ScanWildcard,
        {
            {u"*.docx", 6, wkSpecial, scWildcard},
            {u"*.\u010D", 3, wkSpecial, scWildcard},
            {u"*.a-b", 3, wkSpecial, scWildcard},
            {u"*.", 0, wkWord, Kept},
            {u"*.*", 0, wkWord, Kept},
            {u"*x", 0, wkWord, Kept},
        });
  Check("extension", ScanExtension,
        {
            {u".NET", 4, wkSpecial, scExtension},
            {u".1", 2, wkSpecial, scExtension},
            {u".a.b", 2, wkSpecial, scExtension},
            {u".\u00FC", 2, wkSpecial, scExtension},
            {u".", 0, wkWord, Kept},
            {u"..", 0, wkWord, Kept},
            {u"a.b", 0, wkWord, Kept},
        });
}

TEST(ScanEntity, NamedDecimalAndHexadecimalReferences) {
  Check("entity", ScanEntity,
        {
            {u"&amp;", 5, wkSpecial, scEntity},
            {u"&#169;", 6, wkSpecial, scEntity},
            {u"&#x1F;", 6, wkSpecial, scEntity},
            {u"&1;", 3, wkSpecial, scEntity},
            {u"&amp;x", 5, wkSpecial, scEntity},
            {u"&#;", 0, wkWord, Kept},
            {u"&#xG;", 0, wkWord, Kept},
            {u"&#X1F;", 0, wkWord, Kept},  // only a lowercase x
            {u"&amp", 0, wkWord, Kept},
            {u"&a b;", 0, wkWord, Kept},
            {u"&;", 0, wkWord, Kept},
        });
}

TEST(ScanOperator, TheLongestRowWins) {
  Check("operator", ScanOperator,
        {
            {u"...", 3, wkOperator, 16},
            {u"..", 0, wkWord, Kept},
            {u"<>", 2, wkOperator, 2},
            {u"<=x", 2, wkOperator, 4},
            {u">=", 2, wkOperator, 6},
            {u"===", 2, wkOperator, 1},
            {u"<", 1, wkOperator, 3},
            {u"x-ray", 1, wkOperator, 14},
            {u"\u2215", 1, wkOperator, 9},
            {u"(", 0, wkWord, Kept},
        });
}

// Every row of the table as the tokenizer sees it: one operator alone is one wkOperator entry.
TEST(OperatorMappings, EachRowAloneIsOneOperatorWithItsCode) {
  const struct {
    const char16_t* Text;
    std::uint16_t Code;
  } Rows[] = {
      {u"...", 16},    {u"<>", 2},     {u"<=", 4},      {u">=", 6},      {u"==", 1},
      {u"=", 1},       {u"<", 3},      {u">", 5},       {u"\u2260", 2},  {u"\u2264", 4},
      {u"\u2265", 6},  {u"\u2248", 7}, {u"\u2261", 8},  {u"/", 9},       {u"\u2215", 9},
      {u"\u00F7", 9},  {u"-", 10},     {u"\u2212", 10}, {u"\u2310", 11}, {u"\u00B1", 12},
      {u"\u221E", 13}, {u"x", 14},     {u"*", 14},      {u"+", 15},
  };
  ASSERT_EQ(OperatorMappings.size(), std::size(Rows));
  for (std::size_t I = 0; I < std::size(Rows); ++I) {
    EXPECT_EQ(OperatorMappings[I].Text, Rows[I].Text) << I;
    EXPECT_EQ(OperatorMappings[I].Code, Rows[I].Code) << I;
    const std::u16string Text = std::u16string(u"a ") + Rows[I].Text;
    const TNvLWordList List(Text, woUnescape, nullptr);
    ASSERT_EQ(List.Words.size(), 3u) << I;
    // A lone "x" is a word: only an operator may begin where punctuation or symbols are.
    EXPECT_EQ(List.Words[2].Kind, I == 21 ? wkWord : wkOperator) << I;
    if (I != 21) {
      EXPECT_EQ(List.Words[2].Flags, Rows[I].Code) << I;
    }
  }
}

// Over a run with summaries the URL recognizers look their runs up instead of walking them; for
// every range inside a text they must end where the walk ends and leave the same working values.
TEST(ScanURL, RunSummariesGiveTheSameTokensForEveryRange) {
  const std::u16string Texts[] = {
      u"http://u:p@h.si:80/a/b%41/?q=1#f%4",
      u"a,b@c.d/e//f/;a@[1:2]:9/x%4",
      u"www.a%41b/c/%41/d?e%2#f%",
      u"x:a/b%41:c@d/%4a//e",
      u"ftp.a/b/c/\"d@e.f/g/h/",
      u"a@b.c/d/e/f/@g.h/%41%4",
      u"mail.x:8/y//z/w%41/%4/",
      u"s:/a:/b:///c@d.e:1",
  };
  using TUrlScan = const char16_t* (*)(const char16_t*, const char16_t*, TNvLScanValues&);
  const std::pair<const char*, TUrlScan> Scans[] = {
      {"ScanURL with scheme", [](const char16_t* F, const char16_t* L,
                                 TNvLScanValues& W) { return ScanURL(F, L, true, W); }},
      {"ScanURL without scheme", [](const char16_t* F, const char16_t* L,
                                    TNvLScanValues& W) { return ScanURL(F, L, false, W); }},
      {"ScanEmail", ScanEmail},
      {"ScanHostName", ScanHostName},
  };
  for (const std::u16string& T : Texts) {
    TNvLRunCache Run;
    Run.Build(T.data(), T.data() + T.size());
    for (std::size_t A = 0; A < T.size(); ++A) {
      for (std::size_t B = A + 1; B <= T.size(); ++B) {
        for (const auto& [Name, Scan] : Scans) {
          TNvLScanValues Walked{wkWord, 0xABCD, nullptr};
          TNvLScanValues Looked{wkWord, 0xABCD, &Run};
          const char16_t* E1 = Scan(T.data() + A, T.data() + B, Walked);
          const char16_t* E2 = Scan(T.data() + A, T.data() + B, Looked);
          ASSERT_EQ(E1 - T.data(), E2 - T.data())
              << Name << " over [" << A << ", " << B << ") of " << ToUtf8(T);
          ASSERT_EQ(Walked.WKind, Looked.WKind) << Name << " " << ToUtf8(T.substr(A, B - A));
          ASSERT_EQ(Walked.WFlags, Looked.WFlags) << Name << " " << ToUtf8(T.substr(A, B - A));
        }
      }
    }
  }
}

}  // namespace
}  // namespace Norvik::Lang
