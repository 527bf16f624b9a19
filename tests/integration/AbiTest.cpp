// The built plug-in loaded the way a host loads it, through its exports only. The same test runs
// natively and, as a 32-bit Windows program, under Wine against the DLL.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "tests/support/TempFolder.h"
#include "tools/host/PluginLibrary.h"

#ifdef _WIN32
#include <stdlib.h>
#endif

using KorvoHost::TPluginLibrary;
using KorvoHost::TResultRecord;

#if defined(_WIN32) && !defined(_WIN64)
// The record is packed: 12 bytes before Detail0, then 2 + 4 + 4, make 22. Natural alignment would
// pad after Detail0 and give 24, so the host and the DLL would disagree on the last fields.
static_assert(sizeof(TResultRecord) == 22, "the host's 22-byte result record");
static_assert(offsetof(TResultRecord, Detail0) == 12);
#endif

namespace {

// Loads the plug-in on first use and hands the same instance to every test here, so a job left
// open by one test would reach the next.
TPluginLibrary& Plugin() {
  static TPluginLibrary* plugin = [] {
    // Stored settings of these jobs stay in a scratch folder.
    const std::u16string scratch =
        Norvik::Platform::GetTempFolder() + u"abi-test" + Norvik::Platform::PathDelim;
    Norvik::Platform::ForceDirectories(scratch);
    // Set before the library loads and not deleted, so the override lasts as long as the process.
    static TTempFolderOverride* const temp = new TTempFolderOverride(scratch);
    (void)temp;
    auto* p = new TPluginLibrary();
    std::string error;
    // ADD_FAILURE rather than a fatal ASSERT, which cannot be used in a lambda that returns a
    // value.
    if (!p->Load(KorvoHost::DefaultPluginPath(), error)) ADD_FAILURE() << error;
    return p;
  }();
  return *plugin;
}

// Owns a copy of the word, so results can still be compared after ProcessEnd.
struct TResult {
  std::u16string word;
  std::int32_t segment;
};

// Takes the record from GetFirstResult and follows GetNextResult until null; a null start gives an
// empty list.
std::vector<TResult> Drain(TPluginLibrary& p, const TResultRecord* r) {
  std::vector<TResult> out;
  for (; r != nullptr; r = p.GetNextResult(1)) {
    // The fields are copied to locals first because EXPECT_EQ binds its arguments to references,
    // which packed fields may not allow.
    const char16_t* word = r->Word;
    const std::int32_t segment = r->SegmentId;
    const void* detail = r->Detail;
    const std::int16_t d0 = r->Detail0;
    const std::int32_t d1 = r->Detail1, d2 = r->Detail2;
    // Detail points back into its own record, at Detail0: 12 bytes after r in the 32-bit layout.
    EXPECT_EQ(detail, reinterpret_cast<const char*>(r) + offsetof(TResultRecord, Detail0));
    EXPECT_EQ(d0, 0);
    EXPECT_EQ(d1, -1);
    EXPECT_EQ(d2, -1);
    out.push_back({word, segment});
  }
  return out;
}

}  // namespace

TEST(Exports, DeclarationAsTheHostReadsIt) {
  TPluginLibrary& p = Plugin();
  ASSERT_NE(p.GetDeclareName, nullptr);
  EXPECT_EQ(std::u16string(p.GetDeclareName()), u"Spellcheck");
  const std::uint8_t* block = p.GetDeclareInfo();
  ASSERT_NE(block, nullptr);
  // A second call must return the same block, not a new one.
  EXPECT_EQ(p.GetDeclareInfo(), block);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(block + 2)), u"Spell checker");
  // The first text starts at offset 2 and this one at 0x202, so the first has 0x200 bytes, 256
  // UTF-16 units with its terminator.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(block + 0x202)),
            u"Spelling, spell check");
  std::int32_t v408, v40C;
  std::memcpy(&v408, block + 0x408, 4);
  std::memcpy(&v40C, block + 0x40C, 4);
  EXPECT_EQ(v408, 0);
  EXPECT_EQ(v40C, -1);
}

