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

}  // namespace Norvik::Platform
