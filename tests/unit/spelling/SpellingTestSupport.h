#pragma once

// Helpers of the spelling tests: a private temporary folder for dictionary fixtures, and access
// to the record kept by the stand-in spelling library.

#include <filesystem>
#include <string>
#include <string_view>

namespace SpellingTest {

// A fresh folder removed again with everything in it.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // With a trailing path delimiter.
  std::u16string Path() const;
  std::filesystem::path FsPath() const { return path_; }
  // Writes the bytes unchanged.
  void Write(std::string_view name, std::string_view bytes) const;
  void Remove(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// Writes name.aff (with the SET line, when encoding is not empty) and name.dic (count line, then
// one word per line, all bytes as given) into folder.
void WriteDictionary(const TTempFolder& folder, std::string_view name, std::string_view encoding,
                     std::initializer_list<std::string_view> words);

// The folder holding the test program (and the libraries built beside it).
std::u16string ProgramFolder();

// The stand-in library's record of calls, one line per call.
class TFakeRecord {
 public:
  // libraryPath: full path of the stand-in library (loaded once more to reach its record).
  explicit TFakeRecord(const std::u16string& libraryPath);
  ~TFakeRecord();
  TFakeRecord(const TFakeRecord&) = delete;
  TFakeRecord& operator=(const TFakeRecord&) = delete;

  std::string Log() const;
  void Clear() const;
  int Outstanding() const;
  // Number of recorded calls whose line starts with prefix.
  int Count(std::string_view prefix) const;
  // Closes a dictionary of the stand-in directly, bypassing the binding.
  void CloseDictionary(void* handle) const;

 private:
  void* library_ = nullptr;
  const char* (*log_)() = nullptr;
  void (*clear_)() = nullptr;
  int (*outstanding_)() = nullptr;
};

}  // namespace SpellingTest
