/*
 * Settles the format of a bilingual file, from a given name or from the extension of its path, and
 * hands the file to the reader for that format. A format whose reader is not compiled in is turned
 * down with a message before the hand-over. The strict UTF-8 to UTF-16 decoder stands apart from
 * this path and shares no state with it.
 */
#include <algorithm>

#include "tools/host/HostInput.h"

namespace KorvoHost {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    // Only ASCII letters change, whatever the locale: 'T' (84) becomes 't' (116).
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return s;
}

}  // namespace

std::optional<TFormat> FormatFromName(const std::string& name) {
  const std::string n = Lower(name);
  if (n == "tsv") return TFormat::Tsv;
  if (n == "po") return TFormat::Po;
  if (n == "xliff" || n == "xlf") return TFormat::Xliff;
  return std::nullopt;
}

std::optional<TFormat> FormatFromExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: in "lists.v2/words" the dot is at 5 and
  // the slash at 8, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string ext = Lower(path.substr(dot + 1));
  if (ext == "tsv" || ext == "txt") return TFormat::Tsv;
  if (ext == "po" || ext == "pot") return TFormat::Po;
  if (ext == "xlf" || ext == "xliff") return TFormat::Xliff;
  return std::nullopt;
}

// When this returns false, out still holds what was decoded before the bad sequence.
bool DecodeUtf8Strict(const std::string& bytes, std::u16string& out) {
  out.clear();
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    // Length 0 marks bytes that cannot lead: continuation bytes, 0xC0 and 0xC1 (overlong ASCII),
    // and 0xF5 upwards.
    int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? (c <= 0xEF ? 3 : 0) : c >= 0xC2 ? 2 : 0;
    if (len == 0 || i + len > n) return false;
    std::uint32_t cp = len == 4 ? (c & 0x07u) : len == 3 ? (c & 0x0Fu) : (c & 0x1Fu);
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Refuses overlong forms and encoded surrogates: E0 80 80 gives 0, below 0x800.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: 0x3D and 0x200 make the pair D83D DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(len);
  }
  return true;
}

bool FormatSupported(TFormat format) {
  switch (format) {
    case TFormat::Tsv:
      return true;
    case TFormat::Po:
#ifdef KORVO_HOST_PO
      return true;
#else
      return false;
#endif
    case TFormat::Xliff:
#ifdef KORVO_HOST_XLIFF
      return true;
#else
      return false;
#endif
  }
  return false;
}

bool ReadBilingualFile(const std::string& path, TFormat format, std::vector<THostSegment>& segments,
                       TInputError& error) {
  if (!FormatSupported(format)) {
#ifdef KORVO_HOST_XLIFF
    error.Message = path + ": this build of the host reads TSV and XLIFF files only";
#else
    error.Message = path + ": this build of the host reads TSV files only";
#endif
    return false;
  }
  // These cases must stay under the same macros as FormatSupported.
  switch (format) {
    case TFormat::Tsv:
      return ReadTsv(path, segments, error);
#ifdef KORVO_HOST_PO
    case TFormat::Po:
      return ReadPo(path, segments, error);
#endif
#ifdef KORVO_HOST_XLIFF
    case TFormat::Xliff:
      return ReadXliff(path, segments, error);
#endif
    default:
      return false;
  }
}

}  // namespace KorvoHost
