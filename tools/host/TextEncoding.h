#pragma once

// Conversions of whole files to UTF-8 before they are parsed, so that lines, offsets and the
// checks for NUL characters work on one encoding.

#include <cstdint>
#include <string>

#include "platform/Text.h"

namespace KorvoHost {

// One code point appended as UTF-8.
using Norvik::Platform::AppendUtf8;

// Whether a charset name means UTF-8 or its ASCII subset (no conversion needed).
bool IsUtf8Charset(const std::string& charset);

// Bytes in the named charset to UTF-8; false when the charset is unknown or the bytes are not
// valid in it.
bool CharsetToUtf8(const std::string& bytes, const std::string& charset, std::string& out);

// An XML document in whatever encoding it announces (a byte order mark, UTF-16 without one, or
// the encoding of its XML declaration) to UTF-8 without a byte order mark. False with Problem
// when the encoding is unknown or the bytes do not follow it.
bool XmlToUtf8(const std::string& bytes, std::string& out, std::string& problem);

}  // namespace KorvoHost
