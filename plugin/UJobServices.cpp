#include "plugin/UJobServices.h"

#ifdef KORVO_HAVE_SPELLING
#include "spelling/UHunSpellLib.h"
#include "spelling/USpellerSpanish.h"

IKVSpellerRef CreateJobSpeller() { return std::make_shared<TSpellerSpanish>(); }
void ReleaseSpellingLibrary() { UnloadHunspellLibrary(); }
#endif

#ifdef KORVO_HAVE_REVIEW
#include "review/USpellerConfirmDialog.h"

std::int32_t ShowJobConfirmDialog(std::uint16_t& Settings, TSegmentList& Segments,
                                  TUnknownWordList& ReportList, TUnknownWordList& DiscardedList,
                                  const IKVSpellerRef& Speller) {
  return ShowSpellerConfirmDialog(nullptr, Settings, Segments, ReportList, DiscardedList, Speller);
}

bool ShouldStoreDecisions() { return ReviewStoresDecisions(); }
#endif
