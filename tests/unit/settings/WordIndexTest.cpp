// The pointer index that finds remembered words by their text: against a plain map over random
// insertions and removals, so that removals in the middle of the clusters of linear probing
// (up to three quarters of the slots are used) are exercised.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/UWordIndex.h"

namespace {

struct TItem {
  std::u16string Text;
};

std::u16string_view TextOf(const TItem* Item) { return Item->Text; }

TEST(TextIndex, FindsWhatAMapFindsThroughInsertionsAndRemovals) {
  std::mt19937 Random(7);
  std::vector<std::unique_ptr<TItem>> Items;
  for (int I = 0; I < 3000; ++I) {
    Items.push_back(std::make_unique<TItem>(TItem{u"w" + std::u16string(1 + I % 5, u'a') +
                                                  std::u16string(1, static_cast<char16_t>(I))}));
  }
  TTextIndex<TItem, &TextOf> Index;
  std::unordered_map<std::u16string, TItem*> Map;
  for (int Step = 0; Step < 40000; ++Step) {
    TItem* Item = Items[Random() % Items.size()].get();
    if (Map.count(Item->Text) == 0) {
      Index.Insert(Item);
      Map[Item->Text] = Item;
    } else if (Random() % 2 == 0) {
      Index.Erase(Item);
      Map.erase(Item->Text);
    }
    if (Step % 997 == 0) {
      for (const auto& I : Items) {
        const auto It = Map.find(I->Text);
        ASSERT_EQ(Index.Find(I->Text), It == Map.end() ? nullptr : It->second) << Step;
      }
    }
  }
  for (const auto& I : Items) Index.Erase(I.get());
  EXPECT_TRUE(Index.Empty());
  EXPECT_EQ(Index.Find(Items[0]->Text), nullptr);
}

}  // namespace
