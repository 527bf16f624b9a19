// Bounded reading of a bilingual file: a device or a pipe that never ends, or a file far larger
// than any job, is refused with a message instead of exhausting the memory.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tools/host/HostInput.h"

namespace KorvoHost {
namespace {

std::string SizeText(std::size_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
  }
  return std::to_string(bytes) + " bytes";
}

// UTF-16 announces itself in its first two bytes: a byte order mark, or the '<' that starts
// every XML document next to a zero byte.
bool StartsWide(const std::string& head) {
  if (head.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(head[0]);
  const auto b1 = static_cast<unsigned char>(head[1]);
  return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || (b0 == '<' && b1 == 0) ||
         (b0 == 0 && b1 == '<');
}

}  // namespace

bool ReadableOnlyOnce(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
  const std::filesystem::file_status status = std::filesystem::status(fsPath, ec);
  if (ec || !std::filesystem::exists(status)) return false;
  return !std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status);
}

std::size_t LineOfNul(const std::string& text) {
  const void* nul = std::memchr(text.data(), 0, text.size());
  if (nul == nullptr) return 0;
  const auto end = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
  std::size_t line = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

bool ReadWholeFile(const std::string& path, std::string& contents, TInputError& error,
                   TNulBytes nul, std::size_t limit) {
  contents.clear();
  const std::string tooLarge =
      path + ": the file is larger than " + SizeText(limit) + ", the most the host reads";
  std::error_code ec;
  // File names are UTF-8 in the host on every platform.
  const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
  if (std::filesystem::is_regular_file(fsPath, ec)) {
    const std::uintmax_t size = std::filesystem::file_size(fsPath, ec);
    if (!ec && size > limit) {
      error.Message = tooLarge;
      return false;
    }
    if (!ec) contents.reserve(static_cast<std::size_t>(size));
  }
#ifdef _WIN32
  // The wide call keeps every letter of the name, whatever the system code page.
  FILE* f = _wfopen(fsPath.c_str(), L"rb");
#else
  FILE* f = std::fopen(path.c_str(), "rb");
#endif
  if (f == nullptr) {
    error.Message = path + ": cannot read the file (" + std::strerror(errno) + ")";
    return false;
  }
  const std::string nulMessage = ": NUL byte in the file; no text may hold one";
  // Until the first two bytes are in, a wide file cannot be told from a narrow one.
  bool decided = nul == TNulBytes::Refused;
  bool wide = false;
  char buf[65536];
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n == 0) break;
    if (contents.size() + n > limit) {
      error.Message = tooLarge;
      ok = false;
      break;
    }
    contents.append(buf, n);
    bool look = false;
    if (!decided && contents.size() >= 2) {
      decided = true;
      wide = StartsWide(contents);
      look = !wide && std::memchr(contents.data(), 0, contents.size()) != nullptr;
    } else if (decided && !wide) {
      look = std::memchr(buf, 0, n) != nullptr;
    }
    if (look) {
      error.Message = path + ":" + std::to_string(LineOfNul(contents)) + nulMessage;
      ok = false;
      break;
    }
  }
  if (ok && std::ferror(f) != 0) {
    error.Message = path + ": cannot read the file (" + std::strerror(errno) + ")";
    ok = false;
  }
  std::fclose(f);
  if (ok && !decided && LineOfNul(contents) != 0) {
    error.Message = path + ":1" + nulMessage;
    ok = false;
  }
  if (!ok) contents.clear();
  return ok;
}

}  // namespace KorvoHost
