/*
 * Exercises the platform's file, folder, environment, path and clock services on the real system.
 * The tests write below the temp folder, each in a scratch folder with a fixed name, so they must
 * cope with what an earlier run left there. Links, the private temp folder and dot folding are
 * checked only outside Windows.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/File.h"
#include "platform/System.h"
#include "platform/Text.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Norvik::Platform;

namespace {

// Gives the name only; the caller creates the folder.
std::u16string ScratchFolder(const char* name) {
  std::u16string base = GetTempFolder();
  EXPECT_FALSE(base.empty());
  return base + u"platform-test-" + Utf8ToUtf16(name) + PathDelim;
}

}  // namespace

TEST(SystemServices, TempFolderEndsWithDelimiterAndExists) {
  std::u16string temp = GetTempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), PathDelim);
  EXPECT_TRUE(DirectoryExists(temp));
}

TEST(SystemServices, ForceDirectoriesCreatesParents) {
  std::u16string root = ScratchFolder("force");
  std::u16string deep = root + u"a" + PathDelim + u"b" + PathDelim + u"c";
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(ForceDirectories(deep));  // already there
}

TEST(SystemServices, FilesWriteReadAndReportSize) {
  std::u16string folder = ScratchFolder("file");
  ASSERT_TRUE(ForceDirectories(folder));
  std::u16string path = folder + u"data.bin";
  {
    // The block ends the writer's life before the file is opened again for reading.
    TFile f;
    ASSERT_TRUE(f.Open(path, TFile::Mode::CreateTruncate));
    EXPECT_TRUE(f.Write("abcdef", 6));
  }
  TFile f;
  ASSERT_TRUE(f.Open(path, TFile::Mode::ReadShareRead));
  EXPECT_EQ(f.Size(), 6);
  // The zeros after the six bytes read end the string compared below.
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 6);
  EXPECT_EQ(std::string(buf), "abcdef");
  TFile missing;
  EXPECT_FALSE(missing.Open(folder + u"missing.bin", TFile::Mode::ReadShareRead));
  EXPECT_EQ(missing.Size(), -1);
}

TEST(SystemServices, ExpandsUserNameAndCutsToBuffer) {
  std::u16string user = ExpandEnvironment(u"%username%", 200);
  EXPECT_FALSE(user.empty());
  EXPECT_EQ(user.find(u'%'), std::u16string::npos);
  // A limit of 5 leaves at most four units of the ten.
  EXPECT_LE(ExpandEnvironment(u"0123456789", 5).size(), 4u);
}

TEST(SystemServices, ModulePathAndPathHelpers) {
  std::u16string self = GetModuleFileName16();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(FileExists(self));
  std::u16string folder = ExtractFilePath(self);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), PathDelim);
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"x"), std::u16string(u"x") + PathDelim);
}

TEST(SystemServices, TickCounterAdvances) {
  // The counter may step by a whole timer period (about 16 ms): a short sleep can read short.
  std::uint32_t a = GetTickCount32();
  SleepMs(60);
  std::uint32_t b = GetTickCount32();
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x0000002C is
  // 60. The bound of 40 leaves room for one timer period.
  EXPECT_GE(static_cast<std::uint32_t>(b - a), 40u);
}

#ifndef _WIN32
TEST(SystemServices, RefusesFoldersThatAreLinks) {
  std::u16string root = ScratchFolder("links");
  ASSERT_TRUE(ForceDirectories(root));
  std::string target = NativePath(root) + "elsewhere";
  std::string link = NativePath(root) + "Korvo";
  // May fail because the folder is left from an earlier run, which does no harm.
  mkdir(target.c_str(), 0700);
  // An old link would make symlink() fail.
  unlink(link.c_str());
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // The link leads to an existing folder, so only its being a link can be the reason to refuse.
  EXPECT_FALSE(ForceDirectories(Utf8ToUtf16(link)));
  TFile f;
  EXPECT_FALSE(f.Open(Utf8ToUtf16(link), TFile::Mode::CreateTruncate));
}

TEST(SystemServices, PrivateTempFolderWithoutTmpdir) {
  const char* saved = std::getenv("TMPDIR");
  // Copied because the pointer from getenv need not survive unsetenv.
  std::string keep = saved ? saved : "";
  unsetenv("TMPDIR");
  std::u16string temp = GetTempFolder();
  // Restored before the first assertion, which could leave the test early and pass the change on
  // to later tests.
  if (saved) setenv("TMPDIR", keep.c_str(), 1);
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(NativePath(temp), "/tmp/korvo-" + std::to_string(getuid()) + "/");
  struct stat st {};
  // lstat looks at the entry itself and does not follow a link.
  ASSERT_EQ(lstat(NativePath(temp).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SystemServices, ExpandFileNameFoldsDots) {
  EXPECT_EQ(NativePath(ExpandFileName(u"/a/./b/../c")), "/a/c");
}
#endif
