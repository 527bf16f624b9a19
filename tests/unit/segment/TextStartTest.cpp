// A text ends at its first NUL, and only a text with a backslash before it can hold software
// escapes. Both are found in blocks of units: a NUL or an escape on either side of a block's
// edge, before or after the other, must give the entries of the straightforward version kept in
// reference/.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EntryCompare.h"
#include "SegmentRender.h"
#include "reference/USegment.h"
#include "segment/USegment.h"

namespace {

namespace New = Norvik::Lang;
namespace Old = Norvik::LangReference;

using New::Testing::Entries;
using New::Testing::TEntry;

TEST(TextStart, NulsAndEscapesAroundBlockEdgesGiveTheSameEntriesAsBefore) {
  const std::u16string Base = u"Ena dva tri \u0161tiri pet \u0161est sedem osem devet deset.";
  for (const std::size_t Nul : {0, 1, 15, 16, 17, 31, 32, 33, 47, 48, 100}) {
    for (const std::size_t Escape : {0, 3, 14, 15, 16, 17, 30, 31, 32, 40, 100}) {
      std::u16string Text = Base;
      if (Escape < Text.size()) Text.insert(Escape, u"\\nA");
      if (Nul < Text.size()) Text[Nul] = u'\0';
      for (const int Options : {0, 1, 2, 5}) {
        const auto O = static_cast<std::uint8_t>(Options);
        const New::TNvLWordList N(Text, O, nullptr);
        const Old::TNvLWordList R(Text, O, nullptr);
        EXPECT_EQ(Entries(N), Entries(R))
            << "NUL at " << Nul << ", escape at " << Escape << ", options " << Options;
      }
    }
  }
}

}  // namespace
