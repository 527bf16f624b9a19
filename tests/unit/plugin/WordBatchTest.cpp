// A batch of additions must leave an unknown-word list exactly as one Add per occurrence does:
// the same words in the same order, each with the same texts and occurrences.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "platform/Text.h"

namespace {

struct TOccurrence {
  std::u16string Spelling;
  int Segment;  // index into the segments, or -1 for none
};

// What a list holds, with the occurrences as segment indexes.
struct TListed {
  std::u16string Entry, Text, Key;
  std::vector<int> Occurrences;
  bool operator==(const TListed&) const = default;
};

std::vector<TListed> Contents(const TUnknownWordList& list,
                              const std::vector<TSegmentData>& segments) {
  std::vector<TListed> out;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) {
    TUnknownWord* word = list.Words.Objects(i);
    TListed listed{std::u16string(list.Words.Strings(i)),
                   std::u16string(word->Text),
                   std::u16string(word->GetKey()),
                   {}};
    for (TSegmentData* s : word->Instances) {
      listed.Occurrences.push_back(s == nullptr ? -1 : static_cast<int>(s - segments.data()));
    }
    out.push_back(std::move(listed));
  }
  return out;
}

struct TBatchCase {
  const char* Name;
  std::vector<std::u16string> Before;  // already in the list when the batch starts
  std::vector<TOccurrence> Added;
};

std::vector<TBatchCase> Cases() {
  std::vector<TBatchCase> cases = {
      {"one word", {}, {{u"beta", 0}}},
      {"spellings of one key",
       {},
       {{u"Beta", 0}, {u"beta", 1}, {u"BETA", 2}, {u"Beta", 3}, {u"alfa", 3}}},
      {"Slovenian letters in order",
       {},
       {{u"\u010debela", 0}, {u"cebela", 0}, {u"dom", 1}, {u"\u010cebela", 2}, {u"\u017eaba", 3}}},
      // Texts the collation counts equal are one entry, as the sorted list's search finds it.
      {"texts the comparison counts equal",
       {},
       {{u"ab", 0}, {u"a\u00adb", 1}, {u"a\u200bb", 2}, {u"\u00e9", 3}, {u"e\u0301", 4}}},
      {"onto a list that holds words",
       {u"gama", u"Alfa", u"\u010dmrlj", u"a\u00adb"},
       {{u"beta", 0}, {u"gama", 1}, {u"alfa", 2}, {u"ab", 3}, {u"zeta", 4}, {u"Alfa", 5}}},
      {"occurrences without a segment", {u"delta"}, {{u"delta", -1}, {u"eta", -1}, {u"eta", 1}}},
  };
  // Enough words for many blocks, in no order, with repeats and case variants.
  TBatchCase many{"many words in many blocks", {}, {}};
  std::mt19937 random(7);
  const std::u16string letters = u"abc\u010ddefgijklmnoprs\u0161tuvz\u017e";
  for (int i = 0; i < 5000; ++i) {
    std::u16string word;
    const int length = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < length; ++k) word += letters[random() % letters.size()];
    if (random() % 5 == 0) word[0] = static_cast<char16_t>(word[0] - 32 * (word[0] < 0x80));
    many.Added.push_back({word, static_cast<int>(random() % 64)});
    if (i % 7 == 0) many.Before.push_back(word + u"x");
  }
  cases.push_back(many);
  return cases;
}

}  // namespace

TEST(UnknownWordBatch, LeavesTheListAsOneAddPerOccurrenceDoes) {
  std::vector<TSegmentData> segments;
  for (int i = 0; i < 64; ++i) segments.emplace_back(i, u"", u"");
  for (const auto& c : Cases()) {
    TUnknownWordList one, batched;
    for (const auto& w : c.Before) {
      one.Add(w, nullptr);
      batched.Add(w, nullptr);
    }
    std::map<TUnknownWord*, TUnknownWord*> same;  // the word of one list -> that of the other
    {
      TUnknownWordList::TBatch batch(batched);
      for (const auto& o : c.Added) {
        TSegmentData* segment = o.Segment < 0 ? nullptr : &segments[o.Segment];
        TUnknownWord* a = one.Add(o.Spelling, segment);
        TUnknownWord* b = batch.Add(o.Spelling, segment);
        const auto [at, made] = same.emplace(a, b);
        EXPECT_EQ(at->second, b) << c.Name << ": the same occurrences land on the same word";
        EXPECT_EQ(batched.Words.Count(), one.Words.Count()) << c.Name << ": counted at once";
      }
      batch.Finish();
    }
    EXPECT_EQ(Contents(batched, segments), Contents(one, segments)) << c.Name;
  }
}

TEST(UnknownWordBatch, TheListIsReadOnlyForItsCountUntilTheBatchEnds) {
  TUnknownWordList list;
  list.Add(u"alfa", nullptr);
  {
    TUnknownWordList::TBatch batch(list);
    batch.Add(u"beta", nullptr);
    EXPECT_EQ(list.Words.Count(), 2);
    std::string key;
    if (!Norvik::Platform::AppendLocaleSortKey(u"beta", key)) {
      // Where the platform gives no sort keys the batch adds as Add does, at once.
      EXPECT_EQ(list.Words.Strings(1), u"beta");
    } else {
      std::int32_t index = 0;
      EXPECT_THROW(list.Words.Objects(0), std::logic_error);
      EXPECT_THROW(list.Words.Find(u"alfa", index), std::logic_error);
      EXPECT_THROW(list.Add(u"gama", nullptr), std::logic_error);
    }
  }  // ends without Finish: the destructor places the words
  ASSERT_EQ(list.Words.Count(), 2);
  EXPECT_EQ(list.Words.Strings(0), u"alfa");
  EXPECT_EQ(list.Words.Strings(1), u"beta");
  EXPECT_EQ(list.Add(u"beta", nullptr)->Instances.Count(), 2);
}
