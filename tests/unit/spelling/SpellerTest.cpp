// CheckSegment over the recording stand-in library: which entries are looked up, in which forms,
// and what each exclusion option lets through. The stand-in knows exactly the listed words.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "platform/Text.h"
#include "spelling/USpellerSpanish.h"
#include "tests/unit/spelling/FakeLibraryFixture.h"

using SpellingTest::FakePath;
using SpellingTest::WriteDictionary;

namespace {

struct TCheckCase {
  // Becomes the last part of the GoogleTest name, so it must be unique in the table and use only
  // ASCII letters, digits and underscores.
  const char* Name;
  std::u16string Source;
  std::u16string Target;
  std::uint8_t Options;
  std::vector<std::string> Known;
  // Expected occurrences in text order, repeats and written case kept: "qwerz in Qwerz in qwerz"
  // yields three entries.
  std::vector<std::u16string> Reported;
  // Not simply the number of lookups: "abc123 je" counts 1 word under option 1 but 2 without it,
  // while "UNESCO je lep" counts 3 even though option 8 keeps UNESCO from being reported.
  std::int32_t WordCount;
  // The forms asked, in order (each distinct form once); not checked when absent.
  std::optional<std::vector<std::string>> Asked;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TCheckCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.Name; }

class CheckSegment : public SpellingTest::FakeLibraryTestWithParam<TCheckCase> {
 protected:
  std::vector<std::string> Asked() const {
    std::vector<std::string> asked;
    std::istringstream lines(record->Log());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("spell ", 0) == 0) asked.push_back(line.substr(6));
    }
    return asked;
  }
};

TEST_P(CheckSegment, ReportsUnknownWords) {
  const TCheckCase& c = GetParam();
  folder.Write("sl_SI.aff", "SET UTF-8\n");
  std::string dic = std::to_string(c.Known.size()) + "\n";
  for (const std::string& w : c.Known) dic += w + "\n";
  folder.Write("sl_SI.dic", dic);
  // A new speller for each case matters for Asked: one speller asks a repeated form only once, so
  // sharing it would leave "je" and "lep" out of the later logs.
  TSpellerSpanish speller(u"sl_SI", folder.Path(), FakePath());
  const TSegmentData segment(7, c.Source, c.Target);
  std::vector<std::u16string> reported;
  // Starts at a value no count can have, so the cases expecting 0 prove that CheckSegment sets it
  // even when the segment is not checked at all.
  std::int32_t wordCount = -1;
  const std::int32_t result = speller.CheckSegment(
      segment, c.Options, wordCount, [&](const std::u16string& word) { reported.push_back(word); });
  EXPECT_EQ(reported, c.Reported);
  // The return value counts occurrences, not distinct words, and so must equal the number of
  // callback calls.
  EXPECT_EQ(result, static_cast<std::int32_t>(reported.size()));
  EXPECT_EQ(wordCount, c.WordCount);
  // An absent list skips the check, while an empty one is a real expectation: the library was
  // asked nothing, as in SameTextNotChecked.
  if (c.Asked) {
    EXPECT_EQ(Asked(), *c.Asked);
  }
}

// Lower case only. "Lep" at the start of a target is therefore accepted through its second lookup,
// "lep", and "Paris" or "UNESCO" can pass only through an option.
const std::vector<std::string> JeLep{"je", "lep"};

