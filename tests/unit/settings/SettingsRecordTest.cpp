/*
 * Pins down the settings record of 256 bytes: signature at offset 0, mode at 4, version at 8,
 * options at 12, zeros elsewhere. The store tests compare the written file with bytes set by hand.
 * The load tests write a file first and then check which of mode and options LoadSettings
 * replaced, starting from values that would show a mistake.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/USettingsStore.h"
#include "tests/support/SettingsRecord.h"
#include "tests/unit/settings/SettingsTestFiles.h"

namespace {

// A record as the plug-in would write it; cases then spoil one field.
TBytes Record(std::uint32_t mode, std::uint32_t version, std::uint32_t options) {
  // The order of arguments differs: version comes before options here and after them in
  // SettingsRecordBytes.
  return SettingsRecordBytes(mode, options, version);
}

}  // namespace

TEST(SettingsRecord, StoredRecordMatchesTheLayoutByteByByte) {
  TScratchFolder dir("record-bytes");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  StoreSettings(name, 0, 0x2A);
  TBytes expected(256, 0);
  expected[0] = 0xA5;  // signature 0x5AA5, little-endian
  expected[1] = 0x5A;
  expected[8] = 6;  // version
  expected[12] = 0x2A;
  EXPECT_EQ(ReadBytes(name), expected);

  StoreSettings(name, 1, 7);
  // Only the mode and options bytes change between the two stores; the rest of expected is used
  // again as it is.
  expected[4] = 1;
  expected[12] = 7;
  EXPECT_EQ(ReadBytes(name), expected);
}

TEST(SettingsRecord, StoringTruncatesALongerFileAndKeepsOnlyTheSixOptionBits) {
  TScratchFolder dir("record-truncate");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  // The old file is longer and filled with 0xEE, so bytes left over from it would show in the size
  // or in the zeros checked below.
  WriteBytes(name, TBytes(1000, 0xEE));
  StoreSettings(name, 1, 0xFF);
  TBytes bytes = ReadBytes(name);
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes[12], 0x3F);
  for (std::size_t i = 13; i < 256; ++i) ASSERT_EQ(bytes[i], 0) << "offset " << i;
}

TEST(SettingsRecord, EveryModeAndOptionSetSurvivesAStoreAndALoad) {
  TScratchFolder dir("record-roundtrip");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  for (std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}}) {
    // Six option bits give 64 sets, 0 to 63.
    for (int options = 0; options < 64; ++options) {
      StoreSettings(name, mode, static_cast<std::uint8_t>(options));
      // Both start as something other than the stored value, for example 0xFA for options 5, so
      // the load has to overwrite them.
      std::uint8_t m = static_cast<std::uint8_t>(1 - mode), o = static_cast<std::uint8_t>(~options);
      LoadSettings(name, m, o);
      ASSERT_EQ(m, mode);
      ASSERT_EQ(o, options);
    }
  }
}

// Mode and Options are what must hold after the load, not what the file contains.
struct TLoadCase {
  const char* Name;
  TBytes File;
  std::uint8_t Mode;
  std::uint8_t Options;
};

// Before every load the settings are mode 9, options 0x15: values no file case produces, so a
// field that is wrongly reset or wrongly kept shows.
constexpr std::uint8_t StartMode = 9;
constexpr std::uint8_t StartOptions = 0x15;

std::vector<TLoadCase> LoadCases() {
  // The version is read as signed: at 0 or below, the options stay and the mode is still taken.
  // Numbers are little-endian, so mode 0x00000100 has 0 in its first byte and 0xFFFFFF02 has 2.
  std::vector<TLoadCase> cases = {
      {"valid record", Record(0, 6, 0x28), 0, 0x28},
      {"any signature is accepted", Record(1, 6, 0x08), 1, 0x08},
      {"version 0 keeps the options", Record(0, 0, 0x3F), 0, StartOptions},
      {"version -1 keeps the options", Record(1, 0xFFFFFFFF, 0x3F), 1, StartOptions},
      {"most negative version keeps the options", Record(0, 0x80000000, 0x3F), 0, StartOptions},
      {"version 1 takes the options", Record(1, 1, 0x01), 1, 0x01},
      {"all 32 option bits give the six options", Record(1, 6, 0xFFFFFFFF), 1, 0x3F},
      {"higher option bits are ignored", Record(1, 6, 0xFFFFFFC0), 1, 0},
      {"only the byte at offset 4 is the mode", Record(0x00000100, 6, 7), 0, 7},
      {"the mode byte is taken as it is", Record(0xFFFFFF02, 6, 7), 2, 7},
      {"255 bytes are ignored", TBytes(255, 0), StartMode, StartOptions},
      {"257 bytes are ignored", TBytes(257, 0), StartMode, StartOptions},
      {"an empty file is ignored", TBytes(), StartMode, StartOptions},
  };
  // Spoils the signature of the second row by its index, so a row inserted before it would shift
  // this to another case.
  cases[1].File[0] = 0x12;
  cases[1].File[1] = 0x34;
  // The zero-filled files above have version 0 and would keep the options at any size. This record
  // has version 6, so only its length can stop options 0x20 from being taken.
  TBytes shortRecord = Record(0, 6, 0x20);
  shortRecord.pop_back();
  cases.push_back(
      {"a valid record one byte short is ignored", shortRecord, StartMode, StartOptions});
  TBytes longRecord = Record(0, 6, 0x20);
  longRecord.push_back(0);
  cases.push_back({"a valid record one byte long is ignored", longRecord, StartMode, StartOptions});
  return cases;
}

TEST(SettingsRecord, LoadTakesExactlyWhatTheRecordRulesAllow) {
  TScratchFolder dir("record-load");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  for (const TLoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.Name);
    WriteBytes(name, c.File);
    std::uint8_t mode = StartMode, options = StartOptions;
    LoadSettings(name, mode, options);
    EXPECT_EQ(mode, c.Mode);
    EXPECT_EQ(options, c.Options);
  }
}

TEST(SettingsRecord, MissingOrUnreadableFilesChangeNothing) {
  TScratchFolder dir("record-missing");
  // No name (no usable folder), no file, and a folder where the file should be.
  std::u16string folder = dir.Path();
  // Without the trailing delimiter, the name denotes the folder itself.
  folder.pop_back();
  std::u16string names[] = {u"", dir + u"absent.cfg", folder};
  for (const std::u16string& name : names) {
    std::uint8_t mode = StartMode, options = StartOptions;
    LoadSettings(name, mode, options);
    EXPECT_EQ(mode, StartMode);
    EXPECT_EQ(options, StartOptions);
  }
}
