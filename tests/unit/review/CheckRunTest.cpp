/*
 * Runs the spell check inside the review dialog against a fake speller, with no window open. A job
 * holds the segments, the two remembered word lists and the speller; Setup connects them to a
 * dialog, RunSpellCheck fills the dialog's left and right lists, and CommitWords writes the
 * outcome back into the job's lists. ShowSpellerConfirmDialog covers that whole path in one call,
 * with a runner standing in for the user and result 1 or 2 for confirmed or not. The speller's
 * beforeSegment hook lets a test look at a run, or cancel it, while it is under way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "progress/UProgressDialog.h"
#include "review/USpellerConfirmDialog.h"
#include "review/headless/UHeadlessReview.h"
#include "tests/support/FakeSpeller.h"

namespace {

using Norvik::Platform::ThousandsSeparator;

// Words in `known` are correct; with option 1 words holding a digit are not looked up.
struct TJob {
  TJob() { speller->honoured = ExclusionOption::WordsWithNumbers; }
  TSegmentList segments{true};
  // Both lists are input and output. Words added before the run are the remembered ones, read from
  // discarded in mode 0 and from report in mode 1; after CommitWords the lists hold the new
  // outcome.
  TUnknownWordList report, discarded;
  // The job keeps its own share of the speller, so a test can still set beforeSegment after Setup
  // has been given the pointer.
  std::shared_ptr<TFakeSpeller> speller = std::make_shared<TFakeSpeller>();

  // The target comes before the source here, the reverse of the TSegmentData constructor, because
  // the tests check target words and leave the source empty.
  void Segment(std::int32_t id, const char16_t* target, const char16_t* source = u"") {
    segments.Add(new TSegmentData(id, source, target));
  }
};

std::vector<std::u16string> Texts(const TUnknownWordList& list) {
  std::vector<std::u16string> out;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i)
    out.emplace_back(list.Words.Objects(i)->Text);
  return out;
}

// Sorted by code unit, so an expected list does not depend on the display order, which differs
// between the working modes.
std::vector<std::u16string> Left(const TSpellerConfirmDialog& d) {
  std::vector<std::u16string> out;
  for (TUnknownWord* w : d.Lists().UnknownWords()) out.emplace_back(w->Text);
  std::sort(out.begin(), out.end());
  return out;
}

// Not sorted, unlike Left: the order of the right-hand entries is part of what the tests check.
std::vector<std::u16string> Right(const TSpellerConfirmDialog& d) {
  std::vector<std::u16string> out;
  for (const auto& e : d.Lists().ExcludedListBox().Entries) out.push_back(e.Text);
  return out;
}

using Words = std::vector<std::u16string>;

}  // namespace

TEST(CheckRun, StatusLineFormats) {
  // The separator is asked for at run time, so the expected text is not tied to one regional
  // setting.
  const std::u16string sep = ThousandsSeparator();
  struct Case {
    std::uint32_t elapsed;
    std::int32_t words;
    std::u16string expected;
  } cases[] = {
      {1234, 12345,
       u"Elapsed Time 1234ms    Total Words: 12" + sep + u"345" +
           std::u16string(10 - 6 - (sep.size() - 1), u' ') + u"   (10" + sep + u"004 word/s)"},
      {9999, 5, u"Elapsed Time 9999ms    Total Words: 5            (1 word/s)"},
      {10000, 5, u"Elapsed Time: 10s    Total Words: 5            (1 word/s)"},
      {25000, 0, u"Elapsed Time: 25s    Total Words: 0            (0 word/s)"},
      {0, 42, u"Elapsed Time 0ms    Total Words: 42        "},
  };
  // The word count is padded to ten places: 12,345 takes six, so four blanks follow, and a longer
  // separator takes its extra length from the padding. The rate is rounded with halves going up:
  // 12345 words in 1234 ms are 10004.05 per second and show as 10,004, while 5 words in 10 s are
  // 0.5 and show as 1. From 10000 ms on the time is given in seconds, and at 0 ms there is no
  // rate.
  for (const auto& c : cases) {
    EXPECT_EQ(TSpellerConfirmDialog::CheckStatusText(c.elapsed, c.words), c.expected) << c.elapsed;
  }
}

TEST(CheckRun, JobWithoutSegmentsOpensWithEmptyLists) {
  TJob job;
  TSpellerConfirmDialog d;
  // A clock that stands at 1000 makes the elapsed time 0, whatever the number of readings.
  d.SetClock([] { return 1000u; });
  d.Setup(0x0700, &job.segments, &job.report, &job.discarded, job.speller);
  EXPECT_TRUE(d.RunSpellCheck(false));
  EXPECT_EQ(d.Lists().UnknownWords().Count(), 0);
  EXPECT_EQ(d.Lists().ExcludedListBox().Count(), 0);
  // Searching backwards from position 0 can match just at the start, so this compares the
  // beginning of the text and leaves the rest open.
  EXPECT_EQ(d.MainStatusBar().Panel0.rfind(u"Elapsed Time 0ms    Total Words: 0 ", 0), 0u)
      << "no word/s part when no time passed";
  EXPECT_FALSE(d.MainProgressBar().Visible);
}

TEST(CheckRun, SetupChoosesTheStartOrderByWorkingMode) {
  TJob job;
  TSpellerConfirmDialog d0, d1;
  d0.Setup(0x0700, &job.segments, &job.report, &job.discarded, job.speller);
  // The low byte of the settings is the working mode and the next byte the options: 0x0701 gives
  // mode 1 and options 7. Both modes sort by column 2, mode 0 descending and mode 1 ascending.
  d1.Setup(0x0701, &job.segments, &job.report, &job.discarded, job.speller);
  EXPECT_EQ(d0.ListView().SortColumn(), 2);
  EXPECT_TRUE(d0.ListView().SortDescending());
  EXPECT_EQ(d1.ListView().SortColumn(), 2);
  EXPECT_FALSE(d1.ListView().SortDescending());
  EXPECT_EQ(d1.WorkingMode(), 1);
  EXPECT_EQ(d1.Options(), 7);
}

TEST(CheckRun, WorkingMode0RemembersFalseAlarmsAndDropsWordsNoLongerFound) {
  TJob job;
  job.Segment(1, u"alfa beta gama");
  job.Segment(2, u"beta delta");
  job.discarded.Add(u"beta", nullptr);   // remembered false alarm, found again
  job.discarded.Add(u"omega", nullptr);  // remembered, not in this job
  TSpellerConfirmDialog d;
  d.Setup(0x0000, &job.segments, &job.report, &job.discarded, job.speller);
  ASSERT_TRUE(d.RunSpellCheck(false));
  EXPECT_EQ(Right(d), (Words{u"beta"}));
  EXPECT_EQ(Left(d), (Words{u"alfa", u"delta", u"gama"}));
  // Repeated words count each time: three in the first segment and two in the second make 5,
  // although just four different words were found.
  EXPECT_EQ(d.TotalWords(), 5);
  d.Lists().DiscardWord(u"gama");
  // In mode 0 the words still on the left become the report and those on the right become the
  // remembered false alarms. The old content of discarded is replaced, which is why omega
  // disappears.
  d.CommitWords();
  EXPECT_EQ(Texts(job.report), (Words{u"alfa", u"delta"}));
  EXPECT_EQ(Texts(job.discarded), (Words{u"beta", u"gama"})) << "omega is not carried over";
  // The commit moves the found words into the job's lists, so the dialog's own list is empty
  // afterwards.
  EXPECT_EQ(d.Lists().FoundWords().Words.Count(), 0);
  // Instances travel with the words.
  std::int32_t beta = -1;
  // Find puts the index into beta. The ASSERT ends the test before the initial -1 could be used as
  // an index.
  ASSERT_TRUE(job.discarded.Words.Find(u"beta", beta));
  // One instance comes from each segment that holds beta; the remembered entry, added without a
  // word object, contributes none.
  EXPECT_EQ(job.discarded.Words.Objects(beta)->Instances.Count(), 2);
}

TEST(CheckRun, WorkingMode1ReportsOnlyConfirmedWords) {
  TJob job;
  job.Segment(1, u"alfa beta gama");
  job.report.Add(u"gama", nullptr);  // remembered misspelling
  TSpellerConfirmDialog d;
  d.Setup(0x0701, &job.segments, &job.report, &job.discarded, job.speller);
  ASSERT_TRUE(d.RunSpellCheck(false));
  EXPECT_EQ(Right(d), (Words{u"gama"}));
  d.Lists().DiscardWord(u"alfa");
  // In mode 1 the right list holds the confirmed misspellings, and that list becomes the report.
  // The undecided beta stays on the left and goes to neither of the job's lists.
  d.CommitWords();
  EXPECT_EQ(Texts(job.report), (Words{u"alfa", u"gama"}));
  EXPECT_EQ(job.discarded.Words.Count(), 0);
  ASSERT_EQ(job.report.Words.Objects(0)->Instances.Count(), 1);
  EXPECT_EQ(job.report.Words.Objects(0)->Instances.Get(0)->SegmentId, 1);
}

TEST(CheckRun, NewOptionsKeepTheRightList) {
  TJob job;
  job.Segment(1, u"alfa x11 beta");
  TSpellerConfirmDialog d;
  d.Setup(0x0000, &job.segments, &job.report, &job.discarded, job.speller);
  ASSERT_TRUE(d.RunSpellCheck(false));
  d.Lists().DiscardWord(u"alfa");
  d.Lists().DiscardWord(u"x11");
  EXPECT_EQ(Right(d), (Words{u"alfa", u"x11"}));
  // Apply "words with numbers": x11 is no longer found, alfa stays discarded.
  d.SetOptionsByte(1);
  // Nothing has been committed, so job.discarded does not know alfa. The rerun has to carry it
  // over from the right list, and it drops x11 because the new options keep that word from being
  // found.
  ASSERT_TRUE(d.RunSpellCheck(true));
  EXPECT_EQ(Right(d), (Words{u"alfa"}));
  EXPECT_EQ(Left(d), (Words{u"beta"}));
  // F5 with unchanged options keeps the decisions too.
  d.ActionSpellerCheckExecute();
  EXPECT_EQ(Right(d), (Words{u"alfa"}));
}

TEST(CheckRun, CancelDuringTheFirstRunLeavesTheJobsListsAlone) {
  TJob job;
  for (std::int32_t i = 1; i <= 5; ++i) job.Segment(i, u"word");
  job.discarded.Add(u"kept", nullptr);
  int seen = 0;
  THeadlessReview headless;
  std::unique_ptr<TProgressDialog> progress;
  // The hook is set before the progress dialog exists. That works because it captures the pointer
  // by reference and reads it during the run.
  job.speller->beforeSegment = [&](const TSegmentData&) {
    if (++seen == 2) progress->SetCancelled(true);
  };
  progress = std::make_unique<TProgressDialog>();
  TSettings settings = 0x0700;
  // The address of the unique_ptr is passed, so the call can release the dialog while this test
  // still holds the variable. Cancelling at segment 2 lets that segment finish, leaves the other
  // three unvisited and returns 2.
  EXPECT_EQ(ShowSpellerConfirmDialog(nullptr, settings, job.segments, job.report, job.discarded,
                                     job.speller, {&headless, &progress}),
            2);
  EXPECT_EQ(seen, 2) << "the run stops after the current segment";
  // The word kept occurs in no segment, so a commit would have dropped it, as it drops omega in
  // the mode 0 test. Its presence shows that a cancelled run commits nothing.
  EXPECT_EQ(Texts(job.discarded), (Words{u"kept"}));
  EXPECT_EQ(progress, nullptr) << "released on the way out";
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
}

TEST(CheckRun, SpellerNotReadyEndsTheRunAtOnce) {
  TJob job;
  job.Segment(1, u"word");
  job.speller->ready = false;
  THeadlessReview headless;
  TSettings settings = 0x0700;
  // The headless runner confirms when it is reached, which gives 1. A result of 2 therefore shows
  // that the run failed before the review, here with a speller that is not ready and below with
  // none.
  EXPECT_EQ(ShowSpellerConfirmDialog(nullptr, settings, job.segments, job.report, job.discarded,
                                     job.speller, {&headless}),
            2);
  TSettings none = 0x0700;
  EXPECT_EQ(ShowSpellerConfirmDialog(nullptr, none, job.segments, job.report, job.discarded,
                                     nullptr, {&headless}),
            2);
}

TEST(CheckRun, OwnProgressBarMovesOnlyEvery4096SegmentsAndOnlyWhenASecondPassed) {
  struct Case {
    std::int32_t segments;
    std::uint32_t step;  // clock advance per reading
    std::int32_t position;
  } cases[] = {
      {4096, 5000, 0},     // never reaches a 4096th segment
      {4097, 5000, 4097},  // i = 4096, a second has passed
      {8193, 0, 0},        // the clock stands still
  };
  // The segments are numbered from 0, so 4096 of them end at index 4095, one short of the first
  // move. The 8193 of the last case pass indexes 4096 and 8192, but no time has passed at either
  // and the bar stays at 0.
  for (const auto& c : cases) {
    TJob job;
    for (std::int32_t i = 0; i < c.segments; ++i) job.Segment(i, u"a");
    TSpellerConfirmDialog d;
    std::uint32_t t = 0;
    d.SetClock([&t, &c] { return t += c.step; });
    // The bar is placed inside these bounds: 0 + 1 gives its left edge, 400 + 2 its top and 20 - 2
    // its height of 18.
    d.SetStatusBarBounds(0, 400, 600, 20);
    d.Setup(0x0000, &job.segments, &job.report, &job.discarded, job.speller);
    // The bar is hidden again when the run returns, so its visibility has to be noted from inside
    // the run. Position and Max keep their last values and can be read afterwards.
    bool sawBar = false;
    job.speller->beforeSegment = [&](const TSegmentData&) {
      sawBar = sawBar || d.MainProgressBar().Visible;
    };
    ASSERT_TRUE(d.RunSpellCheck(false));
    EXPECT_TRUE(sawBar);
    EXPECT_EQ(d.MainProgressBar().Position, c.position) << c.segments;
    EXPECT_EQ(d.MainProgressBar().Max, c.segments);
    EXPECT_EQ(d.MainProgressBar().Left, 1);
    EXPECT_EQ(d.MainProgressBar().Top, 402);
    EXPECT_EQ(d.MainProgressBar().Width, 400);
    EXPECT_EQ(d.MainProgressBar().Height, 18);
    EXPECT_FALSE(d.MainProgressBar().Visible) << "hidden again after the run";
  }
}

TEST(CheckRun, FirstItemsAreSelectedAfterARun) {
  TJob job;
  job.Segment(1, u"alfa beta alfa");
  job.discarded.Add(u"beta", nullptr);
  TSpellerConfirmDialog d;
  d.Setup(0x0000, &job.segments, &job.report, &job.discarded, job.speller);
  ASSERT_TRUE(d.RunSpellCheck(false));
  // alfa occurs twice but takes one row, and the remembered beta goes to the right, so each list
  // has a single item to select.
  EXPECT_EQ(d.Lists().WordListView().RowCount, 1);
  EXPECT_EQ(d.Lists().WordListView().FocusedRow, 0);
  EXPECT_TRUE(d.Lists().WordListView().IsSelected(0));
  ASSERT_EQ(d.Lists().ExcludedListBox().Count(), 1);
  EXPECT_TRUE(d.Lists().ExcludedListBox().Entries[0].Selected);
}

TEST(HeadlessReview, ReportsEveryFoundWordButRememberedFalseAlarms) {
  for (std::uint16_t mode : {std::uint16_t{0}, std::uint16_t{1}}) {
    TJob job;
    job.Segment(1, u"alfa beta");
    job.Segment(2, u"gama alfa");
    (mode == 0 ? job.discarded : job.report).Add(u"beta", nullptr);
    TSettings settings = static_cast<std::uint16_t>(0x0700 | mode);
    THeadlessReview headless;
    ASSERT_EQ(ShowSpellerConfirmDialog(nullptr, settings, job.segments, job.report, job.discarded,
                                       job.speller, {&headless}),
              1);
    EXPECT_EQ(settings, 0x0700 | mode);
    if (mode == 0) {
      EXPECT_EQ(Texts(job.report), (Words{u"alfa", u"gama"}));
      EXPECT_EQ(Texts(job.discarded), (Words{u"beta"}));
    } else {
      EXPECT_EQ(Texts(job.report), (Words{u"alfa", u"beta", u"gama"}));
      EXPECT_EQ(job.discarded.Words.Count(), 0);
    }
  }
  // Nobody decides anything in a headless review, so it tells its caller that there are no
  // decisions to store.
  EXPECT_FALSE(THeadlessReview().StoresDecisions());
}

// Putting the remembered words back gives what moving each one with DiscardWord gives: the same
// two lists, the right one in the same order (words that sort together ignoring case keep the
// order of the remembered list), the same words in each.
TEST(CheckRun, RememberedWordsComeBackAsIfMovedOneByOne) {
  for (std::uint16_t settings : {std::uint16_t{0x0700}, std::uint16_t{0x0701}}) {
    SCOPED_TRACE(settings);
    auto fill = [](TJob& job) {
      job.Segment(1, u"beta BETA Gama delta alfa");
      job.Segment(2, u"epsilon Beta zeta ALFA eta theta");
    };
    // The mix covers several cases: beta and BETA differ in case alone, omega is in no segment,
    // and gama does not match the found Gama because remembered words are compared with their
    // case.
    const Words remembered = {u"BETA", u"beta", u"gama", u"zeta", u"ALFA", u"omega", u"eta"};
    TJob batch;
    fill(batch);
    TUnknownWordList& batchList = settings & 1 ? batch.report : batch.discarded;
    for (const auto& w : remembered) batchList.Add(w, nullptr);
    TSpellerConfirmDialog a;
    a.Setup(settings, &batch.segments, &batch.report, &batch.discarded, batch.speller);
    ASSERT_TRUE(a.RunSpellCheck(false));

    // This job starts with empty remembered lists. Its words are moved by hand after the run,
    // while the first dialog moved its own during the run.
    TJob single;
    fill(single);
    TSpellerConfirmDialog b;
    b.Setup(settings, &single.segments, &single.report, &single.discarded, single.speller);
    ASSERT_TRUE(b.RunSpellCheck(false));
    // The words pass through a TUnknownWordList because the batch run sees them in that list's
    // order, not in the order written above. Moving them in another order could swap beta and BETA
    // on the right.
    TUnknownWordList order;  // the remembered list's order
    for (const auto& w : remembered) order.Add(w, nullptr);
    for (std::int32_t i = 0; i < order.Words.Count(); ++i) {
      b.Lists().DiscardWord(std::u16string(order.Words.Objects(i)->Text));
    }
    // The run with remembered words ends with a sorted left list, so the list changed by single
    // moves is sorted as well before the rows are compared.
    b.Lists().SortKeepingSelection();

    EXPECT_EQ(Right(a), Right(b));
    EXPECT_EQ(Left(a), Left(b));
    ASSERT_EQ(a.Lists().UnknownWords().Count(), b.Lists().UnknownWords().Count());
    // Left sorts its copy and would hide a different display order, so the rows are also compared
    // one by one.
    for (std::int32_t i = 0; i < a.Lists().UnknownWords().Count(); ++i) {
      EXPECT_EQ(a.Lists().UnknownWords().Items(i)->Text, b.Lists().UnknownWords().Items(i)->Text)
          << "row " << i;
    }
    EXPECT_EQ(a.Lists().WordListView().RowCount, a.Lists().UnknownWords().Count());
    // Which words moved: beta and BETA keep their remembered order among equals.
    EXPECT_EQ(Right(a), (Words{u"ALFA", u"beta", u"BETA", u"eta", u"zeta"}));
  }
}

namespace {

// A runner that looks at the job's progress dialog when the review would show.
struct TLookingRunner : IReviewRunner {
  std::function<void()> OnRun;
  // Result 2 is both set on the dialog and returned, as when a user cancels the review.
  std::int32_t RunModal(TSpellerConfirmDialog& Dialog, void*) override {
    if (OnRun) OnRun();
    Dialog.SetModalResult(2);
    return 2;
  }
  bool StoresDecisions() const override { return true; }
};

}  // namespace

TEST(CheckRun, CountsIntoTheProgressDialogItIsHandedAndReleasesItBeforeTheReview) {
  TJob job;
  for (std::int32_t i = 1; i <= 3; ++i) job.Segment(i, u"word");
  std::unique_ptr<TProgressDialog> progress = std::make_unique<TProgressDialog>();
  std::vector<std::int32_t> checkedBefore;
  job.speller->beforeSegment = [&](const TSegmentData&) {
    // A -1 would mean that the dialog was released while segments were still being checked.
    checkedBefore.push_back(progress ? progress->CheckedCount() : -1);
  };
  bool releasedBeforeReview = false;
  TLookingRunner runner;
  // This looks at the caller's own pointer. It must already be null when the runner starts, so
  // that the progress dialog is gone before the review shows.
  runner.OnRun = [&] { releasedBeforeReview = progress == nullptr; };
  TSettings settings = 0x0700;
  EXPECT_EQ(ShowSpellerConfirmDialog(nullptr, settings, job.segments, job.report, job.discarded,
                                     job.speller, {&runner, &progress}),
            2);
  // The hook runs before its segment is counted, so the three segments see 0, 1 and 2.
  EXPECT_EQ(checkedBefore, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_TRUE(releasedBeforeReview);

  // Without a runner there is no review, and the dialog goes all the same.
  progress = std::make_unique<TProgressDialog>();
  EXPECT_EQ(ShowSpellerConfirmDialog(nullptr, settings, job.segments, job.report, job.discarded,
                                     job.speller, {nullptr, &progress}),
            2);
  EXPECT_EQ(progress, nullptr);
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
}
