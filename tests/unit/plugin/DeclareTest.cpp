/*
 * Reads the declaration objects back as a host would, through the raw bytes of their block, and
 * checks the offsets, the zero fill and the cutting of long texts. The same objects then answer
 * for function enumeration, for the configuration file name and for the process-wide pointer
 * returned by DeclareInfo. That pointer is shared state: a declaration object left alive by one
 * test would be seen by the next, so each test keeps its objects local.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/System.h"
#include "plugin/UDeclare.h"
#include "plugin/UKVSpeller.h"

namespace {

// Builds each unit from its low byte and then its high byte, so the offset needs no alignment.
// Stops at the first zero unit, or after 256 units if a field has lost its terminator.
std::u16string FieldText(const std::uint8_t* block, std::size_t offset) {
  std::u16string s;
  for (std::size_t i = 0; i < 256; ++i) {
    char16_t u = static_cast<char16_t>(block[offset + 2 * i] | (block[offset + 2 * i + 1] << 8));
    if (u == 0) break;
    s += u;
  }
  return s;
}

// Copying the four bytes avoids a misaligned read; FF FF FF FF comes back as -1.
std::int32_t Value(const std::uint8_t* block, std::size_t offset) {
  std::uint32_t v = 0;
  std::memcpy(&v, block + offset, 4);
  return static_cast<std::int32_t>(v);
}

}  // namespace

TEST(Declaration, SpellerBlockHoldsEveryFieldAtItsOffsetAndZerosElsewhere) {
  TDeclareSpeller speller;
  const std::uint8_t* b = speller.Block();
  EXPECT_EQ(speller.DeclareName(), u"Spellcheck");
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(FieldText(b, 0x002), u"Spell checker");
  EXPECT_EQ(FieldText(b, 0x202), u"Spelling, spell check");
  EXPECT_EQ(Value(b, 0x408), 0);
  EXPECT_EQ(Value(b, 0x40C), -1);
  // Every byte outside the two texts and the value at 0x40C is zero.
  const std::size_t titleEnd = 0x002 + 2 * std::u16string(u"Spell checker").size();
  const std::size_t descEnd = 0x202 + 2 * std::u16string(u"Spelling, spell check").size();
  for (std::size_t i = 0; i < DeclareBlock::Size; ++i) {
    const bool inText = (i >= 0x002 && i < titleEnd) || (i >= 0x202 && i < descEnd);
    const bool inValue = i >= 0x40C && i < 0x410;
    if (!inText && !inValue) {
      EXPECT_EQ(b[i], 0) << "offset " << i;
    }
  }
  EXPECT_EQ(speller.Block(), b) << "the block lives in the object";
}

TEST(Declaration, LongTitleIsCutTo255UnitsWithoutTouchingTheNextField) {
  const std::u16string title(300, u'T');
  const std::u16string description(300, u'D');
  TDeclareInfo info(u"Name", title, description);
  const std::uint8_t* b = info.Block();
  EXPECT_EQ(FieldText(b, 0x002), std::u16string(255, u'T'));
  // 255 units fill 510 bytes, so the last two bytes of the 512-byte field are the terminator, and
  // 0x002 + 512 gives 0x202.
  EXPECT_EQ(b[0x002 + 510], 0);
  EXPECT_EQ(b[0x002 + 511], 0);
  EXPECT_EQ(b[0x202], 'D') << "the description starts right after the title field";
  EXPECT_EQ(FieldText(b, 0x202), std::u16string(255, u'D'));
  EXPECT_EQ(b[0x202 + 510], 0);
  for (std::size_t i = 0x402; i < DeclareBlock::Size; ++i) {
    EXPECT_EQ(b[i], 0) << i;
  }
}

TEST(Declaration, FunctionEnumerationAndIndexes) {
  TDeclareSpeller speller;
  EXPECT_EQ(speller.GetFirstFunction(), 1);
  EXPECT_EQ(speller.GetNextFunction(), 0);
  // Past the end the enumeration keeps answering 0 until GetFirstFunction restarts it.
  EXPECT_EQ(speller.GetNextFunction(), 0);
  EXPECT_EQ(speller.GetFirstFunction(), 1);
  ASSERT_NE(speller.Function(1), nullptr);
  EXPECT_EQ(speller.Function(1)->Name, "Slovenian");
  EXPECT_EQ(speller.Function(1)->ProcessBegin.UserData, &speller);
  for (std::int32_t bad : {0, 2, -1}) {
    EXPECT_EQ(speller.Function(bad), nullptr) << bad;
  }
}

TEST(Declaration, DefaultConfigurationFileNameNamesTheUser) {
  TDeclareSpeller speller;
  const std::u16string user = Norvik::Platform::ExpandEnvironment(u"%username%", 200);
  EXPECT_EQ(speller.ConfigFileName(), u"KorvoPlugin.Spellcheck." + user + u".xml");
}

TEST(Declaration, FirstObjectBecomesTheSingleton) {
  ASSERT_EQ(DeclareInfo(), nullptr) << "no library instance in this test program";
  {
    TDeclareInfo first(u"A", u"", u"");
    TDeclareInfo second(u"B", u"", u"");
    // A later object does not displace the first while that one lives.
    EXPECT_EQ(DeclareInfo(), &first);
  }
  EXPECT_EQ(DeclareInfo(), nullptr);
}
