// The one-pass TSV reader and the host's segment store, against the reader that builds one
// THostSegment per line: the same segments, ids, texts and origins, and the same message for
// every malformed file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"
#include "tools/host/HostInput.h"
#include "tools/host/SegmentStore.h"

using namespace KorvoHost;

namespace {

struct TRead {
  bool ok = false;
  std::string message;
  std::vector<std::string> rows;  // id | source | target | origin, texts as UTF-8
};

TRead ByLine(const std::string& text) {
  TRead r;
  std::vector<THostSegment> s;
  TInputError e;
  r.ok = ReadTsvText(text, "f.tsv", s, e);
  r.message = e.Message;
  for (const auto& x : s) {
    r.rows.push_back(x.Id + "|" + Norvik::Platform::Utf16ToUtf8(x.Source) + "|" +
                     Norvik::Platform::Utf16ToUtf8(x.Target) + "|" + x.Origin);
  }
  return r;
}

std::string Row(const THostSegments& store, std::size_t i) {
  std::u16string source, target;
  store.SourceUtf16(i, source);
  store.TargetUtf16(i, target);
  return std::string(store.Id(i)) + "|" + Norvik::Platform::Utf16ToUtf8(source) + "|" +
         Norvik::Platform::Utf16ToUtf8(target) + "|" + store.Origin(i);
}

TRead OnePass(const std::string& text) {
  TRead r;
  THostSegments store;
  TInputError e;
  r.ok = ReadTsvTextInto(text, "f.tsv", store, e);
  r.message = e.Message;
  for (std::size_t i = 0; i < store.Count(); ++i) {
    r.rows.push_back(Row(store, i));
    EXPECT_EQ(store.Source(i), Norvik::Platform::Utf16ToUtf8([&] {
                std::u16string s;
                store.SourceUtf16(i, s);
                return s;
              }()));
  }
  return r;
}

}  // namespace

TEST(OnePassTsvReader, SameSegmentsAndMessagesAsTheLineReader) {
  std::vector<std::string> cases = {
      "",
      "\xEF\xBB\xBF",
      "a1\tOne\\tTwo\tEna\\nDve\r\n\n7\tback\\\\slash\t\xC4\x8D\xC5\xA1\xC5\xBE\n",
      "1\t\t\n2\tonly source\t\n3\t\tonly target",
      "1\ta\tb\n2\tonly two\n",
      "1\ta\tb\tc\n",
      "1\ta\\x\tb\n",
      "1\ta\tb\\\n",
      "\ta\tb\n",
      "1\t\xC3\x28\tb\n",
      "1\ta\t\xED\xA0\x80\n",
      "1\ta\t\xF0\x9F\x98\x80 emoji \xF4\x8F\xBF\xBF\n",
      "1\ta\t\xF4\x90\x80\x80\n",
      "1\ta\t\xC0\xAF\n",
      // Two faults on one line: the escape is named, as the line reader names it.
      "1\t\xC3\x28\tb\\q\n",
      "\\q\t\xC3\x28\tb\n",
      "\t\xC3\x28\tb\n",
      // The id is not checked as UTF-8, the texts are.
      "\xFF\ta\tb\n",
      "1\ta\tb\r\r\n",
      "x\\ty\tz\\r\tw\\\\\n",
  };
  // Every position of a backslash and of a two-byte letter around the eight-byte steps.
  for (std::size_t n = 0; n < 20; ++n) {
    std::string plain(n, 'a');
    cases.push_back("1\t" + plain + "\\n" + plain + "\t" + plain + "\xC5\xA1" + plain + "\n");
    cases.push_back("1\t" + plain + "\\" + "\t" + plain + "\n");
    cases.push_back("1\t" + plain + "\xC5" + "\t" + plain + "\n");
  }
  std::string many;
  for (int i = 0; i < 3000; ++i) {
    many += std::to_string(i) + "\tsource " + std::to_string(i) + "\t" +
            std::string(static_cast<std::size_t>(i % 3000), 'x') + "\n";
  }
  cases.push_back(many);  // beyond one block of the store
  cases.push_back(many + "bad line\n");
  for (const std::string& c : cases) {
    const TRead a = ByLine(c), b = OnePass(c);
    EXPECT_EQ(a.ok, b.ok) << c.substr(0, 80);
    EXPECT_EQ(a.message, b.message) << c.substr(0, 80);
    EXPECT_EQ(a.rows, b.rows) << c.substr(0, 80);
  }
}

TEST(OnePassTsvReader, ANulByteIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {std::string("1\ta\tb\n2\tx\0y\tz\n", 15), "f.tsv:2: NUL byte in the file"},
      // A NUL further on is what the file is refused for, not a fault before it.
      {std::string("1\ta\n2\tb\tc\n3\t\0\tc\n", 16), "f.tsv:3: NUL byte in the file"},
  };
  for (const Case& c : cases) {
    THostSegments store;
    TInputError e;
    EXPECT_FALSE(ReadTsvTextInto(c.text, "f.tsv", store, e));
    EXPECT_EQ(e.Message.rfind(c.message, 0), 0u) << e.Message;
    EXPECT_EQ(store.Count(), 0u);
  }
}

