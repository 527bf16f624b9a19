#include "plugin/UJobServices.h"

#include "review/USpellerConfirmDialog.h"
#include "spelling/UHunSpellLib.h"
#include "spelling/USpellerSpanish.h"

IKVSpellerRef CreateJobSpeller() { return std::make_shared<TSpellerSpanish>(); }

void ReleaseSpellingLibrary() { UnloadHunspellLibrary(); }

std::int32_t ShowJobConfirmDialog(std::uint16_t& Settings, TSegmentList& Segments,
                                  TUnknownWordList& ReportList, TUnknownWordList& DiscardedList,
                                  const IKVSpellerRef& Speller) {
  return ShowSpellerConfirmDialog(nullptr, Settings, Segments, ReportList, DiscardedList, Speller);
}

bool ShouldStoreDecisions() { return ReviewStoresDecisions(); }
