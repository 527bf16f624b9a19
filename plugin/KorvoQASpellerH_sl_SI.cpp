// The library's main file: its lifetime and the eleven exports a host calls. The exports hold no
// speller logic; they check the function index and hand the call to the registered handler, and
// nothing thrown inside ever crosses into the host.

#include <cstdint>
#include <string>

#include "platform/Text.h"
#include "plugin/UDeclare.h"
#include "plugin/UJobServices.h"
#include "plugin/UKVSpeller.h"

#ifdef _WIN32
#include "review/win32/UReviewWindow.h"
#else
#include "review/headless/UHeadlessReview.h"
#endif

#ifdef _WIN32
#define KORVO_EXPORT extern "C"
#else
#define KORVO_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// The Windows DLL shows the review dialog; other builds have no window system and review
// headless.
IReviewRunner& BuildReviewRunner() {
#ifdef _WIN32
  return Win32ReviewRunner();
#else
  return HeadlessReviewRunner();
#endif
}

// Load constructs the one declaration object; unload destroys it (releasing the last job's
// speller and its dictionary) and only then lets go of the spelling library.
struct TLibraryLifetime {
  TLibraryLifetime() {
    try {
      SetJobReviewRunner(&BuildReviewRunner());
      new TDeclareSpeller();
    } catch (...) {
    }
  }
  ~TLibraryLifetime() {
    delete DeclareInfo();
    ReleaseSpellingLibrary();
  }
};
TLibraryLifetime Lifetime;

const char EmptyName[] = "";
const char16_t EmptyName16[] = u"";

const TQAPluginFunctionInfo* ValidFunction(std::int32_t Index) {
  TDeclareInfo* info = DeclareInfo();
  return info != nullptr ? info->Function(Index) : nullptr;
}

}  // namespace

KORVO_EXPORT const char16_t* KORVO_STDCALL GetDeclareName() {
  TDeclareInfo* info = DeclareInfo();
  return info != nullptr ? info->DeclareName().c_str() : EmptyName16;
}

KORVO_EXPORT const void* KORVO_STDCALL GetDeclareInfo() {
  TDeclareInfo* info = DeclareInfo();
  return info != nullptr ? info->Block() : nullptr;
}

KORVO_EXPORT std::int32_t KORVO_STDCALL GetFirstFunction() {
  TDeclareInfo* info = DeclareInfo();
  return info != nullptr ? info->GetFirstFunction() : 0;
}

KORVO_EXPORT std::int32_t KORVO_STDCALL GetNextFunction() {
  TDeclareInfo* info = DeclareInfo();
  return info != nullptr ? info->GetNextFunction() : 0;
}

KORVO_EXPORT const char* KORVO_STDCALL GetFunctionName(std::int32_t Index) {
  const TQAPluginFunctionInfo* f = ValidFunction(Index);
  return f != nullptr ? f->Name.c_str() : EmptyName;
}

KORVO_EXPORT void KORVO_STDCALL SetConfigFile(const char* FileName) {
  TDeclareInfo* info = DeclareInfo();
  if (info == nullptr) return;
  try {
    info->SetConfigFileName(FileName != nullptr ? Norvik::Platform::AnsiToUtf16(FileName)
                                                : std::u16string());
  } catch (...) {
  }
}

KORVO_EXPORT void KORVO_STDCALL ProcessBegin(std::int32_t Index, std::int32_t Value) {
  const TQAPluginFunctionInfo* f = ValidFunction(Index);
  if (f == nullptr || f->ProcessBegin.Handler == nullptr) return;
  try {
    f->ProcessBegin.Handler(f->ProcessBegin.UserData, Value);
  } catch (...) {
  }
}

KORVO_EXPORT std::int32_t KORVO_STDCALL ProcessSegment(std::int32_t Index, const char* SourceText8,
                                                       const char* TargetText8,
                                                       const char16_t* SourceText,
                                                       const char16_t* TargetText,
                                                       std::int32_t SegmentId) {
  const TQAPluginFunctionInfo* f = ValidFunction(Index);
  if (f == nullptr || f->ProcessSegment.Handler == nullptr) return 0;
  try {
    return f->ProcessSegment.Handler(f->ProcessSegment.UserData, SourceText8, TargetText8,
                                     SourceText, TargetText, SegmentId);
  } catch (...) {
    return 0;
  }
}

KORVO_EXPORT void* KORVO_STDCALL GetFirstResult(std::int32_t Index) {
  const TQAPluginFunctionInfo* f = ValidFunction(Index);
  if (f == nullptr || f->GetFirstResult.Handler == nullptr) return nullptr;
  try {
    return f->GetFirstResult.Handler(f->GetFirstResult.UserData);
  } catch (...) {
    return nullptr;
  }
}

KORVO_EXPORT void* KORVO_STDCALL GetNextResult(std::int32_t Index) {
  const TQAPluginFunctionInfo* f = ValidFunction(Index);
  if (f == nullptr || f->GetNextResult.Handler == nullptr) return nullptr;
  try {
    return f->GetNextResult.Handler(f->GetNextResult.UserData);
  } catch (...) {
    return nullptr;
  }
}

KORVO_EXPORT void KORVO_STDCALL ProcessEnd(std::int32_t Index) {
  const TQAPluginFunctionInfo* f = ValidFunction(Index);
  if (f == nullptr || f->ProcessEnd.Handler == nullptr) return;
  try {
    f->ProcessEnd.Handler(f->ProcessEnd.UserData);
  } catch (...) {
  }
}
