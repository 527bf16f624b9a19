#pragma once

// The speller job: the library's one declaration object, and the state of the job the host
// drives through it (begin, one call per segment, first and next result, end).

#include <cstdint>
#include <functional>
#include <memory>

#include "model/UKVSpellerClasses.h"
#include "plugin/UDeclare.h"
#include "plugin/UJobServices.h"
#include "progress/UProgressDialog.h"

// The record a result pointer points to, laid out for the host without padding.
#pragma pack(push, 1)
struct TSpellerResult {
  const char16_t* Word;    // the entry text (key) in ReportList
  std::int32_t SegmentId;  // the host's segment of this occurrence
  void* Detail;            // points at Detail0 of this same record
  std::int16_t Detail0;
  std::int32_t Detail1;
  std::int32_t Detail2;
};
#pragma pack(pop)

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(TSpellerResult) == 22);
static_assert(offsetof(TSpellerResult, SegmentId) == 4);
static_assert(offsetof(TSpellerResult, Detail) == 8);
static_assert(offsetof(TSpellerResult, Detail0) == 12);
static_assert(offsetof(TSpellerResult, Detail1) == 14);
static_assert(offsetof(TSpellerResult, Detail2) == 18);
#endif

class TDeclareSpeller : public TDeclareInfo {
 public:
  // The services a job uses (plugin/UJobServices.h); by default the real speller and no
  // bindings, so a job ends without a review.
  using TServices = TJobServices;

  explicit TDeclareSpeller(TServices Services = PortableJobServices());
  ~TDeclareSpeller() override;

  void ProcessBegin(std::int32_t Value);
  std::int32_t ProcessSegment(const char* SourceText8, const char* TargetText8,
                              const char16_t* SourceText, const char16_t* TargetText,
                              std::int32_t SegmentId);
  TSpellerResult* GetFirstResult();
  TSpellerResult* GetNextResult();
  void ProcessEnd();

  std::uint8_t WorkingMode() const noexcept { return Settings.WorkingMode(); }
  TExclusionOptions Options() const noexcept { return Settings.Options(); }
  void SetWorkingMode(std::uint8_t Mode) noexcept { Settings.SetWorkingMode(Mode); }
  void SetOptions(TExclusionOptions Value) noexcept { Settings.SetOptions(Value); }

  std::unique_ptr<TSegmentList> Segments;
  std::unique_ptr<TUnknownWordList> ReportList;
  std::unique_ptr<TUnknownWordList> DiscardedList;
  TSettings Settings;  // working mode 1, options 7 until the settings file says otherwise
  std::int32_t ReviewResult = 0;
  IKVSpellerRef Speller;
  std::int32_t WordIndex = 0;
  std::int32_t InstanceIndex = 0;
  TSpellerResult Result{};

 private:
  TUnknownWordList& RememberedList();
  // The real review entry, handed the runner and this job's progress dialog.
  std::int32_t ShowConfirmDialog();
  void ReleaseProgressDialog() noexcept { ProgressDialog_.reset(); }
  TServices Services_;
  // Created by ProcessBegin, released before the review shows or by ProcessEnd at the latest.
  std::unique_ptr<TProgressDialog> ProgressDialog_;
};
