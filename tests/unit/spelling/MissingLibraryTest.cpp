// Without a usable spelling library: the binding fails quietly, tries again on the next call,
// and never takes a library from the current directory. This process binds at most the stand-in.

#include <gtest/gtest.h>

#include <filesystem>

#include "spelling/UHunSpell.h"
#include "spelling/UHunSpellLib.h"
#include "spelling/USpellerSpanish.h"
#include "tests/unit/spelling/SpellingTestSupport.h"

using Norvik::Lang::THunSpell;
using SpellingTest::TTempFolder;

namespace {

const std::u16string FakeName = KORVO_FAKE_HUNSPELL;

std::filesystem::path FakeFile() {
  return std::filesystem::path(SpellingTest::ProgramFolder()) / std::filesystem::path(FakeName);
}

// A restoring change of the current directory.
class TCurrentDirectory {
 public:
  explicit TCurrentDirectory(const std::filesystem::path& to)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~TCurrentDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(MissingLibrary, DictionaryAnswersUnknownAndNoSuggestions) {
  TTempFolder dictionaries;
  SpellingTest::WriteDictionary(dictionaries, "sl_SI", "UTF-8", {"hisa"});
  THunSpell dictionary(u"sl_SI", dictionaries.Path(), u"no-such-spelling-library.bin");
  EXPECT_FALSE(dictionary.Spell("hisa"));
  EXPECT_EQ(dictionary.State(), THunSpell::TState::Failed);
  THunSpell::TStringArray list{u"left over"};
  EXPECT_EQ(dictionary.Suggest("hisa", list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(IsHunspellLibraryBound());
}

TEST(MissingLibrary, SpellerReportsEveryWordTheOptionsLetThrough) {
  TSpellerSpanish speller(u"sl_SI", u"", u"no-such-spelling-library.bin");
  std::vector<std::u16string> reported;
  std::int32_t words = 0;
  EXPECT_EQ(speller.CheckSegment(TSegmentData(1, u"", u"Hiša je UNESCO"), 8, words,
                                 [&](const std::u16string& w) { reported.push_back(w); }),
            2);
  EXPECT_EQ(reported, (std::vector<std::u16string>{u"Hiša", u"je"}));
  EXPECT_EQ(words, 3);
  TStringArray list{u"stale"};
  EXPECT_EQ(speller.GetSuggestions(u"Hiša", list), 0);
  EXPECT_TRUE(list.empty());
}

// One sequence: the binding is process-wide.
TEST(MissingLibrary, PlantedCopyInCurrentDirectoryIsIgnoredAndLaterCallsTryAgain) {
  ASSERT_TRUE(std::filesystem::exists(FakeFile()));
  TTempFolder planted;
  const std::string bareName = "planted-spelling-library.bin";
  std::filesystem::copy_file(FakeFile(), planted.FsPath() / bareName);

  {
    // The loader's own search would find this copy; the binding must not.
    TCurrentDirectory in(planted.FsPath());
    EXPECT_FALSE(LoadHunspellLibrary(std::u16string(bareName.begin(), bareName.end())));
    EXPECT_FALSE(IsHunspellLibraryBound());
    EXPECT_EQ(hunspell_spell, nullptr);
  }

  TTempFolder later;
  const std::u16string path = later.Path() + FakeName;
  EXPECT_FALSE(LoadHunspellLibrary(path));
  EXPECT_FALSE(LoadHunspellLibrary(path));
  std::filesystem::copy_file(FakeFile(), std::filesystem::path(path));
  EXPECT_TRUE(LoadHunspellLibrary(path));
  EXPECT_TRUE(IsHunspellLibraryBound());
  EXPECT_NE(hunspell_put_word, nullptr);
  // Once bound, another name changes nothing.
  EXPECT_TRUE(LoadHunspellLibrary(u"no-such-spelling-library.bin"));

  UnloadHunspellLibrary();
  EXPECT_FALSE(IsHunspellLibraryBound());
  EXPECT_EQ(hunspell_initialize, nullptr);
  EXPECT_EQ(hunspell_spell, nullptr);
}

}  // namespace
