// Our spelling library over the real Hunspell: the Slovenian dictionary beside the program, read
// exactly as the plug-in reads it, and small fixtures in the three encoding situations.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "spelling/UHunSpell.h"
#include "spelling/UHunSpellLib.h"
#include "spelling/USpellerSpanish.h"
#include "tests/unit/spelling/SpellingTestSupport.h"

using Norvik::Lang::THunSpell;
using SpellingTest::TTempFolder;
using SpellingTest::WriteDictionary;

namespace {

// The plug-in's own configuration: default folder, default library name.
THunSpell& Slovenian() {
  static THunSpell dictionary(u"sl_SI", u"", u"");
  return dictionary;
}

struct TWordCase {
  const char* Word;
  bool Known;
};

void PrintTo(const TWordCase& c, std::ostream* os) { *os << c.Word; }

class SlovenianDictionary : public testing::TestWithParam<TWordCase> {};

TEST_P(SlovenianDictionary, KnowsSlovenianWords) {
  EXPECT_EQ(Slovenian().Spell(GetParam().Word), GetParam().Known) << GetParam().Word;
  EXPECT_EQ(Slovenian().State(), THunSpell::TState::Opened);
}

INSTANTIATE_TEST_SUITE_P(Words, SlovenianDictionary,
                         testing::Values(TWordCase{"hiša", true}, TWordCase{"računalnik", true},
                                         TWordCase{"slovenščina", true}, TWordCase{"žaba", true},
                                         TWordCase{"Ljubljana", true}, TWordCase{"čebela", true},
                                         TWordCase{"datoteke", true}, TWordCase{"računalnk", false},
                                         TWordCase{"hišaa", false}, TWordCase{"slovenscina", false},
                                         TWordCase{"qwerz", false}, TWordCase{"ljubljana", false}));

TEST(SlovenianDictionaryFile, IsLatin2AsTheAffNamesIt) {
  ASSERT_TRUE(Slovenian().Spell("hiša"));
  EXPECT_EQ(Slovenian().EncodingName(), "ISO8859-2");
  EXPECT_EQ(Slovenian().CodePage(), 28592u);
  EXPECT_EQ(Slovenian().GetAffFileName(), SpellingTest::ProgramFolder() + u"sl_SI.aff");
}

TEST(SlovenianDictionaryFile, SuggestsTheCorrectSpellingFirst) {
  THunSpell::TStringArray list;
  const std::int32_t n = Slovenian().Suggest("računalnk", list);
  ASSERT_GT(n, 0);
  EXPECT_EQ(static_cast<std::size_t>(n), list.size());
  EXPECT_EQ(list.front(), u"računalnik");
  list.clear();
  ASSERT_GT(Slovenian().Suggest("hišaa", list), 0);
  EXPECT_NE(std::find(list.begin(), list.end(), u"hiša"), list.end());
}

TEST(FixtureDictionary, Latin2Fixture) {
  TTempFolder folder;
  WriteDictionary(folder, "xx", "ISO8859-2",
                  {"\xE8"
                   "ebela",
                   "\xB9"
                   "ola"});
  THunSpell dictionary(u"xx", folder.Path(), u"");
  EXPECT_TRUE(dictionary.Spell("čebela"));
  EXPECT_TRUE(dictionary.Spell("šola"));
  EXPECT_FALSE(dictionary.Spell("cebela"));
  EXPECT_EQ(dictionary.CodePage(), 28592u);
  THunSpell::TStringArray list;
  ASSERT_GT(dictionary.Suggest("čebla", list), 0);
  EXPECT_EQ(list.front(), u"čebela");
}

TEST(FixtureDictionary, Utf8Fixture) {
  TTempFolder folder;
  WriteDictionary(folder, "xx", "UTF-8", {"čebela", "šola"});
  THunSpell dictionary(u"xx", folder.Path(), u"");
  EXPECT_TRUE(dictionary.Spell("čebela"));
  EXPECT_TRUE(dictionary.Spell("šola"));
  EXPECT_FALSE(dictionary.Spell("sola"));
  EXPECT_EQ(dictionary.EncodingName(), "UTF-8");
  EXPECT_EQ(dictionary.CodePage(), 65001u);
}

TEST(FixtureDictionary, NameIsReportedAsWritten) {
  TTempFolder folder;
  WriteDictionary(folder, "xx", "iso8859-2",
                  {"\xB9"
                   "ola"});
  THunSpell dictionary(u"xx", folder.Path(), u"");
  EXPECT_TRUE(dictionary.Spell("šola"));
  EXPECT_EQ(dictionary.EncodingName(), "iso8859-2");
  EXPECT_EQ(dictionary.CodePage(), 28592u);
}

TEST(FixtureDictionary, UnknownEncodingNameFallsBackToAnsi) {
  TTempFolder folder;
  WriteDictionary(folder, "xx", "windows-1250", {"sola"});
  THunSpell dictionary(u"xx", folder.Path(), u"");
  EXPECT_TRUE(dictionary.Spell("sola"));
  EXPECT_EQ(dictionary.EncodingName(), "windows-1250");
  EXPECT_EQ(dictionary.CodePage(), 0u);
}

// The entry points the plug-in binds but never calls, and the library's own refusals.
TEST(SpellingLibrary, EntryPointsBeyondThePluginsUse) {
  ASSERT_TRUE(LoadHunspellLibrary(u""));
  EXPECT_EQ(hunspell_initialize("/no/such.aff", "/no/such.dic"), nullptr);
  TTempFolder folder;
  WriteDictionary(folder, "xx", "UTF-8", {"čebela"});
  const std::string aff = Norvik::Platform::NativePath(folder.Path() + u"xx.aff");
  const std::string dic = Norvik::Platform::NativePath(folder.Path() + u"xx.dic");
  EXPECT_EQ(hunspell_initialize(aff.c_str(), "/no/such.dic"), nullptr);
  void* handle = hunspell_initialize(aff.c_str(), dic.c_str());
  ASSERT_NE(handle, nullptr);
  char** list = nullptr;
  EXPECT_EQ(hunspell_suggest_auto(handle, "čebela", &list), 0);
  EXPECT_EQ(list, nullptr);
  const int n = hunspell_suggest_auto(handle, "čebla", &list);
  ASSERT_GT(n, 0);
  EXPECT_STREQ(list[0], "čebela");
  hunspell_suggest_free(handle, list, n);
  EXPECT_EQ(hunspell_spell(handle, "korvo"), 0);
  EXPECT_NE(hunspell_put_word(handle, "korvo"), 0);
  EXPECT_NE(hunspell_spell(handle, "korvo"), 0);
  hunspell_uninitialize(handle);
  // The files are untouched by put_word: a fresh dictionary does not know the word.
  handle = hunspell_initialize(aff.c_str(), dic.c_str());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(hunspell_spell(handle, "korvo"), 0);
  hunspell_uninitialize(handle);
}

}  // namespace

