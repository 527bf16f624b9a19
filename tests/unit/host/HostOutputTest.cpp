/*
 * Pins down what the host prints and how it finds a plugin's files. Strings are escaped for JSON
 * or for a single text line, a stream that cannot be written reports why, and a plugin's file name
 * yields its language and the files expected beside it. The tests share no state, but the last one
 * works in a real folder under the temporary folder and prepares the files there before it looks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "KorvoLanguage.h"
#include "platform/System.h"
#include "tools/host/HostInput.h"
#include "tools/host/HostOutput.h"
#include "tools/host/PluginFolder.h"

using namespace KorvoHost;

TEST(HostOutput, JsonStringsStayValidWhateverTheBytes) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"t\tn\nr\r\x01\x7f", "\"t\\tn\\nr\\r\\u0001\\u007f\""},
      {"\xC4\x8D\xF0\x9D\x84\x9E", "\"\xC4\x8D\xF0\x9D\x84\x9E\""},  // kept as written
      {"id\xFF", "\"id\\ufffd\""},                                   // not UTF-8 at all
      {"\xC4", "\"\\ufffd\""},                                       // cut short
      {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                            // overlong
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},                 // a surrogate
      {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},      // past U+10FFFF
      {"\xE2\x82x", "\"\\ufffd\\ufffdx\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonString(c.in), c.out) << c.in;
    std::u16string decoded;
    EXPECT_TRUE(DecodeUtf8Strict(JsonString(c.in), decoded)) << c.in;
  }
}

TEST(HostOutput, TextFieldsStayOnOneLine) {
  EXPECT_EQ(TextField("a\tb\nc\rd"), "a\\tb\\nc\\rd");
  EXPECT_EQ(TextField("C:\\work\\job.tsv:1"), "C:\\work\\job.tsv:1");  // paths as they are
}

#ifndef _WIN32
TEST(HostOutput, AFullDeviceIsAFailureWithTheSystemsReason) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
  TOutput out(full);
  // Buffered writes may succeed; the flush cannot.
  out.Write(std::string(100, 'x'));
  EXPECT_FALSE(out.Flush());
  EXPECT_TRUE(out.Failed());
  EXPECT_EQ(out.Problem(), "No space left on device");
  // The failure sticks: after the failed flush, later writes are refused too.
  EXPECT_FALSE(out.Write("more"));
  std::fclose(full);
}
#endif

TEST(PluginFolder, LanguageAndCompanionFiles) {
  EXPECT_EQ(PluginLanguage(u"/a/b/KorvoQASpellerH_sl_SI.so"), u"sl_SI");
  EXPECT_EQ(PluginLanguage(u"KorvoQASpellerH_hr_HR.dll"), u"hr_HR");
  EXPECT_EQ(PluginLanguage(u"/a/b/renamed.so"), KorvoLanguage::Code);

  const std::u16string folder = Norvik::Platform::GetTempFolder() + u"plugin-folder-test/";
  Norvik::Platform::ForceDirectories(folder);
  const std::string dic = Norvik::Platform::NativePath(folder) + "xx_YY.dic";
  // A leftover from an earlier run would make the last Found check fail.
  std::remove((Norvik::Platform::NativePath(folder) + "xx_YY.aff").c_str());
  // An empty file is enough, since only its presence is tested.
  std::FILE* f = std::fopen(dic.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const auto files = PluginCompanions(folder + u"KorvoQASpellerH_xx_YY.so");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_STREQ(files[0].What, "spelling library");
  EXPECT_FALSE(files[0].Found);
  EXPECT_EQ(files[1].Path, folder + u"xx_YY.dic");
  EXPECT_TRUE(files[1].Found);
  EXPECT_EQ(files[2].Path, folder + u"xx_YY.aff");
  EXPECT_FALSE(files[2].Found);
}
