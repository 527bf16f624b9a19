// The job with the real settings store: what it loads reaches the review.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "plugin/UKVSpeller.h"
#include "review/headless/UHeadlessReview.h"
#include "tests/support/FakeReview.h"
#include "tests/support/FakeSpeller.h"
#include "tests/support/SettingsRecord.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/settings/SettingsTestFiles.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Norvik::Platform;

namespace {

// Every blank-separated word is unknown, except that option 8 skips words in capitals.
IKVSpellerRef OptionSpeller() {
  auto speller = std::make_shared<TFakeSpeller>();
  speller->honoured = ExclusionOption::Uppercase;
  return speller;
}

// What the review was handed, and a review that reports every word found.
struct TSeenByReview {
  // The low byte is the working mode and the high byte the options, so mode 1 with options 8 is
  // 0x0801.
  std::uint16_t Settings = 0;
  std::vector<std::u16string> Report, Discarded;
};

// Copies the texts, so a test can still compare them after the review has cleared the list.
std::vector<std::u16string> Texts(const TUnknownWordList& list) {
  std::vector<std::u16string> out;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i)
    out.emplace_back(list.Words.Objects(i)->Text);
  return out;
}

// Checks every segment and moves every word found into Target, as a review in which nothing
// was moved would.
void MoveFoundWordsInto(TSegmentList& segments, const IKVSpellerRef& speller, std::uint8_t options,
                        TUnknownWordList& Target) {
  // The words are gathered in a list of their own first, so that what Target already holds plays
  // no part in the search.
  TUnknownWordList found;
  for (TSegmentData* segment : segments) {
    std::int32_t words = 0;
    speller->CheckSegment(*segment, options, words,
                          [&](const std::u16string& w) { found.Add(w, segment); });
  }
  // The loop relies on Extract shortening the list, so index 0 is the next word each time. The
  // same word object moves over under its own key, with what Add recorded in it, instead of a new
  // one being made from its text.
  while (found.Words.Count() > 0) {
    TUnknownWord* w = found.Extract(0);
    Target.Words.AddObject(w->GetKey(), w);
  }
}

// The dialog keeps a reference to seen, so seen must outlive the job; the tests declare it before
// the job for that reason.
TDeclareSpeller::TServices Services(TSeenByReview& seen) {
  TDeclareSpeller::TServices s;
  s.CreateSpeller = [] { return OptionSpeller(); };
  s.ShowConfirmDialog = [&seen](TSettings& settings, TSegmentList& segments,
                                TUnknownWordList& report, TUnknownWordList& discarded,
                                const IKVSpellerRef& speller) -> std::int32_t {
    // Recorded before anything is changed below, so seen shows what the job loaded and not what
    // the review made of it.
    seen.Settings = settings;
    seen.Report = Texts(report);
    seen.Discarded = Texts(discarded);
    // Remembered words of working mode 1 are already in the report here; without this they would
    // be mixed with the words found in the segments.
    report.Words.Clear();
    // The shift leaves the options alone: 0x0801 becomes 8, which makes the fake speller skip
    // words in capitals.
    MoveFoundWordsInto(segments, speller, static_cast<std::uint8_t>(settings >> 8), report);
    // 1 confirms the review; the cancel test below answers 2.
    return 1;
  };
  return s;
}

// Follows the results until the job returns null. The tests call it after the last segment and
// before ProcessEnd, even where they ignore the words it returns.
std::vector<std::u16string> Reported(TDeclareSpeller& job) {
  std::vector<std::u16string> out;
  for (TSpellerResult* r = job.GetFirstResult(); r != nullptr; r = job.GetNextResult()) {
    const char16_t* word = r->Word;
    out.emplace_back(word);
  }
  return out;
}

const std::u16string Delim(1, PathDelim);

}  // namespace

TEST(JobStorage, HandWrittenOptionsEightStopTheReportOfWordsInCapitals) {
  TScratchFolder dir("job-options");
  TTempFolderOverride tmp(dir.Path());
  // The folder is made by hand because the settings file has to be there before the job starts.
  ASSERT_TRUE(ForceDirectories(dir + u"Korvo"));
  const std::u16string settings = dir + u"Korvo" + Delim + u"KorvoQASpellerF1.cfg";

  // Mode 1 and options 7 are also what a job has when it can load nothing, as the test of the
  // unusable folder shows. So 7, which lacks bit 8, is the control case, and 8 is the one that
  // proves the file was read.
  for (std::uint8_t options : {std::uint8_t{7}, std::uint8_t{8}}) {
    SCOPED_TRACE(options);
    WriteBytes(settings, SettingsRecordBytes(1, options));
    TSeenByReview seen;
    TDeclareSpeller job(Services(seen));
    job.ProcessBegin(0);
    job.ProcessSegment(nullptr, nullptr, u"", u"QWERZ qwerz", 1);
    std::vector<std::u16string> reported = Reported(job);
    job.ProcessEnd();
    EXPECT_EQ(seen.Settings, (options << 8) | 1);
    std::vector<std::u16string> expected{u"qwerz"};
    if (options != 8) expected.push_back(u"QWERZ");
    // Both lists are sorted because the order of the results is not under test; capitals sort
    // before small letters, so QWERZ precedes qwerz.
    std::sort(reported.begin(), reported.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reported, expected);
  }
}