namespace {

std::vector<std::u16string> Check(TSpellerSpanish& speller, const std::u16string& target,
                                  std::uint8_t options = 7) {
  std::vector<std::u16string> reported;
  std::int32_t words = 0;
  speller.CheckSegment(TSegmentData(1, u"", target), options, words,
                       [&](const std::u16string& w) { reported.push_back(w); });
  return reported;
}

// The job's own speller: sl_SI beside the program through the default library.
TEST(SlovenianSpeller, ReportsMisspellingsAndNothingElse) {
  TSpellerSpanish speller;
  EXPECT_EQ(Check(speller, u"Računalnik je v hiši, datoteke pa so shranjene."),
            std::vector<std::u16string>{});
  EXPECT_EQ(Check(speller, u"Računalnk je v hišii."),
            (std::vector<std::u16string>{u"Računalnk", u"hišii"}));
  EXPECT_EQ(Check(speller, u"Shrani datoteko\\nZapri okno"), std::vector<std::u16string>{});
  TStringArray list;
  ASSERT_GT(speller.GetSuggestions(u"Računalnk", list), 0);
  EXPECT_NE(std::find(list.begin(), list.end(), u"Računalnik"), list.end());
}

// A sink that keeps one segment's unknown occurrences.
class TKeptOccurrences final : public IKVUnknownSink {
 public:
  void Unknown(std::u16string_view Word) override { Words.emplace_back(Word); }
  std::vector<std::u16string> Words;
};

// A job large enough for the speller to open more handles before its first question, checked
// on several threads at once: every segment gets the occurrences one thread on a speller of its
// own finds, whichever handle answered.
TEST(SlovenianSpeller, ExtraHandlesGiveTheAnswersOfOne) {
  const std::vector<std::u16string> words = {u"hiša",      u"Hiša",      u"hišii", u"RAČUNALNIK",
                                             u"okno",      u"oknoo",     u"Zapri", u"datotek",
                                             u"Ljubljana", u"ljubljana", u"kmalu", u"kmaluu"};
  std::vector<TSegmentData> segments;
  const std::int32_t count = 8000;
  for (std::int32_t i = 0; i < count; ++i) {
    // Invented forms too, so that most questions reach a handle.
    std::u16string target = words[static_cast<std::size_t>(i) % words.size()] + u" ";
    target += u"beseda" + Norvik::Platform::Utf8ToUtf16(std::to_string(i % 977)) + u"x ";
    target += words[static_cast<std::size_t>(i) * 7 % words.size()];
    segments.emplace_back(i + 1, u"", target);
  }
  std::vector<std::vector<std::u16string>> alone(segments.size());
  {
    TSpellerSpanish speller;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      std::int32_t n = 0;
      speller.CheckSegment(segments[i], 7, n,
                           [&](const std::u16string& w) { alone[i].push_back(w); });
    }
  }
  TSpellerSpanish speller;
  speller.Prepare();
  speller.PrepareForSegments(count);
  ASSERT_TRUE(speller.IsReady());
  std::vector<std::vector<std::u16string>> together(segments.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      TKeptOccurrences sink;
      for (std::size_t i = t; i < segments.size(); i += 4) {
        std::int32_t n = 0;
        sink.Words.clear();
        speller.CheckSegmentConcurrently(segments[i], 7, n, sink);
        together[i] = sink.Words;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  speller.FinishPreparing();
  for (std::size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(together[i], alone[i]) << i;
}

// A job of words met once each, checked chunk by chunk on several threads: the speller answers
// each chunk's new forms at one go, and every segment still gets the occurrences one thread on a
// speller of its own finds, under each set of options.
TEST(SlovenianSpeller, ChunksAnsweredAheadGiveTheAnswersOfOne) {
  const std::vector<std::u16string> words = {u"hiša",  u"Hiša",      u"hišii",     u"RAČUNALNIK",
                                             u"npr.",  u"Npr.",      u"xyzq.",     u"Zapri",
                                             u"oknoo", u"Ljubljana", u"ljubljana", u"L'Aquila"};
  const std::int32_t count = 6000;
  std::vector<TSegmentData> segments;
  segments.reserve(count);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::u16string n = Norvik::Platform::Utf8ToUtf16(std::to_string(i));
    std::u16string target = u"Beseda" + n + u"x " + words[static_cast<std::size_t>(i) % 12] +
                            u" kmal" + n + u" " + words[static_cast<std::size_t>(i) * 5 % 12];
    // Some targets equal their source, some share a capitalised word with it.
    std::u16string source = i % 7 == 0 ? target : u"Beseda" + n + u"x";
    segments.emplace_back(i + 1, source, target);
  }
  TSegmentList list(false);
  for (TSegmentData& s : segments) list.Add(&s);
  for (const std::uint8_t options : {std::uint8_t{7}, std::uint8_t{0}, std::uint8_t{0x3F}}) {
    std::vector<std::vector<std::u16string>> alone(segments.size());
    {
      TSpellerSpanish speller;
      for (std::size_t i = 0; i < segments.size(); ++i) {
        std::int32_t n = 0;
        speller.CheckSegment(segments[i], options, n,
                             [&](const std::u16string& w) { alone[i].push_back(w); });
      }
    }
    TSpellerSpanish speller;
    speller.Prepare();
    ASSERT_TRUE(speller.IsReady());
    std::vector<std::vector<std::u16string>> together(segments.size());
    constexpr std::int32_t threads = 4, chunk = 100;
    std::vector<std::thread> workers;
    for (std::int32_t t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        TKeptOccurrences sink;
        for (std::int32_t first = t * chunk; first < count; first += threads * chunk) {
          const std::int32_t last = std::min(count, first + chunk);
          speller.CheckAheadConcurrently(list, first, last, options, sink);
          for (std::int32_t i = first; i < last; ++i) {
            std::int32_t n = 0;
            sink.Words.clear();
            speller.CheckSegmentConcurrently(segments[static_cast<std::size_t>(i)], options, n,
                                             sink);
            together[static_cast<std::size_t>(i)] = sink.Words;
          }
        }
      });
    }
    for (std::thread& t : workers) t.join();
    speller.FinishPreparing();
    for (std::size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(together[i], alone[i]) << "options " << int{options} << ", segment " << i;
    }
  }
}

