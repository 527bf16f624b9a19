/*
 * Brings a file's bytes to UTF-8 in one of three ways: a plain copy, a hand-written UTF-16
 * decoder, or a table or library lookup by charset name. XmlToUtf8 picks the way from the first
 * bytes and turns to the XML declaration only when they show neither a byte order mark nor UTF-16.
 * CharsetToUtf8 can also be called alone with a known name. No state is kept between calls.
 */
#include "tools/host/TextEncoding.h"

#ifndef _WIN32
#include <iconv.h>
#endif

#include <cstdint>

#include "platform/Text.h"

namespace KorvoHost {
namespace {

// Shifts ASCII letters only, so matching charset names does not depend on the locale.
std::string Upper(const std::string& s) {
  std::string u;
  for (char c : s) u += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return u;
}

// UTF-16 bytes from Start on; false on an odd length or an unpaired surrogate.
bool Utf16BytesToUtf8(const std::string& bytes, std::size_t start, bool bigEndian,
                      std::string& out) {
  if ((bytes.size() - start) % 2 != 0) return false;
  out.clear();
  out.reserve(bytes.size() - start);
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  for (std::size_t i = start; i < bytes.size(); i += 2) {
    std::uint32_t u = unit(i);
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      // The length is even, so i + 2 inside the buffer means that both bytes of the low half are
      // there.
      if (i + 2 >= bytes.size()) return false;
      const std::uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Each half gives ten bits: D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra step of i below skips the low half, which would otherwise be refused as unpaired.
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(u, out);
  }
  return true;
}

// The encoding named in an XML declaration at the start of Text, or "" when none is named.
std::string DeclaredEncoding(const std::string& text) {
  if (text.compare(0, 5, "<?xml") != 0) return "";
  const std::size_t end = text.find("?>");
  if (end == std::string::npos) return "";
  const std::string decl = text.substr(0, end);
  std::size_t p = decl.find("encoding");
  if (p == std::string::npos) return "";
  // The 8 is the length of "encoding"; blanks are allowed on both sides of the equals sign.
  p = decl.find_first_not_of(" \t\r\n", p + 8);
  if (p == std::string::npos || decl[p] != '=') return "";
  p = decl.find_first_not_of(" \t\r\n", p + 1);
  if (p == std::string::npos || (decl[p] != '"' && decl[p] != '\'')) return "";
  const std::size_t close = decl.find(decl[p], p + 1);
  if (close == std::string::npos) return "";
  return decl.substr(p + 1, close - p - 1);
}

}  // namespace

bool IsUtf8Charset(const std::string& charset) {
  const std::string u = Upper(charset);
  // An empty name counts as UTF-8, so XML without a declared encoding is copied as it stands.
  return u.empty() || u == "UTF-8" || u == "UTF8" || u == "ASCII" || u == "US-ASCII";
}

bool CharsetToUtf8(const std::string& bytes, const std::string& charset, std::string& out) {
  if (IsUtf8Charset(charset)) {
    out = bytes;
    return true;
  }
#ifdef _WIN32
  // The Windows build converts through the system's code pages: the 8-bit charsets a translation
  // file names, by their Windows numbers.
  static const struct {
    const char* Name;
    std::uint32_t CodePage;
  } Charsets[] = {{"ISO-8859-1", 28591},  {"ISO8859-1", 28591},   {"LATIN1", 28591},
                  {"ISO-8859-2", 28592},  {"ISO8859-2", 28592},   {"LATIN2", 28592},
                  {"ISO-8859-15", 28605}, {"ISO8859-15", 28605},  {"KOI8-R", 20866},
                  {"WINDOWS-1250", 1250}, {"CP1250", 1250},       {"WINDOWS-1251", 1251},
                  {"CP1251", 1251},       {"WINDOWS-1252", 1252}, {"CP1252", 1252},
                  {"WINDOWS-1257", 1257}, {"CP1257", 1257}};
  // The table is in capitals, so "latin1" is found as LATIN1, code page 28591.
  const std::string name = Upper(charset);
  for (const auto& c : Charsets) {
    if (name == c.Name) {
      out = Norvik::Platform::Utf16ToUtf8(Norvik::Platform::ToUtf16(bytes, c.CodePage));
      return true;
    }
  }
  out.clear();
  return false;
#else
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input = bytes;
  // Four output bytes for each input byte let a single iconv call finish; one that ran out of room
  // would return -1 and be taken for bad input.
  out.assign(bytes.size() * 4 + 4, '\0');
  char* ip = input.data();
  std::size_t il = input.size();
  char* op = out.data();
  std::size_t ol = out.size();
  const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || il != 0) {
    out.clear();
    return false;
  }
  // ol is the room left over, so this cuts off the NUL padding.
  out.resize(out.size() - ol);
  return true;
#endif
}

bool XmlToUtf8(const std::string& bytes, std::string& out, std::string& problem) {
  // Past the end this gives 0x100, which equals no byte, so short and empty files fail the tests
  // below without length checks.
  const auto b = [&](std::size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u;
  };
  if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
    out = bytes.substr(3);
    return true;
  }
  const bool le = (b(0) == 0xFF && b(1) == 0xFE) || (b(0) == '<' && b(1) == 0);
  const bool be = (b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1) == '<');
  if (le || be) {
    // A file recognised by its "<" has no mark to skip and starts at 0; otherwise the two mark
    // bytes are dropped.
    const std::size_t start = b(0) == '<' || b(1) == '<' ? 0 : 2;
    if (!Utf16BytesToUtf8(bytes, start, be, out)) {
      problem = "the file is not valid UTF-16";
      return false;
    }
    return true;
  }
  const std::string declared = DeclaredEncoding(bytes);
  const std::string upper = Upper(declared);
  // UTF-16 has been handled above, and the declaration was just read one byte per character, so
  // such a name contradicts the bytes.
  if (upper.rfind("UTF-16", 0) == 0 || upper.rfind("UTF-32", 0) == 0 ||
      upper.rfind("UCS", 0) == 0) {
    problem = "the file declares the encoding " + declared + " but is not written in it";
    return false;
  }
  if (!CharsetToUtf8(bytes, declared, out)) {
    problem = "the file is not valid in its declared encoding " + declared;
    return false;
  }
  return true;
}

}  // namespace KorvoHost
