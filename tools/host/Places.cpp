#include "tools/host/Places.h"

#include <cctype>
#include <cstdlib>

#ifdef KORVO_HOST_PO
#include <iconv.h>
#endif

namespace KorvoHost {
namespace {

// One decoded byte and where its first raw byte stands.
struct TByte {
  char Value;
  std::uint32_t Line;
  std::uint32_t Column;
};

// Column bookkeeping over raw UTF-8: continuation bytes do not start a character.
struct TCursor {
  std::uint32_t Line;
  std::uint32_t Column = 1;
  void Advance(char c) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++Column;
  }
};

std::size_t LineOfOrigin(const std::string& origin) {
  const std::size_t colon = origin.find_last_of(':');
  if (colon == std::string::npos) return 0;
  return static_cast<std::size_t>(std::strtoul(origin.c_str() + colon + 1, nullptr, 10));
}

// The decoded bytes back as UTF-16 units, each placed where its first byte stands; false when
// they do not give Target exactly.
bool PlaceUnits(const std::vector<TByte>& bytes, THostSegment& s) {
  std::string raw;
  raw.reserve(bytes.size());
  for (const TByte& b : bytes) raw += b.Value;
  std::u16string decoded;
  if (!DecodeUtf8Strict(raw, decoded) || decoded != s.Target) return false;
  std::vector<TTextPlace> places;
  places.reserve(decoded.size());
  std::size_t i = 0;
  for (std::size_t unit = 0; unit < decoded.size(); ++unit) {
    places.push_back({static_cast<std::uint32_t>(unit), bytes[i].Line, bytes[i].Column});
    const unsigned char c = static_cast<unsigned char>(bytes[i].Value);
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (len == 4 && unit + 1 < decoded.size()) {
      ++unit;  // the low surrogate stands where the pair does
      places.push_back({static_cast<std::uint32_t>(unit), bytes[i].Line, bytes[i].Column});
    }
    i += len;
  }
  s.TargetPlaces = std::move(places);
  return true;
}

bool TsvPlaces(THostSegment& s, const TFileText& f, std::size_t line) {
  const std::string& t = f.Text();
  std::size_t p = f.LineStart(line);
  if (p == std::string::npos) return false;
  if (line == 1 && t.compare(0, 3, "\xEF\xBB\xBF") == 0) p += 3;
  TCursor at{static_cast<std::uint32_t>(line)};
  for (int tabs = 0; tabs < 2 && p < t.size() && t[p] != '\n'; ++p) {
    if (t[p] == '\t') ++tabs;
    at.Advance(t[p]);
  }
  std::vector<TByte> bytes;
  while (p < t.size() && t[p] != '\n' &&
         !(t[p] == '\r' && (p + 1 == t.size() || t[p + 1] == '\n'))) {
    if (t[p] == '\\' && p + 1 < t.size()) {
      const char e = t[p + 1];
      bytes.push_back({e == 'n'   ? '\n'
                       : e == 'r' ? '\r'
                       : e == 't' ? '\t'
                                  : e,
                       at.Line, at.Column});
      at.Column += 2;
      p += 2;
      continue;
    }
    bytes.push_back({t[p], at.Line, at.Column});
    at.Advance(t[p]);
    ++p;
  }
  return PlaceUnits(bytes, s);
}

// A C-style escape of a PO string at t[p] (the backslash); the decoded byte and its raw length.
bool PoEscape(const std::string& t, std::size_t p, char& value, std::size_t& length) {
  if (p + 1 >= t.size()) return false;
  const char e = t[p + 1];
  static const char From[] = "ntrabfv\"\\?'";
  static const char To[] = "\n\t\r\a\b\f\v\"\\?'";
  for (int i = 0; From[i] != 0; ++i) {
    if (e == From[i]) {
      value = To[i];
      length = 2;
      return true;
    }
  }
  if (e >= '0' && e <= '7') {
    int v = 0;
    std::size_t q = p + 1;
    while (q < t.size() && q < p + 4 && t[q] >= '0' && t[q] <= '7') v = v * 8 + (t[q++] - '0');
    value = static_cast<char>(v);
    length = q - p;
    return true;
  }
  if (e == 'x') {
    int v = 0;
    std::size_t q = p + 2;
    while (q < t.size() && std::isxdigit(static_cast<unsigned char>(t[q])) != 0) {
      const char c = t[q++];
      v = v * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (q == p + 2) return false;
    value = static_cast<char>(v);
    length = q - p;
    return true;
  }
  return false;
}

bool PoPlaces(THostSegment& s, const TFileText& f, std::size_t line) {
  const std::string& t = f.Text();
  // Which msgstr: a plural form's id ends in [n].
  std::string keyword = "msgstr";
  if (const std::size_t open = s.Id.rfind('['); open != std::string::npos && s.Id.back() == ']') {
    keyword += s.Id.substr(open);
  }
  // The entry's msgstr keyword, at or after the origin line and before the next entry.
  std::size_t p = std::string::npos;
  std::size_t l = line;
  for (; l <= f.LineCount(); ++l) {
    std::size_t q = f.LineStart(l);
    while (q < t.size() && (t[q] == ' ' || t[q] == '\t')) ++q;
    if (t.compare(q, keyword.size(), keyword) == 0 && q + keyword.size() < t.size() &&
        (t[q + keyword.size()] == ' ' || t[q + keyword.size()] == '\t' ||
         t[q + keyword.size()] == '"')) {
      p = q + keyword.size();
      break;
    }
    // The next entry begins: this one has no such form.
    if (l > line && (t.compare(q, 7, "msgctxt") == 0 ||
                     (t.compare(q, 5, "msgid") == 0 && q + 5 < t.size() &&
                      (t[q + 5] == ' ' || t[q + 5] == '\t' || t[q + 5] == '"')))) {
      return false;
    }
  }
  if (p == std::string::npos) return false;
  std::vector<TByte> bytes;
  TCursor at{static_cast<std::uint32_t>(l)};
  at.Column = static_cast<std::uint32_t>(p - f.LineStart(l)) + 1;
  // Then quoted strings, on this line and on the continuation lines.
  for (;;) {
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t' || t[p] == '\r')) {
      ++p;
      ++at.Column;
    }
    if (p < t.size() && t[p] == '\n') {
      ++p;
      ++at.Line;
      at.Column = 1;
      continue;
    }
    if (p >= t.size() || t[p] != '"') break;
    ++p;
    ++at.Column;
    while (p < t.size() && t[p] != '"' && t[p] != '\n') {
      if (t[p] == '\\') {
        char v = 0;
        std::size_t len = 0;
        if (!PoEscape(t, p, v, len)) return false;
        bytes.push_back({v, at.Line, at.Column});
        at.Column += static_cast<std::uint32_t>(len);
        p += len;
        continue;
      }
      bytes.push_back({t[p], at.Line, at.Column});
      at.Advance(t[p]);
      ++p;
    }
    if (p >= t.size() || t[p] != '"') return false;
    ++p;
    ++at.Column;
  }
  return PlaceUnits(bytes, s);
}

#ifdef KORVO_HOST_PO
// A PO file in another charset than UTF-8, converted whole: lines and characters stay where they
// are, so columns in characters come out the same.
std::string PoAsUtf8(std::string text) {
  const std::size_t at = text.find("charset=");
  if (at == std::string::npos) return text;
  std::size_t end = at + 8;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 ||
                               text[end] == '-' || text[end] == '_' || text[end] == '.')) {
    ++end;
  }
  std::string charset = text.substr(at + 8, end - at - 8);
  for (char& c : charset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (charset.empty() || charset == "UTF-8" || charset == "UTF8" || charset == "CHARSET" ||
      charset == "ASCII" || charset == "US-ASCII") {
    return text;
  }
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out(text.size() * 4 + 4, '\0');
  char* ip = text.data();
  std::size_t il = text.size();
  char* op = out.data();
  std::size_t ol = out.size();
  const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return text;
  out.resize(out.size() - ol);
  return out;
}
#endif

}  // namespace

TFileText::TFileText(std::string text, TFormat format) : text_(std::move(text)), format_(format) {
#ifdef KORVO_HOST_PO
  if (format_ == TFormat::Po) text_ = PoAsUtf8(std::move(text_));
#endif
  starts_.push_back(0);
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '\n' && i + 1 < text_.size()) starts_.push_back(i + 1);
  }
}

std::size_t TFileText::LineStart(std::size_t line) const {
  if (line == 0 || line > starts_.size()) return std::string::npos;
  return starts_[line - 1];
}

bool FindTargetPlaces(THostSegment& segment, const TFileText& file) {
  const std::size_t line = LineOfOrigin(segment.Origin);
  if (line == 0) return false;
  switch (file.Format()) {
    case TFormat::Tsv:
      return TsvPlaces(segment, file, line);
    case TFormat::Po:
      return PoPlaces(segment, file, line);
    default:
      return false;
  }
}

}  // namespace KorvoHost