// Lookups go from the written form to the lower-case one and then, for an abbreviation, to the
// form without its stop, ending at the first hit: "Npr." asks "Npr.", "npr.", "npr". Options 1 and
// 4 act before any lookup. Option 8 does not: UNESCO is still asked in both forms and then left
// unreported. Option 32 spares only the last question, so "npr." is asked and "npr" is not. Under
// option 2, a word opening both texts is still reported if only its first letter is a capital:
// "Paris" is, "iPhone" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckSegment,
    testing::Values(
        // Option 4: a segment left as its source is not checked at all.
        TCheckCase{"SameTextNotChecked",
                   u"Hello world",
                   u"Hello world",
                   7,
                   {},
                   {},
                   0,
                   std::vector<std::string>{}},
        TCheckCase{"SameTextCheckedWithoutOption4",
                   u"Hello world",
                   u"Hello world",
                   3,
                   {"hello"},
                   {u"world"},
                   2,
                   std::vector<std::string>{"Hello", "hello", "world"}},
        TCheckCase{"OnlyPunctuationDiffers",
                   u"Hello, world!",
                   u"Hello; world.",
                   4,
                   {},
                   {},
                   0,
                   std::vector<std::string>{}},
        TCheckCase{"CaseDiffers",
                   u"Hello world",
                   u"hello world",
                   4,
                   {},
                   {u"hello", u"world"},
                   2,
                   std::vector<std::string>{"hello", "world"}},
        // Option 2: mixed case with a whole-word match in the source.
        TCheckCase{"OpeningWordMatchingOpeningSourceWord",
                   u"Paris is nice",
                   u"Paris je lep",
                   2,
                   JeLep,
                   {u"Paris"},
                   3,
                   std::vector<std::string>{"Paris", "paris", "je", "lep"}},
        TCheckCase{"WordInsideTargetMatchingSource",
                   u"Paris is nice",
                   u"Lep je Paris",
                   2,
                   JeLep,
                   {},
                   3,
                   std::nullopt},
        TCheckCase{"OpeningWordMatchingLaterSourceWord",
                   u"We love Paris",
                   u"Paris je lep",
                   2,
                   JeLep,
                   {},
                   3,
                   std::nullopt},
        TCheckCase{"InnerCapitalOpeningWord",
                   u"iPhone is here",
                   u"iPhone je lep",
                   2,
                   JeLep,
                   {},
                   3,
                   std::nullopt},
        TCheckCase{"SourceHoldsItOnlyInsideLongerWord",
                   u"Parisian food",
                   u"Lep je Paris",
                   2,
                   JeLep,
                   {u"Paris"},
                   3,
                   std::nullopt},
        TCheckCase{"MixedCaseWithoutOption2",
                   u"Paris is nice",
                   u"Lep je Paris",
                   0,
                   JeLep,
                   {u"Paris"},
                   3,
                   std::nullopt},
        TCheckCase{"UppercaseOptionsLeaveMixedCase",
                   u"Paris is nice",
                   u"Lep je Paris",
                   8 | 16,
                   JeLep,
                   {u"Paris"},
                   3,
                   std::nullopt},
        // Options 8 and 16: words without lowercase letters.
        TCheckCase{"UppercaseExcluded",
                   u"",
                   u"UNESCO je lep",
                   8,
                   JeLep,
                   {},
                   3,
                   std::vector<std::string>{"UNESCO", "unesco", "je", "lep"}},
        TCheckCase{"UppercaseFollowedByComma",
                   u"UNESCO, the agency",
                   u"UNESCO je lep",
                   16,
                   JeLep,
                   {},
                   3,
                   std::nullopt},
        TCheckCase{"UppercaseFollowedByApostrophe",
                   u"UNESCO's work",
                   u"UNESCO je lep",
                   16,
                   JeLep,
                   {},
                   3,
                   std::nullopt},
        TCheckCase{"UppercaseInsideLongerWord",
                   u"xUNESCO",
                   u"UNESCO je lep",
                   16,
                   JeLep,
                   {u"UNESCO"},
                   3,
                   std::nullopt},
        TCheckCase{"UppercaseWithNeitherOption",
                   u"UNESCO",
                   u"UNESCO je lep",
                   2,
                   JeLep,
                   {u"UNESCO"},
                   3,
                   std::nullopt},
        TCheckCase{"SingleCapitalLetter", u"", u"A je lep", 8, JeLep, {}, 3, std::nullopt},
        TCheckCase{"UppercaseNonAscii",
                   u"",
                   u"ČŠŽ je lep",
                   0,
                   JeLep,
                   {u"ČŠŽ"},
                   3,
                   std::vector<std::string>{"ČŠŽ", "čšž", "je", "lep"}},
        // Option 1: words with digits.
        TCheckCase{
            "DigitsExcluded", u"", u"abc123 je", 1, {"je"}, {}, 1, std::vector<std::string>{"je"}},
        TCheckCase{"DigitsLookedUp",
                   u"",
                   u"abc123 je",
                   0,
                   {"je"},
                   {u"abc123"},
                   2,
                   std::vector<std::string>{"abc123", "je"}},
        // Option 32: abbreviations keep their full stop when reported.
        TCheckCase{"AbbreviationUnknown",
                   u"",
                   u"npr. da",
                   0,
                   {"da"},
                   {u"npr."},
                   2,
                   std::vector<std::string>{"npr.", "npr", "da"}},
        TCheckCase{"AbbreviationExcluded",
                   u"",
                   u"npr. da",
                   32,
                   {"da"},
                   {},
                   2,
                   std::vector<std::string>{"npr.", "da"}},
        TCheckCase{"AbbreviationKnownWithoutStop",
                   u"",
                   u"npr. da",
                   0,
                   {"npr", "da"},
                   {},
                   2,
                   std::vector<std::string>{"npr.", "npr", "da"}},
        TCheckCase{"AbbreviationKnownWithStop",
                   u"",
                   u"npr. da",
                   0,
                   {"npr.", "da"},
                   {},
                   2,
                   std::vector<std::string>{"npr.", "da"}},
        TCheckCase{"CapitalisedAbbreviation",
                   u"",
                   u"Npr. da",
                   0,
                   {"da"},
                   {u"Npr."},
                   2,
                   std::vector<std::string>{"Npr.", "npr.", "npr", "da"}},
        // Written and lower-case forms.
        TCheckCase{"LowerCaseAskedOnce",
                   u"",
                   u"beseda",
                   0,
                   {},
                   {u"beseda"},
                   1,
                   std::vector<std::string>{"beseda"}},
        TCheckCase{"CapitalisedAskedTwice",
                   u"",
                   u"Beseda",
                   0,
                   {"beseda"},
                   {},
                   1,
                   std::vector<std::string>{"Beseda", "beseda"}},
        TCheckCase{"WrittenFormKnown",
                   u"",
                   u"Ljubljana",
                   0,
                   {"Ljubljana"},
                   {},
                   1,
                   std::vector<std::string>{"Ljubljana"}},
        TCheckCase{"EveryOccurrenceReported",
                   u"",
                   u"qwerz in Qwerz in qwerz",
                   0,
                   {"in"},
                   {u"qwerz", u"Qwerz", u"qwerz"},
                   5,
                   std::vector<std::string>{"qwerz", "in", "Qwerz"}},
        // Entries that are not plain words are skipped without a trace.
        TCheckCase{"ElisionCutAtApostrophe",
                   u"",
                   u"d\u2019Arc",
                   0,
                   {"d"},
                   {u"Arc"},
                   2,
                   std::vector<std::string>{"d", "Arc", "arc"}},
        TCheckCase{"WordWithUnderscoreSkipped",
                   u"",
                   u"abc_def je",
                   0,
                   {"je"},
                   {},
                   1,
                   std::vector<std::string>{"je"}},
        TCheckCase{"MarkupNumbersAndPunctuationSkipped",
                   u"",
                   u"<b>je</b> 42, (lep)!",
                   0,
                   JeLep,
                   {},
                   2,
                   std::vector<std::string>{"je", "lep"}},
        TCheckCase{"EscapesAreBlanks",
                   u"",
                   u"je\\nlep",
                   0,
                   JeLep,
                   {},
                   2,
                   std::vector<std::string>{"je", "lep"}},
        TCheckCase{"EmptyTarget", u"x", u"", 0, {}, {}, 0, std::vector<std::string>{}}),
    [](const testing::TestParamInfo<TCheckCase>& p) { return std::string(p.param.Name); });

