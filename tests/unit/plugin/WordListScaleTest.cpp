// The unknown-word list across its storage blocks and its exact-text shortcuts: every index-based
// operation and every Add must give what one flat sorted list under the locale comparison gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "platform/Text.h"

using Norvik::Platform::CompareLocale;

namespace {

// Signed, so that positions such as kBlock / 2 - 1 and comparisons with Count() stay in one signed
// type.
constexpr std::int32_t kBlock = static_cast<std::int32_t>(TUnknownWordList::TWords::BlockSize);

// Key number N; keys sort by N (same length, digits only after the letter).
std::u16string KeyOf(std::int32_t n) {
  // The offset keeps the number at six digits for n from -200000 to 799999, so text order is
  // number order. Even KeyOf(-1), "k199999", sorts right before KeyOf(0), "k200000".
  return Norvik::Platform::Utf8ToUtf16("k" + std::to_string(200000 + n));
}

// Copies the texts out, so the result can still be compared after the list has changed.
std::vector<std::u16string> Keys(const TUnknownWordList& list) {
  std::vector<std::u16string> keys;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) keys.emplace_back(list.Words.Strings(i));
  return keys;
}

// Every entry's text is its word's key, at every index.
void ExpectEntriesMatchWords(const TUnknownWordList& list) {
  // A failing ASSERT here leaves only this helper; the calling test goes on.
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) {
    ASSERT_EQ(list.Words.Strings(i), list.Words.Objects(i)->GetKey()) << "index " << i;
  }
}

// A list of the even keys 0, 2, .. 2(count-1), built in ascending or descending order (the two
// orders leave different block layouts behind).
std::unique_ptr<TUnknownWordList> EvenKeys(std::int32_t count, bool ascending) {
  auto list = std::make_unique<TUnknownWordList>();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t n = ascending ? i : count - 1 - i;
    // Only even numbers are used, which leaves an unused odd key in front of each entry, between
    // neighbours and after the last one.
    list->Add(KeyOf(2 * n), nullptr);
  }
  return list;
}

std::vector<std::u16string> EvenKeyTexts(std::int32_t count) {
  std::vector<std::u16string> keys;
  for (std::int32_t i = 0; i < count; ++i) keys.push_back(KeyOf(2 * i));
  return keys;
}

// Positions around the block size and the list's ends.
std::vector<std::int32_t> Positions(std::int32_t count) {
  // Small counts make some of these coincide or fall outside 0..count. The outsiders are erased
  // and duplicates stay, which only repeats a check. `count` itself is kept as the place after the
  // last entry, so a caller that needs an existing index passes count - 1.
  std::vector<std::int32_t> p = {
      0,          1,      count / 2,  kBlock / 2 - 1, kBlock / 2, kBlock / 2 + 1,
      kBlock - 1, kBlock, kBlock + 1, 2 * kBlock,     count - 1,  count};
  p.erase(std::remove_if(p.begin(), p.end(), [&](std::int32_t x) { return x < 0 || x > count; }),
          p.end());
  return p;
}

// The empty list, a single entry, the sizes just below, at and above one block, and lists of
// several blocks.
const std::int32_t kSizes[] = {0, 1, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 3, 5 * kBlock};

// Pairs of different texts that the locale comparison holds equal (canonically equivalent
// spellings, an ignorable soft hyphen), as far as this platform's comparison agrees.
std::vector<std::pair<std::u16string, std::u16string>> CollationEqualPairs() {
  const std::pair<std::u16string, std::u16string> candidates[] = {
      {u"\u010D", u"c\u030C"},
      {u"\u010Daj", u"c\u030Caj"},
      {u"\u0161ola", u"s\u030Cola"},
      {u"abc", u"ab\u00ADc"},
  };
  std::vector<std::pair<std::u16string, std::u16string>> equal;
  for (const auto& c : candidates) {
    // The platform's comparison has the last word: a pair it tells apart is dropped, so the result
    // can be empty and the tests using it check for that first.
    if (c.first != c.second && CompareLocale(c.first, c.second) == 0) equal.push_back(c);
  }
  return equal;
}

}  // namespace

