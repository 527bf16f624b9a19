#pragma once

// What the job needs of the other subsystems: the language speller, the stored settings and
// remembered words, the progress dialog and the review entry. Each comes from its own
// subsystem's header; where a subsystem is not built yet, UJobStandIns.cpp stands in for it.

#include <cstdint>
#include <string>

#include "plugin/UKVSpellerClasses.h"

#ifdef KORVO_HAVE_SETTINGS
#include "plugin/USettingsStore.h"
#else
std::u16string GetSettingsFileName();
void LoadSettings(const std::u16string& FileName, std::uint8_t& WorkingMode, std::uint8_t& Options);
void LoadWords(const std::u16string& FileName, TUnknownWordList& List);
void StoreSettings(const std::u16string& FileName, std::uint8_t WorkingMode, std::uint8_t Options);
void StoreWords(const std::u16string& FileName, const TUnknownWordList& List);
#endif

#ifdef KORVO_HAVE_SETTINGS
#include "plugin/UProgressDialog.h"
#else
class TProgressDialog {
 public:
  bool SegmentAdded() { return false; }
  bool SegmentChecked(bool, std::int32_t, std::int32_t) { return false; }
  void UpdateDisplay() {}
  void SetCancelled(bool Value) { Cancelled_ = Value; }
  bool Cancelled() const { return Cancelled_; }

 private:
  bool Cancelled_ = false;
};
TProgressDialog* CreateProgressDialog();
TProgressDialog* CurrentProgressDialog();
void ReleaseProgressDialog();
#endif

// A new language speller for a job.
IKVSpellerRef CreateJobSpeller();

// The review entry as the job calls it: no owner window.
std::int32_t ShowJobConfirmDialog(std::uint16_t& Settings, TSegmentList& Segments,
                                  TUnknownWordList& ReportList, TUnknownWordList& DiscardedList,
                                  const IKVSpellerRef& Speller);

// False when nobody reviewed the words (the headless review): a confirmed job then stores nothing.
bool ShouldStoreDecisions();

// Called at library unload, after the declaration object (and with it the last speller) is gone.
void ReleaseSpellingLibrary();
