#pragma once

// Bilingual files as the reference host reads them: every segment with the file's own id for it
// and where it came from.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KorvoHost {

// Where a stretch of a target text starts in the file: from Offset (UTF-16 code units into the
// target) on, the text stands at Line and Column (both from 1, the column in characters).
struct TTextPlace {
  std::size_t Offset = 0;
  std::size_t Line = 0;
  std::size_t Column = 0;
};

struct THostSegment {
  std::string Id;  // the file's identifier (TSV id, PO entry number, XLIFF unit id)
  std::u16string Source;
  std::u16string Target;
  std::string Origin;    // file:line, or file#unit
  std::size_t Line = 0;  // the line where the target text starts; 0 when not known
  // Where the pieces of a target written over several lines stand (PO continuation strings);
  // empty when the target is one stretch starting at Line.
  std::vector<TTextPlace> TargetPlaces;
  std::string File;                   // the file as named on the command line
  bool Fuzzy = false;                 // a fuzzy PO entry
  std::uint8_t PlaceholderKinds = 0;  // from the PO entry's format flags
  std::string State;                  // the XLIFF unit's state, when it has one
};

enum class TFormat { Tsv, Po, Xliff };

// A failure to read: the file and, where known, the line. Warnings are notes about a file that
// was read all the same (for instance an entity left as written).
struct TInputError {
  std::string Message;
  std::vector<std::string> Warnings;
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
bool ReadPoText(const std::string& text, const std::string& path,
                std::vector<THostSegment>& segments, TInputError& error);
bool ReadXliff(const std::string& path, std::vector<THostSegment>& segments, TInputError& error);
bool ReadXliffText(const std::string& text, const std::string& path,
                   std::vector<THostSegment>& segments, TInputError& error);

bool ReadBilingualFile(const std::string& path, TFormat format, std::vector<THostSegment>& segments,
                       TInputError& error);

// Whether this build reads the format (the Windows host reads TSV only).
bool FormatSupported(TFormat format);

// Strict UTF-8 to UTF-16: false on malformed input.
bool DecodeUtf8Strict(const std::string& bytes, std::u16string& out);

// The most a bilingual file may hold; anything larger (or endless, such as a device) is refused
// before it exhausts the memory.
inline constexpr std::size_t MaxInputBytes =
    (sizeof(void*) >= 8 ? std::size_t{1024} : std::size_t{256}) * 1024 * 1024;

// What a NUL byte in the file means: never part of a text in UTF-8 and 8-bit files, so reading
// stops at the first one; files that start as UTF-16 or UTF-32 hold NUL bytes in every character.
enum class TNulBytes { Refused, AllowedInWideText };

// Whole file into memory, reading at most Limit bytes; false with a message naming the file
// (and the line of a refused NUL byte) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents, TInputError& error,
                   TNulBytes nul = TNulBytes::Refused, std::size_t limit = MaxInputBytes);

// A file that gives other bytes or none when it is read a second time: a pipe, a device, a
// process substitution. Regular files, folders and names that do not exist are not.
bool ReadableOnlyOnce(const std::string& path);

// The line of a refused NUL byte in Text, or 0 when it holds none.
std::size_t LineOfNul(const std::string& text);

}  // namespace KorvoHost
