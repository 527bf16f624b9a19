// The dictionary's encoding table and where the spelling library is looked for. Nothing here
// loads a library.

#include <gtest/gtest.h>

#include "platform/System.h"
#include "spelling/UHunSpell.h"
#include "spelling/UHunSpellLib.h"

using Norvik::Lang::EncodingCodePage;

namespace {

// CodePage 0 stands for a name that is not in the table.
struct TEncodingCase {
  const char* Name;
  std::uint32_t CodePage;
};

// The quotes make the leading and trailing spaces of some cases, and the empty name, visible in a
// failure message.
void PrintTo(const TEncodingCase& c, std::ostream* os) { *os << '"' << c.Name << '"'; }

class EncodingTable : public testing::TestWithParam<TEncodingCase> {};

// Calls the lookup directly, with no dictionary or library behind it, so a failure here points to
// the table itself.
TEST_P(EncodingTable, MapsReportedNameToCodePage) {
  EXPECT_EQ(EncodingCodePage(GetParam().Name), GetParam().CodePage) << GetParam().Name;
}

// Both ways of writing the ISO names, with and without the first hyphen, give 28590 plus the part
// number: part 2 gives 28592 and part 15 gives 28605. The cases without a match guard against
// loose comparison: "ISO-8859-10" begins with the known "ISO-8859-1", "ISO-8859-" is the start of
// many rows, and a single space before or after a known name is enough to miss.
INSTANTIATE_TEST_SUITE_P(Names, EncodingTable,
                         testing::Values(
                             // Every row as written.
                             TEncodingCase{"ISO-8859-1", 28591}, TEncodingCase{"ISO-8859-2", 28592},
                             TEncodingCase{"ISO-8859-3", 28593}, TEncodingCase{"ISO-8859-4", 28594},
                             TEncodingCase{"ISO-8859-5", 28595}, TEncodingCase{"ISO-8859-6", 28596},
                             TEncodingCase{"ISO-8859-7", 28597}, TEncodingCase{"ISO-8859-8", 28598},
                             TEncodingCase{"ISO-8859-9", 28599},
                             TEncodingCase{"ISO-8859-13", 28603},
                             TEncodingCase{"ISO-8859-15", 28605}, TEncodingCase{"UTF-7", 65000},
                             TEncodingCase{"UTF-8", 65001}, TEncodingCase{"KOI8-R", 20866},
                             TEncodingCase{"KOI8-U", 21866}, TEncodingCase{"ISO8859-1", 28591},
                             TEncodingCase{"ISO8859-2", 28592}, TEncodingCase{"ISO8859-3", 28593},
                             TEncodingCase{"ISO8859-4", 28594}, TEncodingCase{"ISO8859-5", 28595},
                             TEncodingCase{"ISO8859-6", 28596}, TEncodingCase{"ISO8859-7", 28597},
                             TEncodingCase{"ISO8859-8", 28598}, TEncodingCase{"ISO8859-9", 28599},
                             TEncodingCase{"ISO8859-13", 28603}, TEncodingCase{"ISO8859-15", 28605},
                             TEncodingCase{"UTF7", 65000}, TEncodingCase{"UTF8", 65001},
                             // ASCII case is ignored.
                             TEncodingCase{"utf-8", 65001}, TEncodingCase{"iso8859-2", 28592},
                             TEncodingCase{"Koi8-u", 21866}, TEncodingCase{"iso-8859-15", 28605},
                             // Anything else is not normalised: no match, code page 0.
                             TEncodingCase{"ISO_8859-2", 0}, TEncodingCase{"ISO8859_2", 0},
                             TEncodingCase{"windows-1250", 0}, TEncodingCase{"cp1250", 0},
                             TEncodingCase{"microsoft-cp1251", 0}, TEncodingCase{"UTF-16", 0},
                             TEncodingCase{"ISO-8859-1 ", 0}, TEncodingCase{" UTF-8", 0},
                             TEncodingCase{"ISO-8859-", 0}, TEncodingCase{"ISO-8859-10", 0},
                             TEncodingCase{"", 0}));

TEST(HunspellLibraryPath, BareNameIsResolvedInTheModuleFolderOnly) {
  const std::u16string folder =
      Norvik::Platform::ExtractFilePath(Norvik::Platform::GetModuleFileName16());
  // With an empty folder, the expected path would be the bare name itself, and the check below
  // would pass without any resolving.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(ResolveHunspellLibraryPath(u"spell.lib"), folder + u"spell.lib");
  // An empty name falls back to the default library name, in the same folder.
  EXPECT_EQ(ResolveHunspellLibraryPath(u""), folder + DefaultHunspellLibraryName);
}

TEST(HunspellLibraryPath, NameWithFolderIsTakenAsGiven) {
  EXPECT_EQ(ResolveHunspellLibraryPath(u"/opt/x/spell.lib"), u"/opt/x/spell.lib");
  // A relative path with a folder in it stays relative; it is neither joined to the module folder
  // nor made absolute.
  EXPECT_EQ(ResolveHunspellLibraryPath(u"sub/spell.lib"), u"sub/spell.lib");
#if defined(_WIN32)
  EXPECT_EQ(ResolveHunspellLibraryPath(u"C:\\x\\spell.dll"), u"C:\\x\\spell.dll");
  // A drive letter without a backslash already counts as a place, so the module folder is not put
  // in front.
  EXPECT_EQ(ResolveHunspellLibraryPath(u"C:spell.dll"), u"C:spell.dll");
#endif
}

}  // namespace
