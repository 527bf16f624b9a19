#pragma once

// Bilingual files as the reference host reads them: every segment with the file's own id for it
// and where it came from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KorvoHost {

// Where a piece of a target text stands in its file: the text from Offset on is written from
// Line:Column on, one character for one character (a line feed starts the next line), up to the
// next piece. Columns count characters from 1.
struct TTextPlace {
  std::uint32_t Offset = 0;
  std::uint32_t Line = 0;
  std::uint32_t Column = 0;
};

struct THostSegment {
  std::string Id;  // the file's identifier (TSV id, PO entry number, XLIFF unit id)
  std::u16string Source;
  std::u16string Target;
  std::string Origin;                    // file:line, or file#unit
  std::string File;                      // the file as named on the command line
  std::vector<TTextPlace> TargetPlaces;  // in Offset order; empty when not known
  bool Fuzzy = false;                    // a fuzzy PO entry
  std::uint8_t PlaceholderKinds = 0;     // from the PO entry's format flags
  std::string State;                     // the XLIFF unit's state, when it has one
};

enum class TFormat { Tsv, Po, Xliff };

// A failure to read: the file and, where known, the line.
struct TInputError {
  std::string Message;
};

// The format named by the file's extension (.tsv .txt, .po .pot, .xlf .xliff), if any.
std::optional<TFormat> FormatFromExtension(const std::string& path);
std::optional<TFormat> FormatFromName(const std::string& name);

// Each appends the file's segments; false with Error set on anything malformed, in which case
// nothing of that file is appended.
bool ReadTsv(const std::string& path, std::vector<THostSegment>& segments, TInputError& error);
bool ReadTsvText(const std::string& text, const std::string& path,
                 std::vector<THostSegment>& segments, TInputError& error);
bool ReadPo(const std::string& path, std::vector<THostSegment>& segments, TInputError& error);
bool ReadXliff(const std::string& path, std::vector<THostSegment>& segments, TInputError& error);
bool ReadXliffText(const std::string& text, const std::string& path,
                   std::vector<THostSegment>& segments, TInputError& error);

bool ReadBilingualFile(const std::string& path, TFormat format, std::vector<THostSegment>& segments,
                       TInputError& error);

// Whether this build reads the format (the Windows host reads TSV only).
bool FormatSupported(TFormat format);

// Strict UTF-8 to UTF-16: false on malformed input.
bool DecodeUtf8Strict(const std::string& bytes, std::u16string& out);

// Whole file into memory; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);

}  // namespace KorvoHost
