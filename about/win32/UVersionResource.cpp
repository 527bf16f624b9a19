/*
 * Reads a file's whole version resource as raw bytes. A size of zero or a failed read gives no
 * value instead of an empty block.
 */
#include <windows.h>

#include "about/UVersionInfo.h"

namespace Norvik::Common {

std::optional<std::vector<std::uint8_t>> ReadVersionResource(const std::u16string& FileName) {
  const auto* Name = reinterpret_cast<const wchar_t*>(FileName.c_str());
  DWORD Handle = 0;
  const DWORD Size = GetFileVersionInfoSizeW(Name, &Handle);
  if (Size == 0) return std::nullopt;
  std::vector<std::uint8_t> Block(Size);
  if (!GetFileVersionInfoW(Name, 0, Size, Block.data())) return std::nullopt;
  return Block;
}

}  // namespace Norvik::Common
