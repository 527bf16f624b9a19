// THunSpell over the stand-in library, which records exactly what reaches it: file names,
// encodings and conversions, the open states, suggestions handed back, and the answer memory.

#include <gtest/gtest.h>

#include "platform/System.h"
#include "platform/Text.h"
#include "spelling/UHunSpell.h"
#include "spelling/UHunSpellLib.h"
#include "tests/unit/spelling/FakeLibraryFixture.h"

using Norvik::Lang::THunSpell;
using SpellingTest::FakePath;
using SpellingTest::TTempFolder;
using SpellingTest::WriteDictionary;

namespace {

// Latin-2 bytes of the Slovenian letters used below.
#define L2_c "\xE8"  // č
// These are separate literals for a reason: a hex escape takes in all hex digits that follow, so
// "\xB9a" or "\xE8ebela" in one piece would not mean one byte and then letters.
#define L2_s "\xB9"  // š
#define L2_C "\xC8"  // Č

// Gives the suite its name; the base supplies the folder and the record of library calls that the
// tests use.
class Dictionary : public SpellingTest::FakeLibraryTest {};

// Questions are put in UTF-8, as this source is written, while the dictionary file holds Latin-2.
// A word is found only if it was converted on the way to the library.
TEST_F(Dictionary, Latin2DictionaryGetsItsOwnBytes) {
  WriteDictionary(folder, "sl_SI", "ISO8859-2", {L2_c "ebela", "hi" L2_s "a/M"});
  THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
  EXPECT_TRUE(dictionary.Spell("čebela"));
  EXPECT_TRUE(dictionary.Spell("hiša"));
  EXPECT_FALSE(dictionary.Spell("čebelica"));
  EXPECT_EQ(dictionary.State(), THunSpell::TState::Opened);
  EXPECT_EQ(dictionary.EncodingName(), "ISO8859-2");
  EXPECT_EQ(dictionary.CodePage(), 28592u);
  EXPECT_NE(record->Log().find("spell " L2_c "ebela\n"), std::string::npos) << record->Log();
  // C4 8D is č in UTF-8; with it in the log, the word would have gone through unconverted.
  EXPECT_EQ(record->Log().find("spell \xC4\x8D"), std::string::npos) << "UTF-8 reached the library";
}

TEST_F(Dictionary, Utf8DictionaryGetsUtf8) {
  WriteDictionary(folder, "sl_SI", "UTF-8", {"čebela", "ŠČŽ"});
  THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
  EXPECT_TRUE(dictionary.Spell("čebela"));
  EXPECT_TRUE(dictionary.Spell("ŠČŽ"));
  // The Latin-2 byte is passed on as it came and matches nothing, so the caller's text is not
  // guessed to be in another encoding.
  EXPECT_FALSE(dictionary.Spell(L2_c "ebela"));
  EXPECT_EQ(dictionary.CodePage(), 65001u);
}

// Set is the encoding name written into the dictionary; CodePage is what it must select, 0 when
// the name is not recognised.
struct TNameCase {
  const char* Set;
  std::uint32_t CodePage;
};

// Found by GoogleTest through the argument's type, so a failing case is shown by its encoding
// name.
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Set; }

class DictionaryEncodingName : public SpellingTest::FakeLibraryTestWithParam<TNameCase> {};

TEST_P(DictionaryEncodingName, ReportedNameSelectsCodePage) {
  WriteDictionary(folder, "sl_SI", GetParam().Set, {"hisa"});
  THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
  // Asked first because a question is what opens the dictionary, and the encoding name is read
  // from the opened dictionary.
  EXPECT_TRUE(dictionary.Spell("hisa"));  // an unknown name still lets ASCII words through
  EXPECT_EQ(dictionary.EncodingName(), GetParam().Set);
  EXPECT_EQ(dictionary.CodePage(), GetParam().CodePage);
}

// The first three differ from known names just in letter case and match; the last three, among
// them one with an underscore for a hyphen, do not and give 0.
INSTANTIATE_TEST_SUITE_P(Names, DictionaryEncodingName,
                         testing::Values(TNameCase{"utf-8", 65001}, TNameCase{"iso8859-2", 28592},
                                         TNameCase{"Iso-8859-15", 28605},
                                         TNameCase{"microsoft-cp1250", 0},
                                         TNameCase{"ISO_8859-2", 0}, TNameCase{"windows-1250", 0}));

TEST_F(Dictionary, UnknownEncodingNameConvertsThroughAnsi) {
  WriteDictionary(folder, "sl_SI", "windows-1250", {"hisa"});
  THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
  EXPECT_FALSE(dictionary.Spell("hiša"));
  // Worked out with the same conversion and code page 0, so the test does not depend on which ANSI
  // code page the machine has.
  const std::string expected = "spell " + Norvik::Platform::Utf8ToCodePage("hiša", 0) + "\n";
  EXPECT_NE(record->Log().find(expected), std::string::npos) << record->Log();
}

