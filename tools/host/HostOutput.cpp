/*
 * Escapes field values for JSON and tab-separated results, and writes bytes to a stream while
 * remembering the first failure. JsonString and TextField only build strings; TOutput neither
 * escapes nor adds separators, so a caller escapes first and then passes the finished bytes to
 * Write. After a failure, Write and Flush return false without touching the stream. Buffered bytes
 * may fail only at Flush, so success is known after that call.
 */
#include "tools/host/HostOutput.h"

#include <cerrno>
#include <cstring>

namespace KorvoHost {
namespace {

// The length of the well-formed UTF-8 sequence at S[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  const std::size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                          : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4 ? 4
                                                   : 0;
  if (len == 0 || i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  // The loop has already checked the second byte, and len is at least 2 here. ED A0 80, for
  // instance, has valid continuation bytes but would decode to the surrogate U+D800.
  const auto c1 = static_cast<unsigned char>(s[i + 1]);
  if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
      (c == 0xF4 && c1 >= 0x90)) {
    return 0;  // overlong, a surrogate, or past U+10FFFF
  }
  return len;
}

}  // namespace

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  out.reserve(s.size() + 2);
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t len = Utf8Length(s, i);
      if (len == 0) {
        // Only one byte is skipped, so reading resumes at the next possible start: E2 82 41 gives
        // two replacements and then the letter A.
        out += "\\ufffd";
        ++i;
      } else {
        out.append(s.substr(i, len));
        i += len;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  return out + "\"";
}

std::string TextField(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void TOutput::Fail(int error) {
  if (failed_) return;
  failed_ = true;
  problem_ = error != 0 ? std::strerror(error) : "write error";
}

bool TOutput::Write(std::string_view bytes) {
  if (failed_) return false;
  if (bytes.empty()) return true;
  // A stale errno would give a wrong reason; zero makes Fail fall back to "write error".
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) Fail(errno);
  return !failed_;
}

bool TOutput::Flush() {
  if (failed_) return false;
  errno = 0;
  // The stream's error flag also reveals a failure from before this flush.
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) Fail(errno);
  return !failed_;
}

}  // namespace KorvoHost