TEST(WordListScale, InsertAtEveryBoundaryKeepsOrderAndIndexes) {
  for (std::int32_t count : kSizes) {
    for (bool ascending : {true, false}) {
      // The list is built anew for each position, so every insertion meets the block layout that
      // the build order left, not one changed by an earlier insertion.
      for (std::int32_t at : Positions(count)) {
        SCOPED_TRACE(testing::Message() << "count " << count << (ascending ? " asc" : " desc")
                                        << " insert before " << at);
        auto list = EvenKeys(count, ascending);
        std::vector<std::u16string> expected = EvenKeyTexts(count);
        // With at = 0 this is KeyOf(-1), below every entry; with at = count it is 2 * count - 1,
        // above the last key 2 * count - 2.
        const std::u16string key = KeyOf(2 * at - 1);  // just below the entry now at `at`
        // Starts at -1, which is no valid position, so the check below fails if Find leaves it
        // unset on a miss.
        std::int32_t found = -1;
        EXPECT_FALSE(list->Words.Find(key, found));
        EXPECT_EQ(found, at) << "Find gives the insertion position";
        TUnknownWord* word = list->Add(key, nullptr);
        expected.insert(expected.begin() + at, key);
        ASSERT_EQ(Keys(*list), expected);
        EXPECT_EQ(list->Words.Objects(at), word);
        ExpectEntriesMatchWords(*list);
        // Every entry is found again at its own index.
        for (std::int32_t i : Positions(count + 1)) {
          // The list now holds count + 1 entries at indexes 0..count, but Positions(count + 1)
          // also gives count + 1, which is no entry.
          if (i >= count + 1) continue;
          std::int32_t index = -1;
          EXPECT_TRUE(list->Words.Find(expected[static_cast<std::size_t>(i)], index));
          EXPECT_EQ(index, i);
        }
      }
    }
  }
}

TEST(WordListScale, AddObjectInsertsAtTheSortedPlaceAndIgnoresPresentKeys) {
  for (std::int32_t count : kSizes) {
    for (std::int32_t at : Positions(count)) {
      SCOPED_TRACE(testing::Message() << "count " << count << " at " << at);
      auto list = EvenKeys(count, true);
      std::vector<std::u16string> expected = EvenKeyTexts(count);
      // The word is made outside the list and handed over by AddObject; nothing in this test
      // deletes it.
      auto* word = new TUnknownWord(KeyOf(2 * at - 1));
      EXPECT_EQ(list->Words.AddObject(word->GetKey(), word), at);
      expected.insert(expected.begin() + at, std::u16string(word->GetKey()));
      ASSERT_EQ(Keys(*list), expected);
      EXPECT_EQ(list->Words.Objects(at), word);
      if (count > 0) {
        // `at` may equal count, so it is capped to an index that surely exists. For at < count
        // this is the word just inserted, otherwise the entry right before it.
        const std::int32_t present = std::min(at, count - 1);
        TUnknownWord* owner = list->Words.Objects(present);
        // A local object with a key the list already has. It ends with this block, so the list
        // must not keep its address.
        TUnknownWord stranger(owner->GetKey());
        EXPECT_EQ(list->Words.AddObject(owner->GetKey(), &stranger), present);
        EXPECT_EQ(list->Words.Objects(present), owner) << "a present key changes nothing";
        EXPECT_EQ(list->Words.Count(), count + 1);
      }
    }
  }
}

