/*
 * Drives TDeclareSpeller through the sequence a host uses: ProcessBegin, ProcessSegment for each
 * segment, GetFirstResult and GetNextResult until null, then ProcessEnd. The fixture replaces the
 * speller and the review through TServices, so the results depend only on the texts passed in.
 * Segments collect in the job, GetFirstResult runs the review, and the reported words come back as
 * one result per occurrence. Other tests break the sequence on purpose, by cancelling, beginning
 * twice, calling out of order or destroying the job early, and check what stays alive through weak
 * pointers, counters and CurrentProgressDialog.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "plugin/UJobServices.h"
#include "plugin/UKVSpeller.h"
#include "review/USpellerConfirmDialog.h"
#include "tests/support/FakeSpeller.h"
#include "tests/support/TempFolder.h"

namespace {

// A review that reports every found word (or ends with the given result).
struct TFakeReview {
  // 1 lets the job report its words; another value is returned before either list is touched.
  std::int32_t result = 1;
  int calls = 0;
  std::int32_t operator()(TSettings&, TSegmentList& segments, TUnknownWordList& report,
                          TUnknownWordList& discarded, const IKVSpellerRef& speller) {
    ++calls;
    if (result != 1) return result;
    TUnknownWordList found;
    for (TSegmentData* s : segments) {
      std::int32_t words = 0;
      // The callback ties each found word to the segment being checked, so a word that occurs
      // twice in one segment gets that segment twice.
      speller->CheckSegment(*s, 0, words, [&](const std::u16string& w) { found.Add(w, s); });
    }
    report.Words.Clear();
    discarded.Words.Clear();
    // Extract hands over ownership, and AddObject passes the word on to the report under its key.
    // Going from the last index down empties the list without skipping entries, and the report
    // does its own ordering.
    while (found.Words.Count() > 0) {
      TUnknownWord* w = found.Extract(found.Words.Count() - 1);
      report.Words.AddObject(w->GetKey(), w);
    }
    return 1;
  }
};

class JobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keep stored settings of these jobs away from the user's own.
    const std::u16string scratch =
        Norvik::Platform::GetTempFolder() + u"job-test" + Norvik::Platform::PathDelim;
    Norvik::Platform::ForceDirectories(scratch);
    temp = std::make_unique<TTempFolderOverride>(scratch);
    review = std::make_shared<TFakeReview>();
    // The review lambda holds its own shared pointer, so the fake stays alive as long as a copy of
    // the services does, while a test can still change its result through the fixture.
    auto r = review;
    services.CreateSpeller = [this] {
      auto s = std::make_shared<TFakeSpeller>();
      // Only a weak pointer is kept, so the fixture can see when the job lets go of its speller
      // without prolonging its life.
      spellers.push_back(s);
      return s;
    };
    services.ShowConfirmDialog = [r](TSettings& settings, TSegmentList& segments,
                                     TUnknownWordList& report, TUnknownWordList& discarded,
                                     const IKVSpellerRef& speller) {
      return (*r)(settings, segments, report, discarded, speller);
    };
  }

  // Runs the whole result loop, starting with GetFirstResult, so each call opens the review again.
  // Texts are copied into the output because the records belong to the job.
  static std::vector<std::pair<std::u16string, std::int32_t>> Drain(TDeclareSpeller& job) {
    std::vector<std::pair<std::u16string, std::int32_t>> out;
    for (TSpellerResult* r = job.GetFirstResult(); r != nullptr; r = job.GetNextResult()) {
      // Packed fields are read by value.
      const char16_t* word = r->Word;
      const std::int32_t segment = r->SegmentId;
      const void* detail = r->Detail;
      const std::int16_t d0 = r->Detail0;
      const std::int32_t d1 = r->Detail1, d2 = r->Detail2;
      out.emplace_back(word, segment);
      // Detail must point into the same record, at its own Detail0 field, not at separate storage.
      EXPECT_EQ(detail,
                reinterpret_cast<const std::uint8_t*>(r) + offsetof(TSpellerResult, Detail0));
      EXPECT_EQ(d0, 0);
      EXPECT_EQ(d1, -1);
      EXPECT_EQ(d2, -1);
    }
    return out;
  }

  std::unique_ptr<TTempFolderOverride> temp;
  std::shared_ptr<TFakeReview> review;
  std::vector<std::weak_ptr<TFakeSpeller>> spellers;
  TDeclareSpeller::TServices services;
};

using Results = std::vector<std::pair<std::u16string, std::int32_t>>;

TEST_F(JobTest, OneResultPerOccurrenceInKeyOrder) {
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  EXPECT_EQ(job.ProcessSegment(nullptr, nullptr, u"", u"pear apple", 7), 0);
  EXPECT_EQ(job.ProcessSegment(nullptr, nullptr, u"", u"apple apple", 9), 0);
  EXPECT_EQ(job.ProcessSegment(nullptr, nullptr, u"", u"pear", 8), 0);
  // Results are grouped by key, and within a key they follow the order in which the segments
  // arrived: apple comes from 7 and then twice from 9, and pear from 7 before 8 although segment 8
  // was passed last.
  EXPECT_EQ(Drain(job),
            (Results{{u"apple", 7}, {u"apple", 9}, {u"apple", 9}, {u"pear", 7}, {u"pear", 8}}));
  EXPECT_EQ(job.GetNextResult(), nullptr);
  EXPECT_EQ(job.GetNextResult(), nullptr);
  EXPECT_EQ(job.ReviewResult, 1);
  job.ProcessEnd();
  EXPECT_EQ(job.GetNextResult(), nullptr);
}

TEST_F(JobTest, ReportedTextIsTheKey) {
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"Qwerz", 1);
  job.ProcessSegment(nullptr, nullptr, u"", u"qwerz QWERZ", 2);
  job.ProcessSegment(nullptr, nullptr, u"", u"Blip", 3);
  Results results = Drain(job);
  Results expected{{u"blip", 3}, {u"qwerz", 1}, {u"qwerz", 2}, {u"QWERZ", 2}};
  // Both sides are sorted by code unit, so the test does not depend on how the locale orders qwerz
  // against QWERZ.
  std::sort(results.begin(), results.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(results, expected);
  job.ProcessEnd();
}

TEST_F(JobTest, JobWithoutSegmentsStillOpensTheReview) {
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  EXPECT_EQ(job.GetFirstResult(), nullptr);
  // An empty job still asks for the review once; the null result alone would not show that.
  EXPECT_EQ(review->calls, 1);
  job.ProcessEnd();
}

TEST_F(JobTest, CancelWhileSegmentsArriveDropsTheRest) {
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"one", 1);
  ASSERT_NE(CurrentProgressDialog(), nullptr);
  CurrentProgressDialog()->SetCancelled(true);
  // The return value is 0 here as for an accepted segment, so only the segment count shows that
  // the text was dropped.
  EXPECT_EQ(job.ProcessSegment(nullptr, nullptr, u"", u"two", 2), 0);
  EXPECT_EQ(job.Segments->Count(), 1);
  EXPECT_EQ(job.GetFirstResult(), nullptr);
  EXPECT_EQ(review->calls, 0) << "no review after a cancel";
  EXPECT_EQ(job.ReviewResult, 0);
  job.ProcessEnd();
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
}

TEST_F(JobTest, ReviewEndedWithCancelReportsNothing) {
  // The job's lambda shares this object, so the value set here is what the review returns later;
  // it must be set before GetFirstResult runs.
  review->result = 2;
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"word", 1);
  EXPECT_EQ(job.GetFirstResult(), nullptr);
  EXPECT_EQ(job.GetNextResult(), nullptr);
  EXPECT_EQ(job.ReviewResult, 2);
  EXPECT_EQ(CurrentProgressDialog(), nullptr) << "released at the end of GetFirstResult";
  job.ProcessEnd();
}

TEST_F(JobTest, SecondJobStartsCleanAndReleasesTheFirstSpeller) {
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"alpha", 1);
  EXPECT_EQ(Drain(job).size(), 1u);
  job.ProcessEnd();
  ASSERT_EQ(spellers.size(), 1u);
  EXPECT_FALSE(spellers[0].expired()) << "the speller outlives ProcessEnd";
  job.ProcessBegin(0);
  // The old speller is released by the next ProcessBegin, not by ProcessEnd. The lists are emptied
  // at the same point, so alpha cannot turn up among the results of the second job.
  EXPECT_TRUE(spellers[0].expired());
  EXPECT_EQ(job.ReviewResult, 0);
  EXPECT_EQ(job.Segments->Count(), 0);
  EXPECT_EQ(job.ReportList->Words.Count(), 0);
  job.ProcessSegment(nullptr, nullptr, u"", u"beta", 5);
  EXPECT_EQ(Drain(job), (Results{{u"beta", 5}}));
  job.ProcessEnd();
}

TEST_F(JobTest, EightBitOnlySegmentsAreChecked) {
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  // With both wide pointers null, the job takes its texts from the 8-bit arguments.
  job.ProcessSegment("source", "plain words", nullptr, nullptr, 3);
  EXPECT_EQ(job.Segments->Get(0)->Source, u"source");
  EXPECT_EQ(Drain(job), (Results{{u"plain", 3}, {u"words", 3}}));
  job.ProcessEnd();
}

TEST_F(JobTest, CallsOutOfOrderAnswerNeutrally) {
  TDeclareSpeller job(services);
  EXPECT_EQ(job.GetNextResult(), nullptr) << "before any job";
  job.ProcessEnd();
  job.ProcessEnd();
  // A segment passed before ProcessBegin, with no text at all, is answered with 0 and leaves
  // nothing behind for the job that follows.
  EXPECT_EQ(job.ProcessSegment(nullptr, nullptr, nullptr, nullptr, 1), 0);
  job.ProcessBegin(0);
  EXPECT_EQ(job.Segments->Count(), 0);
  job.ProcessSegment(nullptr, nullptr, u"", u"gamma", 2);
  EXPECT_EQ(job.GetNextResult(), nullptr) << "before GetFirstResult";
  EXPECT_EQ(Drain(job), (Results{{u"gamma", 2}}));
  // A second GetFirstResult rebuilds the results from the same segments instead of adding to the
  // earlier ones, so gamma still appears once.
  EXPECT_EQ(Drain(job), (Results{{u"gamma", 2}})) << "GetFirstResult again starts over";
  job.ProcessEnd();
}

TEST_F(JobTest, DefaultsAreWorkingMode1AndOptions7) {
  TDeclareSpeller job(services);
  EXPECT_EQ(job.WorkingMode(), 1);
  EXPECT_EQ(job.Options(), 7);
  // The options fill the high byte and the working mode the low one: 7 * 256 + 1 = 0x0701.
  EXPECT_EQ(job.Settings, 0x0701);
}

// A progress view that only counts: how many exist, and what the last one was told.
struct TCountingView : IProgressView {
  // Both pointers refer to variables of the test, which must outlive the view because the
  // destructor still writes through Alive.
  int* Alive;
  std::u16string* LastSegments;
  TCountingView(int* alive, std::u16string* last) : Alive(alive), LastSegments(last) { ++*Alive; }
  ~TCountingView() override { --*Alive; }
  void Show() override {}
  void Hide() override {}
  void BringToFront() override {}
  void SetEditText(TEdit Edit, const std::u16string& Text) override {
    if (Edit == TEdit::SegmentCountEdit) *LastSegments = Text;
  }
  void SetProgress(std::int32_t) override {}
  void ProcessMessages() override {}
};

// A runner that records the dialog it is asked to show and ends as it is told.
struct TRecordingRunner : IReviewRunner {
  std::int32_t Result = 1;
  bool Stores = true;
  int Runs = 0;
  std::int32_t RowsShown = -1;
  std::int32_t RunModal(TSpellerConfirmDialog& Dialog, void*) override {
    ++Runs;
    // Taken before the dialog is acted on, so it shows what the check run had already put into the
    // list.
    RowsShown = Dialog.Lists().WordListView().RowCount;
    if (Result == 1) Dialog.ActionDiscardAllExecute();  // working mode 1: all to be reported
    // The result is set on the dialog as well as returned, so both tell the job the same ending.
    Dialog.SetModalResult(Result);
    return Result;
  }
  bool StoresDecisions() const override { return Stores; }
};

TEST_F(JobTest, TheProgressViewComesFromTheServicesAndGoesWithTheJob) {
  int alive = 0;
  std::u16string last;
  services.MakeProgressView = [&](TProgressDialog&) {
    return std::make_unique<TCountingView>(&alive, &last);
  };
  {
    TDeclareSpeller job(services);
    job.ProcessBegin(0);
    EXPECT_EQ(alive, 1);
    job.ProcessBegin(0);
    EXPECT_EQ(alive, 1) << "a job begun again replaces its dialog";
    job.ProcessEnd();
    EXPECT_EQ(alive, 0);
    job.ProcessBegin(0);
    EXPECT_EQ(alive, 1);
    // The host unloads the library without ending the job.
  }
  // Destroying the job without ProcessEnd must also destroy the view and clear the current dialog,
  // or the global pointer would dangle.
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
}

TEST_F(JobTest, AJobBegunAgainWithoutAnEndIsNoLongerCancelled) {
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  // The flag belongs to the job in progress; if it survived the second ProcessBegin, the next
  // segment would be dropped.
  CurrentProgressDialog()->SetCancelled(true);
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"word", 1);
  EXPECT_EQ(job.Segments->Count(), 1);
  EXPECT_EQ(Drain(job), (Results{{u"word", 1}}));
  job.ProcessEnd();
}

TEST_F(JobTest, WithoutItsOwnEntryTheJobShowsTheReviewThroughTheRunner) {
  auto runner = std::make_shared<TRecordingRunner>();
  runner->Stores = false;  // the words of this job must not come back in the next
  services.ShowConfirmDialog = nullptr;
  services.ReviewRunner = runner;
  TDeclareSpeller job(services);
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"alpha beta", 4);
  EXPECT_EQ(Drain(job), (Results{{u"alpha", 4}, {u"beta", 4}}));
  EXPECT_EQ(runner->Runs, 1);
  EXPECT_EQ(runner->RowsShown, 2) << "the check run filled the dialog first";
  EXPECT_EQ(CurrentProgressDialog(), nullptr);
  job.ProcessEnd();

  // The job shares this runner, so the change takes effect in its next review.
  runner->Result = 2;
  job.ProcessBegin(0);
  job.ProcessSegment(nullptr, nullptr, u"", u"alpha", 5);
  EXPECT_EQ(job.GetFirstResult(), nullptr);
  EXPECT_EQ(job.ReviewResult, 2);
  job.ProcessEnd();

  // No runner: no review, no results.
  services.ReviewRunner = nullptr;
  TDeclareSpeller bare(services);
  bare.ProcessBegin(0);
  bare.ProcessSegment(nullptr, nullptr, u"", u"alpha", 6);
  EXPECT_EQ(bare.GetFirstResult(), nullptr);
  // A missing runner gives the same result, 2, as a review ended with cancel.
  EXPECT_EQ(bare.ReviewResult, 2);
  bare.ProcessEnd();
}

}  // namespace