TEST(JobStorage, RememberedWordsGoToTheListOfTheStoredWorkingMode) {
  TScratchFolder dir("job-mode");
  TTempFolderOverride tmp(dir.Path());
  ASSERT_TRUE(ForceDirectories(dir + u"Korvo"));
  const std::u16string settings = dir + u"Korvo" + Delim + u"KorvoQASpellerF1.cfg";
  // The words file has no mode of its own: the mode byte of the record beside it decides which
  // list the words go to.
  WriteBytes(settings + u".items", Utf16LE(u"alfa\r\n"));

  WriteBytes(settings, SettingsRecordBytes(0, 7));
  TSeenByReview falseAlarms;
  {
    TDeclareSpeller job(Services(falseAlarms));
    job.ProcessBegin(0);
    // No segment is processed, so the lists the review sees can hold only words loaded from the
    // file.
    Reported(job);
    job.ProcessEnd();
  }
  EXPECT_EQ(falseAlarms.Settings & 0xFF, 0);
  EXPECT_EQ(falseAlarms.Discarded, std::vector<std::u16string>{u"alfa"});
  EXPECT_TRUE(falseAlarms.Report.empty());

  // Just the record is written again. The second job counts on the words file still holding alfa
  // after the first one.
  WriteBytes(settings, SettingsRecordBytes(1, 7));
  TSeenByReview misspellings;
  {
    TDeclareSpeller job(Services(misspellings));
    job.ProcessBegin(0);
    Reported(job);
    job.ProcessEnd();
  }
  EXPECT_EQ(misspellings.Settings & 0xFF, 1);
  EXPECT_EQ(misspellings.Report, std::vector<std::u16string>{u"alfa"});
  EXPECT_TRUE(misspellings.Discarded.empty());
}

#ifndef _WIN32
TEST(JobStorage, AnUnusableSettingsFolderLeavesTheJobWithItsCurrentSettings) {
  // A Korvo link to somebody's folder holding settings and words: the job does not take them.
  TScratchFolder dir("job-unusable");
  TTempFolderOverride tmp(dir.Path());
  // The path of the scratch folder ends with a delimiter, so names are appended to it directly.
  std::string target = NativePath(dir.Path()) + "elsewhere";
  // The target is an ordinary private folder of the same user, which leaves the link as the one
  // reason to refuse it.
  ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
  ASSERT_EQ(symlink(target.c_str(), (NativePath(dir.Path()) + "Korvo").c_str()), 0);
  // Mode 0 and options 8 both differ from the job's own 1 and 7, so taking either would show: a
  // full load would give 0x0800 where 0x0701 is expected.
  WriteBytes(Utf8ToUtf16(target) + u"/KorvoQASpellerF1.cfg", SettingsRecordBytes(0, 8));
  WriteBytes(Utf8ToUtf16(target) + u"/KorvoQASpellerF1.cfg.items", Utf16LE(u"alfa\r\n"));
  TSeenByReview seen;
  TDeclareSpeller job(Services(seen));
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"QWERZ", 1);
  // With option 8 taken from the linked folder, the word in capitals would be missing here.
  EXPECT_EQ(Reported(job), std::vector<std::u16string>{u"QWERZ"});
  job.ProcessEnd();
  EXPECT_EQ(seen.Settings, (7 << 8) | 1);
  EXPECT_TRUE(seen.Report.empty());
  EXPECT_TRUE(seen.Discarded.empty());
}
#endif

#ifndef _WIN32
// The job as the library runs it natively: the real speller with the dictionary beside the
// program, and the review of this build (which reports what it finds).
TEST(JobStorage, WithTheRealSpellerHandWrittenOptionsEightStopTheReportOfWordsInCapitals) {
  TScratchFolder dir("job-real-speller");
  TTempFolderOverride tmp(dir.Path());
  ASSERT_TRUE(ForceDirectories(dir + u"Korvo"));
  const std::u16string settings = dir + u"Korvo" + Delim + u"KorvoQASpellerF1.cfg";
  for (std::uint8_t options : {std::uint8_t{7}, std::uint8_t{8}}) {
    SCOPED_TRACE(options);
    WriteBytes(settings, SettingsRecordBytes(1, options));
    TJobServices services = PortableJobServices();
    // The headless review replaces the runner, so the job needs no dialog; the other services stay
    // as the portable build supplies them.
    services.ReviewRunner = std::make_shared<THeadlessReview>();
    TDeclareSpeller job(services);
    job.ProcessBegin(0);
    // The word "in" is in neither expected list, so a speller that rejects every word, for
    // instance without its dictionary, fails the test too.
    job.ProcessSegment(nullptr, nullptr, u"", u"QWERZX in qwerzx", 1);
    std::vector<std::u16string> reported = Reported(job);
    job.ProcessEnd();
    std::sort(reported.begin(), reported.end());
    std::vector<std::u16string> expected{u"qwerzx"};
    if (options != 8) expected.push_back(u"QWERZX");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reported, expected);
  }
}
#endif

