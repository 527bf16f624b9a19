/*
 * Converts text between UTF-16 and 8-bit code pages on top of iconv. A call fetches the Codec of
 * its code page, which is built on first use and then shared by all threads. The codec takes one
 * of three ways: hand-written UTF-8, a pair of look-up tables for a single-byte page, or a new
 * iconv descriptor per call for the rest. Input that cannot be converted is replaced, by U+FFFD
 * towards UTF-16 and by a question mark towards pages other than UTF-8, so callers get no error to
 * handle.
 */
#include "platform/posix/CodePages.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Text.h"

namespace Norvik::Platform::Posix {
namespace {

constexpr char16_t Replacement16 = 0xFFFD;
constexpr char Replacement8 = '?';

std::string LocaleCodeset() {
  // The environment's locale, whether or not the host called setlocale.
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  // The name is copied before freelocale, after which the text nl_langinfo_l returned may no
  // longer be valid.
  std::string codeset = nl_langinfo_l(CODESET, loc);
  freelocale(loc);
  return codeset.empty() ? "ANSI_X3.4-1968" : codeset;
}

// Hyphens, underscores and ASCII case are ignored, so "UTF-8", "utf8" and "utf_8" from a locale
// all select the hand-written codec.
bool IsUtf8Name(const std::string& name) {
  std::string n;
  for (char c : name) {
    if (c != '-' && c != '_') n += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return n == "UTF8";
}

// Generic conversion through iconv, one code unit (or byte) replaced at a time on failure.
std::u16string IconvToUtf16(const std::string& from, std::string_view bytes) {
  std::u16string out;
  iconv_t cd = iconv_open("UTF-16LE", from.c_str());
  // Without a converter for this name, ASCII still passes and each other byte becomes U+FFFD.
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (char c : bytes) out += static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : Replacement16;
    return out;
  }
  std::string in(bytes);
  char* ip = in.data();
  std::size_t il = in.size();
  // Four output bytes per input byte; should that fall short, iconv reports E2BIG and the loop
  // goes on with the buffer emptied.
  std::string buf(in.size() * 4 + 16, '\0');
  while (il > 0) {
    char* op = buf.data();
    std::size_t ol = buf.size();
    std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    // Output made before an error is taken over first, so the replacement lands at the right place
    // in the text.
    std::size_t produced = buf.size() - ol;
    for (std::size_t i = 0; i + 1 < produced; i += 2) {
      out += static_cast<char16_t>(static_cast<unsigned char>(buf[i]) |
                                   (static_cast<unsigned char>(buf[i + 1]) << 8));
    }
    // iconv leaves ip at the sequence it could not convert, also when the input ends in the middle
    // of one. Dropping one byte guarantees that the loop advances, and the call with null pointers
    // returns the descriptor to its initial state.
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += Replacement16;
      ++ip;
      --il;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::string IconvFromUtf16(const std::string& to, std::u16string_view text) {
  std::string out;
  iconv_t cd = iconv_open(to.c_str(), "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (char16_t u : text) out += u < 0x80 ? static_cast<char>(u) : Replacement8;
    return out;
  }
  // The bytes are laid out low half first to match the name UTF-16LE, whatever the byte order of
  // the machine.
  std::string in;
  in.reserve(text.size() * 2);
  for (char16_t u : text) {
    in += static_cast<char>(u & 0xFF);
    in += static_cast<char>(u >> 8);
  }
  char* ip = in.data();
  std::size_t il = in.size();
  std::string buf(text.size() * 8 + 16, '\0');
  while (il > 0) {
    char* op = buf.data();
    std::size_t ol = buf.size();
    std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    out.append(buf.data(), buf.size() - ol);
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += Replacement8;
      // Skip one code unit, or a whole surrogate pair.
      std::size_t skip = 2;
      if (il >= 4) {
        char16_t u = static_cast<char16_t>(static_cast<unsigned char>(ip[0]) |
                                           (static_cast<unsigned char>(ip[1]) << 8));
        if (u >= 0xD800 && u <= 0xDBFF) skip = 4;
      }
      skip = std::min(skip, il);
      ip += skip;
      il -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// A single-byte code page as two tables, built once.
struct SingleByte {
  // A byte that the code page leaves undefined holds U+FFFD.
  std::array<char16_t, 256> toUnicode{};
  // Byte of every code unit, -1 where the code page has none: one look-up per character.
  std::array<std::int16_t, 65536> fromUnicode;
  // Zero is a real byte value, so the mark for "none" must be filled in; zeroed entries would
  // encode unknown characters as NUL.
  SingleByte() { fromUnicode.fill(-1); }
};

// Nothing changes after construction, so threads share one object without a lock. single_ stays
// null both for a page that does not fit the tables and for a name iconv does not know; the iconv
// functions then serve each call, and an unknown name ends in their ASCII-only branch.
class Codec {
 public:
  explicit Codec(std::uint32_t codePage) : name_(IconvName(codePage)) {
    utf8_ = IsUtf8Name(name_);
    if (!utf8_) BuildSingleByte();
  }

  std::u16string Decode(std::string_view bytes) const {
    if (utf8_) return DecodeUtf8(bytes);
    if (!single_) return IconvToUtf16(name_, bytes);
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      out[i] = single_->toUnicode[static_cast<unsigned char>(bytes[i])];
    }
    return out;
  }

  std::string Encode(std::u16string_view text) const {
    if (utf8_) return EncodeUtf8(text);
    if (!single_) return IconvFromUtf16(name_, text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      char16_t u = text[i];
      const std::int16_t b = single_->fromUnicode[u];
      if (b >= 0) {
        out += static_cast<char>(b);
      } else {
        out += Replacement8;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
          ++i;
        }
      }
    }
    return out;
  }

 private:
  // Tries each byte value on its own and keeps the tables only if no byte shows that the page
  // needs more than one byte per character.
  void BuildSingleByte() {
    iconv_t cd = iconv_open("UTF-16LE", name_.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    auto table = std::make_unique<SingleByte>();
    bool single = true;
    for (int b = 0; b < 256 && single; ++b) {
      char in = static_cast<char>(b);
      char outBuf[8];
      char* ip = &in;
      std::size_t il = 1;
      char* op = outBuf;
      std::size_t ol = sizeof outBuf;
      std::size_t r = iconv(cd, &ip, &il, &op, &ol);
      // Resets the descriptor so that a byte just tried cannot affect how the next one is read.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      std::size_t produced = sizeof outBuf - ol;
      if (r == static_cast<std::size_t>(-1)) {
        if (errno == EINVAL) single = false;  // a lead byte: not a single-byte code page
        // No reverse entry is made for an undefined byte, so it decodes to U+FFFD but U+FFFD does
        // not encode back to it.
        table->toUnicode[b] = Replacement16;
        continue;
      }
      // A byte that gives no unit, or more than one, does not fit a table of single units, so the
      // whole page is left to iconv.
      if (produced != 2) {
        single = false;
        continue;
      }
      char16_t u = static_cast<char16_t>(static_cast<unsigned char>(outBuf[0]) |
                                         (static_cast<unsigned char>(outBuf[1]) << 8));
      table->toUnicode[b] = u;
      // Where two bytes decode to the same unit, the lower byte is the one used for encoding.
      if (table->fromUnicode[u] < 0) table->fromUnicode[u] = static_cast<std::int16_t>(b);
    }
    iconv_close(cd);
    if (single) single_ = std::move(table);
  }

  std::string name_;
  bool utf8_ = false;
  std::unique_ptr<SingleByte> single_;
};

const Codec& GetCodec(std::uint32_t codePage) {
  // Conversions come in long runs over a few code pages (a check alternates UTF-8 and the
  // dictionary's): each thread remembers the last few, so that threads rarely meet at the lock.
  struct TRecent {
    std::uint32_t page = 0;
    const Codec* codec = nullptr;
  };
  thread_local std::array<TRecent, 4> recent{};
  thread_local std::size_t next = 0;
  for (const TRecent& r : recent) {
    // The null test is needed because an unused entry also carries page 0, which is a valid
    // request.
    if (r.codec != nullptr && r.page == codePage) return *r.codec;
  }
  static std::mutex mutex;
  static std::map<std::uint32_t, std::unique_ptr<Codec>> codecs;
  std::lock_guard<std::mutex> lock(mutex);
  // The codec is built under the lock, so two threads cannot build the same page twice. Entries
  // are not removed, which keeps the pointers in each thread's recent list valid. Page 0 therefore
  // keeps the locale's codeset found at its first use.
  auto& slot = codecs[codePage];
  if (!slot) slot = std::make_unique<Codec>(codePage);
  recent[next] = {codePage, slot.get()};
  // The slots are refilled in turn: a fifth page displaces the first, which then costs a locked
  // look-up again.
  next = (next + 1) % recent.size();
  return *slot;
}

}  // namespace

// Gives only a name; whether iconv knows it shows when a descriptor is opened.
std::string IconvName(std::uint32_t codePage) {
  switch (codePage) {
    case 0:
      return LocaleCodeset();
    case 65001:
      return "UTF-8";
    case 65000:
      return "UTF-7";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    case 28603:
      return "ISO-8859-13";
    case 28605:
      return "ISO-8859-15";
    default:
      // The last digit is the part number: 28592 gives ISO-8859-2.
      if (codePage >= 28591 && codePage <= 28599) {
        return "ISO-8859-" + std::to_string(codePage - 28590);
      }
      if (codePage >= 1250 && codePage <= 1258) return "CP" + std::to_string(codePage);
      return "CP" + std::to_string(codePage);
  }
}

std::u16string DecodeUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    // C0 and C1 could only start overlong forms and 80 to BF are continuation bytes, so neither
    // can lead. With C2 as the lowest two-byte lead, the range check below needs no case for
    // length 2.
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (c > 0xF4) len = 0;
    std::uint32_t cp = len == 4 ? (c & 0x07u) : len == 3 ? (c & 0x0Fu) : (c & 0x1Fu);
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Rejects overlong forms, surrogates written as three bytes, and values above U+10FFFF.
    if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))) {
      ok = false;
    }
    // Only one byte is skipped, so decoding resumes at the next one: a text cut off after E2 82
    // gives two U+FFFD.
    if (!ok) {
      out += Replacement16;
      ++i;
      continue;
    }
    // U+1F600 leaves F600, whose upper bits 3D give D83D and whose lower ten bits 200 give DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The reverse of the split in DecodeUtf8: D83D DE00 gives 10000 + F400 + 200 = 1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate half
    }
    AppendUtf8(cp, out);
  }
  return out;
}

}  // namespace Norvik::Platform::Posix

namespace Norvik::Platform {

std::u16string ToUtf16(std::string_view bytes, std::uint32_t codePage) {
  return Posix::GetCodec(codePage).Decode(bytes);
}

std::string FromUtf16(std::u16string_view text, std::uint32_t codePage) {
  return Posix::GetCodec(codePage).Encode(text);
}

std::string Utf8ToCodePage(std::string_view utf8, std::uint32_t codePage) {
  const auto& codec = Posix::GetCodec(codePage);
  // Goes through UTF-16 even when the target is UTF-8, so malformed input comes out as valid UTF-8
  // with U+FFFD in place of the bad bytes.
  return codec.Encode(Posix::DecodeUtf8(utf8));
}

}  // namespace Norvik::Platform
