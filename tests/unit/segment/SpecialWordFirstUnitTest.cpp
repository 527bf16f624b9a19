// The run scanner and the marking pass ask a special-word list only for texts that begin with the
// first unit of a listed word. Against the straightforward version kept in reference/: listed
// words that begin with a wide letter, a digit or a lowercase letter, and a list under another
// order (where a text may find a word that begins with another unit), must give the same entries.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EntryCompare.h"
#include "SegmentRender.h"
#include "reference/USegment.h"
#include "reference/USpecialWords.h"
#include "segment/USegment.h"
#include "segment/USpecialWords.h"

namespace {

namespace New = Norvik::Lang;
namespace Old = Norvik::LangReference;

// Code-unit order with ASCII letters folded to lowercase.
int CompareFolded(std::u16string_view A, std::u16string_view B) {
  auto Fold = [](char16_t U) { return U >= u'A' && U <= u'Z' ? char16_t(U + 32) : U; };
  for (std::size_t I = 0; I < A.size() && I < B.size(); ++I) {
    const char16_t X = Fold(A[I]), Y = Fold(B[I]);
    if (X != Y) return X < Y ? -1 : 1;
  }
  return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

using New::Testing::Entries;
using New::Testing::TEntry;

const char16_t* const Listed[] = {u"\u010Cas", u"\u017DIRI", u"3D", u"4x4", u"ca",
                                  u"Korvo",    u"New York",  u"",   u"OK"};

const char16_t* const Texts[] = {
    u"Na \u010Cas pri\u0161el, \u010CAS in \u010Cas. \u017DIRI \u017Diri.",
    u"Film v 3D in 3Dx, avto 4x4 ali 14x4, 33D.",
    u"Tu ca. 5 kg, CA. 6 kg in Ca ali ca,",
    u"Pri korvo, KORVO in Korvo; New York ali new york ali New Yorker.",
    u"ok OK Ok oK. Zadnji OK",
};

TEST(SpecialWordFirstUnit, ListsUnderBothOrdersGiveTheSameEntriesAsBefore) {
  for (const bool Folded : {false, true}) {
    New::TNvLSpecialWordList NewList(Folded ? CompareFolded : New::CompareCodeUnits);
    Old::TNvLSpecialWordList OldList(Folded ? CompareFolded : Old::CompareCodeUnits);
    for (const char16_t* W : Listed) {
      NewList.Add(New::TNvLSpecialWord(W, 0x31));
      OldList.Add(Old::TNvLSpecialWord(W, 0x31));
    }
    for (const char16_t* T : Texts) {
      const std::u16string Text = T;
      for (const int Options : {0, 2, 5, 7}) {
        const auto O = static_cast<std::uint8_t>(Options);
        const New::TNvLWordList N(Text, O, &NewList);
        const Old::TNvLWordList R(Text, O, &OldList);
        EXPECT_EQ(Entries(N), Entries(R)) << (Folded ? "folded order: " : "code-unit order: ")
                                          << New::Testing::ToUtf8(Text) << " options " << Options;
      }
    }
  }
}

// The filter itself: what the list holds decides, and another order never rules a text out.
TEST(SpecialWordFirstUnit, OnlyFirstUnitsOfListedWordsMayBeginAFind) {
  New::TNvLSpecialWordList Plain;
  for (const char16_t* W : {u"Korvo", u"3D", u""}) Plain.Add(New::TNvLSpecialWord(W, 1));
  EXPECT_TRUE(Plain.MayBeginWith(u'K'));
  EXPECT_TRUE(Plain.MayBeginWith(u'3'));
  EXPECT_FALSE(Plain.MayBeginWith(u'k'));
  EXPECT_FALSE(Plain.MayBeginWith(u'\u010C'));
  Plain.Add(New::TNvLSpecialWord(u"\u010Cas", 1));
  EXPECT_TRUE(Plain.MayBeginWith(u'\u010C'));

  New::TNvLSpecialWordList Other(CompareFolded);
  Other.Add(New::TNvLSpecialWord(u"Korvo", 1));
  EXPECT_TRUE(Other.MayBeginWith(u'k'));
  EXPECT_TRUE(Other.MayBeginWith(u'x'));
}

}  // namespace
