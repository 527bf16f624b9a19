#pragma once

// Points the user's temporary folder (TMP on Windows, TMPDIR elsewhere) at a folder of the test's
// own for the object's lifetime, so that no test reads or writes the user's stored settings.

#include <string>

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
