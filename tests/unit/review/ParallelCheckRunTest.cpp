// The check run on worker threads against the same run on the host's thread alone: the found
// words, their spellings and instances, the left list, the figures, every progress update and a
// cancellation must come out the same, whatever order the workers finish in.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "progress/UProgressDialog.h"
#include "review/USpellerConfirmDialog.h"
#include "tests/support/FakeSpeller.h"

namespace {

std::u16string Num(std::int64_t n) {
  const std::string s = std::to_string(n);
  // Decimal digits and a minus sign are plain ASCII, so widening the string char by char yields
  // valid UTF-16.
  return std::u16string(s.begin(), s.end());
}

// Records what the progress dialog shows, and cancels at a given message pump.
class TRecordingView : public IProgressView {
 public:
  explicit TRecordingView(TProgressDialog& dialog, std::vector<std::u16string>& log,
                          int cancelAtPump)
      : dialog_(dialog), log_(log), cancelAtPump_(cancelAtPump) {}
  void Show() override { log_.push_back(u"show"); }
  void Hide() override { log_.push_back(u"hide"); }
  void BringToFront() override { log_.push_back(u"front"); }
  void SetEditText(TEdit Edit, const std::u16string& Text) override {
    // The edit's number becomes one character in front of the text, so the edit numbered 2 showing
    // "abc" is logged as "2=abc".
    log_.push_back(std::u16string(1, static_cast<char16_t>(u'0' + static_cast<int>(Edit))) + u"=" +
                   Text);
  }
  void SetProgress(std::int32_t Position) override {
    // Only the last digit of the position is kept: 57 is logged as "bar=7".
    log_.push_back(u"bar=" + std::u16string(1, static_cast<char16_t>(u'0' + Position % 10)));
  }
  void ProcessMessages() override {
    // Pumps count from 1 and must match exactly, so the click comes at most once; the default of
    // -1 is never reached and cancels nothing.
    if (++pumps_ == cancelAtPump_) dialog_.CancelButtonClick();
  }

 private:
  TProgressDialog& dialog_;
  std::vector<std::u16string>& log_;
  int cancelAtPump_;
  int pumps_ = 0;
};

// Segments with words that repeat in several spellings (one key, changing Text), words with
// digits, segments without unknown words, and empty ones.
void FillSegments(TSegmentList& segments, std::int32_t count) {
  const char16_t* spellings[] = {u"Qwerz", u"qwerz", u"QWERZ", u"Črka", u"črka", u"ČRKA"};
  for (std::int32_t i = 1; i <= count; ++i) {
    std::u16string target;
    // The order of the tests matters where both match: segment 65 is divisible by 13 and by 5, and
    // comes out empty.
    if (i % 13 == 0) {
      target = u"";
    } else if (i % 5 == 0) {
      target = u"known words only";
    } else {
      target = u"known w" + Num(i % 1000);
      target += u" ";
      // 7 leaves 1 when divided by 6, so this index equals i % 6 and the segment holds the same
      // spelling twice. Segment 1 reads "known w1 qwerz x1 known qwerz"; segment 2 goes on to
      // "QWERZ".
      target += spellings[(i * 7) % 6];
      target += u" x";
      target += Num(i % 37);
      target += u" known ";
      target += spellings[i % 6];
    }
    segments.Add(new TSegmentData(i, u"source", target));
  }
}

// Holds copies of everything a run yields, so two runs can be compared after their dialogs are
// gone.
struct TOutcome {
  bool result = false;
  std::vector<std::u16string> found;  // key, Text and instance ids of every found word
  std::vector<std::u16string> left;   // the left list in its order
  std::int32_t totalWords = 0;
  std::vector<std::u16string> progress;
  std::int32_t checked = 0, withErrors = 0, words = 0, unknown = 0;
};

TOutcome CheckAll(TConcurrentFakeSpeller& speller, const TSegmentList& segments,
                  std::uint16_t settings, bool withProgress, int cancelAtPump = -1) {
  // Declared ahead of the progress dialog, because the recording view writes to out.progress by
  // reference and must not outlive it.
  TOutcome out;
  TUnknownWordList report, discarded;
  // The speller belongs to the caller, so the shared pointer gets a deleter that does nothing; the
  // default one would delete an object on the test's stack.
  auto shared = std::shared_ptr<IKVSpeller>(&speller, [](IKVSpeller*) {});
  std::unique_ptr<TProgressDialog> progress;
  if (withProgress) {
    std::uint32_t tick = 0;
    // Each reading of this clock is 50 further than the last (50, 100, 150), so what the dialog
    // sees depends on how often it asks and not on real time. Only then can the updates of two
    // runs be compared one by one.
    progress = std::make_unique<TProgressDialog>([tick]() mutable { return tick += 50; },
                                                 [&](TProgressDialog& d) {
                                                   return std::make_unique<TRecordingView>(
                                                       d, out.progress, cancelAtPump);
                                                 });
    // All segments are announced before the run starts, so a low cancelAtPump can take effect
    // before anything is checked.
    for (std::int32_t i = 0; i < segments.Count(); ++i) progress->SegmentAdded();
  }
  {
    // The inner block ends the confirm dialog's life while the lists, the speller and the progress
    // dialog it was given still exist.
    TSpellerConfirmDialog d;
    d.SetClock([] { return 1000u; });
    d.Setup(settings, const_cast<TSegmentList*>(&segments), &report, &discarded, shared,
            progress.get());
    out.result = d.RunSpellCheck(false);
    for (std::int32_t i = 0; i < d.Lists().FoundWords().Words.Count(); ++i) {
      TUnknownWord* w = d.Lists().FoundWords().Words.Objects(i);
      // A line has the form key|Text|ids, for example "key|Text|1,7," for a word found in segments
      // 1 and 7. The order of the instances therefore counts in the comparison too.
      std::u16string line(d.Lists().FoundWords().Words.Strings(i));
      ((line += u"|") += w->Text) += u"|";
      for (TSegmentData* s : w->Instances) line += Num(s->SegmentId) + u",";
      out.found.push_back(line);
    }
    for (TUnknownWord* w : d.Lists().UnknownWords()) out.left.emplace_back(w->Text);
    out.totalWords = d.TotalWords();
  }
  if (progress) {
    // Without a progress dialog these figures stay 0 in both outcomes and compare equal.
    out.checked = progress->CheckedCount();
    out.withErrors = progress->WithErrorsCount();
    out.words = progress->WordCount();
    out.unknown = progress->WordErrorCount();
  }
  return out;
}

// Uses EXPECT throughout, so one failure still lets the other differences be reported. The vectors
// must match in order, not just in content.
void ExpectSame(const TOutcome& a, const TOutcome& b) {
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.found, b.found);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.totalWords, b.totalWords);
  EXPECT_EQ(a.progress, b.progress);
  EXPECT_EQ(a.checked, b.checked);
  EXPECT_EQ(a.withErrors, b.withErrors);
  EXPECT_EQ(a.words, b.words);
  EXPECT_EQ(a.unknown, b.unknown);
}

}  // namespace

