#pragma once

// What the job needs of the other subsystems, handed to it when it is made: the language
// speller, the progress dialog's view, and the review entry with the runner that shows the
// review. The library's main file wires the bindings of its build; tests put in their own.

#include <cstdint>
#include <functional>

#include "model/UKVSpellerClasses.h"
#include "progress/UProgressDialog.h"
#include "review/UReviewRunner.h"

// The review entry as the job calls it: checks every segment, lets the user decide, and on OK
// refills the lists. 1 for OK, otherwise 2.
using TShowConfirmDialog = std::function<std::int32_t(
    TSettings& Settings, TSegmentList& Segments, TUnknownWordList& ReportList,
    TUnknownWordList& DiscardedList, const IKVSpellerRef& Speller)>;

struct TJobServices {
  // A new language speller for a job.
  std::function<IKVSpellerRef()> CreateSpeller;
  // The progress dialog's window; unset: the dialog counts without one.
  TProgressDialog::TViewFactory MakeProgressView;
  // Shows the review. Without one there is no review: no results, nothing stored.
  IReviewRunnerRef ReviewRunner;
  // The review entry; unset: the check run and review dialog of review/, shown by ReviewRunner
  // with the job's progress dialog.
  TShowConfirmDialog ShowConfirmDialog;
};

// The real speller; no progress window, no review runner.
TJobServices PortableJobServices();

// A new language speller for a job.
IKVSpellerRef CreateJobSpeller();

// Called at library unload, after the declaration object (and with it the last speller) is gone.
void ReleaseSpellingLibrary();
