/*
 * Checks the data model the job works on: segments, unknown words with their fixed keys, the
 * sorted word list and the packed settings. Adding a spelling derives its key, finds or creates
 * the word for that key and appends the segment as an occurrence. Ownership is the main rule
 * throughout: a word list owns its words but merely points at segments, so segments must outlive
 * the lists that mention them, while a segment list owns its segments only when constructed with
 * true.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "model/UKVSpellerClasses.h"
#include "platform/Text.h"

namespace {

std::vector<std::u16string> Keys(const TUnknownWordList& list) {
  std::vector<std::u16string> keys;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) keys.emplace_back(list.Words.Strings(i));
  return keys;
}

}  // namespace

// One lowercase letter is enough to fold the whole word: iPhone becomes iphone, while MP3 has none
// and stays as it is. The rule holds for letters outside ASCII too, so ČRKA is kept and Črka
// becomes črka.
TEST(UnknownWord, KeyFoldsOnlyWordsWithALowercaseLetter) {
  struct Case {
    const char16_t* text;
    const char16_t* key;
  } cases[] = {
      {u"Qwerz", u"qwerz"}, {u"QWERZ", u"QWERZ"}, {u"ČRKA", u"ČRKA"},     {u"Črka", u"črka"},
      {u"ŠČž", u"ščž"},     {u"MP3", u"MP3"},     {u"iPhone", u"iphone"}, {u"123-", u"123-"},
  };
  for (const auto& c : cases) {
    TUnknownWord w(c.text);
    // This first call fixes the key, so it has to come before the text is changed below.
    EXPECT_EQ(w.GetKey(), c.key);
    w.Text = u"changed";
    EXPECT_EQ(w.GetKey(), c.key) << "the key stays fixed once asked for";
  }
}

TEST(UnknownWordList, AddKeepsFirstSpellingUntilASecondOneIsSeen) {
  TSegmentData s1(1, u"", u""), s2(2, u"", u""), s3(3, u"", u""), s4(4, u"", u"");
  TUnknownWordList list;
  TUnknownWord* w = list.Add(u"Qwerz", &s1);
  list.Add(u"Qwerz", &s2);
  EXPECT_EQ(w->Text, u"Qwerz");
  // Qwerz and qwerz share the key qwerz, so the same word comes back. A second, different spelling
  // replaces its text with the key, and a later Qwerz does not bring the old text back.
  EXPECT_EQ(list.Add(u"qwerz", &s3), w);
  EXPECT_EQ(w->Text, u"qwerz");
  list.Add(u"Qwerz", &s1);
  EXPECT_EQ(w->Text, u"qwerz") << "the key is the text for good";
  TUnknownWord* upper = list.Add(u"QWERZ", &s4);
  // QWERZ has no lowercase letter, so its key differs and it becomes a word of its own.
  EXPECT_NE(upper, w);
  ASSERT_EQ(list.Words.Count(), 2);
  // Occurrences are kept in the order added and repeats are not merged: s1, s2, s3 and s1 again.
  ASSERT_EQ(w->Instances.Count(), 4);
  EXPECT_EQ(w->Instances.Get(0), &s1);
  EXPECT_EQ(w->Instances.Get(2), &s3);
  EXPECT_EQ(upper->Instances.Get(0), &s4);
  // A remembered word has a null occurrence.
  TUnknownWord* remembered = list.Add(u"alfa", nullptr);
  ASSERT_EQ(remembered->Instances.Count(), 1);
  EXPECT_EQ(remembered->Instances.Get(0), nullptr);
}

TEST(UnknownWordList, KeepsKeysInLocaleOrderWithCaseSensitiveEquality) {
  TUnknownWordList list;
  for (const char16_t* w : {u"pear", u"dan", u"čaj", u"Banana", u"cvet", u"apple", u"Apple"}) {
    list.Add(w, nullptr);
  }
  std::vector<std::u16string> keys = Keys(list);
  ASSERT_EQ(keys.size(), 6u) << "Apple and apple share the key apple";
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Strictly less, so neighbours that compare equal would fail here as well as neighbours out of
    // order.
    EXPECT_LT(Norvik::Platform::CompareLocale(keys[i - 1], keys[i]), 0) << i;
  }
  // Linguistic, not code-unit order: "banana" sorts before "dan", "čaj" before "dan".
  std::int32_t banana = -1, caj = -1, dan = -1;
  ASSERT_TRUE(list.Words.Find(u"banana", banana));
  ASSERT_TRUE(list.Words.Find(u"čaj", caj));
  ASSERT_TRUE(list.Words.Find(u"dan", dan));
  EXPECT_LT(banana, dan);
  EXPECT_LT(caj, dan);
  // Entry texts are the keys.
  EXPECT_EQ(list.Words.Strings(0), list.Words.Objects(0)->GetKey());
  std::int32_t at = -1;
  // Find expects the exact key and does not fold its argument; PEAR is not pear.
  EXPECT_FALSE(list.Words.Find(u"PEAR", at));
}

TEST(UnknownWordList, ExtractHandsOverOwnership) {
  TSegmentData s1(1, u"", u"");
  auto list = std::make_unique<TUnknownWordList>();
  list->Add(u"alfa", &s1);
  list->Add(u"beta", &s1);
  list->Add(u"beta", &s1);
  std::int32_t index = -1;
  ASSERT_TRUE(list->Words.Find(u"beta", index));
  // Extract returns a raw pointer that the caller now owns; without the unique_ptr the word would
  // leak.
  std::unique_ptr<TUnknownWord> beta(list->Extract(index));
  ASSERT_NE(beta, nullptr);
  EXPECT_FALSE(list->Words.Find(u"beta", index));
  EXPECT_EQ(list->Words.Count(), 1);
  list.reset();  // destroys alfa only; beta and the segment live on (ASan watches this)
  EXPECT_EQ(beta->Instances.Count(), 2);
  EXPECT_EQ(beta->Instances.Get(1)->SegmentId, 1);
}

TEST(UnknownWordList, ClearingDestroysWordsButNotSegments) {
  TSegmentList segments(true);
  segments.Add(new TSegmentData(5, u"src", u"tgt"));
  TUnknownWordList list;
  list.Add(u"word", segments.Get(0));
  // Only the words go; the segment read below still belongs to the segment list.
  list.Words.Clear();
  EXPECT_EQ(list.Words.Count(), 0);
  EXPECT_EQ(segments.Get(0)->Target, u"tgt");
}

// The wide text is taken when its pointer is given, otherwise the 8-bit text is converted, and
// with neither the text is empty.
TEST(SegmentData, WideTextWinsAndNullGivesEmpty) {
  TSegmentData both("ansi src", "ansi tgt", u"wide src", u"wide tgt", 42);
  EXPECT_EQ(both.SegmentId, 42);
  EXPECT_EQ(both.Source, u"wide src");
  EXPECT_EQ(both.Target, u"wide tgt");
  TSegmentData ansi("plain source", "plain target", nullptr, nullptr, -7);
  EXPECT_EQ(ansi.Source, u"plain source");
  EXPECT_EQ(ansi.Target, Norvik::Platform::AnsiToUtf16("plain target"));
  EXPECT_EQ(ansi.SegmentId, -7);
  TSegmentData none(nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_TRUE(none.Source.empty());
  EXPECT_TRUE(none.Target.empty());
}

TEST(SegmentList, IndexOutsideTheListIsAnError) {
  TSegmentList list(true);
  list.Add(new TSegmentData(1, u"", u""));
  EXPECT_NO_THROW(list.Get(0));
  // With one segment only index 0 is valid, so 1 tests the position just past the end.
  for (std::int32_t bad : {-1, 1, 100}) {
    try {
      list.Get(bad);
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "Argument out of range");
    }
  }
}

TEST(Settings, WorkingModeInTheLowByteOptionsInTheHighAndTheDefaults) {
  const TSettings defaults;
  EXPECT_EQ(defaults.WorkingMode(), wmMisspellings);
  EXPECT_EQ(defaults.Options(), ExclusionOption::Defaults);
  EXPECT_EQ(std::uint16_t{defaults}, 0x0701);

  TSettings s(wmFalseAlarms, ExclusionOption::Uppercase | ExclusionOption::Abbreviations);
  // The options combine to 0x28 in the high byte and wmFalseAlarms leaves the low byte at 0. The
  // setters below each change their own byte: mode 2 gives 0x2802, then all options give 0x3F02.
  EXPECT_EQ(std::uint16_t{s}, 0x2800);
  s.SetWorkingMode(2);  // a stored byte is kept as it is
  EXPECT_EQ(std::uint16_t{s}, 0x2802);
  s.SetOptions(ExclusionOption::All);
  EXPECT_EQ(std::uint16_t{s}, 0x3F02);
  EXPECT_EQ(TSettings(std::uint16_t{0x1501}).Options(), 0x15);
  EXPECT_EQ(TSettings(std::uint16_t{0x1501}).WorkingMode(), 1);
}

TEST(SegmentList, AppendKeepsTheHostsTextsInTheListsOwnStore) {
  TSegmentList list(true);
  // Texts the host frees after each call: the list must have copied them.
  std::u16string source = u"vir", target = u"cilj";
  const std::u16string huge(std::size_t{1} << 23, u'ž');  // larger than one block of the store
  // Enough texts for several blocks: from the second on, the next one is made ready ahead.
  constexpr std::int32_t count = 60000;
  for (std::int32_t i = 0; i < count; ++i) {
    source = u"vir " + std::u16string(static_cast<std::size_t>(i % 300), u'a');
    // 34998 is divisible by 3, so the huge text really goes through the wide branch below and
    // lands between ordinary ones.
    target = i == 34998 ? huge : u"cilj " + std::u16string(static_cast<std::size_t>(i % 7), u'b');
    TSegmentData* s = i % 3 == 0 ? list.Append(nullptr, nullptr, source.c_str(), target.c_str(), i)
                      : i % 3 == 1 ? list.Append("ansi vir", "ansi cilj", nullptr, nullptr, i)
                                   : list.Append(nullptr, nullptr, nullptr, nullptr, i);
    // Append returns the stored segment itself, at the index equal to the number of earlier
    // appends.
    ASSERT_EQ(s, list.Get(i));
    // Overwrites the characters in place at the same length, so a list that had kept the caller's
    // pointer would now read # signs.
    source.assign(source.size(), u'#');
    target.assign(target.size(), u'#');
  }
  // A segment made on its own mixes with the appended ones.
  list.Add(new TSegmentData(-1, u"own", u"svoj"));
  ASSERT_EQ(list.Count(), count + 1);
  for (std::int32_t i = 0; i < count; ++i) {
    const TSegmentData& s = *list.Get(i);
    EXPECT_EQ(s.SegmentId, i);
    if (i % 3 == 0) {
      EXPECT_EQ(s.Source, u"vir " + std::u16string(static_cast<std::size_t>(i % 300), u'a'));
      // The huge text is compared after the loop, as a plain condition, so that a failure does not
      // print millions of characters.
      if (i != 34998) {
        EXPECT_EQ(s.Target, u"cilj " + std::u16string(static_cast<std::size_t>(i % 7), u'b'));
      }
      EXPECT_EQ(s.Target.data()[s.Target.size()], u'\0') << "texts end with a NUL";
    } else if (i % 3 == 1) {
      EXPECT_EQ(s.Source, u"ansi vir");
      EXPECT_EQ(s.Target, Norvik::Platform::AnsiToUtf16("ansi cilj"));
    } else {
      EXPECT_TRUE(s.Source.empty());
      EXPECT_TRUE(s.Target.empty());
    }
  }
  EXPECT_TRUE(list.Get(34998)->Target == huge);
  EXPECT_EQ(list.Get(count)->Target, u"svoj");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear must leave the store usable, not just empty.
  list.Append(nullptr, nullptr, u"again", u"znova", 1);
  EXPECT_EQ(list.Get(0)->Target, u"znova");
}

TEST(SegmentList, AListThatDoesNotOwnTakesNoTexts) {
  TSegmentList refers(false);
  // A list that only refers to segments has nowhere to keep copied texts, so it answers null and
  // stays unchanged.
  EXPECT_EQ(refers.Append(nullptr, nullptr, u"a", u"b", 1), nullptr);
  EXPECT_EQ(refers.Count(), 0);
}

TEST(SegmentData, MovedSegmentKeepsItsTexts) {
  std::vector<TSegmentData> v;
  // The vector moves its elements to new storage as it grows, so the early segments have already
  // been relocated several times before the explicit move.
  for (std::int32_t i = 0; i < 100; ++i)
    v.emplace_back(i, u"vir", u"cilj " + std::u16string(40, u'c'));
  TSegmentData moved = std::move(v[7]);
  EXPECT_EQ(moved.Target, u"cilj " + std::u16string(40, u'c'));
  // Reading the moved-from segment is deliberate: its text must be empty, not still refer to
  // storage that now belongs to the other segment.
  EXPECT_TRUE(v[7].Target.empty());
  v[8] = std::move(moved);
  EXPECT_EQ(v[8].Source, u"vir");
}