// The same binding, folder and log as CheckSegment, without a parameter, for tests that write
// their own dictionary.
class Speller : public SpellingTest::FakeLibraryTest {};

TEST_F(Speller, SuggestionsComeFromTheDictionary) {
  WriteDictionary(folder, "sl_SI", "UTF-8", {"čebela", "čebelar", "hiša"});
  TSpellerSpanish speller(u"sl_SI", folder.Path(), FakePath());
  EXPECT_TRUE(speller.IsReady());
  // The leftover entry shows that the list is replaced and not appended to.
  TStringArray list{u"stale"};
  EXPECT_EQ(speller.GetSuggestions(u"čbela", list), 2);
  EXPECT_EQ(list, (TStringArray{u"čebela", u"čebelar"}));
  // Counts arrays handed out by hunspell_suggest and not yet given back through
  // hunspell_suggest_free. Copying the words without freeing the array would leave 1 here.
  EXPECT_EQ(record->Outstanding(), 0);
}

// Covers both lifetimes: a speller that is never asked anything, and one whose first question
// opens the dictionary.
TEST_F(Speller, DestroyClosesTheDictionaryOnlyWhenOpened) {
  WriteDictionary(folder, "sl_SI", "UTF-8", {"je"});
  { TSpellerSpanish unused(u"sl_SI", folder.Path(), FakePath()); }
  // Not even an initialize entry: constructing a speller does not open the dictionary, and
  // destroying it then has nothing to close.
  EXPECT_EQ(record->Log(), "");
  {
    TSpellerSpanish speller(u"sl_SI", folder.Path(), FakePath());
    std::int32_t words = 0;
    // The lookup of "je" is what forces the open. A null callback is accepted when only the counts
    // are wanted.
    speller.CheckSegment(TSegmentData(1, u"", u"je"), 0, words, nullptr);
  }
  // Read after the inner scope has ended, because the close happens in the destructor; exactly 1
  // also rules out closing the handle twice.
  EXPECT_EQ(record->Count("uninitialize"), 1);
}

