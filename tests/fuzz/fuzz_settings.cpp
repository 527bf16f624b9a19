// The settings-file and word-file readers on arbitrary file contents. The same bytes are stored
// once as a settings file and once as its word file, in a scratch folder of this process.
// The settings reader takes exactly the byte at offset 4 of a 256-byte record and bits 0 .. 5 at
// offset 12 (when the version at offset 8 is positive), and nothing from any other file. The word
// reader records every non-empty line up to the first NUL, once per line, and no word that is
// empty or holds CR, LF or NUL, wherever the input falls among the reader's pieces.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "plugin/USettingsStore.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

const std::u16string& ScratchSettingsFile() {
  static const std::u16string file = [] {
    std::u16string folder = Norvik::Platform::GetTempFolder();
    if (folder.empty()) std::abort();
    folder += Norvik::Platform::Utf8ToUtf16("fuzz-settings-" + std::to_string(getpid()));
    folder += Norvik::Platform::PathDelim;
    if (!Norvik::Platform::ForceDirectories(folder)) std::abort();
    static const std::string native = Norvik::Platform::NativePath(folder);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(native, ignored);
    });
    return folder + u"KorvoQASpellerF1.cfg";
  }();
  return file;
}

void Store(const std::u16string& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(Norvik::Platform::NativePath(file), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.good()) std::abort();
}

std::uint32_t UInt32At(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void CheckSettings(const std::uint8_t* data, std::size_t size) {
  const std::u16string& file = ScratchSettingsFile();
  Store(file, data, size);
  // Values no record can give for options, so that any change shows.
  std::uint8_t mode = 0xEE, options = 0xC0;
  LoadSettings(file, mode, options);
  if (size != SettingsRecordSize) {
    if (mode != 0xEE || options != 0xC0) std::abort();  // nothing taken from another size
    return;
  }
  if (mode != data[4]) std::abort();
  const bool positiveVersion = static_cast<std::int32_t>(UInt32At(data + 8)) > 0;
  const std::uint8_t expected =
      positiveVersion ? static_cast<std::uint8_t>(UInt32At(data + 12) & 0x3F) : 0xC0;
  if (options != expected) std::abort();
}

// The reader takes the file in pieces of 32768 code units; short lines in front put the middle of
// the input across the first piece boundary.
constexpr std::size_t kPieceUnits = 32768;

void CheckWords(const std::uint8_t* data, std::size_t size) {
  const std::u16string& file = ScratchSettingsFile();
  Store(GetWordsFileName(file), data, size);
  // The lines as the file holds them: CR and LF separate, NUL ends, an odd byte is no unit.
  std::vector<std::u16string> lines(1);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (unit == 0) break;
    if (unit == u'\r' || unit == u'\n') {
      if (!lines.back().empty()) lines.emplace_back();
    } else {
      lines.back() += unit;
    }
  }
  if (lines.back().empty()) lines.pop_back();

  TUnknownWordList list;
  LoadWords(file, list);
  std::int32_t instances = 0;
  for (std::int32_t i = 0; i < list.Words.Count(); ++i) {
    const TUnknownWord* word = list.Words.Objects(i);
    for (const std::u16string_view text : {word->Text, list.Words.Strings(i)}) {
      if (text.empty()) std::abort();
      for (char16_t c : text) {
        if (c == 0 || c == u'\r' || c == u'\n') std::abort();
      }
    }
    for (const TSegmentData* segment : word->Instances) {
      if (segment != nullptr) std::abort();  // remembered words carry no segment
    }
    instances += word->Instances.Count();
  }
  if (instances != static_cast<std::int32_t>(lines.size())) std::abort();
  // Every line is one of the entries.
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  for (const std::u16string& line : lines) {
    TUnknownWord probe(line);
    std::int32_t index = 0;
    if (!list.Words.Find(probe.GetKey(), index)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckSettings(data, size);
  CheckWords(data, size);
  // For one input in four (the reader is slow to go through a whole piece), the same words
  // behind lines "p" CR LF up to the piece boundary.
  if (size == 0 || (data[0] & 3) != 0) return 0;
  static const std::vector<std::uint8_t> filler = [] {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 3 <= kPieceUnits; i += 3) {
      for (std::uint8_t b : {'p', '\0', '\r', '\0', '\n', '\0'}) bytes.push_back(b);
    }
    while (bytes.size() < 2 * kPieceUnits) bytes.push_back(bytes.size() % 2 == 0 ? '\n' : '\0');
    return bytes;
  }();
  const std::size_t prefixUnits = kPieceUnits - std::min(size / 4, kPieceUnits / 2);
  // Whole "p" CR LF lines, then line ends up to the length.
  std::vector<std::uint8_t> shifted(
      filler.begin(), filler.begin() + static_cast<std::ptrdiff_t>(prefixUnits / 3 * 6));
  while (shifted.size() < 2 * prefixUnits) {
    shifted.push_back('\n');
    shifted.push_back(0);
  }
  shifted.insert(shifted.end(), data, data + size);
  CheckWords(shifted.data(), shifted.size());
  return 0;
}