TEST(ParallelCheckRun, SameOutcomeAsOneThreadWhateverTheOrderWorkersFinishIn) {
  TSegmentList segments{true};
  FillSegments(segments, 9000);
  struct Case {
    std::uint16_t settings;
    bool progress;
  } cases[] = {{0x0000, false}, {0x0100, false}, {0x0700, true}, {0x0001, true}};
  for (const Case& c : cases) {
    TConcurrentFakeSpeller one, many;
    one.known = many.known = {u"known", u"words", u"only"};
    one.concurrent = false;
    const TOutcome a = CheckAll(one, segments, c.settings, c.progress);
    const TOutcome b = CheckAll(many, segments, c.settings, c.progress);
    // The two call counts prove that the runs really took different paths; otherwise the
    // comparison could pass with both on one thread.
    EXPECT_EQ(one.concurrentCalls, 0);
    EXPECT_EQ(many.concurrentCalls, 9000) << "every segment checked once, on the workers";
    // Two failed or empty runs would also be equal, so success and at least one found word are
    // required before comparing.
    ASSERT_TRUE(a.result);
    ASSERT_FALSE(a.found.empty());
    ExpectSame(a, b);
    if (c.progress) {
      EXPECT_EQ(b.checked, 9000);
      EXPECT_GT(b.withErrors, 0);
      EXPECT_LT(b.withErrors, 9000);
    }
  }
}

TEST(ParallelCheckRun, CancelStopsAtTheSameSegmentWithTheSameWordsFound) {
  TSegmentList segments{true};
  FillSegments(segments, 6000);
  for (int pump : {1, 2, 700, 4095, 4097, 5990}) {
    TConcurrentFakeSpeller one, many;
    one.known = many.known = {u"known", u"words", u"only"};
    one.concurrent = false;
    const TOutcome a = CheckAll(one, segments, 0x0000, true, pump);
    const TOutcome b = CheckAll(many, segments, 0x0000, true, pump);
    EXPECT_FALSE(a.result) << pump;
    // The first pumps come while the segments arrive: cancelled before the check began.
    if (pump >= 700) {
      EXPECT_GT(a.checked, 0) << pump;
    }
    // The cancel must leave segments unchecked, or the case would show nothing about stopping
    // early.
    EXPECT_LT(a.checked, 6000) << pump;
    EXPECT_TRUE(a.left.empty()) << "a cancelled run leaves the word list empty";
    ExpectSame(a, b);
  }
}

TEST(ParallelCheckRun, SmallJobsAndSpellersWithoutWorkersStayOnTheHostThread) {
  // An empty list counts as a successful run as well.
  for (std::int32_t count : {0, 1, 63}) {
    TSegmentList segments{true};
    FillSegments(segments, count);
    TConcurrentFakeSpeller many;
    const TOutcome b = CheckAll(many, segments, 0x0000, false);
    EXPECT_TRUE(b.result);
    EXPECT_EQ(many.concurrentCalls, 0) << count;
  }
}

TEST(ParallelCheckRun, AFailingWorkerFailsTheRunOnTheHostThread) {
  TSegmentList segments{true};
  FillSegments(segments, 3000);
  TConcurrentFakeSpeller many;
  many.throwAt = 2500;
  // The exception has to reach the calling thread with its type intact; one that escapes a
  // thread's own function ends the process.
  EXPECT_THROW(CheckAll(many, segments, 0x0000, false), std::runtime_error);
  // The next run on the same segments is whole again.
  many.throwAt = -1;
  TConcurrentFakeSpeller one;
  one.concurrent = false;
  // The speller that threw is used again on the same segments, so anything left over from the
  // failed run would show as a difference. Neither speller has known words here, which does not
  // matter as long as both are alike.
  ExpectSame(CheckAll(one, segments, 0x0000, false), CheckAll(many, segments, 0x0000, false));
}
