#pragma once

// Reviews for tests of the job: a runner that confirms the real review dialog, and a review entry
// that stands in for the check run and the dialog.

#include <cstdint>

#include "model/UKVSpellerClasses.h"
#include "model/USettings.h"
#include "review/UReviewRunner.h"
#include "review/USpellerConfirmDialog.h"

// A runner for tests that put in their own review entry: it confirms, and a confirmed job stores
// its decisions as after a real review.
class TConfirmingReview final : public IReviewRunner {
 public:
  std::int32_t RunModal(TSpellerConfirmDialog& Dialog, void* /*Owner*/) override {
    Dialog.SetModalResult(1);
    return 1;
  }
  bool StoresDecisions() const override { return true; }
};

// A review that reports every found word (or ends with the given result).
struct TFakeReview {
  std::int32_t result = 1;
  int calls = 0;
  std::int32_t operator()(TSettings&, TSegmentList& segments, TUnknownWordList& report,
                          TUnknownWordList& discarded, const IKVSpellerRef& speller) {
    ++calls;
    if (result != 1) return result;
    TUnknownWordList found;
    for (TSegmentData* s : segments) {
      std::int32_t words = 0;
      speller->CheckSegment(*s, 0, words, [&](const std::u16string& w) { found.Add(w, s); });
    }
    report.Words.Clear();
    discarded.Words.Clear();
    while (found.Words.Count() > 0) {
      TUnknownWord* w = found.Extract(found.Words.Count() - 1);
      report.Words.AddObject(w->GetKey(), w);
    }
    return 1;
  }
};
