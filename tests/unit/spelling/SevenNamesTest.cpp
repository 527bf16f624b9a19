// A library that offers seven of the eight names (no hunspell_put_word) is refused as a whole,
// although the missing name is never called.

#include <gtest/gtest.h>

#include "spelling/UHunSpell.h"
#include "spelling/UHunSpellLib.h"
#include "tests/unit/spelling/SpellingTestSupport.h"

using Norvik::Lang::THunSpell;

namespace {

const std::u16string SevenName = KORVO_FAKE_HUNSPELL_SEVEN;
const std::u16string FakeName = KORVO_FAKE_HUNSPELL;

TEST(SevenNames, LibraryIsRefusedAndNothingStaysBound) {
  const std::u16string seven = SpellingTest::ProgramFolder() + SevenName;
  const SpellingTest::TFakeRecord sevenRecord(seven);
  EXPECT_FALSE(LoadHunspellLibrary(seven));
  EXPECT_FALSE(IsHunspellLibraryBound());
  // All or nothing: the seven names found are not left behind.
  EXPECT_EQ(hunspell_initialize, nullptr);
  EXPECT_EQ(hunspell_get_dic_encoding, nullptr);
  EXPECT_FALSE(LoadHunspellLibrary(seven));

  SpellingTest::TTempFolder dictionaries;
  SpellingTest::WriteDictionary(dictionaries, "sl_SI", "UTF-8", {"hisa"});
  {
    THunSpell dictionary(u"sl_SI", dictionaries.Path(), seven);
    EXPECT_FALSE(dictionary.Spell("hisa"));
    EXPECT_EQ(dictionary.State(), THunSpell::TState::Failed);
    EXPECT_EQ(dictionary.Handle(), nullptr);
  }
  // Not one entry point of the refused library was called, not even at destruction.
  EXPECT_EQ(sevenRecord.Log(), "");
  // A complete library binds afterwards: the failures left nothing behind.
  EXPECT_TRUE(LoadHunspellLibrary(SpellingTest::ProgramFolder() + FakeName));
  EXPECT_TRUE(IsHunspellLibraryBound());
  UnloadHunspellLibrary();
}

}  // namespace