TEST(Exports, FunctionEnumerationAndInvalidIndexes) {
  TPluginLibrary& p = Plugin();
  EXPECT_EQ(p.GetFirstFunction(), 1);
  // After the only function the enumeration stays at 0 until GetFirstFunction restarts it.
  EXPECT_EQ(p.GetNextFunction(), 0);
  EXPECT_EQ(p.GetNextFunction(), 0);
  EXPECT_EQ(p.GetFirstFunction(), 1);
  EXPECT_STREQ(p.GetFunctionName(1), "Slovenian");
  for (std::int32_t bad : {0, 2, -1}) {
    const char* name = p.GetFunctionName(bad);
    // An invalid index gives an empty string, not null, so a host can read the name unchecked.
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "");
  }
  p.SetConfigFile(nullptr);
  p.SetConfigFile("KorvoPlugin.test.xml");
  // 0 is also what a valid call returns, so the null results below are what show that function 2
  // has no job.
  EXPECT_EQ(p.ProcessSegment(2, nullptr, nullptr, u"a", u"qwerzx", 1), 0);
  EXPECT_EQ(p.GetFirstResult(0), nullptr);
  EXPECT_EQ(p.GetNextResult(2), nullptr);
  p.ProcessBegin(0, 0);
  p.ProcessBegin(2, 0);
  p.ProcessEnd(-1);
}

TEST(Exports, JobThroughTheExports) {
  TPluginLibrary& p = Plugin();
  p.ProcessBegin(1, 12345);
  EXPECT_EQ(p.ProcessSegment(1, nullptr, nullptr, u"x", u"qwerzx blorfik", 7), 0);
  EXPECT_EQ(p.ProcessSegment(1, nullptr, nullptr, u"x", u"qwerzx", 9), 0);
  // With both UTF-16 pointers null, the 8-bit target is the one checked.
  EXPECT_EQ(p.ProcessSegment(1, "src", "zyxwq", nullptr, nullptr, 11), 0);
  std::vector<TResult> results = Drain(p, p.GetFirstResult(1));
  ASSERT_EQ(results.size(), 4u);
  // Results are ordered by word, then by occurrence: blorfik comes before qwerzx although segment
  // 7 has them the other way round.
  EXPECT_EQ(results[0].word, u"blorfik");
  EXPECT_EQ(results[0].segment, 7);
  EXPECT_EQ(results[1].word, u"qwerzx");
  EXPECT_EQ(results[1].segment, 7);
  EXPECT_EQ(results[2].word, u"qwerzx");
  EXPECT_EQ(results[2].segment, 9);
  EXPECT_EQ(results[3].word, u"zyxwq") << "an 8-bit segment is checked like any other";
  EXPECT_EQ(results[3].segment, 11);
  EXPECT_EQ(p.GetNextResult(1), nullptr);
  p.ProcessEnd(1);
  EXPECT_EQ(p.GetNextResult(1), nullptr);
}

TEST(Exports, ResultTextsStayValidUntilProcessEnd) {
  TPluginLibrary& p = Plugin();
  p.ProcessBegin(1, 0);
  p.ProcessSegment(1, nullptr, nullptr, u"", u"qwerzx blorfik", 4);
  std::vector<const char16_t*> held;
  for (const TResultRecord* r = p.GetFirstResult(1); r != nullptr; r = p.GetNextResult(1)) {
    // Keeps the raw pointer, not a copy, since the lifetime of the text is what is tested.
    held.push_back(r->Word);
  }
  ASSERT_EQ(held.size(), 2u);
  // Outside the host's order: the texts handed out before must survive it.
  std::vector<TResult> again = Drain(p, p.GetFirstResult(1));
  // Read after the second pass but before ProcessEnd, which ends the time the texts must stay
  // valid.
  EXPECT_EQ(std::u16string(held[0]), u"blorfik");
  EXPECT_EQ(std::u16string(held[1]), u"qwerzx");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].word, u"blorfik");
  EXPECT_EQ(again[1].word, u"qwerzx");
  EXPECT_EQ(again[1].segment, 4);
  p.ProcessEnd(1);
}

TEST(Exports, CallsOutOfOrderNeverCrashAndTheNextJobIsRight) {
  TPluginLibrary& p = Plugin();
  p.ProcessEnd(1);
  p.ProcessEnd(1);
  EXPECT_EQ(p.GetNextResult(1), nullptr);
  EXPECT_EQ(p.ProcessSegment(1, nullptr, nullptr, nullptr, nullptr, 1), 0);
  (void)p.GetFirstResult(1);
  (void)p.GetFirstResult(1);
  // Sent without a ProcessBegin; the word must not turn up in the job started below.
  p.ProcessSegment(1, nullptr, nullptr, u"", u"qwerzx", 2);
  p.ProcessEnd(1);
  p.ProcessBegin(1, 0);
  p.ProcessSegment(1, nullptr, nullptr, u"", u"blorfik", 3);
  std::vector<TResult> results = Drain(p, p.GetFirstResult(1));
  // Just blorfik from segment 3: ProcessBegin starts with nothing left of qwerzx from segment 2.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].word, u"blorfik");
  EXPECT_EQ(results[0].segment, 3);
  p.ProcessEnd(1);
}
