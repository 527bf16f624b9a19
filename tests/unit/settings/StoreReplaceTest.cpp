// Stored decisions are replaced whole or not at all: a reader's or a second writer's lock, a
// FIFO in place of the file, a full disk and a kill in the middle of a store all leave the
// previous files exactly as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "platform/File.h"
#include "platform/System.h"
#include "plugin/USettingsStore.h"
#include "tests/support/SettingsRecord.h"
#include "tests/unit/settings/SettingsTestFiles.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using Norvik::Platform::TFile;
using Norvik::Platform::TFileReplacement;

const TBytes OldWords = Utf16LE(u"staro\r\nprej\r\n");

TBytes OldRecord() { return SettingsRecordBytes(1, 5); }

std::vector<std::u16string> LoadedTexts(const std::u16string& name) {
  TUnknownWordList list;
  LoadWords(name, list);
  std::vector<std::u16string> texts;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) texts.emplace_back(list.Words.Strings(i));
  return texts;
}

void AddWords(TUnknownWordList& list, const char16_t* prefix, int count) {
  for (int i = 0; i < count; ++i) {
    std::u16string w = prefix;
    for (char c : std::to_string(i)) w += static_cast<char16_t>(c);
    list.Add(w, nullptr);
  }
}

// The folder holds exactly the files named: no file left beside them.
void ExpectOnly(const TScratchFolder& dir, std::vector<std::u16string> names) {
  std::vector<std::u16string> found = FolderEntries(dir.Path());
  std::sort(found.begin(), found.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(found, names);
}

TEST(StoreReplace, AStoreReplacesBothFilesAndLeavesNothingBeside) {
  TScratchFolder dir("replace-ok");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  WriteBytes(name, OldRecord());
  WriteBytes(name + u".items", OldWords);
  TUnknownWordList list;
  AddWords(list, u"novo", 3);
  StoreWords(name, list);
  StoreSettings(name, 0, 2);
  EXPECT_EQ(LoadedTexts(name), (std::vector<std::u16string>{u"novo0", u"novo1", u"novo2"}));
  std::uint8_t mode = 9, options = 9;
  LoadSettings(name, mode, options);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(options, 2);
  ExpectOnly(dir, {u"KorvoQASpellerF1.cfg", u"KorvoQASpellerF1.cfg.items"});
}

TEST(StoreReplace, AReaderHoldingTheFilesRefusesTheWriterWhoChangesNothing) {
  TScratchFolder dir("replace-reader");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  WriteBytes(name, OldRecord());
  WriteBytes(name + u".items", OldWords);
  {
    TFile words, record;
    ASSERT_TRUE(words.Open(name + u".items", TFile::Mode::ReadShareRead));
    ASSERT_TRUE(record.Open(name, TFile::Mode::ReadShareRead));
    TUnknownWordList list;
    AddWords(list, u"novo", 100);
    StoreWords(name, list);
    StoreSettings(name, 0, 0);
  }
  EXPECT_EQ(ReadBytes(name + u".items"), OldWords);
  EXPECT_EQ(ReadBytes(name), OldRecord());
  ExpectOnly(dir, {u"KorvoQASpellerF1.cfg", u"KorvoQASpellerF1.cfg.items"});
}

TEST(StoreReplace, ASecondWriterIsRefusedAndTheFirstCompletes) {
  TScratchFolder dir("replace-writers");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  WriteBytes(name + u".items", OldWords);
  TFileReplacement first;
  ASSERT_TRUE(first.Begin(name + u".items"));
  TUnknownWordList list;
  AddWords(list, u"drugi", 10);
  StoreWords(name, list);
  EXPECT_EQ(ReadBytes(name + u".items"), OldWords) << "the second writer changed the file";
  const TBytes mine = Utf16LE(u"prvi\r\n");
  ASSERT_TRUE(first.Write(mine.data(), mine.size()));
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(ReadBytes(name + u".items"), mine);
  ExpectOnly(dir, {u"KorvoQASpellerF1.cfg.items"});
}

TEST(StoreReplace, AnAbandonedReplacementLeavesTheOldFileAndNoNewOne) {
  TScratchFolder dir("replace-abandon");
  const std::u16string name = dir + u"words";
  {
    TFileReplacement r;
    ASSERT_TRUE(r.Begin(name));
    ASSERT_TRUE(r.Write("ab", 2));
  }
  EXPECT_FALSE(PathExists(name)) << "no file appears without a commit";
  WriteBytes(name, OldWords);
  {
    TFileReplacement r;
    ASSERT_TRUE(r.Begin(name));
    ASSERT_TRUE(r.Write("ab", 2));
  }
  EXPECT_EQ(ReadBytes(name), OldWords);
  ExpectOnly(dir, {u"words"});
}

#ifndef _WIN32

TEST(StoreReplace, AFifoInPlaceOfTheFilesIsNeitherWaitedOnNorReplaced) {
  TScratchFolder dir("replace-fifo");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  const std::string items = Norvik::Platform::NativePath(name + u".items");
  ASSERT_EQ(mkfifo(items.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Norvik::Platform::NativePath(name).c_str(), 0600), 0);
  // Opening either FIFO for writing or reading without a peer would block for good.
  TUnknownWordList list;
  AddWords(list, u"novo", 5);
  StoreWords(name, list);
  StoreSettings(name, 0, 0);
  EXPECT_TRUE(LoadedTexts(name).empty());
  std::uint8_t mode = 7, options = 7;
  LoadSettings(name, mode, options);
  EXPECT_EQ(mode, 7);
  struct stat st {};
  ASSERT_EQ(lstat(items.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ExpectOnly(dir, {u"KorvoQASpellerF1.cfg", u"KorvoQASpellerF1.cfg.items"});
}

// A child process that cannot write more than Limit bytes to any file, as on a full disk.
TEST(StoreReplace, AFullDiskLeavesThePreviousFiles) {
  TScratchFolder dir("replace-full");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  WriteBytes(name, OldRecord());
  WriteBytes(name + u".items", OldWords);
  TUnknownWordList list;
  AddWords(list, u"beseda", 20000);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    StoreWords(name, list);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    StoreSettings(name, 0, 0);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(ReadBytes(name + u".items"), OldWords);
  EXPECT_EQ(ReadBytes(name), OldRecord());
  ExpectOnly(dir, {u"KorvoQASpellerF1.cfg", u"KorvoQASpellerF1.cfg.items"});
}

// A child stores a million words again and again and is killed in the middle of a store; the
// file then holds exactly the old words or exactly the new ones, never a part (what a job loads
// from a whole file is tested with the loader).
TEST(StoreReplace, AKillInTheMiddleOfStoringAMillionWordsKeepsOldOrNew) {
  TScratchFolder dir("replace-kill");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  WriteBytes(name + u".items", OldWords);
  // Entered in list order straight into the sorted list, as the stored file gives them back.
  TUnknownWordList list;
  std::u16string all;
  for (int i = 0; i < 1000000; ++i) {
    std::u16string w = u"w";
    for (int d = 1000000; d > 0; d /= 10) w += static_cast<char16_t>(u'0' + i / d % 10);
    list.Words.AddObject(w, new TUnknownWord(w));
  }
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) (all += list.Words.Strings(i)) += u"\r\n";
  const TBytes newWords = Utf16LE(all);
  bool sawOld = false;
  for (int round = 0; round < 2; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (;;) {
        if (write(ready[1], "s", 1) != 1) _exit(1);
        StoreWords(name, list);
      }
    }
    close(ready[1]);
    // Round 0 is killed inside the first store, round 1 inside the second.
    char c = 0;
    for (int stores = 0; stores <= round; ++stores) ASSERT_EQ(read(ready[0], &c, 1), 1);
    usleep(static_cast<useconds_t>(10000 + 20000 * round));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    const TBytes now = ReadBytes(name + u".items");
    if (now == OldWords) {
      EXPECT_EQ(round, 0) << "a finished store must be in place";
      sawOld = true;
    } else {
      ASSERT_EQ(now.size(), newWords.size()) << "round " << round << ": a part of the words";
      ASSERT_TRUE(now == newWords) << "round " << round;
    }
  }
  EXPECT_TRUE(sawOld) << "the first round is killed before anything new is in place";
}

#endif

}  // namespace
