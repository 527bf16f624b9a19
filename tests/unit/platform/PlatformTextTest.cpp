/*
 * Checks the text services: character categories, case, locale order, code pages, number formats
 * and word search. The order is tested in layers. The comparisons are checked on known pairs, the
 * sort keys must agree with the comparisons, and StableLocaleOrder must agree with a stable sort
 * by them. A shared list of awkward texts feeds the last two, so a text added there tests both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/UnicodeCategory.h"

using namespace Norvik::Platform;

// Each UTF-16 unit is judged alone, so both halves of a surrogate pair are Cs whatever character
// they form together. U+0378 and U+FFFF are unassigned and give Cn.
TEST(UnicodeCategory, ClassifiesCodeUnitsOnTheirOwn) {
  struct Case {
    char16_t unit;
    GeneralCategory category;
  } cases[] = {
      {u'a', GeneralCategory::Ll},   {u'Z', GeneralCategory::Lu},   {u'7', GeneralCategory::Nd},
      {u'.', GeneralCategory::Po},   {u'_', GeneralCategory::Pc},   {u'-', GeneralCategory::Pd},
      {u'+', GeneralCategory::Sm},   {u'$', GeneralCategory::Sc},   {u' ', GeneralCategory::Zs},
      {0x010D, GeneralCategory::Ll}, {0x010C, GeneralCategory::Lu}, {0x00B7, GeneralCategory::Po},
      {0x2019, GeneralCategory::Pf}, {0x00A0, GeneralCategory::Zs}, {0x2028, GeneralCategory::Zl},
      {0xD83D, GeneralCategory::Cs}, {0xDE00, GeneralCategory::Cs}, {0xE000, GeneralCategory::Co},
      {0x0378, GeneralCategory::Cn}, {0x4E00, GeneralCategory::Lo}, {0x01C5, GeneralCategory::Lt},
      {0x0301, GeneralCategory::Mn}, {0x00BD, GeneralCategory::No}, {0x0000, GeneralCategory::Cc},
      {0x200B, GeneralCategory::Cf}, {0xAC00, GeneralCategory::Lo}, {0xFFFF, GeneralCategory::Cn},
  };
  for (const auto& c : cases) {
    // The cast makes a failure print the unit as a hexadecimal number.
    EXPECT_EQ(GetGeneralCategory(c.unit), c.category) << std::hex << int(c.unit);
  }
}

TEST(TextServices, LowerCaseKeepsLengthAndFoldsNonAscii) {
  EXPECT_EQ(LowerCase(u"ŠČž"), u"ščž");
  EXPECT_EQ(LowerCase(u"QWERZ Črka"), u"qwerz črka");
  // A surrogate pair is left alone and the length never changes.
  std::u16string withPair = u"A\xD801\xDC00Z";
  EXPECT_EQ(LowerCase(withPair).size(), withPair.size());
  EXPECT_TRUE(ContainsLowerLetter(u"ŠČž"));
  EXPECT_FALSE(ContainsLowerLetter(u"ČRKA-12"));
}

TEST(TextServices, LocaleComparisonIsLinguisticAndCaseSensitive) {
  EXPECT_LT(CompareLocale(u"apple", u"Banana"), 0);  // not code-unit order
  EXPECT_LT(CompareLocale(u"c", u"č"), 0);
  // By code units U+010D would come after d (U+0064), so this pair and the one above need the
  // locale's alphabet.
  EXPECT_LT(CompareLocale(u"č", u"d"), 0);
  EXPECT_NE(CompareLocale(u"qwerz", u"Qwerz"), 0);
  EXPECT_EQ(CompareLocale(u"pear", u"pear"), 0);
  EXPECT_EQ(CompareLocaleIgnoreCase(u"qwerz", u"QWERZ"), 0);
  EXPECT_TRUE(SameTextIgnoreCase(u"Črka", u"čRKA"));
  EXPECT_FALSE(SameTextIgnoreCase(u"word", u"words"));
}

// Texts that try the locale's order: case, accents, ignorable characters, digits, punctuation,
// broken surrogates and NULs.
const std::vector<std::u16string>& CollationTexts() {
  // Static, because callers keep a reference to it. The texts with a NUL or a lone surrogate are
  // lists of units: a literal read through a pointer would end at the NUL. The two long texts
  // differ only after 300 equal letters, where a key cut short would make them tie.
  static const std::vector<std::u16string> texts = {u"",
                                                    u"a",
                                                    u"A",
                                                    u"\u00e1",
                                                    u"c",
                                                    u"\u010d",
                                                    u"\u010c",
                                                    u"\u010cebela",
                                                    u"\u010debela",
                                                    u"a-b",
                                                    u"ab",
                                                    u"a b",
                                                    u"a\u00adb",
                                                    u"a\u200bb",
                                                    u"1",
                                                    u"10",
                                                    u"9",
                                                    u"A.",
                                                    u"a.",
                                                    u"\u00df",
                                                    u"ss",
                                                    u"\u00e6",
                                                    u"ae",
                                                    u"e\u0301",
                                                    u"\u00e9",
                                                    u"\u2019a",
                                                    u"'a",
                                                    u"QWERZ",
                                                    u"qwerz",
                                                    u"Qwerz",
                                                    {u'x', 0xD800},
                                                    {0xDC00, u'x'},
                                                    {u'n', 0, u'l'},
                                                    {u'n', u'l'},
                                                    std::u16string(300, u'z'),
                                                    std::u16string(300, u'z') + u"\u010d"};
  return texts;
}

// Sorting by keys must give exactly the comparison's order and ties.
TEST(TextServices, SortKeysOrderAndTieAsTheComparisonDoes) {
  const auto& texts = CollationTexts();
  // Each key maker stands beside the comparison whose order it must reproduce.
  const struct {
    bool (*append)(std::u16string_view, std::string&);
    int (*compare)(std::u16string_view, std::u16string_view);
    const char* name;
  } orders[] = {{AppendLocaleSortKey, CompareLocale, "case-sensitive"},
                {AppendLocaleSortKeyIgnoreCase, CompareLocaleIgnoreCase, "ignoring case"}};
  for (const auto& order : orders) {
    std::vector<std::string> keys;
    for (const auto& text : texts) {
      // Text already in the string shows that the key is appended and that what stood before it is
      // kept.
      std::string key = "pre";
      if (!order.append(text, key)) {
        EXPECT_EQ(key, "pre") << order.name << ": a refused key leaves the keys alone";
        // One refusal drops the keys made so far, and the check for this order is skipped.
        keys.clear();
        break;
      }
      ASSERT_EQ(key.compare(0, 3, "pre"), 0) << order.name;
      keys.push_back(key.substr(3));
    }
    if (keys.empty()) continue;  // no keys on this platform: the comparison alone orders
    // Only the signs can be compared, as the size of either result means nothing.
    const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Each pair is tried both ways round, and each text against itself, so ties and symmetry are
      // covered too.
      for (std::size_t j = 0; j < texts.size(); ++j) {
        EXPECT_EQ(sign(keys[i].compare(keys[j])), sign(order.compare(texts[i], texts[j])))
            << order.name << ": texts " << i << " and " << j;
      }
    }
  }
}

// StableLocaleOrder gives what a stable sort by the comparison gives, in both orders.
void ExpectTheStableSortsOrder(const std::vector<std::u16string>& texts, const char* name) {
  // The views point into texts, which must outlive them.
  const std::vector<std::u16string_view> views(texts.begin(), texts.end());
  for (const bool ignoreCase : {false, true}) {
    std::vector<std::uint32_t> expected(texts.size());
    // Starts from 0, 1, 2 and so on: the result is a list of indexes, and texts that tie keep
    // their rising order.
    for (std::uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
    const auto compare = ignoreCase ? CompareLocaleIgnoreCase : CompareLocale;
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
      return compare(texts[a], texts[b]) < 0;
    });
    EXPECT_EQ(StableLocaleOrder(views, ignoreCase), expected) << name << ", " << ignoreCase;
  }
}

TEST(TextServices, StableLocaleOrderIsTheStableSortByTheComparison) {
  std::vector<std::u16string> texts = CollationTexts();
  // Ties of both kinds: the two "beta" are equal in either order, while "Beta" and "BETA" join
  // them only when case is ignored.
  for (const char16_t* t : {u"Beta", u"beta", u"BETA", u"alfa", u"Alfa", u"beta"})
    texts.push_back(t);
  ExpectTheStableSortsOrder(texts, "short");
  EXPECT_TRUE(StableLocaleOrder({}, true).empty());
  // A long list, whose keys are made on several threads, with many ties.
  std::vector<std::u16string> many;
  const std::u16string letters = u"aAbB\u010d\u010cz\u00e9e";
  // A fixed seed gives the same list on each run, so a failure can be repeated.
  std::uint32_t seed = 11;
  for (int i = 0; i < 30000; ++i) {
    std::u16string text;
    // One to three letters out of nine allow at most 9 + 81 + 729 = 819 different texts, so 30000
    // of them must repeat many times.
    for (int k = 0; k < 1 + i % 3; ++k) {
      seed = seed * 1103515245u + 12345u;
      // The high bits are used because the low bits of such a generator repeat after a few steps.
      text += letters[(seed >> 16) % letters.size()];
    }
    many.push_back(text);
  }
  ExpectTheStableSortsOrder(many, "long");
}

// A head stands for the first eight bytes of a key, so that most comparisons could be made on one
// number. Equal heads decide nothing and the whole keys must then be compared.
TEST(TextServices, SortKeyHeadsOrderAsTheirKeys) {
  const std::vector<std::string> keys = {"",         "a", "ab",   "abcdefgh", "abcdefghi",
                                         "abcdefgz", "b", "\x80", "\xff\xff"};
  for (const auto& a : keys) {
    for (const auto& b : keys) {
      // std::string compares bytes as unsigned, so "\x80" comes after "b"; the heads have to do
      // the same.
      if (a < b) {
        // Less or equal, since longer keys with the same first eight bytes share a head.
        EXPECT_LE(SortKeyHead(a), SortKeyHead(b)) << a << " " << b;
      }
    }
  }
  // A short key still comes before its own extension.
  EXPECT_LT(SortKeyHead("a"), SortKeyHead("ab"));
  EXPECT_EQ(SortKeyHead("abcdefgh"), SortKeyHead("abcdefghi"));
}

TEST(TextServices, ConvertsBetweenUtf16AndCodePages) {
  const std::u16string slovene = u"čšž ČŠŽ";
  const std::string latin2 = "\xE8\xB9\xBE \xC8\xA9\xAE";
  EXPECT_EQ(FromUtf16(slovene, 28592), latin2);
  EXPECT_EQ(ToUtf16(latin2, 28592), slovene);
  EXPECT_EQ(Utf8ToCodePage(Utf16ToUtf8(slovene), 28592), latin2);
  // Outside the code page: replaced, never an error.
  EXPECT_EQ(FromUtf16(u"a\u20ACb", 28592).size(), 3u);
  // The euro sign is not in Latin-2; one unit becomes one question mark, which keeps the length at
  // 3.
  EXPECT_EQ(FromUtf16(u"a\u20ACb", 28592)[1], '?');
  // UTF-8 round trip including a supplementary character.
  const std::u16string mixed = u"Ž\xD83D\xDE00x";
  // The surrogate pair has to become one four-byte sequence and then a pair again.
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(mixed)), mixed);
  // A round trip could hide the same mistake in both directions, so the bytes are checked as well.
  EXPECT_EQ(Utf16ToUtf8(u"č"), "\xC4\x8D");
}

TEST(TextServices, FormatsWholeNumbersWithThousandsSeparators) {
  // Taken from the system, so the expectations hold under any locale.
  const std::u16string sep = ThousandsSeparator();
  EXPECT_EQ(FormatThousands(0), u"0");
  EXPECT_EQ(FormatThousands(999), u"999");
  EXPECT_EQ(FormatThousands(1500000), u"1" + sep + u"500" + sep + u"000");
  // The fraction is rounded off, and the zeros inside the last group are kept: 004, not 4.
  EXPECT_EQ(FormatThousands(10004.4), u"10" + sep + u"004");
}

TEST(TextServices, HalvesRoundAwayFromZero) {
  EXPECT_EQ(FormatThousands(0.5), u"1");
  // Rounding halves to even would give 2 here and 0 for 0.5.
  EXPECT_EQ(FormatThousands(2.5), u"3");
  EXPECT_EQ(FormatThousands(2.4999), u"2");
}

TEST(TextServices, WholeWordSearchResumesAfterAnEarlierFind) {
  const std::u16string text = u"EU, EUR in EU(2) zEU EU";
  std::vector<std::size_t> found;
  // Going on from at + 1 moves past the last find; from at it would be found again without end.
  for (std::size_t at = FindWholeWordFrom(u"EU", text); at != std::u16string::npos;
       at = FindWholeWordFrom(u"EU", text, at + 1)) {
    found.push_back(at);
  }
  // The EU at 4 is followed by R and the one at 18 comes after z, so neither is a whole word. The
  // bracket after the EU at 11 ends the word.
  EXPECT_EQ(found, (std::vector<std::size_t>{0, 11, 21}));
  EXPECT_EQ(FindWholeWordFrom(u"EU", text, 22), std::u16string::npos);
  // The text has 23 units: a start beyond its end finds nothing and is no error.
  EXPECT_EQ(FindWholeWordFrom(u"EU", text, 100), std::u16string::npos);
  EXPECT_EQ(FindWholeWordFrom(u"", text), std::u16string::npos);
}
