/*
 * Checks where the settings live and when that place is refused. Each test works in a scratch
 * folder, which most of them make the temporary folder, so that GetSettingsFileName builds its
 * path there. An empty name is the sign of refusal, and the load and store functions must then do
 * nothing. The refusal tests put recognizable files in the folder and run a job's load and store
 * over them to show that neither side changes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/UKVSpellerClasses.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "plugin/USettingsStore.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/settings/SettingsTestFiles.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Norvik::Platform;

namespace {

const std::u16string FileName = u"KorvoQASpellerF1.cfg";

}  // namespace

TEST(SettingsFolder, IsKorvoUnderTheTemporaryFolderAndIsCreated) {
  TScratchFolder dir("folder-path");
  TTempFolderOverride tmp(dir.Path());
  std::u16string expectedFolder = dir + u"Korvo" + std::u16string(1, PathDelim);
  EXPECT_FALSE(DirectoryExists(expectedFolder));
  // The call creates the folder as well as naming it, so the check that it is absent has to come
  // first.
  EXPECT_EQ(GetSettingsFileName(), expectedFolder + FileName);
  EXPECT_TRUE(DirectoryExists(expectedFolder));
  // Built again for every job; an existing folder is fine.
  EXPECT_EQ(GetSettingsFileName(), expectedFolder + FileName);
}

TEST(SettingsFolder, StoreThenLoadThroughTheSettingsPath) {
  TScratchFolder dir("folder-roundtrip");
  TTempFolderOverride tmp(dir.Path());
  std::u16string name = GetSettingsFileName();
  ASSERT_FALSE(name.empty());
  TUnknownWordList words;
  words.Add(u"Qwerz", nullptr);
  StoreSettings(name, 0, 0x21);
  StoreWords(name, words);
  // The path is put together by hand here, which proves that the record landed in the expected
  // folder and not just wherever the load looks too.
  EXPECT_EQ(ReadBytes(dir + u"Korvo" + std::u16string(1, PathDelim) + FileName).size(), 256u);

  // The start values differ from the stored 0 and 0x21, so a load that does nothing fails.
  std::uint8_t mode = 1, options = 7;
  LoadSettings(GetSettingsFileName(), mode, options);
  TUnknownWordList loaded;
  LoadWords(GetSettingsFileName(), loaded);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(options, 0x21);
  ASSERT_EQ(loaded.Words.Count(), 1);
  EXPECT_EQ(loaded.Words.Objects(0)->Text, u"Qwerz");
}

TEST(SettingsFolder, WithoutAFileNameNothingIsReadOrWritten) {
  // An empty name must not turn into files named ".items" in the current folder.
  TScratchFolder dir("folder-empty-name");
  std::filesystem::path saved = std::filesystem::current_path();
  // Relative names now resolve inside the scratch folder, where a stray ".items" would be seen.
  // The current folder belongs to the whole process, so it is put back below before the checks.
  std::filesystem::current_path(std::filesystem::path(dir.Path()));
  TUnknownWordList words;
  words.Add(u"alfa", nullptr);
  StoreSettings(u"", 0, 0x3F);
  StoreWords(u"", words);
  std::uint8_t mode = 1, options = 7;
  LoadSettings(u"", mode, options);
  TUnknownWordList loaded;
  LoadWords(u"", loaded);
  std::filesystem::current_path(saved);
  EXPECT_TRUE(FolderEntries(dir.Path()).empty());
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(options, 7);
  EXPECT_EQ(loaded.Words.Count(), 0);
}

#ifndef _WIN32
namespace {

// What a job does with the settings folder: load, then store after a confirmed review.
void LoadAndStoreLikeAJob(std::uint8_t& mode, std::uint8_t& options, TUnknownWordList& loaded) {
  std::u16string name = GetSettingsFileName();
  LoadSettings(name, mode, options);
  LoadWords(name, loaded);
  TUnknownWordList decided;
  // The word, like options 0x3F below, differs from what the refused folder holds, so a store that
  // went through would alter its files.
  decided.Add(u"novo", nullptr);
  StoreSettings(name, 0, 0x3F);
  StoreWords(name, decided);
}

// A settings folder that another user could have prepared: it must be neither read nor written.
void ExpectFolderRefused(const TScratchFolder& dir, const std::string& victim) {
  // This is a record that would load: version 6 at offset 8, options 8 at offset 12, and mode 0 at
  // offset 4. If it were read, mode 1 and options 7 below would turn into 0 and 8.
  TBytes settings(256, 0);
  settings[8] = 6;
  settings[12] = 0x08;
  // Written through victim itself, before the temporary folder is redirected, so the setup does
  // not depend on the path under test.
  WriteBytes(Utf8ToUtf16(victim) + u"/" + FileName, settings);
  WriteBytes(Utf8ToUtf16(victim) + u"/" + FileName + u".items", Utf16LE(u"planted\r\n"));
  TTempFolderOverride tmp(dir.Path());
  EXPECT_EQ(GetSettingsFileName(), u"");
  std::uint8_t mode = 1, options = 7;
  TUnknownWordList loaded;
  LoadAndStoreLikeAJob(mode, options, loaded);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(options, 7);
  EXPECT_EQ(loaded.Words.Count(), 0);
  EXPECT_EQ(ReadBytes(Utf8ToUtf16(victim) + u"/" + FileName), settings);
  EXPECT_EQ(ReadBytes(Utf8ToUtf16(victim) + u"/" + FileName + u".items"), Utf16LE(u"planted\r\n"));
}

}  // namespace

TEST(SettingsFolder, AKorvoFolderThatIsASymbolicLinkIsNotUsed) {
  TScratchFolder dir("folder-symlink");
  std::string target = NativePath(dir.Path()) + "elsewhere";
  // Link and target belong to the current user, so ownership cannot be what causes the refusal.
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
  ASSERT_EQ(symlink(target.c_str(), (NativePath(dir.Path()) + "Korvo").c_str()), 0);
  ExpectFolderRefused(dir, target);
}

TEST(SettingsFolder, AKorvoFolderOfAnotherUserIsNotUsed) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to hand a folder to another user";
  TScratchFolder dir("folder-foreign");
  std::string korvo = NativePath(dir.Path()) + "Korvo";
  ASSERT_EQ(mkdir(korvo.c_str(), 0777), 0);
  // The mode given to mkdir is reduced by the umask, for example from 0777 to 0755 with 022; chmod
  // sets all the bits.
  ASSERT_EQ(chmod(korvo.c_str(), 0777), 0);
  // Planted while we still own it, then handed over.
  TBytes settings(256, 0);
  settings[8] = 6;
  settings[12] = 0x08;
  WriteBytes(Utf8ToUtf16(korvo) + u"/" + FileName, settings);
  WriteBytes(Utf8ToUtf16(korvo) + u"/" + FileName + u".items", Utf16LE(u"planted\r\n"));
  ASSERT_EQ(chown(korvo.c_str(), 65534, 65534), 0);
  ExpectFolderRefused(dir, korvo);
}

TEST(SettingsFolder, AFileNamedKorvoOrAMissingTemporaryFolderGivesNoPath) {
  TScratchFolder dir("folder-file");
  // A plain file takes the name, so the folder cannot be created; its three bytes must still be
  // there at the end.
  WriteBytes(dir + u"Korvo", TBytes{1, 2, 3});
  {
    TTempFolderOverride tmp(dir.Path());
    EXPECT_EQ(GetSettingsFileName(), u"");
  }
  {
    TTempFolderOverride tmp(dir + u"does-not-exist/");
    EXPECT_EQ(GetSettingsFileName(), u"");
    // Only the Korvo folder may be created, not a missing temporary folder above it.
    EXPECT_FALSE(PathExists(dir + u"does-not-exist"));
  }
  EXPECT_EQ(ReadBytes(dir + u"Korvo"), (TBytes{1, 2, 3}));
}
#endif
