// Where a large word list keeps its parts: the pool of word objects, the text store and the
// instance list that costs nothing while it holds only null occurrences.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/UFixedPool.h"
#include "model/UInstanceList.h"
#include "model/UKVSpellerClasses.h"
#include "model/UTextArena.h"

TEST(FixedPool, PlacesAreDistinctAlignedReusedAndReleasedWithTheLastOne) {
  TFixedPool pool(20, 4);  // rounded up to a multiple of a pointer
  constexpr std::size_t Place = (20 + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);
  std::vector<unsigned char*> places;
  for (int i = 0; i < 10; ++i) {
    auto* p = static_cast<unsigned char*>(pool.Take());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(void*), 0u) << i;
    std::memset(p, i + 1, Place);
    places.push_back(p);
  }
  EXPECT_EQ(pool.Slabs(), 3u);
  EXPECT_EQ(pool.Live(), 10u);
  // No place overlaps another: each still holds what was written into it.
  for (int i = 0; i < 10; ++i) {
    for (std::size_t b = 0; b < Place; ++b) ASSERT_EQ(places[i][b], i + 1) << i << " " << b;
  }
  pool.Give(places[3]);
  pool.Give(places[7]);
  const std::set<void*> freed = {places[3], places[7]};
  void* again1 = pool.Take();
  void* again2 = pool.Take();
  EXPECT_EQ(freed, (std::set<void*>{again1, again2})) << "freed places are taken first";
  EXPECT_EQ(pool.Slabs(), 3u);
  places[3] = static_cast<unsigned char*>(again1);
  places[7] = static_cast<unsigned char*>(again2);
  for (unsigned char* p : places) pool.Give(p);
  EXPECT_EQ(pool.Live(), 0u);
  EXPECT_EQ(pool.Slabs(), 0u) << "the last freed place releases every slab";
  // And the pool works again afterwards.
  void* fresh = pool.Take();
  EXPECT_EQ(pool.Slabs(), 1u);
  pool.Give(fresh);
}

TEST(TextArena, KeptTextsStayPutAndEndInANul) {
  TTextArena arena;
  std::vector<std::u16string> texts;
  for (int i = 0; i < 20000; ++i)
    texts.push_back(u"w" + std::u16string(i % 13, static_cast<char16_t>(u'a' + i % 26)));
  texts.insert(texts.begin() + 5000, std::u16string(40000, u'L'));  // larger than a block
  texts.insert(texts.begin() + 7000, std::u16string(9000, u'M'));   // a quarter block and more
  texts.insert(texts.begin() + 9000, std::u16string());
  std::vector<std::u16string_view> kept;
  for (const auto& t : texts) kept.push_back(arena.Keep(t));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(kept[i], texts[i]) << i;
    ASSERT_EQ(kept[i].data()[kept[i].size()], u'\0') << i;
  }
}

namespace {

// Add steps: true a segment (the next one), false a null occurrence.
struct TInstanceCase {
  const char* Name;
  std::vector<bool> Steps;
};

}  // namespace

TEST(InstanceList, KeepsEveryOccurrenceInOrderWhateverTheMixOfNullsAndSegments) {
  const std::vector<TInstanceCase> cases = {
      {"none", {}},
      {"one null", {false}},
      {"one segment", {true}},
      {"a segment then a null", {true, false}},
      {"nulls only", {false, false, false, false, false}},
      {"segments only", {true, true, true}},
      {"nulls then a segment", {false, false, true}},
      {"a segment then nulls", {true, false, false}},
      {"mixed", {false, true, false, false, true, true, false}},
  };
  std::vector<TSegmentData> segments;
  for (int i = 0; i < 8; ++i) segments.emplace_back(i, u"", u"");
  for (const auto& c : cases) {
    TInstanceList list;
    std::vector<TSegmentData*> expected;
    std::size_t next = 0;
    for (bool segment : c.Steps) {
      TSegmentData* s = segment ? &segments[next++] : nullptr;
      list.Add(s);
      expected.push_back(s);
    }
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(expected.size())) << c.Name;
    std::vector<TSegmentData*> got, iterated;
    for (std::int32_t i = 0; i < list.Count(); ++i) got.push_back(list.Get(i));
    for (TSegmentData* s : list) iterated.push_back(s);
    EXPECT_EQ(got, expected) << c.Name;
    EXPECT_EQ(iterated, expected) << c.Name;
    EXPECT_THROW(list.Get(list.Count()), std::out_of_range) << c.Name;
    EXPECT_THROW(list.Get(-1), std::out_of_range) << c.Name;
    list.Clear();
    EXPECT_EQ(list.Count(), 0) << c.Name;
    EXPECT_EQ(list.begin(), list.end()) << c.Name;
    list.Add(nullptr);
    EXPECT_EQ(list.Count(), 1) << c.Name << ": usable after Clear";
  }
}

