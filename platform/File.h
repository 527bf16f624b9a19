#pragma once

// Files with share modes. Every failure is a return value: callers that must absorb errors can.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Norvik::Platform {

class TFile {
 public:
  enum class Mode {
    ReadShareRead,  // read; others may read, not write
    CreateTruncate  // create or truncate for writing; others may not write
  };

  TFile() = default;
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool Open(const std::u16string& path, Mode mode);
  void Close() noexcept;
  bool IsOpen() const noexcept;

  // Size in bytes, or -1 on failure.
  std::int64_t Size() const;

  // Reads up to count bytes; returns the number read, or -1 on failure.
  std::int64_t Read(void* buffer, std::size_t count);

  // Writes all bytes; false on failure (a partial write may have happened).
  bool Write(const void* buffer, std::size_t count);

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// A file written anew as a whole: the new content goes to a file beside it (its name with ".new"
// appended), is flushed to disk, and only then takes the old file's place in one step. Until that
// step the old file stays exactly as it was, whatever fails or whoever kills the process.
class TFileReplacement {
 public:
  TFileReplacement() = default;
  // Without a Commit the new content is thrown away.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // False, with nothing changed, when the file is a link or not a regular file, when a reader
  // or another writer holds it, or when the file beside it cannot be made.
  bool Begin(const std::u16string& path);

  // Appends to the new content; false on failure (then Commit refuses).
  bool Write(const void* buffer, std::size_t count);

  // Flushes the new content and puts it in place of the old file; false leaves the old file.
  bool Commit();

 private:
  void Abandon() noexcept;

  std::u16string path_;
  std::u16string temp_;
  bool failed_ = false;
#ifdef _WIN32
  void* temp_handle_ = nullptr;
#else
  int temp_fd_ = -1;
  int target_fd_ = -1;
#endif
};

}  // namespace Norvik::Platform