TEST(WordListScale, DeleteAndExtractAtEveryBoundary) {
  for (std::int32_t count : kSizes) {
    if (count == 0) continue;
    for (bool ascending : {true, false}) {
      // Positions(count - 1) stays within 0..count - 1, the indexes that can be removed.
      for (std::int32_t at : Positions(count - 1)) {
        SCOPED_TRACE(testing::Message()
                     << "count " << count << (ascending ? " asc" : " desc") << " remove " << at);
        auto list = EvenKeys(count, ascending);
        std::vector<std::u16string> expected = EvenKeyTexts(count);
        TSegmentData segment(5, u"", u"");
        // The key is present, so Add returns its word and records a second occurrence, the
        // segment, after the null one from EvenKeys. That makes the two instances expected below.
        TUnknownWord* target = list->Add(expected[static_cast<std::size_t>(at)], &segment);
        // Extract hands the word to the caller, who must delete it; here the unique_ptr does.
        std::unique_ptr<TUnknownWord> extracted(list->Extract(at));
        ASSERT_EQ(extracted.get(), target);
        EXPECT_EQ(extracted->Instances.Count(), 2) << "the word keeps its instances";
        expected.erase(expected.begin() + at);
        ASSERT_EQ(Keys(*list), expected);
        ExpectEntriesMatchWords(*list);
        std::int32_t index = -1;
        EXPECT_FALSE(list->Words.Find(extracted->GetKey(), index));
        // A miss reports the insertion position, which is the gap the word left.
        EXPECT_EQ(index, at);
        // Adding the extracted key again makes a new word, not the extracted one.
        TUnknownWord* again = list->Add(extracted->GetKey(), nullptr);
        // The extracted word is still alive, so its address cannot have been reused; a different
        // pointer proves that a new word was made.
        EXPECT_NE(again, target);
        EXPECT_EQ(again->Instances.Count(), 1);
        // Removes the word just added again, which went back to the gap at `at`. `expected` lost
        // that key earlier and needs no change.
        list->Words.Delete(at);
        ASSERT_EQ(Keys(*list), expected);
        if (at + 1 < list->Words.Count()) {
          list->Words.Delete(at + 1);
          expected.erase(expected.begin() + at + 1);
          ASSERT_EQ(Keys(*list), expected);
        }
        // Positions just outside either end: Delete takes them without an exception and removes
        // nothing, as the count shows.
        list->Words.Delete(-1);
        list->Words.Delete(list->Words.Count());
        EXPECT_EQ(list->Words.Count(), static_cast<std::int32_t>(expected.size()));
      }
    }
  }
}

TEST(WordListScale, IndexesOutsideTheListAreRefused) {
  auto list = EvenKeys(3 * kBlock, true);
  for (std::int32_t bad : {-1, 3 * kBlock, 3 * kBlock + 7}) {
    EXPECT_THROW((void)list->Words.Strings(bad), std::out_of_range);
    EXPECT_THROW((void)list->Words.Objects(bad), std::out_of_range);
    // Unlike Strings and Objects, which throw, Extract answers a bad index with null.
    EXPECT_EQ(list->Extract(bad), nullptr);
  }
  EXPECT_EQ(list->Words.Count(), 3 * kBlock);
}

TEST(WordListScale, RemovingEverythingFromEitherEndAndRefilling) {
  for (bool fromFront : {true, false}) {
    // The build order changes together with the end that is emptied, so the two runs start from
    // different block layouts.
    auto list = EvenKeys(4 * kBlock + 1, fromFront);
    while (list->Words.Count() > 0) {
      const std::int32_t at = fromFront ? 0 : list->Words.Count() - 1;
      const std::u16string key(list->Words.Strings(at));
      delete list->Extract(at);
      std::int32_t index = -1;
      ASSERT_FALSE(list->Words.Find(key, index));
      // With the end entry gone, its key would go back to the same place: 0 at the front, the new
      // Count() at the back.
      ASSERT_EQ(index, at);
    }
    // The larger key goes in first, so the second Add has to insert ahead of it in a list that was
    // emptied.
    list->Add(KeyOf(3), nullptr);
    list->Add(KeyOf(1), nullptr);
    EXPECT_EQ(Keys(*list), (std::vector<std::u16string>{KeyOf(1), KeyOf(3)}));
  }
}

