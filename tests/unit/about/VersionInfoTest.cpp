/*
 * Checks how the version strings and the fixed version record are read out of a version resource,
 * using blocks assembled in memory so that every byte is known. A test describes a tree of nodes,
 * Root turns the tree into bytes, and ParseVersionStrings or ParseFixedFileInfo reads them back.
 * The damage test cuts or overwrites the finished bytes, because Write computes the node lengths
 * itself and would never store a wrong one. Only the last test goes through the functions that
 * take a file name.
 */
#include <gtest/gtest.h>

#include "about/UVersionInfo.h"
#include "tests/unit/about/VersionBlock.h"

namespace {

using namespace Norvik::Common;
using namespace VersionBlock;

// Tag ends up in seven of the nine values, so a test can tell which table a string came from. The
// two version values are the same in every table and cannot show that.
std::vector<TNode> NineStrings(const std::u16string& Tag) {
  return {
      String(u"CompanyName", u"Company " + Tag), String(u"FileDescription", u"Description " + Tag),
      String(u"FileVersion", u"1.0.0.16"), String(u"InternalName", u"Internal " + Tag),
      String(u"LegalCopyright", u"Copyright " + Tag),
      // Resource compilers usually spell it so; keys compare without case.
      String(u"OriginalFilename", u"Original " + Tag), String(u"ProductName", u"Product " + Tag),
      String(u"ProductVersion", u"2.3.4.5"), String(u"Comments", u"Comments " + Tag)};
}

// The en table stands first, but the first translation pair, 0x0424 with 0x04B0, spells the key
// 042404B0, so the sl table has to win. Taking the first table or the last pair would give the en
// strings.
TEST(VersionStrings, TakesTheTableTheTranslationNames) {
  const auto Block = Root({StringFileInfo({Table(u"040904E4", NineStrings(u"en")),
                                           Table(u"042404B0", NineStrings(u"sl"))}),
                           VarFileInfo({{0x0424, 0x04B0}, {0x0409, 0x04E4}})},
                          {});
  const TVersionStrings S = ParseVersionStrings(Block);
  EXPECT_EQ(S.CompanyName, u"Company sl");
  EXPECT_EQ(S.FileDescription, u"Description sl");
  EXPECT_EQ(S.FileVersion, u"1.0.0.16");
  EXPECT_EQ(S.ShortFileVersion, u"1.0");
  EXPECT_EQ(S.InternalName, u"Internal sl");
  EXPECT_EQ(S.LegalCopyright, u"Copyright sl");
  EXPECT_EQ(S.OriginalFileName, u"Original sl");
  EXPECT_EQ(S.ProductName, u"Product sl");
  EXPECT_EQ(S.ProductVersion, u"2.3.4.5");
  EXPECT_EQ(S.Comments, u"Comments sl");
}

TEST(VersionStrings, WithoutATranslationTableReadsTheFallbackTable) {
  // With no VarFileInfo node the reader has to settle on 0C0A04E4, although another table stands
  // before it.
  const auto Block = Root({StringFileInfo({Table(u"040904E4", NineStrings(u"en")),
                                           Table(u"0C0A04E4", NineStrings(u"es"))})},
                          {});
  const TVersionStrings S = ParseVersionStrings(Block);
  EXPECT_EQ(S.CompanyName, u"Company es");
  EXPECT_EQ(S.Comments, u"Comments es");
  EXPECT_EQ(S.ShortFileVersion, u"1.0");
}

TEST(VersionStrings, MissingAndEmptyValuesStayEmpty) {
  // String stores a terminating NUL even for empty text and counts it, giving a length of 1.
  // Clearing both leaves a node that ends right after its key, the other way an empty value can be
  // stored.
  TNode Empty = String(u"ProductName", u"");
  Empty.ValueLength = 0;
  Empty.Value.clear();
  const auto Block =
      Root({StringFileInfo({Table(u"040904E4", {String(u"CompanyName", u"Only this"), Empty})}),
            VarFileInfo({{0x0409, 0x04E4}})},
           {});
  const TVersionStrings S = ParseVersionStrings(Block);
  EXPECT_EQ(S.CompanyName, u"Only this");
  EXPECT_EQ(S.ProductName, u"");
  EXPECT_EQ(S.FileVersion, u"");
  EXPECT_EQ(S.ShortFileVersion, u"");
  EXPECT_EQ(S.Comments, u"");
}

TEST(VersionStrings, ValueEndsAtItsNul) {
  // The explicit length of 11 (6 + 1 + 4) keeps the text after the NUL; without it the constructor
  // would stop at Norvik.
  TNode Padded = String(u"CompanyName", std::u16string(u"Norvik\0junk", 11));
  const auto Block = Root({StringFileInfo({Table(u"0C0A04E4", {Padded})})}, {});
  EXPECT_EQ(ParseVersionStrings(Block).CompanyName, u"Norvik");
}

TEST(VersionStrings, ShortFileVersionStopsBeforeTheSecondDot) {
  // The result is everything before the second dot, or the whole text when there are fewer than
  // two. In 1..2 the second dot follows the first at once, which leaves "1.".
  const std::pair<std::u16string, std::u16string> Cases[] = {
      {u"1.0.0.16", u"1.0"}, {u"1.2", u"1.2"},      {u"7", u"7"},    {u"", u""},
      {u"1..2", u"1."},      {u"10.20.", u"10.20"}, {u".5.6", u".5"}};
  for (const auto& [Full, Short] : Cases) {
    EXPECT_EQ(ShortVersionOf(Full), Short) << std::string(Full.begin(), Full.end());
  }
}

TEST(FixedFileInfo, ReadsTheFiftyTwoByteRoot) {
  // Root puts the signature and one more word first, so these four land in the file and product
  // version fields. Each holds two 16-bit parts: 0x00020003 and 0x00040005 together stand for
  // 2.3.4.5.
  const auto Block = Root({}, {0x00010000, 0x00000010, 0x00020003, 0x00040005});
  const std::optional<TFixedFileInfo> Info = ParseFixedFileInfo(Block);
  ASSERT_TRUE(Info);
  EXPECT_EQ(Info->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(Info->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(Info->dwFileVersionLS, 0x00000010u);
  EXPECT_EQ(Info->dwProductVersionMS, 0x00020003u);
  EXPECT_EQ(Info->dwProductVersionLS, 0x00040005u);
}

TEST(FixedFileInfo, RefusesARootOfAnyOtherLength) {
  // At 48 and 56 bytes the signature is still in place, so only the length can be the reason for
  // refusing.
  for (std::size_t Bytes : {0u, 48u, 56u}) {
    EXPECT_FALSE(ParseFixedFileInfo(Root({}, {1, 2, 3}, Bytes))) << Bytes;
  }
}

// Every cut of a good block, and lengths that point past the end, give answers, never reads
// outside the block (the sanitizers watch).
TEST(VersionBlockDamage, TruncatedOrLyingBlocksAreRefusedSafely) {
  const auto Good = Root(
      {StringFileInfo({Table(u"040904E4", NineStrings(u"en"))}), VarFileInfo({{0x0409, 0x04E4}})},
      {0x00010000, 0x10});
  // The loop stops one short of the full size, since the whole block is valid and would be
  // accepted.
  for (std::size_t Size = 0; Size < Good.size(); ++Size) {
    std::vector<std::uint8_t> Cut(Good.begin(), Good.begin() + static_cast<std::ptrdiff_t>(Size));
    const TVersionStrings S = ParseVersionStrings(Cut);
    // The root claims more bytes than there are: nothing inside it is believed.
    EXPECT_EQ(S.CompanyName, u"") << Size;
    EXPECT_FALSE(ParseFixedFileInfo(Cut)) << Size;
  }
  // A child whose length runs past its parent's end.
  auto Lying = Good;
  const std::size_t Sfi = 92;  // the first child, after the 52-byte root value
  ASSERT_EQ(Lying[Sfi + 6], 'S');
  // The length is stored low byte first, so these two bytes make 0x7FFF, or 32767, far more than
  // the block holds. The root's own header is untouched, which is why the fixed record must still
  // be found below.
  Lying[Sfi] = 0xFF;
  Lying[Sfi + 1] = 0x7F;
  EXPECT_EQ(ParseVersionStrings(Lying).CompanyName, u"");
  EXPECT_TRUE(ParseFixedFileInfo(Lying));
  // A zero length cannot loop.
  auto Zero = Good;
  Zero[Sfi] = 0;
  Zero[Sfi + 1] = 0;
  EXPECT_EQ(ParseVersionStrings(Zero).CompanyName, u"");
}

TEST(VersionFile, MissingFileAnswersFalseWithEveryFieldEmpty) {
  // Filling fields beforehand shows that a failed call clears the result and does not just leave
  // it alone.
  TVersionStrings S;
  S.CompanyName = u"left over";
  S.Comments = u"left over";
  EXPECT_FALSE(GetVersionStrings(u"no-such-module-here.dll", S));
  EXPECT_EQ(S.CompanyName, u"");
  EXPECT_EQ(S.Comments, u"");
  TFixedFileInfo Info{};
  EXPECT_FALSE(GetFixedFileInfo(u"no-such-module-here.dll", Info));
}

}  // namespace
