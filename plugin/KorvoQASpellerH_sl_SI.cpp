// The library's main file: its lifetime, the bindings of this build wired into the job's
// services, and the eleven exports a host calls. The exports hold no speller logic; they check
// the function index and hand the call to the registered handler, and nothing thrown inside ever
// crosses into the host.

#include <cstdint>
#include <string>

#include "platform/BackgroundTask.h"
#include "platform/Text.h"
#include "plugin/UDeclare.h"
#include "plugin/UJobServices.h"
#include "plugin/UKVSpeller.h"
#include "plugin/ULibraryLifetime.h"
#include "review/headless/UHeadlessReview.h"

#ifdef _WIN32
#include "progress/win32/ProgressWindow.h"
#else
#include "progress/terminal/UTerminalProgressView.h"
#endif

#ifdef _WIN32
#define KORVO_EXPORT extern "C"
#else
#define KORVO_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// The job's services with the bindings of this build: the progress window and (until the review
// dialog's window takes the slot) the headless review on Windows; natively a progress line on a
// terminal and the headless review.
TJobServices LibraryServices() {
  TJobServices services = PortableJobServices();
#ifdef _WIN32
  services.MakeProgressView = [](TProgressDialog& Dialog) { return CreateProgressWindow(Dialog); };
#else
  services.MakeProgressView = [](TProgressDialog& Dialog) {
    return CreateTerminalProgressView(Dialog);
  };
#endif
  services.ReviewRunner = std::make_shared<THeadlessReview>();
  return services;
}

// Load constructs the one declaration object. Natively unload runs UnloadLibrary from here; on
// Windows DllMain (plugin/win32/) runs it, and only when the host lets go of the library with
// FreeLibrary: at process exit the loader lock is held and the libraries we would call may be
// gone already.
struct TLibraryLifetime {
  TLibraryLifetime() {
    try {
      new TDeclareSpeller(LibraryServices());
    } catch (...) {
    }
  }
#ifndef _WIN32
  ~TLibraryLifetime() { UnloadLibrary(); }
#endif
};
TLibraryLifetime Lifetime;

}  // namespace

void UnloadLibrary() noexcept {
  // A task still running must not make the unload wait for its thread's exit.
  Norvik::Platform::TBackgroundTask::LibraryUnloading();
  // The declaration object first: it releases the last job's speller (and its dictionary) and a
  // progress dialog a job that was never ended still holds. Only then the spelling library.
  delete DeclareInfo();
  ReleaseSpellingLibrary();
}

namespace {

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
