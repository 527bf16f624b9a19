/*
 * Swaps the temporary-folder variable on construction and restores it on destruction; Had_ tells
 * an unset variable from an empty one.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>

#include "platform/System.h"

TTempFolderOverride::TTempFolderOverride(const std::u16string& Folder) {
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

TTempFolderOverride::~TTempFolderOverride() {
#ifdef _WIN32
  // Setting an empty value removes the variable in this runtime, which covers the unset case.
  _wputenv_s(L"TMP", Had_ ? Saved_.c_str() : L"");
#else
  if (Had_) {
    setenv("TMPDIR", Saved_.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
#endif
}
