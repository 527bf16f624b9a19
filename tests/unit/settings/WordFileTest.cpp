/*
 * Checks how remembered words pass between a TUnknownWordList and the UTF-16 little-endian file
 * whose name is the settings name plus ".items". The loading tests write raw bytes into a scratch
 * folder, call LoadWords and compare the list with (key, Text) pairs; the storing tests fill a
 * list, call StoreWords and compare the bytes on disk. Larger tests chain the two, so that an
 * error in either direction shows as a difference in entries or bytes. The key is what spellings
 * are folded by, while Text is the spelling that gets stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "plugin/USettingsStore.h"
#include "tests/unit/settings/SettingsTestFiles.h"

namespace {

using TEntries = std::vector<std::pair<std::u16string, std::u16string>>;  // (key, Text)

// Pairs come out in list order, so comparing two results unsorted also compares the order of the
// words.
TEntries Entries(const TUnknownWordList& list) {
  TEntries out;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) {
    out.emplace_back(list.Words.Strings(i), list.Words.Objects(i)->Text);
  }
  return out;
}

// Shows Text but not the key, with a '?' for each UTF-16 unit outside printable ASCII: "čebela"
// gives "[?ebela] ".
std::string Printable(const TEntries& entries) {
  std::string s;
  for (const auto& [key, text] : entries) {
    s += "[";
    for (char16_t c : text) s += c < 128 && c >= 32 ? static_cast<char>(c) : '?';
    s += "] ";
  }
  return s;
}

// Expected may be given in any order, since the test sorts both sides before comparing.
struct TWordCase {
  const char* Name;
  std::u16string Text;
  TEntries Expected;
};

// The NUL case passes an explicit length because a string built from the bare literal would stop
// at the NUL and never put it into the file. The two capital cases show the folding: "Qwerz" gets
// the key "qwerz" but keeps its own Text while it is the sole spelling, whereas "QWERZ" stays a
// separate entry.
const std::vector<TWordCase>& WordCases() {
  static const std::vector<TWordCase> cases = {
      {"an empty line between words",
       u"alfa\r\n\r\nbeta\r\n",
       {{u"alfa", u"alfa"}, {u"beta", u"beta"}}},
      {"no final CR LF", u"alfa\r\nbeta", {{u"alfa", u"alfa"}, {u"beta", u"beta"}}},
      {"an empty file", u"", {}},
      {"only line ends", u"\r\n\r\n\n\r", {}},
      {"two spellings of one key", u"Qwerz\r\nqwerz\r\n", {{u"qwerz", u"qwerz"}}},
      {"a word in capitals is its own key",
       u"QWERZ\r\nQwerz\r\n",
       {{u"qwerz", u"Qwerz"}, {u"QWERZ", u"QWERZ"}}},
      {"a NUL ends the text",
       std::u16string(u"alfa\r\nbe\0ta\r\ngama\r\n", 18),
       {{u"alfa", u"alfa"}, {u"be", u"be"}}},
      {"a leading byte-order mark belongs to the first word",
       u"\uFEFFalfa\r\nbeta\r\n",
       {{u"\uFEFFalfa", u"\uFEFFalfa"}, {u"beta", u"beta"}}},
      {"no trimming", u" alfa \r\n\tbeta\r\n", {{u" alfa ", u" alfa "}, {u"\tbeta", u"\tbeta"}}},
      {"lone CR and LF separate words too",
       u"alfa\rbeta\ngama",
       {{u"alfa", u"alfa"}, {u"beta", u"beta"}, {u"gama", u"gama"}}},
      {"Slovenian letters",
       u"čebela\r\nŠKOLJKA\r\n",
       {{u"čebela", u"čebela"}, {u"ŠKOLJKA", u"ŠKOLJKA"}}},
  };
  return cases;
}

}  // namespace

TEST(WordFile, LoadSplitsLinesAndFoldsSpellingsByKey) {
  TScratchFolder dir("words-load");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  for (const TWordCase& c : WordCases()) {
    SCOPED_TRACE(c.Name);
    WriteBytes(name + u".items", Utf16LE(c.Text));
    // A new list for each case, as the file is overwritten but a list would keep the words of the
    // case before.
    TUnknownWordList list;
    LoadWords(name, list);
    TEntries got = Entries(list);
    // The list's order is the locale's; compare as sets of entries.
    std::sort(got.begin(), got.end());
    TEntries expected = c.Expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << Printable(got);
  }
}

TEST(WordFile, RememberedWordsCarryOneOccurrenceWithoutASegment) {
  TScratchFolder dir("words-instances");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  WriteBytes(name + u".items", Utf16LE(u"Qwerz\r\nqwerz\r\nalfa\r\n"));
  TUnknownWordList list;
  LoadWords(name, list);
  // Three lines give two entries, as "Qwerz" and "qwerz" share a key. The loop below relies on
  // this count for its bounds.
  ASSERT_EQ(list.Words.Count(), 2);
  for (std::int32_t i = 0; i < 2; ++i) {
    const TUnknownWord* word = list.Words.Objects(i);
    for (TSegmentData* segment : word->Instances) EXPECT_EQ(segment, nullptr);
  }
  std::int32_t index = 0;
  ASSERT_TRUE(list.Words.Find(u"qwerz", index));
  // One occurrence for each line folded into the entry, even though no segment stands behind them.
  EXPECT_EQ(list.Words.Objects(index)->Instances.Count(), 2);
}

TEST(WordFile, AnOddLastByteIsIgnored) {
  TScratchFolder dir("words-odd");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  TBytes bytes = Utf16LE(u"alfa\r\nbeta");
  // Ten UTF-16 units make 20 bytes, so this is byte 21: half a unit. It must neither extend "beta"
  // nor cost the file its last word, which has no line end after it.
  bytes.push_back('x');
  WriteBytes(name + u".items", bytes);
  TUnknownWordList list;
  LoadWords(name, list);
  TEntries expected = {{u"alfa", u"alfa"}, {u"beta", u"beta"}};
  EXPECT_EQ(Entries(list), expected);
}

TEST(WordFile, MissingFileOrNoNameAddsNothing) {
  TScratchFolder dir("words-missing");
  TUnknownWordList list;
  LoadWords(dir + u"absent.cfg", list);
  // The same list serves both calls, so the one count below covers a missing file and an empty
  // name.
  LoadWords(u"", list);
  EXPECT_EQ(list.Words.Count(), 0);
}

TEST(WordFile, StoreWritesEachTextWithCrLfInListOrder) {
  TScratchFolder dir("words-store");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  TUnknownWordList list;
  list.Add(u"beta", nullptr);
  list.Add(u"Alfa", nullptr);
  list.Add(u"Qwerz", nullptr);
  list.Add(u"qwerz", nullptr);  // the second spelling turns Text into the key
  list.Add(u"ČRKA", nullptr);
  // Built by walking the list, because the order is the locale's and cannot be written down here.
  std::u16string expected;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) {
    (expected += list.Words.Objects(i)->Text) += u"\r\n";
  }
  StoreWords(name, list);
  EXPECT_EQ(ReadBytes(name + u".items"), Utf16LE(expected));
  // The stored texts are the spellings, not the keys.
  EXPECT_NE(expected.find(u"Alfa\r\n"), std::u16string::npos);
  EXPECT_NE(expected.find(u"qwerz\r\n"), std::u16string::npos);
  // Together with the line above: the two spellings were folded into one entry, stored in the
  // key's form.
  EXPECT_EQ(expected.find(u"Qwerz"), std::u16string::npos);
  // The settings file itself is not touched by the word file.
  EXPECT_FALSE(PathExists(name));
}

TEST(WordFile, AnEmptyListTruncatesTheFileToZeroBytes) {
  TScratchFolder dir("words-empty");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  WriteBytes(name + u".items", Utf16LE(u"alt\r\nstaro\r\n"));
  TUnknownWordList list;
  StoreWords(name, list);
  bool ok = false;
  EXPECT_TRUE(ReadBytes(name + u".items", &ok).empty());
  // An empty result alone could also mean a missing file; ok tells that the file is still there
  // with zero bytes.
  EXPECT_TRUE(ok);
}

TEST(WordFile, ALargeListSurvivesAStoreAndALoad) {
  // Far more than one read or write piece, with words of varying length straddling the seams.
  TScratchFolder dir("words-large");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  TUnknownWordList stored;
  for (int i = 0; i < 8000; ++i) {
    std::u16string word = u"w";
    // 100003 is prime and i stays below it, so the numbers are all different and no two words fold
    // together. For i = 13 the product 102947 leaves 2944, and three x follow: "w2944xxx".
    for (char c : std::to_string(i * 7919 % 100003)) word += static_cast<char16_t>(c);
    word.append(static_cast<std::size_t>(i % 5), u'x');
    stored.Add(word, nullptr);
  }
  StoreWords(name, stored);
  TUnknownWordList loaded;
  LoadWords(name, loaded);
  // Compared without sorting, so the order must survive as well.
  EXPECT_EQ(Entries(loaded), Entries(stored));
  EXPECT_EQ(loaded.Words.Count(), 8000);
}

TEST(WordFile, AStoredFileComesBackByteForByte) {
  // Words of every kind of key in the order a store writes them, over many pieces of the list's
  // text store: loading and storing again must give the very same bytes.
  TScratchFolder dir("words-roundtrip");
  const std::u16string name = dir + u"KorvoQASpellerF1.cfg";
  TUnknownWordList made;
  const char16_t* forms[] = {u"w", u"W", u"Č", u"č", u"ŠK"};
  for (int i = 0; i < 12000; ++i) {
    std::u16string word = forms[i % 5];
    for (char c : std::to_string(i * 7919 % 100003)) word += static_cast<char16_t>(c);
    // Mixes the case at both ends of the word: i = 1 gives "W7919x" and i = 3 gives "č23757XXX".
    // The numbers differ for all i, so the entries stay distinct whatever the folding does.
    word.append(static_cast<std::size_t>(i % 7), i % 3 == 0 ? u'X' : u'x');
    made.Add(word, nullptr);
  }
  StoreWords(name, made);
  const TBytes first = ReadBytes(name + u".items");
  // Without this, two empty reads would compare equal at the end and prove nothing.
  ASSERT_FALSE(first.empty());
  TUnknownWordList loaded;
  LoadWords(name, loaded);
  EXPECT_EQ(Entries(loaded), Entries(made));
  StoreWords(name, loaded);
  EXPECT_EQ(ReadBytes(name + u".items"), first);
}