namespace {

// A review that confirms (or cancels) with the working mode it is told to leave, reporting every
// word found in working mode 1 and discarding them all in working mode 0.
TDeclareSpeller::TServices StoringServices(std::int32_t result, std::uint8_t modeAfter) {
  TDeclareSpeller::TServices s;
  s.CreateSpeller = [] { return OptionSpeller(); };
  s.ReviewRunner = std::make_shared<TConfirmingReview>();
  s.ShowConfirmDialog = [result, modeAfter](TSettings& settings, TSegmentList& segments,
                                            TUnknownWordList& report, TUnknownWordList& discarded,
                                            const IKVSpellerRef& speller) -> std::int32_t {
    // Any other answer returns before settings and lists are touched, so a cancelled review leaves
    // them as they were loaded.
    if (result != 1) return result;
    // Only the mode byte is replaced: 0x0500 with modeAfter 1 becomes 0x0501, and options 5 must
    // turn up again in the stored record.
    settings = static_cast<std::uint16_t>((settings & 0xFF00) | modeAfter);
    // Words loaded from an earlier job's file are dropped from both lists, so the stored file can
    // hold only words of this job's segment.
    report.Words.Clear();
    discarded.Words.Clear();
    // Options 0 exclude nothing, so the words found depend on the segment text alone and not on
    // the stored options.
    MoveFoundWordsInto(segments, speller, 0, modeAfter == 0 ? discarded : report);
    return 1;
  };
  return s;
}

}  // namespace

TEST(JobStorage, AConfirmedJobStoresTheRecordAndTheWordsOfItsWorkingMode) {
  TScratchFolder dir("job-store");
  TTempFolderOverride tmp(dir.Path());
  ASSERT_TRUE(ForceDirectories(dir + u"Korvo"));
  const std::u16string settings = dir + u"Korvo" + Delim + u"KorvoQASpellerF1.cfg";
  // Starts in mode 0 with options 5. The mode changes from case to case, while the 5 has to
  // survive each load and store.
  WriteBytes(settings, SettingsRecordBytes(0, 5));
  // The expected words show how the list is written: one line for each word, ended by CR LF. The
  // second beta adds no line, Qwerz and qwerz share one, and alfa comes before beta although it is
  // met later.
  struct Case {
    std::uint8_t modeAfter;
    const char16_t* target;
    std::u16string words;
  } cases[] = {
      {0, u"beta alfa beta", u"alfa\r\nbeta\r\n"},  // the discarded words
      {1, u"Qwerz qwerz", u"qwerz\r\n"},            // the confirmed misspellings
      {1, u"", u""},                                // an empty list writes 0 bytes
  };
  // Each job starts from the files the previous case left. The third therefore loads qwerz, and
  // its empty list must replace that content.
  for (const auto& c : cases) {
    TDeclareSpeller job(StoringServices(1, c.modeAfter));
    job.ProcessBegin(0);
    job.ProcessSegment(nullptr, nullptr, u"", c.target, 1);
    Reported(job);
    job.ProcessEnd();
    bool ok = false;
    EXPECT_EQ(ReadBytes(settings, &ok), SettingsRecordBytes(c.modeAfter, 5));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBytes(settings + u".items", &ok), Utf16LE(c.words)) << c.modeAfter;
  }
}

TEST(JobStorage, AReviewEndedWithCancelLeavesThePreviousFilesAsTheyWere) {
  TScratchFolder dir("job-cancel");
  TTempFolderOverride tmp(dir.Path());
  ASSERT_TRUE(ForceDirectories(dir + u"Korvo"));
  const std::u16string settings = dir + u"Korvo" + Delim + u"KorvoQASpellerF1.cfg";
  // The stored mode 0 and word alfa differ from the mode 1 and the word beta of the cancelled job,
  // so a store of either file would change its bytes.
  const TBytes record = SettingsRecordBytes(0, 3), words = Utf16LE(u"alfa\r\n");
  WriteBytes(settings, record);
  WriteBytes(settings + u".items", words);
  // Answer 2 makes the dialog return at once, so modeAfter 1 is not applied.
  TDeclareSpeller job(StoringServices(2, 1));
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"beta", 1);
  // The speller does not know beta, yet a cancelled review reports nothing.
  EXPECT_TRUE(Reported(job).empty());
  job.ProcessEnd();
  EXPECT_EQ(ReadBytes(settings), record);
  EXPECT_EQ(ReadBytes(settings + u".items"), words);
}