// DictionaryForm returns UTF-8 in which each U+2019 has become an ASCII apostrophe; an apostrophe
// that is already plain and the accented letters stay as they are.
TEST(DictionaryForm, TypographicApostropheBecomesPlain) {
  EXPECT_EQ(DictionaryForm(u"l\u2019home"), "l'home");
  EXPECT_EQ(DictionaryForm(u"\u2019\u2019"), "''");
  EXPECT_EQ(DictionaryForm(u"čšž'"), "čšž'");
}

// The dictionary's own code page in one conversion gives the bytes of the way through UTF-8.
TEST(EncodedForm, MatchesTheConversionByWayOfUtf8) {
  // The two UTF-16 halves of U+1F600. Used together they are one character, used alone they are
  // malformed text.
  const char16_t lead = 0xD83D, trail = 0xDE00;
  // Inputs where one step and two steps could part ways: empty text, characters that ISO 8859-2
  // lacks (æ, œ, €), a surrogate pair, lone halves and an embedded null. The brace lists keep that
  // null, where a literal would end the string at it.
  const std::u16string forms[] = {u"",
                                  u"čšž",
                                  u"l\u2019home",
                                  u"\u00e6\u0153x",
                                  {u'a', lead, u'b'},
                                  {trail},
                                  {lead, trail},
                                  {lead, u'q', trail, trail},
                                  u"ŁÓdź\u20AC",
                                  {u'n', 0, u'l'}};
  for (const std::uint32_t page : {28592u, 65001u, 1250u}) {
    for (const std::u16string& form : forms) {
      // The reference result: apostrophes replaced and text turned into UTF-8 first, then
      // converted to the page.
      const std::string viaUtf8 = Norvik::Platform::Utf8ToCodePage(DictionaryForm(form), page);
      // The message gives page and length, not the text, because some forms hold lone surrogates
      // or a null.
      EXPECT_EQ(EncodedForm(form, page), viaUtf8) << page << " form of " << form.size();
    }
  }
  // The loop only shows that both ways agree. This pins actual bytes: the typographic apostrophe
  // becomes plain and č is E8 in ISO 8859-2.
  EXPECT_EQ(EncodedForm(u"l\u2019\u010d", 28592), "l'\xE8");
}

struct TMatchCase {
  std::u16string Source;
  std::u16string Target;
  bool Match;
};

// Converts to UTF-8 because a narrow stream cannot print UTF-16 strings as text.
void PrintTo(const TMatchCase& c, std::ostream* os) {
  *os << Norvik::Platform::Utf16ToUtf8(c.Source) << " | "
      << Norvik::Platform::Utf16ToUtf8(c.Target);
}