TEST(WordListScale, CollationEqualSpellingsAreOneEntry) {
  const auto pairs = CollationEqualPairs();
  ASSERT_FALSE(pairs.empty()) << "the platform's comparison holds no candidate pair equal";
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(Norvik::Platform::Utf16ToUtf8(first));
    TSegmentData s1(1, u"", u""), s2(2, u"", u""), s3(3, u"", u"");
    // Among many other entries, so the lookup crosses blocks.
    auto list = EvenKeys(2 * kBlock, false);
    const std::int32_t before = list->Words.Count();
    TUnknownWord* word = list->Add(first, &s1);
    EXPECT_EQ(word->Text, first);
    EXPECT_EQ(list->Add(second, &s2), word) << "equal under the comparison: the same key";
    EXPECT_EQ(list->Add(second, &s3), word) << "and again once the second spelling is known";
    EXPECT_EQ(list->Words.Count(), before + 1);
    EXPECT_EQ(word->Text, first) << "the text becomes the key, the first spelling";
    EXPECT_EQ(word->Instances.Count(), 3);
    std::int32_t index = -1;
    ASSERT_TRUE(list->Words.Find(second, index));
    EXPECT_EQ(list->Words.Objects(index), word);
    EXPECT_EQ(list->Words.Strings(index), first);

    // Once the entry is gone, the second spelling makes an entry of its own.
    list->Words.Delete(index);
    // If the list still tied this spelling to the deleted entry, Add would return the old word
    // instead of making one whose text is `second` and which has one instance.
    TUnknownWord* fresh = list->Add(second, &s1);
    EXPECT_EQ(fresh->Text, second);
    EXPECT_EQ(fresh->Instances.Count(), 1);
    EXPECT_EQ(list->Words.Count(), before + 1);
    // And the first one joins it.
    EXPECT_EQ(list->Add(first, &s2), fresh);
    EXPECT_EQ(fresh->Text, second);
    EXPECT_EQ(fresh->Instances.Count(), 2);

    // Extracting another entry forgets nothing that matters.
    ASSERT_TRUE(list->Words.Find(second, index));
    // Picks an entry other than `fresh`. When entry 0 goes, `fresh` moves down by one index, so a
    // lookup must not rely on the index it had before.
    delete list->Extract(index == 0 ? 1 : 0);
    EXPECT_EQ(list->Add(first, &s3), fresh);
    EXPECT_EQ(fresh->Instances.Count(), 3);
  }
}

TEST(WordListScale, CollationEqualCapitalisedSpellingsFoldToOneEntry) {
  const auto pairs = CollationEqualPairs();
  ASSERT_FALSE(pairs.empty());
  auto capitalised = [](std::u16string s) {
    // Holds the first character of each candidate spelling. Only that one unit changes: c + U+030C
    // becomes C + U+030C, while U+010D becomes U+010C.
    const std::pair<char16_t, char16_t> upper[] = {
        {u'\u010D', u'\u010C'}, {u'\u0161', u'\u0160'}, {u'c', u'C'}, {u's', u'S'}, {u'a', u'A'}};
    for (const auto& [lower, capital] : upper) {
      if (s[0] == lower) s[0] = capital;
    }
    return s;
  };
  // Counts the pairs not skipped; without the check at the end the test would pass even if none
  // had been tried.
  int tested = 0;
  for (const auto& [first, second] : pairs) {
    // A capital alone with no lowercase letter left is its own key; those do not fold.
    if (!Norvik::Platform::ContainsLowerLetter(capitalised(first)) ||
        !Norvik::Platform::ContainsLowerLetter(capitalised(second))) {
      continue;
    }
    ++tested;
    SCOPED_TRACE(Norvik::Platform::Utf16ToUtf8(first));
    TUnknownWordList list;
    TUnknownWord* word = list.Add(capitalised(first), nullptr);
    EXPECT_EQ(list.Add(capitalised(second), nullptr), word);
    EXPECT_EQ(list.Add(second, nullptr), word);
    EXPECT_EQ(list.Words.Count(), 1);
    EXPECT_EQ(word->Text, first) << "two spellings seen: the text is the key";
  }
  EXPECT_GT(tested, 0);
}