// Asking ahead asks only what the checks would: a capitalised word's lower case only once its
// own form is wrong, an abbreviation's stem only once both are. On one thread the questions are
// those of the word-by-word check, no more.
TEST(SlovenianSpeller, ChunksAskedAheadAskWhatTheChecksAsk) {
  const std::vector<std::u16string> words = {u"Hiša", u"Ljubljana", u"Npr.", u"RAČUNALNIK",
                                             u"Okno", u"Xyzq.",     u"Abc",  u"Kmaluu"};
  const std::int32_t count = 3000;
  std::vector<TSegmentData> segments;
  segments.reserve(count);
  for (std::int32_t i = 0; i < count; ++i) {
    // The segment's number in letters: words with digits are not looked up.
    std::u16string n;
    for (const char d : std::to_string(i)) n += static_cast<char16_t>(u'a' + (d - '0'));
    // New forms in every segment: capitalised known and unknown ones, and abbreviations.
    std::u16string target = words[static_cast<std::size_t>(i) % words.size()] + n + u" " +
                            words[static_cast<std::size_t>(i) * 3 % words.size()] + u" Mesto" + n +
                            u" Dr" + n + u".";
    segments.emplace_back(i + 1, u"", target);
  }
  TSegmentList list(false);
  for (TSegmentData& s : segments) list.Add(&s);
  for (const std::uint8_t options : {std::uint8_t{0}, std::uint8_t{0x3F}}) {
    TSpellerSpanish alone;
    for (const TSegmentData& s : segments) {
      std::int32_t n = 0;
      alone.CheckSegment(s, options, n, nullptr);
    }
    TSpellerSpanish ahead;
    ahead.Prepare();
    ASSERT_TRUE(ahead.IsReady());
    TKeptOccurrences sink;
    constexpr std::int32_t chunk = 100;
    for (std::int32_t first = 0; first < count; first += chunk) {
      const std::int32_t last = std::min(count, first + chunk);
      ahead.CheckAheadConcurrently(list, first, last, options, sink);
      for (std::int32_t i = first; i < last; ++i) {
        std::int32_t n = 0;
        ahead.CheckSegmentConcurrently(segments[static_cast<std::size_t>(i)], options, n, sink);
      }
    }
    EXPECT_GT(alone.Questions(), static_cast<std::uint32_t>(count));
    EXPECT_EQ(ahead.Questions(), alone.Questions()) << "options " << int{options};
  }
}

}  // namespace