class TextsMatchCase : public testing::TestWithParam<TMatchCase> {};

TEST_P(TextsMatchCase, ComparesLettersAndDigitsOnly) {
  EXPECT_EQ(TextsMatch(GetParam().Source, GetParam().Target), GetParam().Match)
      << Norvik::Platform::Utf16ToUtf8(GetParam().Source) << " | "
      << Norvik::Platform::Utf16ToUtf8(GetParam().Target);
}

// Blanks at either end do not count; the rest is compared position by position, where any two
// characters that are neither letters nor digits are equal. "Hello world" and "Hello-world" are 11
// characters each and match, but a doubled space makes 12 and fails. In "a.b" against "aéb" a stop
// meets a letter, so they differ. Case and accents count, and an empty text matches one made of
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextsMatchCase,
    testing::Values(TMatchCase{u"Hello, world!", u"Hello; world.", true},
                    TMatchCase{u"Hello world", u"hello world", false},
                    TMatchCase{u"Hello world  \t\r\n", u"Hello world", true},
                    TMatchCase{u"  Hello world", u"\tHello world ", true},
                    TMatchCase{u"Hello world", u"Hello  world", false},  // lengths differ
                    TMatchCase{u"Hello world", u"Hello-world", true},
                    TMatchCase{u"v1", u"v2", false}, TMatchCase{u"a\u00A0b", u"a b", true},
                    TMatchCase{u"Žaba", u"Zaba", false}, TMatchCase{u"", u" \n", true},
                    TMatchCase{u"", u"", true}, TMatchCase{u"x", u"", false},
                    TMatchCase{u"a.b", u"a\u00E9b", false}));

// Position counts from 1, and 0 goes with Found being false.
struct TWholeWordCase {
  std::u16string Word;
  std::u16string Text;
  bool Found;
  std::int32_t Position;
};

void PrintTo(const TWholeWordCase& c, std::ostream* os) {
  *os << Norvik::Platform::Utf16ToUtf8(c.Word) << " in " << Norvik::Platform::Utf16ToUtf8(c.Text);
}

class FindWholeWordCase : public testing::TestWithParam<TWholeWordCase> {};

// The starting -1 shows that a failed search also writes the position, as 0.
TEST_P(FindWholeWordCase, FindsFirstOccurrenceBetweenNonLetters) {
  std::int32_t position = -1;
  EXPECT_EQ(FindWholeWord(GetParam().Word, GetParam().Text, position), GetParam().Found);
  EXPECT_EQ(position, GetParam().Position);
}

// A hit touching a letter is passed over and the search goes on: in "aaa aa" the matches at 1 and
// 2 each have an "a" beside them, so 5 is the answer. Digits and apostrophes do end a word, hence
// "2Paris3" gives 2. Positions count UTF-16 units, not bytes: "čŽaba Žaba" gives 7, where UTF-8
// bytes would give 9. An empty word is not found.
INSTANTIATE_TEST_SUITE_P(Words, FindWholeWordCase,
                         testing::Values(TWholeWordCase{u"UNESCO", u"UNESCO, the agency", true, 1},
                                         TWholeWordCase{u"UNESCO", u"the UNESCO's work", true, 5},
                                         TWholeWordCase{u"UNESCO", u"xUNESCO", false, 0},
                                         TWholeWordCase{u"UNESCO", u"UNESCOx", false, 0},
                                         TWholeWordCase{u"UNESCO", u"xUNESCO UNESCO", true, 9},
                                         TWholeWordCase{u"UNESCO", u"unesco", false, 0},
                                         TWholeWordCase{u"Paris", u"2Paris3", true, 2},
                                         TWholeWordCase{u"Paris", u"Parisian Paris", true, 10},
                                         TWholeWordCase{u"aa", u"aaa aa", true, 5},
                                         TWholeWordCase{u"Žaba", u"čŽaba Žaba", true, 7},
                                         TWholeWordCase{u"x", u"", false, 0},
                                         TWholeWordCase{u"", u"abc", false, 0}));

}  // namespace
