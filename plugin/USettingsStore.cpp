#include "plugin/USettingsStore.h"

#include <array>
#include <vector>

#include "KorvoLanguage.h"
#include "model/UKVSpellerClasses.h"
#include "platform/File.h"
#include "platform/System.h"

using Norvik::Platform::TFile;
using Norvik::Platform::TFileReplacement;

namespace {

// Word files are read and written in pieces so that a large list never needs one huge buffer.
constexpr std::size_t ChunkUnits = 32768;

std::uint32_t GetUInt32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutUInt32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutUnit(std::vector<std::uint8_t>& out, char16_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// Scans the word file's text piece by piece: CR and LF separate words, NUL ends the text.
class TWordScanner {
 public:
  explicit TWordScanner(TUnknownWordList& List) : list_(List) {}

  // False once a NUL has been met; nothing after it counts.
  bool Feed(const char16_t* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      char16_t c = units[i];
      if (c == 0) {
        Flush();
        return false;
      }
      if (c == u'\r' || c == u'\n') {
        Flush();
      } else {
        word_ += c;
      }
    }
    return true;
  }

  void Flush() {
    if (!word_.empty()) list_.Add(word_, nullptr);
    word_.clear();
  }

 private:
  TUnknownWordList& list_;
  std::u16string word_;
};

}  // namespace

std::u16string GetSettingsFileName() {
  using namespace Norvik::Platform;
  std::u16string folder = GetTempFolder();
  if (folder.empty()) return {};
  folder = IncludeTrailingPathDelimiter(folder) + u"Korvo" + PathDelim;
  bool created = ForceDirectories(folder);
#ifdef _WIN32
  // A missing folder only makes the later file operations fail, which they absorb.
  (void)created;
#else
  // A folder that is a link or someone else's could redirect our writes: do not use it.
  if (!created) return {};
#endif
  return folder + KorvoLanguage::SettingsFileName;
}

std::u16string GetWordsFileName(const std::u16string& FileName) { return FileName + u".items"; }

void LoadSettings(const std::u16string& FileName, std::uint8_t& WorkingMode,
                  std::uint8_t& Options) {
  if (FileName.empty()) return;
  try {
    if (!Norvik::Platform::FileExists(FileName)) return;
    TFile file;
    if (!file.Open(FileName, TFile::Mode::ReadShareRead)) return;
    if (file.Size() != static_cast<std::int64_t>(SettingsRecordSize)) return;
    std::array<std::uint8_t, SettingsRecordSize> record{};
    if (file.Read(record.data(), record.size()) != static_cast<std::int64_t>(record.size())) {
      return;
    }
    WorkingMode = record[4];
    if (static_cast<std::int32_t>(GetUInt32(&record[8])) > 0) {
      Options = static_cast<std::uint8_t>(GetUInt32(&record[12]) & SettingsOptionsMask);
    }
  } catch (...) {
    // The job goes on with the settings it has.
  }
}

void LoadWords(const std::u16string& FileName, TUnknownWordList& List) {
  if (FileName.empty()) return;
  try {
    const std::u16string name = GetWordsFileName(FileName);
    if (!Norvik::Platform::FileExists(name)) return;
    TFile file;
    if (!file.Open(name, TFile::Mode::ReadShareRead)) return;
    std::int64_t size = file.Size();
    if (size < 0) return;
    // An odd last byte is no code unit and is ignored.
    std::uint64_t remaining = static_cast<std::uint64_t>(size) / 2;
    TWordScanner scanner(List);
    std::vector<std::uint8_t> bytes(ChunkUnits * 2);
    std::vector<char16_t> units(ChunkUnits);
    while (remaining > 0) {
      std::size_t want = remaining < ChunkUnits ? static_cast<std::size_t>(remaining) : ChunkUnits;
      std::int64_t got = file.Read(bytes.data(), want * 2);
      if (got < 0) return;  // a half-read word is dropped, earlier ones stay
      std::size_t n = static_cast<std::size_t>(got) / 2;
      for (std::size_t i = 0; i < n; ++i) {
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
      }
      if (!scanner.Feed(units.data(), n)) return;
      if (n < want) break;  // the file became shorter while we read it
      remaining -= n;
    }
    scanner.Flush();
  } catch (...) {
    // Words added before the error stay.
  }
}

void StoreSettings(const std::u16string& FileName, std::uint8_t WorkingMode, std::uint8_t Options) {
  if (FileName.empty()) return;
  try {
    std::array<std::uint8_t, SettingsRecordSize> record{};
    record[0] = static_cast<std::uint8_t>(SettingsSignature & 0xFF);
    record[1] = static_cast<std::uint8_t>(SettingsSignature >> 8);
    PutUInt32(&record[4], WorkingMode);
    PutUInt32(&record[8], static_cast<std::uint32_t>(SettingsVersion));
    PutUInt32(&record[12], Options & SettingsOptionsMask);
    TFileReplacement file;
    if (!file.Begin(FileName)) return;
    if (file.Write(record.data(), record.size())) file.Commit();
  } catch (...) {
    // A failed write leaves the previous file as it was.
  }
}

void StoreWords(const std::u16string& FileName, const TUnknownWordList& List) {
  if (FileName.empty()) return;
  try {
    // The whole list or nothing: a kill, a full disk or a refused lock leaves the previous file.
    TFileReplacement file;
    if (!file.Begin(GetWordsFileName(FileName))) return;
    std::vector<std::uint8_t> out;
    out.reserve(ChunkUnits * 2 + 64);
    for (std::int32_t i = 0; i < List.Words.Count(); ++i) {
      for (char16_t c : List.Words.Objects(i)->Text) PutUnit(out, c);
      PutUnit(out, u'\r');
      PutUnit(out, u'\n');
      if (out.size() >= ChunkUnits * 2) {
        if (!file.Write(out.data(), out.size())) return;
        out.clear();
      }
    }
    if (!out.empty() && !file.Write(out.data(), out.size())) return;
    file.Commit();
  } catch (...) {
    // The previous file stays as it was.
  }
}
