// The right-hand list's sorted insertion, one entry at a time and many at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/UReviewControls.h"

namespace {

using TEntries = std::vector<TExcludedListBox::TEntry>;

std::vector<std::u16string> Texts(const TExcludedListBox& Box) {
  std::vector<std::u16string> out;
  for (const auto& e : Box.Entries) out.push_back(e.Text + (e.Selected ? u"*" : u""));
  return out;
}

}  // namespace

TEST(ExcludedListBox, ManyAtOncePlaceEveryEntryAsOneAfterTheOtherWould) {
  struct Case {
    std::vector<std::u16string> Existing;
    std::vector<std::u16string> Added;
    std::int32_t ItemIndex;  // the caret before, on an existing entry or -1
  } cases[] = {
      {{}, {u"beta", u"alfa", u"Beta", u"gama", u"BETA"}, -1},
      {{u"alfa", u"beta", u"delta"}, {u"Beta", u"ALFA", u"epsilon", u"alfa"}, 1},
      {{u"beta", u"Beta"}, {u"BETA", u"beta", u"a"}, 0},
      {{u"č", u"z"}, {u"c", u"d", u"ž", u"Č"}, 1},
      {{u"x"}, {}, 0},
  };
  for (const auto& c : cases) {
    TExcludedListBox oneByOne, atOnce;
    for (const auto& t : c.Existing) {
      oneByOne.AddItem(t, nullptr);
      atOnce.AddItem(t, nullptr);
    }
    oneByOne.ItemIndex = atOnce.ItemIndex = c.ItemIndex;
    TEntries added;
    bool selected = false;
    for (const auto& t : c.Added) {
      const std::int32_t at = oneByOne.AddItem(t, nullptr);
      // Every other entry selected, to see the flags travel with their entries.
      oneByOne.Entries[static_cast<std::size_t>(at)].Selected = selected;
      added.push_back({t, nullptr, selected});
      selected = !selected;
    }
    atOnce.AddItems(added);
    EXPECT_EQ(Texts(atOnce), Texts(oneByOne)) << testing::PrintToString(c.ItemIndex);
    EXPECT_EQ(atOnce.ItemIndex, oneByOne.ItemIndex);
  }
}
