#pragma once

// What the job needs of the other subsystems: the language speller, the stored settings and
// remembered words, the progress dialog and the review entry.

#include <cstdint>
#include <string>

#include "model/UKVSpellerClasses.h"
#include "plugin/USettingsStore.h"
#include "progress/UProgressDialog.h"
#include "review/USpellerConfirmDialog.h"

// A new language speller for a job.
IKVSpellerRef CreateJobSpeller();

// The review entry as the job calls it: no owner window.
std::int32_t ShowJobConfirmDialog(std::uint16_t& Settings, TSegmentList& Segments,
                                  TUnknownWordList& ReportList, TUnknownWordList& DiscardedList,
                                  const IKVSpellerRef& Speller);

// The review runner of this build; the library's main file wires it at load. Without one the
// review ends as cancelled.
void SetJobReviewRunner(IReviewRunner* Runner);

// False when nobody reviewed the words (the headless review): a confirmed job then stores nothing.
bool ShouldStoreDecisions();

// Called at library unload, after the declaration object (and with it the last speller) is gone.
void ReleaseSpellingLibrary();