// Random adds, deletes and extracts against one flat sorted list under the same comparison.
TEST(WordListScale, MatchesAFlatSortedListUnderRandomUse) {
  struct TFlat {
    std::u16string Key;
    std::u16string Text;
    std::int32_t Instances;
  };
  std::vector<TFlat> flat;
  // Binary search that sets `at` to the match, or on a miss to the place where the key belongs.
  // For KeyOf(3) among the keys 0, 2, 4: mid 1 is smaller, so lo = 2; mid 2 is larger, so hi = 2;
  // the answer is 2.
  auto flatFind = [&](const std::u16string& key, std::size_t& at) {
    std::size_t lo = 0, hi = flat.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      const int c = CompareLocale(flat[mid].Key, key);
      if (c == 0) {
        at = mid;
        return true;
      }
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    at = lo;
    return false;
  };
  auto flatAdd = [&](const std::u16string& spelling) {
    // A spelling with a lowercase letter is keyed by its lowercase form, any other by itself:
    // "K200000" has only a capital and digits and stays as it is.
    const std::u16string key = Norvik::Platform::ContainsLowerLetter(spelling)
                                   ? Norvik::Platform::LowerCase(spelling)
                                   : spelling;
    std::size_t at = 0;
    if (!flatFind(key, at)) flat.insert(flat.begin() + at, TFlat{key, spelling, 0});
    // A new entry starts with its spelling as Text, so nothing changes here. A different spelling
    // later turns Text into the key: U+010D followed by c + U+030C leaves U+010D, the first one's
    // key.
    if (spelling != flat[at].Text) flat[at].Text = flat[at].Key;
    ++flat[at].Instances;
  };

  // Spellings: numbered stems in three cases, plus the collation-equal forms.
  std::minstd_rand random(20240601);
  std::vector<std::u16string> spellings;
  for (std::int32_t n = 0; n < 1500; ++n) {
    const std::u16string stem = KeyOf(n);
    spellings.push_back(stem);
    std::u16string capitalised = stem;
    capitalised[0] = u'K';
    spellings.push_back(capitalised);
    capitalised.push_back(u'X');
    spellings.push_back(capitalised);
  }
  for (const auto& [a, b] : CollationEqualPairs()) {
    spellings.push_back(a);
    spellings.push_back(b);
  }

  TUnknownWordList list;
  // Compares every entry, which takes time in proportion to the list, so the loop calls it only
  // once in 1000 steps. An ASSERT in it leaves just the lambda.
  auto check = [&] {
    ASSERT_EQ(list.Words.Count(), static_cast<std::int32_t>(flat.size()));
    for (std::size_t i = 0; i < flat.size(); ++i) {
      const auto index = static_cast<std::int32_t>(i);
      ASSERT_EQ(list.Words.Strings(index), flat[i].Key) << "index " << i;
      ASSERT_EQ(list.Words.Objects(index)->Text, flat[i].Text) << "index " << i;
      ASSERT_EQ(list.Words.Objects(index)->Instances.Count(), flat[i].Instances) << "index " << i;
    }
  };
  for (int step = 0; step < 20000; ++step) {
    const auto roll = random() % 100;
    // Rolls 0-89 add, 90-94 delete and 95-99 extract, so the list grows over the run. An empty
    // list forces an add, since the removal below takes a remainder by flat.size().
    if (roll < 90 || flat.empty()) {
      const std::u16string& s = spellings[random() % spellings.size()];
      list.Add(s, nullptr);
      flatAdd(s);
    } else {
      // One index serves both lists, which works only while they hold the same entries in the same
      // order.
      const std::size_t at = random() % flat.size();
      if (roll < 95) {
        list.Words.Delete(static_cast<std::int32_t>(at));
      } else {
        std::unique_ptr<TUnknownWord> word(list.Extract(static_cast<std::int32_t>(at)));
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->GetKey(), flat[at].Key);
      }
      // Erased last, because the extract branch still compares against flat[at].Key.
      flat.erase(flat.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (step % 1000 == 0) check();
  }
  check();
  EXPECT_GT(list.Words.Count(), 2 * kBlock) << "the run spans several blocks";
}
