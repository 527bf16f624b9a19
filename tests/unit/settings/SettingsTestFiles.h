#pragma once

// Scratch folders and raw file contents for the settings tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// A fresh, empty folder of this test's own (ends with a delimiter); removed by the destructor.
class TScratchFolder {
 public:
  explicit TScratchFolder(const char* name);
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::u16string& Path() const { return path_; }
  std::u16string operator+(std::u16string_view name) const { return path_ + std::u16string(name); }

 private:
  std::u16string path_;
};

void WriteBytes(const std::u16string& path, const TBytes& bytes);
// The file's bytes; ReadOk is false when it does not exist or cannot be read.
TBytes ReadBytes(const std::u16string& path, bool* ReadOk = nullptr);
bool PathExists(const std::u16string& path);
// Every entry name in the folder.
std::vector<std::u16string> FolderEntries(const std::u16string& folder);

// UTF-16 little-endian bytes of a text.
TBytes Utf16LE(std::u16string_view text);