namespace {

// The spellings added to a list, and what the one word they make shows and is keyed by.
struct TWordTextCase {
  const char* Name;
  std::vector<std::u16string> Spellings;
  std::u16string Text, Key;
};

const std::vector<TWordTextCase>& WordTextCases() {
  static const std::vector<TWordTextCase> cases = {
      {"its own key", {u"beta"}, u"beta", u"beta"},
      {"a capitalised word", {u"Beta"}, u"Beta", u"beta"},
      {"in capitals", {u"BETA"}, u"BETA", u"BETA"},
      {"shown as its key after two spellings", {u"Beta", u"beta"}, u"beta", u"beta"},
      {"Slovenian letters", {u"Čebela"}, u"Čebela", u"čebela"},
  };
  return cases;
}

void ExpectCString(std::u16string_view text, const char* what, const char* name) {
  EXPECT_EQ(text.data()[text.size()], u'\0') << name << ": " << what << " ends in a NUL";
}

}  // namespace

TEST(UnknownWordList, AnExtractedWordKeepsItsTextsWhenItsListIsGone) {
  for (const auto& c : WordTextCases()) {
    auto list = std::make_unique<TUnknownWordList>();
    list->Add(u"alfa", nullptr);
    for (const auto& s : c.Spellings) list->Add(s, nullptr);
    list->Add(u"gama", nullptr);
    std::int32_t index = -1;
    ASSERT_TRUE(list->Words.Find(c.Key, index)) << c.Name;
    std::unique_ptr<TUnknownWord> word(list->Extract(index));
    ASSERT_NE(word, nullptr) << c.Name;
    list.reset();  // the list's text store goes with it (ASan watches the reads below)
    EXPECT_EQ(word->Text, c.Text) << c.Name;
    EXPECT_EQ(word->GetKey(), c.Key) << c.Name;
    ExpectCString(word->Text, "Text", c.Name);
    ExpectCString(word->GetKey(), "the key", c.Name);
    EXPECT_EQ(word->Instances.Count(), static_cast<std::int32_t>(c.Spellings.size())) << c.Name;
    for (TSegmentData* s : word->Instances) EXPECT_EQ(s, nullptr) << c.Name;
    // Into another list, as the commit moves found words; its entry is the key, a C string.
    TUnknownWordList other;
    TUnknownWord* moved = word.release();
    EXPECT_EQ(other.Words.AddObject(moved->GetKey(), moved), 0) << c.Name;
    EXPECT_EQ(other.Words.Strings(0), c.Key) << c.Name;
    ExpectCString(other.Words.Strings(0), "the entry", c.Name);
    // A further spelling of the moved word is found on it.
    EXPECT_EQ(other.Add(c.Text, nullptr), moved) << c.Name;
    EXPECT_EQ(moved->Instances.Count(), static_cast<std::int32_t>(c.Spellings.size()) + 1)
        << c.Name;
  }
}

TEST(UnknownWordList, ExtractAllHandsOverEveryWordInOrderWithItsTexts) {
  auto list = std::make_unique<TUnknownWordList>();
  std::vector<TSegmentData> segments;
  segments.emplace_back(1, u"", u"");
  for (const auto& c : WordTextCases()) {
    for (const auto& s : c.Spellings) list->Add(s, &segments[0]);
  }
  list->Words.AddObject(u"Omega", new TUnknownWord(u"omega"));  // an entry under its own text
  std::vector<std::u16string> texts, keys;
  for (std::int32_t i = 0; i < list->Words.Count(); ++i) {
    texts.emplace_back(list->Words.Objects(i)->Text);
    keys.emplace_back(list->Words.Objects(i)->GetKey());
  }
  std::vector<std::unique_ptr<TUnknownWord>> words;
  for (TUnknownWord* w : list->ExtractAll()) words.emplace_back(w);
  EXPECT_EQ(list->Words.Count(), 0);
  EXPECT_EQ(list->Add(u"beta", nullptr)->Instances.Count(), 1) << "a fresh word: the list forgot";
  list.reset();  // the list's text store goes with it (ASan watches the reads below)
  ASSERT_EQ(words.size(), texts.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(words[i]->Text, texts[i]) << i;
    EXPECT_EQ(words[i]->GetKey(), keys[i]) << i;
    ExpectCString(words[i]->Text, "Text", "extracted");
  }
}

