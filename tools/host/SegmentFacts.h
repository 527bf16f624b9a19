#pragma once

// What the host keeps of each segment beside the store (its file, the PO entry's flags, the XLIFF
// unit's state, the inputs that cannot be read twice), and the files with findings read again
// after the job, on a thread of their own, to place the findings.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/host/HostInput.h"
#include "tools/host/Places.h"
#include "tools/host/SegmentStore.h"

namespace KorvoHost {

// What the store does not keep of a segment: the PO entry's flags and the XLIFF unit's state.
constexpr std::uint8_t sgFuzzy = 0x80;
struct TSegmentFacts {
  std::vector<std::uint8_t> Flags;  // placeholder kinds, and sgFuzzy
  std::unordered_map<std::size_t, std::string> States;
  // The file of each run of segments: (index of its first segment, name).
  std::vector<std::pair<std::size_t, std::string>> Files;
  // Inputs as read that cannot be read again to place the findings: standard input, and any
  // file that is not a regular file (a pipe, a device, a process substitution).
  std::map<std::string, std::pair<std::string, TFormat>> ReadOnce;

  // The entry of Files that segment i belongs to, or Files.size() when none.
  std::size_t FileIndexOf(std::size_t i) const {
    auto it = std::upper_bound(Files.begin(), Files.end(), i,
                               [](std::size_t v, const auto& f) { return v < f.first; });
    return it == Files.begin() ? Files.size() : static_cast<std::size_t>(it - Files.begin()) - 1;
  }
  const std::string& FileOf(std::size_t i) const {
    static const std::string none;
    const std::size_t k = FileIndexOf(i);
    return k == Files.size() ? none : Files[k].second;
  }
};

// A segment's texts from its TSV file read again after the job (the host gave its own copy
// back during the transfer); false when the file no longer holds the segment on its line.
bool TextsReadAgain(const std::map<std::string, std::optional<TFileText>>& files, THostSegment& s,
                    std::string_view id, bool withSource);

// The files that hold a segment with a result, each once, in the order of their segments.
std::vector<std::string> FilesWithResults(
    const TSegmentFacts& facts,
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& results);

// The texts of the files with findings, read again on a thread of their own from the moment the
// job has ended; Wait() before the first use.
class TFilesReadAgain {
 public:
  TFilesReadAgain(std::vector<std::string> names, TSegmentFacts& facts,
                  std::optional<TFormat> forced)
      : names_(std::move(names)), facts_(facts), forced_(forced) {
    try {
      reader_ = std::thread([this] { ReadAll(); });
    } catch (const std::system_error&) {
      ReadAll();  // no thread to spare: read here
    }
  }
  TFilesReadAgain(const TFilesReadAgain&) = delete;
  TFilesReadAgain& operator=(const TFilesReadAgain&) = delete;
  ~TFilesReadAgain() {
    if (reader_.joinable()) reader_.join();
  }

  void Wait() {
    if (reader_.joinable()) reader_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }
  const std::map<std::string, std::optional<TFileText>>& Texts() const { return texts_; }

 private:
  void ReadAll() noexcept;

  std::vector<std::string> names_;
  TSegmentFacts& facts_;
  std::optional<TFormat> forced_;
  std::map<std::string, std::optional<TFileText>> texts_;
  std::exception_ptr failure_;
  std::thread reader_;
};

}  // namespace KorvoHost