TEST_F(Dictionary, CharacterOutsideCodePageIsAskedInConvertedForm) {
  WriteDictionary(folder, "sl_SI", "ISO8859-2", {"manana"});
  THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
  // The answer is left unchecked: should the replacement byte be a plain n, the word would match
  // the listed "manana".
  EXPECT_NO_THROW(dictionary.Spell("mañana"));
  const std::string log = record->Log();
  const auto at = log.find("spell ma");
  ASSERT_NE(at, std::string::npos) << log;
  // Cuts out the word between "spell " (six characters) and the line end. With at = 0 and the line
  // end at 12, the length is 12 - 0 - 6 = 6.
  const std::string asked = log.substr(at + 6, log.find('\n', at) - at - 6);
  // ñ has no Latin-2 byte: one replacement byte, never the UTF-8 pair or the Latin-1 byte.
  ASSERT_EQ(asked.size(), 6u) << asked;
  EXPECT_EQ(asked.substr(0, 2), "ma");
  EXPECT_EQ(asked.substr(3), "ana");
  // Below 0x80 rules out F1, the Latin-1 byte of ñ. The size check above has already ruled out the
  // UTF-8 pair, which would make seven bytes.
  EXPECT_LT(static_cast<unsigned char>(asked[2]), 0x80u);
}

