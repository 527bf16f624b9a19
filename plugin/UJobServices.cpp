#include "plugin/UJobServices.h"

#include "spelling/UHunSpellLib.h"
#include "spelling/USpellerSpanish.h"

namespace {
IReviewRunner* JobReviewRunner = nullptr;
}  // namespace

void SetJobReviewRunner(IReviewRunner* Runner) { JobReviewRunner = Runner; }

IKVSpellerRef CreateJobSpeller() { return std::make_shared<TSpellerSpanish>(); }

void ReleaseSpellingLibrary() { UnloadHunspellLibrary(); }

std::int32_t ShowJobConfirmDialog(std::uint16_t& Settings, TSegmentList& Segments,
                                  TUnknownWordList& ReportList, TUnknownWordList& DiscardedList,
                                  const IKVSpellerRef& Speller) {
  if (JobReviewRunner == nullptr) return 2;
  return ShowSpellerConfirmDialog(*JobReviewRunner, nullptr, Settings, Segments, ReportList,
                                  DiscardedList, Speller);
}

bool ShouldStoreDecisions() {
  return JobReviewRunner != nullptr && JobReviewRunner->StoresDecisions();
}