TEST(UnknownWordList, EveryEntryTextIsACString) {
  // The job hands an entry's text to the host as a C string.
  TUnknownWordList list;
  for (const auto& c : WordTextCases()) {
    for (const auto& s : c.Spellings) list.Add(s, nullptr);
  }
  auto* own = new TUnknownWord(u"Delta");
  list.Words.AddObject(own->GetKey(), own);
  auto* other = new TUnknownWord(u"epsilon");
  list.Words.AddObject(u"Epsilon", other);  // an entry under another text than its word's key
  ASSERT_EQ(list.Words.Count(), 5);
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) {
    const std::u16string_view text = list.Words.Strings(i);
    EXPECT_EQ(text.data()[text.size()], u'\0') << i;
  }
}

TEST(UnknownWord, AWordMadeOnItsOwnShowsItsTextAndFixesItsKey) {
  for (const auto& c : WordTextCases()) {
    if (c.Spellings.size() != 1) continue;
    TUnknownWord word(c.Spellings[0]);
    EXPECT_EQ(word.Text, c.Text) << c.Name;
    EXPECT_EQ(word.GetKey(), c.Key) << c.Name;
    EXPECT_EQ(word.Text, c.Text) << c.Name << ": fixing the key leaves the text as it was";
    ExpectCString(word.Text, "Text", c.Name);
    ExpectCString(word.GetKey(), "the key", c.Name);
    EXPECT_EQ(word.Instances.Count(), 0) << c.Name;
  }
}

namespace {

// A found-words list: every case's spellings, an entry under a text of its own and enough words
// for several blocks, with an occurrence in a segment each.
std::unique_ptr<TUnknownWordList> FoundWordsFixture(TSegmentData* segment) {
  auto list = std::make_unique<TUnknownWordList>();
  for (const auto& c : WordTextCases()) {
    for (const auto& s : c.Spellings) list->Add(s, segment);
  }
  for (int i = 0; i < 1300; ++i) {
    const std::u16string n = u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                             std::u16string(1, static_cast<char16_t>(u'a' + i / 26 % 26)) +
                             (i % 3 == 0 ? u"Ž" : u"") +
                             std::u16string(1, static_cast<char16_t>(u'0' + i / 676));
    list->Add(i % 2 == 0 ? n : u"Š" + n, segment);
  }
  list->Words.AddObject(u"Omega", new TUnknownWord(u"omega"));
  return list;
}

}  // namespace

TEST(UnknownWordList, AppendInOrderPlacesWordsAsAddObjectOneByOne) {
  // The commit's way into an empty list, with the found words' text store and without it,
  // against the words' keys added one by one.
  for (const bool withStore : {true, false}) {
    SCOPED_TRACE(withStore ? "with the store" : "each word its own texts");
    TSegmentData segment(7, u"", u"");
    auto byOne = FoundWordsFixture(&segment);
    auto atOnce = FoundWordsFixture(&segment);
    TUnknownWordList expected, got;
    for (TUnknownWord* w : byOne->ExtractAll()) expected.Words.AddObject(w->GetKey(), w);
    TTextArena store;
    const std::vector<TUnknownWord*> words = atOnce->ExtractAll(withStore ? &store : nullptr);
    got.Words.AppendInOrder(words, withStore ? &store : nullptr);
    byOne.reset();  // the texts live on with the lists that took the words (ASan watches)
    atOnce.reset();
    ASSERT_EQ(got.Words.Count(), expected.Words.Count());
    ASSERT_GT(got.Words.Count(),
              2 * static_cast<std::int32_t>(TUnknownWordList::TWords::BlockSize));
    for (std::int32_t i = 0; i < got.Words.Count(); ++i) {
      const std::u16string_view entry = got.Words.Strings(i);
      EXPECT_EQ(entry, expected.Words.Strings(i)) << i;
      ExpectCString(entry, "the entry", "appended");
      TUnknownWord* word = got.Words.Objects(i);
      EXPECT_EQ(word->Text, expected.Words.Objects(i)->Text) << i;
      EXPECT_EQ(word->Instances.Count(), expected.Words.Objects(i)->Instances.Count()) << i;
      // Found by the comparison's search and by its spelling, as an entry added one by one.
      std::int32_t at = -1;
      EXPECT_TRUE(got.Words.Find(entry, at)) << i;
      EXPECT_EQ(at, i);
      const std::u16string text(word->Text);
      EXPECT_EQ(got.Add(text, nullptr), word) << i;
    }
    // A new word still goes to its sorted place.
    got.Add(u"wab", nullptr);
    expected.Add(u"wab", nullptr);
    ASSERT_EQ(got.Words.Count(), expected.Words.Count());
    for (std::int32_t i = 0; i < got.Words.Count(); ++i) {
      EXPECT_EQ(got.Words.Strings(i), expected.Words.Strings(i)) << i;
    }
    // Only into an empty list.
    EXPECT_THROW(got.Words.AppendInOrder({}), std::logic_error);
  }
}