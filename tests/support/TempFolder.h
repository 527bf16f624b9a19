#pragma once

// Points the user's temporary folder (TMP on Windows, TMPDIR elsewhere) at a folder of the test's
// own for the object's lifetime, so that no test reads or writes the user's stored settings.

#include <cstdlib>
#include <string>

#include "platform/System.h"

class TTempFolderOverride {
 public:
  explicit TTempFolderOverride(const std::u16string& Folder);
  ~TTempFolderOverride();
  TTempFolderOverride(const TTempFolderOverride&) = delete;
  TTempFolderOverride& operator=(const TTempFolderOverride&) = delete;

 private:
  bool Had_ = false;
#ifdef _WIN32
  std::wstring Saved_;
#else
  std::string Saved_;
#endif
};

inline TTempFolderOverride::TTempFolderOverride(const std::u16string& Folder) {
#ifdef _WIN32
  const wchar_t* old = _wgetenv(L"TMP");
  Had_ = old != nullptr;
  if (Had_) Saved_ = old;
  const std::wstring value(Folder.begin(), Folder.end());
  _wputenv_s(L"TMP", value.c_str());
#else
  const char* old = std::getenv("TMPDIR");
  Had_ = old != nullptr;
  if (Had_) Saved_ = old;
  setenv("TMPDIR", Norvik::Platform::NativePath(Folder).c_str(), 1);
#endif
}

inline TTempFolderOverride::~TTempFolderOverride() {
#ifdef _WIN32
  _wputenv_s(L"TMP", Had_ ? Saved_.c_str() : L"");
#else
  if (Had_) {
    setenv("TMPDIR", Saved_.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
#endif
}