TEST(OnePassTsvReader, AFileThatFailsLeavesTheEarlierFilesAsTheyWere) {
  THostSegments store;
  TInputError e;
  ASSERT_TRUE(ReadTsvTextInto("1\tone\tena\n2\ttwo\tdve\n", "a.tsv", store, e));
  EXPECT_FALSE(ReadTsvTextInto("1\tthree\ttri\n2\tbroken\n", "b.tsv", store, e));
  ASSERT_TRUE(ReadTsvTextInto("9\tfour\tštiri\n", "c.tsv", store, e));
  ASSERT_EQ(store.Count(), 3u);
  EXPECT_EQ(Row(store, 0), "1|one|ena|a.tsv:1");
  EXPECT_EQ(Row(store, 1), "2|two|dve|a.tsv:2");
  EXPECT_EQ(Row(store, 2), "9|four|štiri|c.tsv:1");
}

TEST(SegmentStore, SegmentsFromOtherReadersKeepTheirOrigins) {
  THostSegments store;
  TInputError e;
  ASSERT_TRUE(ReadTsvTextInto("1\tone\tena\n", "a.tsv", store, e));
  store.Add(THostSegment{"u7", u"src \U0001F600", u"tgt č", "b.xlf#u7", 0, {}, {}, false, 0, {}});
  ASSERT_TRUE(ReadTsvTextInto("\n\n2\ttwo\tdve\n", "c.tsv", store, e));
  ASSERT_EQ(store.Count(), 3u);
  EXPECT_EQ(Row(store, 1), "u7|src \xF0\x9F\x98\x80|tgt č|b.xlf#u7");
  EXPECT_EQ(Row(store, 2), "2|two|dve|c.tsv:3");
  std::string out;
  store.AppendOrigin(1, out);
  store.AppendOrigin(2, out);
  EXPECT_EQ(out, "b.xlf#u7c.tsv:3");
}

TEST(SegmentStore, TextsSentAreGivenBackAndIdsStay) {
  // About 20 MB of texts: several blocks of the store.
  std::string tsv;
  const std::size_t count = 40000;
  for (std::size_t i = 0; i < count; ++i) {
    tsv += "id" + std::to_string(i) + "\t" + std::string(250, 's') + std::to_string(i) + "\t" +
           std::string(250, 't') + std::to_string(i) + "\n";
  }
  THostSegments store;
  TInputError e;
  ASSERT_TRUE(ReadTsvTextInto(tsv, "big.tsv", store, e)) << e.Message;
  ASSERT_EQ(store.Count(), count);
  store.ReleaseTextsBefore(30000);
  for (std::size_t i : {std::size_t{0}, std::size_t{12345}, std::size_t{29999}}) {
    EXPECT_TRUE(store.Source(i).empty()) << i;
    EXPECT_TRUE(store.Target(i).empty()) << i;
    EXPECT_EQ(store.Id(i), "id" + std::to_string(i));
    EXPECT_EQ(store.Origin(i), "big.tsv:" + std::to_string(i + 1));
  }
  for (std::size_t i : {std::size_t{30000}, std::size_t{35001}, count - 1}) {
    EXPECT_EQ(store.Source(i), std::string(250, 's') + std::to_string(i)) << i;
    EXPECT_EQ(store.Target(i), std::string(250, 't') + std::to_string(i)) << i;
  }
  store.ReleaseTextsBefore(count);
  EXPECT_TRUE(store.Target(count - 1).empty());
  EXPECT_EQ(store.Id(count - 1), "id" + std::to_string(count - 1));
}

// Byte offset of line n (from 1), or npos past the end.
std::size_t LineStart(const std::string& text, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t line = 1; line < n; ++line) {
    at = text.find('\n', at);
    if (at == std::string::npos) return at;
    ++at;
  }
  return at;
}

TEST(SegmentStore, TextsReadAgainFromTheirLineAreThoseTheReaderGave) {
  // A BOM, CRLF, escapes, a blank line, UTF-8 and an id that is not UTF-8: every line read
  // again gives what the one-pass reader stored for it.
  const std::string tsv =
      "\xEF\xBB\xBFid1\tsrc\\tone\ta\\\\b\\nc\r\n\nid\\t2\t\xC4\x8D\xC5\xA1\t\n3\xFE\ts\tend";
  THostSegments store;
  TInputError e;
  ASSERT_TRUE(ReadTsvTextInto(tsv, "f.tsv", store, e)) << e.Message;
  ASSERT_EQ(store.Count(), 3u);
  for (std::size_t i = 0; i < store.Count(); ++i) {
    std::string source, target;
    ASSERT_TRUE(ReadTsvLineTexts(tsv, LineStart(tsv, store.Line(i)), store.Line(i), store.Id(i),
                                 source, target))
        << i;
    EXPECT_EQ(source, store.Source(i)) << i;
    EXPECT_EQ(target, store.Target(i)) << i;
  }
}