TEST_F(Dictionary, SuggestionsComeBackInUtf16AndTheArrayIsAlwaysHandedBack) {
  WriteDictionary(folder, "sl_SI", "ISO8859-2", {L2_c "ebela", "hi" L2_s "a", L2_c "ebelar"});
  THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
  // Filled beforehand to show that Suggest replaces the contents and does not append to them.
  THunSpell::TStringArray list{u"stale"};
  EXPECT_EQ(dictionary.Suggest("čbela", list), 2);
  EXPECT_EQ(list, (THunSpell::TStringArray{u"čebela", u"čebelar"}));
  EXPECT_EQ(record->Count("suggest_free 2"), 1);
  // Counts arrays given out and not handed back; anything above 0 is a leak in the caller.
  EXPECT_EQ(record->Outstanding(), 0);

  // No suggestion: empty list, result 0, and the library's (empty) array still handed back.
  EXPECT_EQ(dictionary.Suggest("xyz", list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(record->Count("suggest_free 0"), 1);
  EXPECT_EQ(record->Outstanding(), 0);
  // Would be logged if the pointer handed back were not the one the library gave out.
  EXPECT_EQ(record->Count("suggest_free of an unknown array"), 0);
  EXPECT_EQ(record->Count("suggest_auto"), 0);
  EXPECT_EQ(record->Count("put_word"), 0);
}

struct TMissingCase {
  const char* Remove;
};

void PrintTo(const TMissingCase& c, std::ostream* os) { *os << "without " << c.Remove; }

// Runs once without the .aff and once without the .dic: either one missing is enough to fail.
class DictionaryMissingFile : public SpellingTest::FakeLibraryTestWithParam<TMissingCase> {};

TEST_P(DictionaryMissingFile, GivesFailedWithoutOpening) {
  WriteDictionary(folder, "sl_SI", "UTF-8", {"hisa"});
  folder.Remove(GetParam().Remove);
  {
    // The inner block ends the dictionary's life before the log is read, so calls made by its
    // destructor would show too.
    THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
    EXPECT_FALSE(dictionary.Spell("hisa"));
    EXPECT_EQ(dictionary.State(), THunSpell::TState::Failed);
    THunSpell::TStringArray list;
    EXPECT_EQ(dictionary.Suggest("hisa", list), 0);
  }
  EXPECT_EQ(record->Log(), "");  // not even at destruction
}

INSTANTIATE_TEST_SUITE_P(Files, DictionaryMissingFile,
                         testing::Values(TMissingCase{"sl_SI.aff"}, TMissingCase{"sl_SI.dic"}));

TEST_F(Dictionary, EmptyLanguageFailsAndCallsNothing) {
  WriteDictionary(folder, "sl_SI", "UTF-8", {"hisa"});
  {
    THunSpell dictionary(u"", folder.Path(), FakePath());
    // Without a language the names stay empty and do not become the folder followed by a bare
    // ".dic".
    EXPECT_EQ(dictionary.GetDicFileName(), u"");
    EXPECT_EQ(dictionary.GetAffFileName(), u"");
    EXPECT_FALSE(dictionary.Spell("hisa"));
    EXPECT_EQ(dictionary.State(), THunSpell::TState::Failed);
  }
  EXPECT_EQ(record->Log(), "");
}

TEST_F(Dictionary, DestroyOfUnopenedDictionaryCallsNothingAndOpenedOneClosesOnce) {
  WriteDictionary(folder, "sl_SI", "UTF-8", {"hisa"});
  { THunSpell never(u"sl_SI", folder.Path(), FakePath()); }
  EXPECT_EQ(record->Log(), "");
  {
    THunSpell opened(u"sl_SI", folder.Path(), FakePath());
    EXPECT_TRUE(opened.Spell("hisa"));
    // The library's dictionary stays open as long as the object lives; the close comes with the
    // destructor at the end of this block.
    EXPECT_EQ(record->Count("uninitialize"), 0);
  }
  EXPECT_EQ(record->Count("initialize"), 1);
  EXPECT_EQ(record->Count("uninitialize"), 1);
}

TEST_F(Dictionary, OpensWithAffFirstAndAbsolutePaths) {
  WriteDictionary(folder, "xx_YY", "UTF-8", {"hisa"});
  THunSpell dictionary(u"xx_YY", folder.Path(), FakePath());
  EXPECT_EQ(dictionary.GetAffFileName(), folder.Path() + u"xx_YY.aff");
  EXPECT_EQ(dictionary.GetDicFileName(), folder.Path() + u"xx_YY.dic");
  EXPECT_TRUE(dictionary.Spell("hisa"));
  const std::string expected = "initialize " +
                               Norvik::Platform::NativePath(dictionary.GetAffFileName()) + " " +
                               Norvik::Platform::NativePath(dictionary.GetDicFileName()) + "\n";
  // Searching backwards from position 0 can match there alone, so this asks whether the log begins
  // with the expected line: nothing may be called before the opening.
  EXPECT_EQ(record->Log().rfind(expected, 0), 0u) << record->Log();
}

// No word is asked, so neither the library nor dictionary files are needed to see the paths.
TEST_F(Dictionary, EmptyFolderMeansTheModuleFolder) {
  THunSpell dictionary(u"sl_SI", u"", FakePath());
  EXPECT_EQ(dictionary.GetDictionaryFolder(), SpellingTest::ProgramFolder());
  EXPECT_EQ(dictionary.GetAffFileName(), SpellingTest::ProgramFolder() + u"sl_SI.aff");
}

TEST_F(Dictionary, RelativeFolderIsMadeAbsoluteWithDelimiter) {
  THunSpell dictionary(u"sl_SI", u"dicts", FakePath());
  const std::u16string absolute = dictionary.GetDictionaryFolder();
  EXPECT_EQ(absolute, Norvik::Platform::IncludeTrailingPathDelimiter(
                          Norvik::Platform::ExpandFileName(u"dicts")));
  EXPECT_EQ(absolute.back(), Norvik::Platform::PathDelim);
}

TEST_F(Dictionary, NullHandleKeepsOpenedAndRetriesOnEveryQuestion) {
  WriteDictionary(folder, "sl_SI", "UTF-8", {"hisa"});
  folder.Write("sl_SI.dic.refuse", "");
  THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
  EXPECT_FALSE(dictionary.Spell("hisa"));
  // Opened does not promise a usable handle: the state differs from Failed, which missing files
  // give, and Handle() has to be looked at separately.
  EXPECT_EQ(dictionary.State(), THunSpell::TState::Opened);
  EXPECT_EQ(dictionary.Handle(), nullptr);
  THunSpell::TStringArray list;
  EXPECT_EQ(dictionary.Suggest("hisa", list), 0);
  EXPECT_EQ(record->Count("initialize"), 2);
  folder.Remove("sl_SI.dic.refuse");
  EXPECT_TRUE(dictionary.Spell("hisa"));
  EXPECT_TRUE(dictionary.Spell("hisa"));
  // One attempt each for the refused Spell, the refused Suggest and the first Spell after the
  // marker is gone; the last Spell opens nothing. The refused "no" was not remembered either, or
  // "hisa" would still be wrong now.
  EXPECT_EQ(record->Count("initialize"), 3);
  EXPECT_EQ(record->Count("get_dic_encoding"), 1);
}

TEST_F(Dictionary, EachDistinctFormIsAskedOnce) {
  WriteDictionary(folder, "sl_SI", "ISO8859-2", {L2_c "ebela"});
  THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(dictionary.Spell("čebela"));
    EXPECT_FALSE(dictionary.Spell("Čebela"));
    EXPECT_FALSE(dictionary.Spell("čbela"));
  }
  // Nine questions, three calls: both yes and no answers are remembered, and "Čebela" is kept
  // apart from "čebela".
  EXPECT_EQ(record->Count("spell "), 3) << record->Log();
  EXPECT_EQ(record->Count("spell " L2_C "ebela"), 1);
}

}  // namespace

namespace {

// At unload the speller goes first; should a dictionary outlive the library all the same, its
// destruction must not call into the released module.
TEST_F(Dictionary, NothingIsCalledOnceTheLibraryIsReleased) {
  WriteDictionary(folder, "sl_SI", "UTF-8", {"hisa"});
  void* handle = nullptr;
  {
    THunSpell dictionary(u"sl_SI", folder.Path(), FakePath());
    EXPECT_TRUE(dictionary.Spell("hisa"));
    // Kept because the dictionary can no longer close it after the unload; the test does so itself
    // at the end.
    handle = dictionary.Handle();
    UnloadHunspellLibrary();
    // Drops the lines of the opening and the first question, so that an empty log below speaks for
    // the time after the release.
    record->Clear();
    // A word not asked before, so the answer memory cannot supply the result and the dictionary
    // has to cope without the library.
    EXPECT_FALSE(dictionary.Spell("hiša"));
  }
  EXPECT_EQ(record->Log(), "");
  EXPECT_EQ(hunspell_uninitialize, nullptr);
  record->CloseDictionary(handle);  // the stand-in's memory, left open on purpose above
}

}  // namespace
