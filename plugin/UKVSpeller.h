#pragma once

// The speller job: the library's one declaration object, and the state of the job the host
// drives through it (begin, one call per segment, first and next result, end).

#include <cstdint>
#include <functional>
#include <memory>

#include "model/UKVSpellerClasses.h"
#include "plugin/UDeclare.h"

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

// The review entry: checks every segment, lets the user decide, and on OK refills the lists.
using TShowConfirmDialog = std::function<std::int32_t(
    std::uint16_t& Settings, TSegmentList& Segments, TUnknownWordList& ReportList,
    TUnknownWordList& DiscardedList, const IKVSpellerRef& Speller)>;

class TDeclareSpeller : public TDeclareInfo {
 public:
  // The services a job uses; the defaults are the real ones, tests put in their own.
  struct TServices {
    std::function<IKVSpellerRef()> CreateSpeller;
    TShowConfirmDialog ShowConfirmDialog;
    // Whether a confirmed review's decisions are written at ProcessEnd.
    std::function<bool()> StoresDecisions;
  };
  static TServices DefaultServices();

  explicit TDeclareSpeller(TServices Services = DefaultServices());
  ~TDeclareSpeller() override;

  void ProcessBegin(std::int32_t Value);
  std::int32_t ProcessSegment(const char* SourceText8, const char* TargetText8,
                              const char16_t* SourceText, const char16_t* TargetText,
                              std::int32_t SegmentId);
  TSpellerResult* GetFirstResult();
  TSpellerResult* GetNextResult();
  void ProcessEnd();

  std::uint8_t WorkingMode() const noexcept { return static_cast<std::uint8_t>(Settings & 0xFF); }
  std::uint8_t Options() const noexcept { return static_cast<std::uint8_t>(Settings >> 8); }
  void SetWorkingMode(std::uint8_t Mode) noexcept {
    Settings = static_cast<std::uint16_t>((Settings & 0xFF00) | Mode);
  }
  void SetOptions(std::uint8_t Value) noexcept {
    Settings = static_cast<std::uint16_t>((Settings & 0x00FF) | (Value << 8));
  }

  std::unique_ptr<TSegmentList> Segments;
  std::unique_ptr<TUnknownWordList> ReportList;
  std::unique_ptr<TUnknownWordList> DiscardedList;
  std::uint16_t Settings = 0;  // low byte WorkingMode, high byte Options
  std::int32_t ReviewResult = 0;
  IKVSpellerRef Speller;
  std::int32_t WordIndex = 0;
  std::int32_t InstanceIndex = 0;
  TSpellerResult Result{};

 private:
  TUnknownWordList& RememberedList();
  TServices Services_;
};