TEST(SegmentStore, ALineThatNoLongerHoldsItsSegmentIsNotReadAgain) {
  const std::string tsv = "a\tx\ty\nb\tx\tbad\\q\nc\tonly two\n";
  std::string source, target;
  struct TCase {
    std::size_t Line;
    std::string_view Id;
  };
  // Another id, a malformed escape, a line without three fields, a line past the end.
  for (const TCase& c : {TCase{1, "b"}, TCase{2, "b"}, TCase{3, "c"}, TCase{9, "a"}}) {
    EXPECT_FALSE(ReadTsvLineTexts(tsv, LineStart(tsv, c.Line), c.Line, c.Id, source, target))
        << c.Line;
  }
  EXPECT_TRUE(ReadTsvLineTexts(tsv, LineStart(tsv, 1), 1, "a", source, target));
  EXPECT_EQ(target, "y");
}

namespace {

// About 10 MB of lines of every kind: read in parts on several threads.
std::string LargeTsv() {
  std::string text;
  for (int i = 0; text.size() < (std::size_t{10} << 20); ++i) {
    if (i % 1000 == 999) text += "\n";
    text += "s" + std::to_string(i) + "\tsource\\t" + std::to_string(i) + "\t" +
            std::string(static_cast<std::size_t>(i % 150), 'x') + " \xC4\x8D\xC5\xA1 " +
            (i % 7 == 0 ? "a\\\\b\\nc" : "end");
    text += i % 777 == 0 ? "\r\n" : "\n";
  }
  return text;
}

}  // namespace

TEST(OnePassTsvReader, ALargeFileReadInPartsGivesTheSegmentsAndMessagesOfTheLineReader) {
  const std::string big = LargeTsv();
  const auto at = [&](double share) {
    return big.find('\n', static_cast<std::size_t>(static_cast<double>(big.size()) * share)) + 1;
  };
  const std::string faultLater = big.substr(0, at(0.8)) + "bad line\n" + big.substr(at(0.8));
  const std::vector<std::string> cases = {
      big,
      big + "bad line\n",
      // Two faults in two parts: the first one is named.
      big.substr(0, at(0.6)) + "1\ta\\q\tb\n" + faultLater.substr(at(0.6)),
      // A NUL byte in a late part is what the file is refused for.
      big.substr(0, at(0.3)) + "1\ta\\q\tb\n" + big.substr(at(0.3), at(0.7) - at(0.3)) +
          std::string("2\tx\0y\tz\n", 9) + big.substr(at(0.7)),
  };
  for (const std::string& c : cases) {
    const TRead a = ByLine(c), b = OnePass(c);
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.message.substr(0, 60), b.message.substr(0, 60));
    EXPECT_EQ(a.rows.size(), b.rows.size());
    EXPECT_TRUE(a.rows == b.rows);
  }
}

TEST(OnePassTsvReader, ALargeFileReadInPartsJoinsTheFilesBeforeAndAfterIt) {
  const std::string big = LargeTsv();
  // Five segments before: the parts join a store whose count is no multiple of its marks.
  const std::string first = "1\tone\tena\n2\ttwo\tdve\n3\ta\tb\n4\tc\td\n5\te\tf\n";
  const std::string last = "x\ty\tž\n";
  THostSegments store;
  TInputError e;
  ASSERT_TRUE(ReadTsvTextInto(first, "a.tsv", store, e));
  ASSERT_TRUE(ReadTsvTextInto(big, "b.tsv", store, e));
  EXPECT_FALSE(ReadTsvTextInto(big + "bad line\n", "c.tsv", store, e));
  ASSERT_TRUE(ReadTsvTextInto(last, "d.tsv", store, e));
  std::vector<std::string> expected;
  for (const auto& [text, file] : {std::pair{first, "a.tsv"}, {big, "b.tsv"}, {last, "d.tsv"}}) {
    std::vector<THostSegment> s;
    TInputError ignored;
    ASSERT_TRUE(ReadTsvText(text, file, s, ignored));
    for (const auto& x : s) {
      expected.push_back(x.Id + "|" + Norvik::Platform::Utf16ToUtf8(x.Source) + "|" +
                         Norvik::Platform::Utf16ToUtf8(x.Target) + "|" + x.Origin);
    }
  }
  ASSERT_EQ(store.Count(), expected.size());
  for (std::size_t i = 0; i < store.Count(); ++i) {
    if (Row(store, i) != expected[i]) {
      ADD_FAILURE() << i << ": " << Row(store, i) << " != " << expected[i];
      break;
    }
  }
}

// The store's texts are valid UTF-8: the conversion must match the platform's decoder wherever a
// letter beyond ASCII falls against the runs it converts eight bytes at a time.
TEST(SegmentStore, Utf8ToUtf16MatchesThePlatformWhereverNonAsciiFalls) {
  const std::string others[] = {"\xC4\x8D", "\xE2\x80\x99", "\xF0\x9F\x98\x80"};
  std::u16string out;
  for (const std::string& other : others) {
    for (std::size_t length = 0; length < 26; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::string text(length, 'a');
        for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
        text.insert(at, other);
        Utf8ToUtf16Into(text, out);
        EXPECT_EQ(out, Norvik::Platform::Utf8ToUtf16(text)) << length << " " << at;
      }
    }
  }
}
