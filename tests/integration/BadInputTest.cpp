// The built plug-in through its exports under what a careless host or a damaged machine hands it:
// calls out of order, null texts, huge segments and jobs, stored files that are cut short, huge or
// something else entirely, and a plug-in folder without its dictionary or spelling library. None
// of it may crash, and the next proper job must come out right. Runs natively and under Wine.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "tests/support/SettingsRecord.h"
#include "tests/support/TempFolder.h"
#include "tools/host/PluginLibrary.h"

#ifdef _WIN32
#include <process.h>
#include <stdlib.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using KorvoHost::TPluginLibrary;
using KorvoHost::TResultRecord;
using Norvik::Platform::CompareLocale;

namespace {

#ifdef _WIN32
const char16_t kPluginFile[] = u"KorvoQASpellerH_sl_SI.dll";
const char16_t kSpellingLibraryFile[] = u"hunspelldll.dll";
int ProcessId() { return _getpid(); }
#else
const char16_t kPluginFile[] = u"KorvoQASpellerH_sl_SI.so";
const char16_t kSpellingLibraryFile[] = u"libhunspelldll.so";
int ProcessId() { return static_cast<int>(getpid()); }
#endif

fs::path PluginFolder() {
  return fs::path(Norvik::Platform::ExtractFilePath(KorvoHost::DefaultPluginPath()));
}

// This process's scratch area, inside the temporary folder the process started with.
const fs::path& ScratchRoot() {
  static const fs::path root = [] {
    fs::path r = fs::path(Norvik::Platform::GetTempFolder()) /
                 ("korvo-bad-input-" + std::to_string(ProcessId()));
    fs::remove_all(r);
    fs::create_directories(r);
    // Copies of the plug-in and huge files stay no longer than the process. (The path outlives
    // the static it is copied from.)
    static const fs::path* const atExit = new fs::path(r);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(*atExit, ignored);
    });
    return r;
  }();
  return root;
}

// Points the user's temporary folder (where the settings live) at a fresh folder.
fs::path UseFreshTempFolder(const std::string& name) {
  const fs::path folder = ScratchRoot() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Until the next test's folder takes its place.
  static std::optional<TTempFolderOverride> override;
  override.reset();
  override.emplace(folder.u16string());
  return folder;
}

fs::path SettingsFile(const fs::path& temp) { return temp / "Korvo" / "KorvoQASpellerF1.cfg"; }
fs::path WordFile(const fs::path& temp) { return temp / "Korvo" / "KorvoQASpellerF1.cfg.items"; }

void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file.string();
}

std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

