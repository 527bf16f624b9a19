#pragma once

// Version information of a module file: the fixed version numbers and the standard string
// values of its version resource.
//
// The resource is read as one block of bytes (the platform's half, UVersionResource) and
// searched here, so the search runs the same on every build and can be tried on blocks built by
// hand.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Norvik::Common {

struct TVersionStrings {
  std::u16string CompanyName;
  std::u16string FileDescription;
  std::u16string FileVersion;
  std::u16string ShortFileVersion;
  std::u16string InternalName;
  std::u16string LegalCopyright;
  std::u16string OriginalFileName;
  std::u16string ProductName;
  std::u16string ProductVersion;
  std::u16string Comments;
};

// The root block of a version resource, field for field (52 bytes).
struct TFixedFileInfo {
  std::uint32_t dwSignature;
  std::uint32_t dwStrucVersion;
  std::uint32_t dwFileVersionMS;
  std::uint32_t dwFileVersionLS;
  std::uint32_t dwProductVersionMS;
  std::uint32_t dwProductVersionLS;
  std::uint32_t dwFileFlagsMask;
  std::uint32_t dwFileFlags;
  std::uint32_t dwFileOS;
  std::uint32_t dwFileType;
  std::uint32_t dwFileSubtype;
  std::uint32_t dwFileDateMS;
  std::uint32_t dwFileDateLS;
};
static_assert(sizeof(TFixedFileInfo) == 52);

// The string table used when the resource has no translation table.
inline constexpr char16_t FallbackStringTable[] = u"0C0A04E4";

// One value found in a version block: its bytes and its length as the block gives it (UTF-16
// units for text values, bytes for binary ones).
struct TVersionValue {
  std::span<const std::uint8_t> Bytes;
  std::size_t Length = 0;
  bool Text = false;
};

// Looks up a path such as "\", "\VarFileInfo\Translation" or
// "\StringFileInfo\040904E4\CompanyName" in a version block. Keys compare without regard to the
// case of ASCII letters. Nothing when the path is not there or the block is damaged on the way.
std::optional<TVersionValue> QueryVersionValue(std::span<const std::uint8_t> Block,
                                               std::u16string_view SubBlock);

// FileVersion up to, not including, its second "."; the whole of it with fewer dots.
std::u16string ShortVersionOf(std::u16string_view FileVersion);

// The ten strings of a version block: the first translation's string table, or the fallback
// table when there is no translation table. A missing value stays empty.
TVersionStrings ParseVersionStrings(std::span<const std::uint8_t> Block);

// The root block when it is exactly 52 bytes long.
std::optional<TFixedFileInfo> ParseFixedFileInfo(std::span<const std::uint8_t> Block);

// The version block of a module file; nothing when it has none or it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadVersionResource(const std::u16string& FileName);

// Fills all ten fields (empty first); true when the file has a version resource that could be
// read.
bool GetVersionStrings(const std::u16string& FileName, TVersionStrings& Strings);

// True when the file's root block is exactly 52 bytes long; it is then copied into Info.
bool GetFixedFileInfo(const std::u16string& FileName, TFixedFileInfo& Info);

// The version strings of this library's own file, read on the first call that succeeds and kept
// for the life of the library; null while reading fails (the next call tries again).
const TVersionStrings* ModuleVersionStrings();

}  // namespace Norvik::Common
