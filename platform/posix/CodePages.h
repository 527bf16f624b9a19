#pragma once

// Conversions between UTF-16 and 8-bit encodings without a window system: UTF-8 by hand, the
// single-byte code pages of the dictionary table through a 256-entry table built once with iconv.

#include <cstdint>
#include <string>
#include <string_view>

namespace Norvik::Platform::Posix {

// iconv name of a Windows code page number (0: the codeset of the environment's locale).
std::string IconvName(std::uint32_t codePage);

std::u16string DecodeUtf8(std::string_view bytes);
std::string EncodeUtf8(std::u16string_view text);

}  // namespace Norvik::Platform::Posix