void Put32(std::string& record, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::minstd_rand random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

TPluginLibrary& DefaultPlugin() {
  static TPluginLibrary* plugin = [] {
    (void)ScratchRoot();
    auto* p = new TPluginLibrary();
    std::string error;
    if (!p->Load(KorvoHost::DefaultPluginPath(), error)) ADD_FAILURE() << error;
    return p;
  }();
  return *plugin;
}

// A copy of the plug-in library in a folder of its own, with only the given companions.
std::unique_ptr<TPluginLibrary> LoadCopy(const std::string& name,
                                         const std::vector<std::u16string>& companions) {
  const fs::path folder = ScratchRoot() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const std::u16string& file : companions) {
    fs::copy_file(PluginFolder() / fs::path(file), folder / fs::path(file));
  }
  fs::copy_file(PluginFolder() / fs::path(kPluginFile), folder / fs::path(kPluginFile));
  auto p = std::make_unique<TPluginLibrary>();
  std::string error;
  const std::u16string path = (folder / fs::path(kPluginFile)).u16string();
  if (!p->Load(path, error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return p;
}

// The build holds the real spelling library and dictionary beside the plug-in.
bool SpellerBesidePlugin() {
  return fs::exists(PluginFolder() / fs::path(kSpellingLibraryFile)) &&
         fs::exists(PluginFolder() / "sl_SI.aff") && fs::exists(PluginFolder() / "sl_SI.dic");
}

struct TResult {
  std::u16string word;
  std::int32_t segment;
  bool operator==(const TResult&) const = default;
};

void PrintTo(const TResult& r, std::ostream* os) {
  *os << "(" << Norvik::Platform::Utf16ToUtf8(r.word) << ", " << r.segment << ")";
}

// Reads every result up to null; each word text is copied at once, as a host does.
std::vector<TResult> Drain(TPluginLibrary& p, const TResultRecord* r) {
  std::vector<TResult> out;
  for (; r != nullptr; r = p.GetNextResult(1)) {
    EXPECT_NE(r->Word, nullptr);
    if (r->Word == nullptr) break;
    out.push_back({r->Word, r->SegmentId});
  }
  return out;
}

// One proper job: segments numbered from 1.
std::vector<TResult> RunJob(TPluginLibrary& p, const std::vector<std::u16string>& targets) {
  p.ProcessBegin(1, 0);
  std::int32_t id = 0;
  for (const std::u16string& t : targets) {
    EXPECT_EQ(p.ProcessSegment(1, nullptr, nullptr, u"izvor", t.c_str(), ++id), 0);
  }
  std::vector<TResult> results = Drain(p, p.GetFirstResult(1));
  EXPECT_EQ(p.GetNextResult(1), nullptr);
  p.ProcessEnd(1);
  return results;
}

// The reference job every disorder is followed by, and what it must give.
const std::vector<std::u16string> kProperJob = {u"qwerzx blorfik", u"zyxwq qwerzx"};
const std::vector<TResult> kProperResults = {
    {u"blorfik", 1}, {u"qwerzx", 1}, {u"qwerzx", 2}, {u"zyxwq", 2}};

// Settings back to working mode 1 and options 7, whatever an earlier job read.
void ResetSettings(TPluginLibrary& p, const fs::path& temp) {
  WriteBytes(SettingsFile(temp), SettingsRecordString(1, 7));
  fs::remove(WordFile(temp));
  p.ProcessBegin(1, 0);
  p.ProcessEnd(1);
}

// Nonsense word number n: "qxz" and the number spelled in consonants, so none is Slovenian.
std::u16string WordOf(std::int32_t n) {
  const char16_t letters[] = u"bcdfghjklmnpqrstvwxz";
  std::u16string w = u"qxz";
  for (std::int32_t i = 0; i < 4; ++i, n /= 20) w += letters[n % 20];
  return w;
}

}  // namespace

TEST(BadInput, CallsOutOfOrderNeverCrashAndTheNextJobIsRight) {
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("order");
  struct TCase {
    const char* name;
    void (*disorder)(TPluginLibrary&);
  } cases[] = {
      {"next result before the first",
       [](TPluginLibrary& q) {
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx", 1);
         EXPECT_EQ(q.GetNextResult(1), nullptr);
         EXPECT_EQ(q.GetNextResult(1), nullptr);
         EXPECT_EQ(Drain(q, q.GetFirstResult(1)), (std::vector<TResult>{{u"qwerzx", 1}}));
         q.ProcessEnd(1);
       }},
      {"first result twice",
       [](TPluginLibrary& q) {
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx blorfik", 1);
         const TResultRecord* r = q.GetFirstResult(1);
         ASSERT_NE(r, nullptr);
         EXPECT_EQ(std::u16string(r->Word), u"blorfik");
         // Whatever a second check gives, every word it hands out is readable.
         for (const TResult& again : Drain(q, q.GetFirstResult(1))) {
           EXPECT_TRUE(again.word == u"blorfik" || again.word == u"qwerzx");
           EXPECT_EQ(again.segment, 1);
         }
         EXPECT_EQ(q.GetNextResult(1), nullptr);
         q.ProcessEnd(1);
       }},
      {"first result in the middle of the results",
       [](TPluginLibrary& q) {
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx blorfik zyxwq", 1);
         ASSERT_NE(q.GetFirstResult(1), nullptr);
         ASSERT_NE(q.GetNextResult(1), nullptr);
         for (const TResult& again : Drain(q, q.GetFirstResult(1))) EXPECT_EQ(again.segment, 1);
         q.ProcessEnd(1);
       }},
      {"segments after the first result",
       [](TPluginLibrary& q) {
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx", 1);
         const TResultRecord* r = q.GetFirstResult(1);
         ASSERT_NE(r, nullptr);
         for (int i = 0; i < 100; ++i) {
           EXPECT_EQ(q.ProcessSegment(1, nullptr, nullptr, u"a", u"blorfik zyxwq", 100 + i), 0);
         }
         for (const TResult& rest : Drain(q, q.GetNextResult(1))) {
           EXPECT_FALSE(rest.word.empty());
         }
         q.ProcessEnd(1);
       }},
      {"job calls without a begin",
       [](TPluginLibrary& q) {
         q.ProcessEnd(1);
         EXPECT_EQ(q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx", 1), 0);
         EXPECT_EQ(q.ProcessSegment(1, "a", "blorfik", nullptr, nullptr, 2), 0);
         for (const TResult& any : Drain(q, q.GetFirstResult(1))) EXPECT_FALSE(any.word.empty());
         EXPECT_EQ(q.GetNextResult(1), nullptr);
         q.ProcessEnd(1);
       }},
      {"end twice",
       [](TPluginLibrary& q) {
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx", 1);
         EXPECT_NE(q.GetFirstResult(1), nullptr);
         q.ProcessEnd(1);
         q.ProcessEnd(1);
         EXPECT_EQ(q.GetNextResult(1), nullptr);
         EXPECT_EQ(q.GetFirstResult(1), nullptr) << "no job, nothing to report";
       }},
      {"end with results still unread, then results",
       [](TPluginLibrary& q) {
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx blorfik zyxwq", 1);
         EXPECT_NE(q.GetFirstResult(1), nullptr);
         q.ProcessEnd(1);
         EXPECT_EQ(q.GetNextResult(1), nullptr);
       }},
      {"begin twice",
       [](TPluginLibrary& q) {
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"blorfik", 1);
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx", 2);
         EXPECT_EQ(Drain(q, q.GetFirstResult(1)), (std::vector<TResult>{{u"qwerzx", 2}}))
             << "a new begin drops the earlier job's segments";
         q.ProcessEnd(1);
       }},
      {"begin in the middle of the results",
       [](TPluginLibrary& q) {
         q.ProcessBegin(1, 0);
         q.ProcessSegment(1, nullptr, nullptr, u"a", u"qwerzx blorfik", 1);
         EXPECT_NE(q.GetFirstResult(1), nullptr);
         q.ProcessBegin(1, 0);
         EXPECT_EQ(q.GetNextResult(1), nullptr);
         q.ProcessEnd(1);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings(p, temp);
    c.disorder(p);
    EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
    // And once more, in case the disorder left something for the second job.
    EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
  }
}

TEST(BadInput, EveryCombinationOfNullTextPointers) {
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("null-texts");
  ResetSettings(p, temp);
  // Bit 0: source 8-bit, 1: target 8-bit, 2: source UTF-16, 3: target UTF-16. The target that
  // wins is the UTF-16 one, then the 8-bit one, else there is none.
  p.ProcessBegin(1, 0);
  std::vector<TResult> expected;
  for (std::int32_t mask = 0; mask < 16; ++mask) {
    const char* source8 = (mask & 1) ? "izvor" : nullptr;
    const char* target8 = (mask & 2) ? "blorfik" : nullptr;
    const char16_t* source16 = (mask & 4) ? u"vir" : nullptr;
    const char16_t* target16 = (mask & 8) ? u"zyxwq" : nullptr;
    EXPECT_EQ(p.ProcessSegment(1, source8, target8, source16, target16, 100 + mask), 0);
    if (target16 == nullptr && target8 != nullptr) expected.push_back({u"blorfik", 100 + mask});
  }
  for (std::int32_t mask = 8; mask < 16; ++mask) expected.push_back({u"zyxwq", 100 + mask});
  EXPECT_EQ(Drain(p, p.GetFirstResult(1)), expected);
  p.ProcessEnd(1);
  EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
}

TEST(BadInput, OneMegabyteSegments) {
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("megabyte");
  ResetSettings(p, temp);
  constexpr std::size_t kUnits = 512 * 1024;  // 1 MB of UTF-16
  std::u16string words;
  std::int32_t count = 0;
  while (words.size() < kUnits) {
    words += u"qwerzx blorfik, ";
    ++count;
  }
  std::u16string oneWord(kUnits, u'q');
  std::u16string signs;
  while (signs.size() < kUnits) signs += u" .,;:!?-()[]\"' \t\r\n";
  std::string words8 = Norvik::Platform::Utf16ToAnsi(words);

  p.ProcessBegin(1, 0);
  p.ProcessSegment(1, nullptr, nullptr, u"izvor", words.c_str(), 1);
  p.ProcessSegment(1, nullptr, nullptr, u"izvor", oneWord.c_str(), 2);
  p.ProcessSegment(1, nullptr, nullptr, u"izvor", signs.c_str(), 3);
  p.ProcessSegment(1, "izvor", words8.c_str(), nullptr, nullptr, 4);
  p.ProcessSegment(1, nullptr, nullptr, words.c_str(), words.c_str(), 5);  // target = source
  const std::vector<TResult> results = Drain(p, p.GetFirstResult(1));
  p.ProcessEnd(1);

  std::map<std::u16string, std::map<std::int32_t, std::int32_t>> seen;
  for (const TResult& r : results) ++seen[r.word][r.segment];
  EXPECT_EQ(seen[u"blorfik"][1], count);
  EXPECT_EQ(seen[u"qwerzx"][1], count);
  EXPECT_EQ(seen[u"blorfik"][4], count) << "the 8-bit text is checked the same";
  EXPECT_EQ(seen[u"qwerzx"][4], count);
  EXPECT_EQ(seen[u"blorfik"].count(5), 0u) << "a target equal to its source is skipped";
  EXPECT_EQ(seen[u"blorfik"].size(), 2u);
  // The one long word is reported at most once, under its own spelling.
  std::int32_t fromLongWord = 0;
  for (const TResult& r : results) {
    if (r.segment == 2) {
      ++fromLongWord;
      EXPECT_EQ(r.word, oneWord);
    }
    EXPECT_NE(r.segment, 3) << "signs and spaces are no words";
  }
  EXPECT_LE(fromLongWord, 1);
  EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
}

TEST(BadInput, HundredThousandDistinctUnknownWordsInOneJob) {
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("many-words");
  ResetSettings(p, temp);
  constexpr std::int32_t kWords = 100'000;
  // Ten words to a segment, in a scrambled order; every fifth word also once more elsewhere.
  std::vector<std::u16string> targets;
  std::map<std::u16string, std::vector<std::int32_t>> expected;
  std::u16string text;
  std::int32_t segment = 1;
  auto add = [&](std::int32_t n) {
    const std::u16string w = WordOf(n);
    if (!text.empty()) text += u' ';
    text += w;
    expected[w].push_back(segment);
    if (std::count(text.begin(), text.end(), u' ') == 9) {
      targets.push_back(text);
      text.clear();
      ++segment;
    }
  };
  for (std::int32_t i = 0; i < kWords; ++i) add(static_cast<std::int32_t>((i * 7919LL) % kWords));
  for (std::int32_t i = 0; i < kWords; i += 5) add(i);
  if (!text.empty()) targets.push_back(text);

  const auto start = std::chrono::steady_clock::now();
  const std::vector<TResult> results = RunJob(p, targets);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("100,000 distinct unknown words in %zu segments: %.2f s\n", targets.size(), seconds);

  std::size_t total = 0;
  for (const auto& [w, segments] : expected) total += segments.size();
  ASSERT_EQ(results.size(), total);
  // In key order, each word's results together and in the order of its occurrences.
  std::map<std::u16string, std::vector<std::int32_t>> got;
  for (std::size_t i = 0; i < results.size(); ++i) {
    got[results[i].word].push_back(results[i].segment);
    if (i > 0 && results[i].word != results[i - 1].word) {
      ASSERT_LT(CompareLocale(results[i - 1].word, results[i].word), 0) << "at result " << i;
    }
  }
  EXPECT_EQ(got.size(), static_cast<std::size_t>(kWords));
  EXPECT_TRUE(got == expected);
  EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
}

// Texts the dictionary and the code-page conversions find hard: lone and reversed surrogates,
// noncharacters, combining marks without a base, format characters inside words, words far
// longer than the dictionary's limit, digits of other scripts. Every result is a non-empty part
// of its segment, the results come in key order, and the proper job after them is right.
TEST(BadInput, TextsWithOddCharacters) {
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("odd-characters");
  ResetSettings(p, temp);
  const std::vector<std::u16string> targets = {
      u"qwer\xD800zx \xDC00"
      u"blorfik \xDBFF\xDFFF \xDFFF\xDBFF",
      u"\xFFFE\xFFFF qwerzx\xFFFF \xFDD0",
      u"\x0301\x0308 a\x0301\x0301\x0301\x0301 hi\x0161"
      u"a\x030C",
      u"qwer\x00ADzx qwer\x200Dzx qwer\x200Bzx \x202Eqwerzx\x202C \xFEFFqwerzx",
      std::u16string(300, u'\x010D') + u" " + std::u16string(5000, u'a') + u"b",
      u"\x0661\x0662\x0663 \x0967\x0968 \xFF11\xFF12 \x2460 \x00B2\x00B3",
      u"\x05D0\x05D1\x05D2 \x0627\x0644\x0639 \x4E2D\x6587 \xD83D\xDE00 \xD83D\xDE00x",
      u"\r\n\t\x0001\x0008\x001B\x007F\x0085\x2028\x2029 qwerzx",
      u"<b>qwerzx</b> &amp; &#x10D; %s %1$s {0} \\n qwerzx\\n",
  };
  const std::vector<TResult> results = RunJob(p, targets);
  for (std::size_t i = 0; i < results.size(); ++i) {
    const TResult& r = results[i];
    ASSERT_GE(r.segment, 1);
    ASSERT_LE(r.segment, static_cast<std::int32_t>(targets.size()));
    EXPECT_FALSE(r.word.empty());
    EXPECT_NE(targets[static_cast<std::size_t>(r.segment - 1)].find(r.word), std::u16string::npos)
        << "result " << i << " is part of its segment";
    if (i > 0 && r.word != results[i - 1].word) {
      EXPECT_LT(CompareLocale(results[i - 1].word, r.word), 0) << "result " << i;
    }
  }
  EXPECT_NE(std::find(results.begin(), results.end(), TResult{u"qwerzx", 8}), results.end())
      << "a word after control characters is still found";
  const std::int32_t longWords = static_cast<std::int32_t>(std::count_if(
      results.begin(), results.end(), [](const TResult& r) { return r.segment == 5; }));
  EXPECT_EQ(longWords, 2) << "words beyond the dictionary's length limit are unknown";
  EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
}

// What the stored settings did is seen in the results: working mode 0 keeps the remembered
// qwerzx from being reported, option 8 skips QWERZY.
TEST(BadInput, SettingsFilesThatAreNotWhatTheyClaim) {
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("settings");
  const std::vector<std::u16string> job = {u"qwerzx QWERZY blorfik"};
  const std::vector<TResult> all = {{u"blorfik", 1}, {u"qwerzx", 1}, {u"QWERZY", 1}};
  const std::vector<TResult> modeZeroOptions15 = {{u"blorfik", 1}};
  const std::string valid = SettingsRecordString(0, 15);
  std::string negativeVersion = valid;
  Put32(negativeVersion, 8, 0xFFFFFFFFu);
  std::string highBits = SettingsRecordString(1, 0);
  Put32(highBits, 12, 0xFFFFFFC8u);  // option 8 and bits above the six
  struct TCase {
    const char* name;
    std::string bytes;  // empty with folder: a folder of that name instead
    bool folder;
    std::vector<TResult> expected;
  } cases[] = {
      {"valid record", valid, false, modeZeroOptions15},
      {"cut one byte short", valid.substr(0, 255), false, all},
      {"one byte too many", valid + '\0', false, all},
      {"cut to the signature", valid.substr(0, 2), false, all},
      {"empty", "", false, all},
      {"10 MB", valid + std::string(10 * 1024 * 1024, 'x'), false, all},
      {"UTF-8 text", "WorkingMode=0\nOptions=15\n", false, all},
      {"a folder of that name", "", true, all},
      {"version not positive",
       negativeVersion,
       false,
       {{u"blorfik", 1}, {u"QWERZY", 1}}},  // mode 0 taken, options left at 7
      {"options with high bits", highBits, false, {{u"blorfik", 1}, {u"qwerzx", 1}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings(p, temp);
    WriteBytes(WordFile(temp), Utf16Bytes(u"qwerzx\r\n"));
    fs::remove(SettingsFile(temp));
    if (c.folder) {
      fs::create_directories(SettingsFile(temp));
    } else {
      WriteBytes(SettingsFile(temp), c.bytes);
    }
    EXPECT_EQ(RunJob(p, job), c.expected);
    fs::remove_all(SettingsFile(temp));
  }
  // Random records: only the byte at offset 4 and bits 0 .. 5 at offset 12 count.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    ResetSettings(p, temp);
    std::string bytes = RandomBytes(256, seed);
    bytes[4] = static_cast<char>(seed % 2);
    WriteBytes(SettingsFile(temp), bytes);
    WriteBytes(WordFile(temp), Utf16Bytes(u"qwerzx\r\n"));
    std::int32_t version;
    std::memcpy(&version, bytes.data() + 8, 4);
    const bool skipUpper = version > 0 ? (bytes[12] & 8) != 0 : false;
    std::vector<TResult> expected = {{u"blorfik", 1}};
    if (seed % 2 == 1) expected.push_back({u"qwerzx", 1});
    if (!skipUpper) expected.push_back({u"QWERZY", 1});
    EXPECT_EQ(RunJob(p, job), expected);
  }
  ResetSettings(p, temp);
  EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
}

// In working mode 0 the remembered words are false alarms and are not reported; what the word
// file held is seen in which words are missing from the results.
TEST(BadInput, WordFilesThatAreNotWhatTheyClaim) {
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("words");
  const std::vector<std::u16string> job = {u"qwerzx blorfik zyxwq"};
  const std::vector<TResult> all = {{u"blorfik", 1}, {u"qwerzx", 1}, {u"zyxwq", 1}};
  const std::vector<TResult> withoutQwerzx = {{u"blorfik", 1}, {u"zyxwq", 1}};

  std::u16string manyLines;
  for (std::int32_t i = 0; manyLines.size() * 2 < 50u * 1024 * 1024; ++i) {
    manyLines += i % 3 == 0 ? u"qwerzx\r\n" : i % 3 == 1 ? u"Qwerzx\r\n" : u"QWERZX\r\n";
  }
  std::u16string oneLine(25 * 1024 * 1024, u'z');
  oneLine += u"\r\nqwerzx\r\n";
  struct TCase {
    const char* name;
    std::string bytes;
    bool folder;
    std::vector<TResult> expected;
  } cases[] = {
      {"valid", Utf16Bytes(u"qwerzx\r\n"), false, withoutQwerzx},
      {"no final line end", Utf16Bytes(u"alfa\r\nqwerzx"), false, withoutQwerzx},
      {"cut inside a code unit", Utf16Bytes(u"qwerzx\r\nblorfik").substr(0, 29), false,
       withoutQwerzx},
      {"one odd byte", std::string(1, 'q'), false, all},
      {"empty", "", false, all},
      {"NUL ends the list",
       Utf16Bytes(std::u16string(u"blorfik\r\n\0qwerzx\r\n", 18)),
       false,
       {{u"qwerzx", 1}, {u"zyxwq", 1}}},
      {"50 MB of three spellings", Utf16Bytes(manyLines), false, withoutQwerzx},
      {"a 50 MB line", Utf16Bytes(oneLine), false, withoutQwerzx},
      {"UTF-8 text", "qwerzx\r\nblorfik\r\n", false, all},
      {"random bytes", RandomBytes(1024 * 1024, 7), false, all},
      {"a folder of that name", "", true, all},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettings(p, temp);
    WriteBytes(SettingsFile(temp), SettingsRecordString(0, 7));
    fs::remove_all(WordFile(temp));
    if (c.folder) {
      fs::create_directories(WordFile(temp));
    } else {
      WriteBytes(WordFile(temp), c.bytes);
    }
    EXPECT_EQ(RunJob(p, job), c.expected);
    fs::remove_all(WordFile(temp));
  }
  ResetSettings(p, temp);
  EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
}

TEST(BadInput, TheRealSpellerKnowsSlovenianWords) {
  // Every build puts them there; without them this would check nothing.
  ASSERT_TRUE(SpellerBesidePlugin()) << "no spelling library or dictionary beside the plug-in";
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("real-speller");
  ResetSettings(p, temp);
  EXPECT_EQ(RunJob(p, {u"hiša qwerzx"}), (std::vector<TResult>{{u"qwerzx", 1}}));
}

// Without the dictionary or without the spelling library every word is unknown, Slovenian or not.
TEST(BadInput, PluginFolderWithoutDictionaryOrSpellingLibrary) {
  const fs::path temp = UseFreshTempFolder("incomplete-folder");
  std::vector<std::u16string> withLibrary, withDictionary;
  if (fs::exists(PluginFolder() / fs::path(kSpellingLibraryFile))) {
    withLibrary.push_back(kSpellingLibraryFile);
  }
  for (const char16_t* f : {u"sl_SI.aff", u"sl_SI.dic"}) {
    if (fs::exists(PluginFolder() / fs::path(f))) withDictionary.push_back(f);
  }
  struct TCase {
    const char* name;
    std::vector<std::u16string> companions;
    bool writeDictionary;  // the aff and dic texts below instead of none
    std::string aff, dic;
  } cases[] = {
      {"no dictionary", withLibrary, false, "", ""},
      {"no spelling library", withDictionary, false, "", ""},
      {"nothing beside it", {}, false, "", ""},
      {"empty dictionary files", withLibrary, true, "", ""},
      {"random dictionary files", withLibrary, true, RandomBytes(4096, 3), RandomBytes(4096, 4)},
      {"a dictionary that claims words it has not", withLibrary, true, "SET UTF-8\n", "100000\n"},
  };
  int folder = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "plugin-copy-" + std::to_string(++folder);
    auto p = LoadCopy(name, c.companions);
    ASSERT_NE(p, nullptr);
    if (c.writeDictionary) {
      WriteBytes(ScratchRoot() / name / "sl_SI.aff", c.aff);
      WriteBytes(ScratchRoot() / name / "sl_SI.dic", c.dic);
    }
    ResetSettings(*p, temp);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(RunJob(*p, {u"hiša qwerzx", u"je"}),
                (std::vector<TResult>{{u"hiša", 1}, {u"je", 2}, {u"qwerzx", 1}}));
    }
  }
}

// A second large job after a review that left many of the first job's words on the right: in
// working mode 0 they are remembered false alarms and not reported, in working mode 1 remembered
// misspellings, reported with all the others.
TEST(BadInput, HundredThousandRememberedWords) {
  TPluginLibrary& p = DefaultPlugin();
  const fs::path temp = UseFreshTempFolder("many-remembered");
  constexpr std::int32_t kWords = 100'000;
  std::u16string remembered;
  for (std::int32_t n = 0; n < kWords; ++n) {
    if (n % 10 != 0) remembered += WordOf(n) + u"\r\n";
  }
  std::vector<std::u16string> targets;
  for (std::int32_t n = 0; n < kWords; n += 10) {
    std::u16string text;
    for (std::int32_t k = n; k < n + 10; ++k) text += WordOf(k) + u" ";
    targets.push_back(text);
  }
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ResetSettings(p, temp);
    WriteBytes(SettingsFile(temp), SettingsRecordString(static_cast<std::uint8_t>(mode), 7));
    WriteBytes(WordFile(temp), Utf16Bytes(remembered));
    const auto start = std::chrono::steady_clock::now();
    const std::vector<TResult> results = RunJob(p, targets);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("working mode %d, %d found words, %d of them remembered: %.2f s\n", mode, kWords,
                kWords - kWords / 10, seconds);
    // Each reported word once, from its own segment.
    std::vector<TResult> expected;
    for (std::int32_t n = 0; n < kWords; n += mode == 0 ? 10 : 1) {
      expected.push_back({WordOf(n), n / 10 + 1});
    }
    std::sort(expected.begin(), expected.end(),
              [](const TResult& a, const TResult& b) { return CompareLocale(a.word, b.word) < 0; });
    EXPECT_EQ(results, expected);
  }
  ResetSettings(p, temp);
  EXPECT_EQ(RunJob(p, kProperJob), kProperResults);
}
