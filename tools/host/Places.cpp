/*
 * Finds a segment's target text again in the raw file and records the line and column where its
 * stretches of characters begin. A TFileText is built first, with its text converted where needed
 * and its lines and XLIFF units indexed. FindTargetPlaces then picks a routine by format, which
 * undoes the escapes into bytes that each carry a raw position. The decoded text must equal the
 * segment's Target exactly; only then are the places stored, so a failed search leaves the
 * segment's places as they were.
 */
#include "tools/host/Places.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "tools/host/TextEncoding.h"

namespace KorvoHost {
namespace {

// One decoded byte and where its first raw byte stands.
struct TByte {
  // An escape that decodes to several bytes gives each of them the same place: &#233; becomes C3
  // A9, both standing at the ampersand.
  char Value;
  std::uint32_t Line;
  std::uint32_t Column;
};

// Column bookkeeping over raw UTF-8: continuation bytes do not start a character.
struct TCursor {
  std::uint32_t Line;
  std::uint32_t Column = 1;
  // The lead byte moves the column, so the continuation bytes of a plain character are recorded
  // one column too far on. That does no harm, as PlaceUnits reads positions at lead bytes only.
  // Line feeds are left to the caller, who has to change Line and reset Column.
  void Advance(char c) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++Column;
  }
};

std::size_t LineOfOrigin(const std::string& origin) {
  // The last colon counts, because a path may hold others: "C:/sl.po:42" gives 42. Without a
  // colon, or without digits after it, the result is 0, which stands for no known line.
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
  // Strict decoding also protects the walk below, which trusts each lead byte for the length of
  // its character and indexes bytes without a check.
  if (!DecodeUtf8Strict(raw, decoded) || decoded != s.Target) return false;
  // Only where the text stops standing character for character in the file (an escape, an
  // entity, a tag, a new string) does a new place begin; walking from one place counts a line
  // feed as a new line and a surrogate pair as one character.
  std::vector<TTextPlace> places;
  std::uint32_t line = 0, column = 0;
  std::size_t i = 0;
  for (std::size_t unit = 0; unit < decoded.size(); ++unit) {
    const char16_t u = decoded[unit];
    const bool low = u >= 0xDC00 && u <= 0xDFFF;
    if (!low) {
      // Line and column hold where the next character would stand if nothing were escaped. For
      // a&amp;b from column 10, the ampersand is expected and found at 11, but b is expected at 12
      // and found at 16, so a second place begins at unit 2.
      if (places.empty() || bytes[i].Line != line || bytes[i].Column != column) {
        places.push_back({unit, bytes[i].Line, bytes[i].Column});
        line = bytes[i].Line;
        column = bytes[i].Column;
      }
      const unsigned char c = static_cast<unsigned char>(bytes[i].Value);
      // A character's bytes are passed at its first unit. The low half of a surrogate pair has
      // none of its own, so it moves neither i nor the column.
      i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    if (u == u'\n') {
      ++line;
      column = 1;
    } else if (!low) {
      ++column;
    }
  }
  s.TargetPlaces = std::move(places);
  return true;
}

bool TsvPlaces(THostSegment& s, const TFileText& f, std::size_t line) {
  const std::string& t = f.Text();
  std::size_t p = f.LineStart(line);
  if (p == std::string::npos) return false;
  // The byte order mark is skipped without moving the column, so the first character of the file
  // stays in column 1.
  if (line == 1 && t.compare(0, 3, "\xEF\xBB\xBF") == 0) p += 3;
  TCursor at{static_cast<std::uint32_t>(line)};
  // The target begins after the second tab. A tab inside a field is written as an escape, so
  // counting raw tabs is enough; with fewer than two, p stops at the line's end and the field is
  // empty.
  for (int tabs = 0; tabs < 2 && p < t.size() && t[p] != '\n'; ++p) {
    if (t[p] == '\t') ++tabs;
    at.Advance(t[p]);
  }
  std::size_t end = p;
  // A carriage return ends the field only as part of the line end or as the last byte of the file;
  // elsewhere it is text.
  while (end < t.size() && t[end] != '\n' &&
         !(t[end] == '\r' && (end + 1 == t.size() || t[end + 1] == '\n'))) {
    ++end;
  }
  if (std::memchr(t.data() + p, '\\', end - p) == nullptr) {
    // No escape: the field is the text byte for byte, in one stretch from its first column.
    thread_local std::string raw;
    // The buffers keep their capacity from call to call, and being per thread they can be used
    // while other threads place segments.
    thread_local std::u16string decoded;
    raw.assign(t, p, end - p);
    if (!DecodeUtf8Strict(raw, decoded) || decoded != s.Target) return false;
    s.TargetPlaces.clear();
    if (!decoded.empty()) s.TargetPlaces.push_back({0, at.Line, at.Column});
    return true;
  }
  std::vector<TByte> bytes;
  while (p < t.size() && t[p] != '\n' &&
         !(t[p] == '\r' && (p + 1 == t.size() || t[p + 1] == '\n'))) {
    if (t[p] == '\\' && p + 1 < t.size()) {
      const char e = t[p + 1];
      // An unknown escape stands for the character after the backslash, which also covers a
      // doubled backslash. For a\tb from column 7, the tab stands at 8 and b at 10.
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
  // From and To run in parallel: the character found at index i of one decodes to index i of the
  // other.
  for (int i = 0; From[i] != 0; ++i) {
    if (e == From[i]) {
      value = To[i];
      length = 2;
      return true;
    }
  }
  // At most three octal digits are read, while the hex form below takes as many as follow. \303
  // gives 3 * 64 + 3 = 195, the byte C3, with a raw length of 4; \303\251 together make one
  // character placed at the first backslash.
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
      // Setting bit 0x20 folds capitals to small letters, so both C and c give 12.
      v = v * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (q == p + 2) return false;
    value = static_cast<char>(v);
    length = q - p;
    return true;
  }
  return false;
}

// Goes from the origin line to the entry's msgstr keyword, then joins the quoted strings that
// follow it, each decoded byte keeping its own line and column.
bool PoPlaces(THostSegment& s, const TFileText& f, std::size_t line) {
  const std::string& t = f.Text();
  // Which msgstr: a plural form's id ends in [n].
  std::string keyword = "msgstr";
  // An id ending in [1] looks for msgstr[1]. The test in keywordAt for a blank or a quote after
  // the keyword keeps plain msgstr from matching a plural form.
  if (const std::size_t open = s.Id.rfind('['); open != std::string::npos && s.Id.back() == ']') {
    keyword += s.Id.substr(open);
  }
  // The entry's msgstr keyword: on the origin line or above it (the origin may be the line of the
  // first string that holds text), else below it, never in another entry.
  auto keywordAt = [&](std::size_t l) -> std::size_t {
    // The line must be one of the file's, since LineStart gives npos for others and compare would
    // throw; both loops below keep l within LineCount.
    std::size_t q = f.LineStart(l);
    while (q < t.size() && (t[q] == ' ' || t[q] == '\t')) ++q;
    if (t.compare(q, keyword.size(), keyword) == 0 && q + keyword.size() < t.size() &&
        (t[q + keyword.size()] == ' ' || t[q + keyword.size()] == '\t' ||
         t[q + keyword.size()] == '"')) {
      return q + keyword.size();
    }
    return std::string::npos;
  };
  auto entryBoundary = [&](std::size_t l) {
    std::size_t q = f.LineStart(l);
    while (q < t.size() && (t[q] == ' ' || t[q] == '\t' || t[q] == '\r')) ++q;
    if (q >= t.size() || t[q] == '\n') return true;  // a blank line
    // msgid needs a blank or a quote after it, so msgid_plural, which stands inside an entry, does
    // not count as a boundary.
    return t.compare(q, 7, "msgctxt") == 0 ||
           (t.compare(q, 5, "msgid") == 0 && q + 5 < t.size() &&
            (t[q + 5] == ' ' || t[q + 5] == '\t' || t[q + 5] == '"'));
  };
  std::size_t p = std::string::npos;
  std::size_t l = line;
  for (; l >= 1 && l <= f.LineCount(); --l) {
    if ((p = keywordAt(l)) != std::string::npos) break;
    // The origin line itself may be a boundary, such as the entry's msgid, so only lines above it
    // stop the search. With nothing found, the next loop looks downwards.
    if (l < line && entryBoundary(l)) break;
  }
  if (p == std::string::npos) {
    for (l = line + 1; l <= f.LineCount(); ++l) {
      if ((p = keywordAt(l)) != std::string::npos) break;
      if (entryBoundary(l)) return false;
    }
  }
  if (p == std::string::npos) return false;
  std::vector<TByte> bytes;
  TCursor at{static_cast<std::uint32_t>(l)};
  // Bytes can be counted as columns here, because only blanks and the keyword, all ASCII, stand
  // before p.
  at.Column = static_cast<std::uint32_t>(p - f.LineStart(l)) + 1;
  // Then quoted strings, on this line and on the continuation lines.
  for (;;) {
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t' || t[p] == '\r')) {
      ++p;
      ++at.Column;
    }
    // Passing the line feed lets the next quoted string continue the text, as strings on following
    // lines are joined. Whatever is neither blank nor a quote ends the msgstr.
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
    // A string has to close on its own line; a line feed or the end of the file before the quote
    // gives up the whole segment.
    if (p >= t.size() || t[p] != '"') return false;
    ++p;
    ++at.Column;
  }
  return PlaceUnits(bytes, s);
}

// Local name of the element whose start tag begins at t[p] ("<x:ph ..." -> "ph").
std::string ElementName(const std::string& t, std::size_t p) {
  std::size_t q = p + 1;
  if (q < t.size() && t[q] == '/') ++q;
  const std::size_t start = q;
  while (q < t.size() && t[q] != ' ' && t[q] != '\t' && t[q] != '\r' && t[q] != '\n' &&
         t[q] != '>' && t[q] != '/') {
    ++q;
  }
  std::string name = t.substr(start, q - start);
  const std::size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

// The value of attribute Name in the start tag at t[p, end), if it has one.
std::optional<std::string> AttributeOf(const std::string& t, std::size_t p, std::size_t end,
                                       const std::string& name) {
  for (std::size_t q = t.find(name, p); q != std::string::npos && q < end;
       q = t.find(name, q + 1)) {
    // A blank must stand before the name, so that "id" is not found inside xml:id. The match lies
    // after the tag's opening bracket, so q - 1 is a valid index.
    const char before = t[q - 1];
    std::size_t e = q + name.size();
    if (!(before == ' ' || before == '\t' || before == '\n' || before == '\r')) continue;
    while (e < end && (t[e] == ' ' || t[e] == '\t')) ++e;
    if (e >= end || t[e] != '=') continue;
    ++e;
    while (e < end && (t[e] == ' ' || t[e] == '\t')) ++e;
    if (e >= end || (t[e] != '"' && t[e] != '\'')) continue;
    const std::size_t close = t.find(t[e], e + 1);
    if (close == std::string::npos || close >= end) return std::nullopt;
    return t.substr(e + 1, close - e - 1);
  }
  return std::nullopt;
}

bool IsInlineCode(const std::string& name) {
  // Elements not listed, such as g or mrk, are read through by XliffPlaces: their tags are dropped
  // and their content is kept as text.
  static const char* const Codes[] = {"ph", "bpt", "ept", "it", "sc", "ec",
                                      "sm", "em",  "x",   "bx", "ex"};
  for (const char* c : Codes) {
    if (name == c) return true;
  }
  return false;
}

// Start of the next element named Name (local name) at or after p and before limit.
std::size_t NextElement(const std::string& t, std::size_t p, std::size_t limit,
                        const std::string& name) {
  for (std::size_t q = t.find('<', p); q != std::string::npos && q < limit;
       q = t.find('<', q + 1)) {
    if (q + 1 < t.size() && t[q + 1] != '/' && ElementName(t, q) == name) return q;
  }
  return std::string::npos;
}

bool XliffPlaces(THostSegment& s, const TFileText& f) {
  const std::string& t = f.Text();
  // 1.2: <trans-unit id="ID">; 2.0: <unit id="UNIT"> and its segment (by id or by number).
  std::string segment;
  std::size_t at = f.UnitAt(s.Id);
  if (at == std::string::npos) {
    // Cuts the id at its last slash, then at earlier ones, until the front part names a unit. For
    // "u1/2" that is unit u1 with segment 2, and a segment id may itself hold slashes.
    for (std::size_t slash = s.Id.rfind('/'); slash != std::string::npos && slash > 0;
         slash = s.Id.rfind('/', slash - 1)) {
      at = f.UnitAt(s.Id.substr(0, slash));
      if (at != std::string::npos && ElementName(t, at) == "unit") {
        segment = s.Id.substr(slash + 1);
        break;
      }
      at = std::string::npos;
      if (slash == 0) break;
    }
  }
  if (at == std::string::npos) return false;
  std::size_t unitEnd = t.find(ElementName(t, at) == "unit" ? "</unit" : "</trans-unit", at);
  if (unitEnd == std::string::npos) unitEnd = t.size();
  if (ElementName(t, at) == "unit") {
    // The segment: by its id, else by its number (the first when none is given).
    std::size_t number = 0, wanted = 1;
    bool byNumber = segment.empty() || segment.find_first_not_of("0123456789") == std::string::npos;
    if (byNumber && !segment.empty()) wanted = std::stoul(segment);
    std::size_t found = std::string::npos;
    for (std::size_t q = NextElement(t, at, unitEnd, "segment"); q != std::string::npos;
         q = NextElement(t, q + 1, unitEnd, "segment")) {
      ++number;
      const std::optional<std::string> id = AttributeOf(t, q, t.find('>', q), "id");
      if ((!segment.empty() && id && *id == segment) || (byNumber && number == wanted)) {
        found = q;
        break;
      }
    }
    if (found == std::string::npos) return false;
    at = found;
  }
  const std::size_t target = NextElement(t, at, unitEnd, "target");
  if (target == std::string::npos) return false;
  std::size_t p = t.find('>', target);
  // A self-closing target holds no text to place.
  if (p == std::string::npos || t[p - 1] == '/') return false;
  ++p;
  // Line and column of t[p], counted from the start of its line.
  const std::size_t line = f.LineOf(p);
  TCursor cur{static_cast<std::uint32_t>(line)};
  for (std::size_t q = f.LineStart(line); q < p; ++q) cur.Advance(t[q]);
  std::vector<TByte> bytes;
  // From here on p moves only through this helper, so the cursor always describes the byte at p,
  // across line feeds too.
  auto skipTo = [&](std::size_t to) {
    for (; p < to && p < t.size(); ++p) {
      if (t[p] == '\n') {
        ++cur.Line;
        cur.Column = 1;
      } else {
        cur.Advance(t[p]);
      }
    }
  };
  // Counts the open elements whose content is read as text, so that an end tag met at depth 0 is
  // the target's own.
  int depth = 0;
  while (p < t.size()) {
    const char c = t[p];
    if (c == '<') {
      if (t.compare(p, 9, "<![CDATA[") == 0) {
        skipTo(p + 9);
        const std::size_t close = t.find("]]>", p);
        if (close == std::string::npos) return false;
        // Nothing is unescaped inside CDATA: an ampersand there is a plain character.
        while (p < close) {
          bytes.push_back({t[p], cur.Line, cur.Column});
          skipTo(p + 1);
        }
        skipTo(p + 3);
        continue;
      }
      // Comments are passed before tags are looked at, because a comment may contain a closing
      // bracket that would end a tag early.
      if (t.compare(p, 4, "<!--") == 0) {
        const std::size_t close = t.find("-->", p);
        if (close == std::string::npos) return false;
        skipTo(close + 3);
        continue;
      }
      const std::size_t end = t.find('>', p);
      if (end == std::string::npos) return false;
      const std::string name = ElementName(t, p);
      const bool closing = t[p + 1] == '/';
      const bool empty = t[end - 1] == '/';
      if (closing) {
        if (depth == 0) break;  // </target>
        --depth;
        skipTo(end + 1);
        continue;
      }
      if (name == "cp") {
        // 2.0: a code point that XML cannot carry.
        const std::optional<std::string> hex = AttributeOf(t, p, end, "hex");
        if (!hex) return false;
        const std::uint32_t cp =
            static_cast<std::uint32_t>(std::strtoul(hex->c_str(), nullptr, 16));
        std::u16string unitText;
        std::string utf8;
        AppendUtf8(cp, utf8);
        for (char b : utf8) bytes.push_back({b, cur.Line, cur.Column});
        skipTo(end + 1);
        if (!empty) {
          const std::size_t close = t.find('>', t.find("</", p));
          skipTo(close + 1);
        }
        continue;
      }
      if (IsInlineCode(name)) {
        // A code is a word boundary; what it holds is not text.
        bytes.push_back({' ', cur.Line, cur.Column});
        if (empty) {
          skipTo(end + 1);
          continue;
        }
        // Its end tag, past nested elements of its own kind.
        int nested = 0;
        std::size_t q = end + 1;
        for (;;) {
          q = t.find('<', q);
          if (q == std::string::npos) return false;
          const std::string inner = ElementName(t, q);
          const std::size_t innerEnd = t.find('>', q);
          if (innerEnd == std::string::npos) return false;
          // For <ph><ph>a</ph>b</ph> the inner start tag raises nested to 1, the first end tag
          // lowers it to 0 and the second ends the code.
          if (inner == name && t[q + 1] == '/') {
            if (nested == 0) {
              q = innerEnd + 1;
              break;
            }
            --nested;
          } else if (inner == name && t[innerEnd - 1] != '/') {
            ++nested;
          }
          q = innerEnd + 1;
        }
        skipTo(q);
        continue;
      }
      // A self-closing element has no end tag to lower the depth again, so it must not raise it.
      if (!empty) ++depth;
      skipTo(end + 1);
      continue;
    }
    if (c == '&') {
      const std::size_t semi = t.find(';', p);
      // Longer names are given up early. The highest code point fits easily: in &#x10FFFF; the
      // semicolon stands 9 bytes after the ampersand.
      if (semi == std::string::npos || semi - p > 12) return false;
      const std::string name = t.substr(p + 1, semi - p - 1);
      std::string utf8;
      if (name == "lt") {
        utf8 = "<";
      } else if (name == "gt") {
        utf8 = ">";
      } else if (name == "amp") {
        utf8 = "&";
      } else if (name == "quot") {
        utf8 = "\"";
      } else if (name == "apos") {
        utf8 = "'";
      } else if (!name.empty() && name[0] == '#') {
        const std::uint32_t cp =
            static_cast<std::uint32_t>(name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                                           ? std::strtoul(name.c_str() + 2, nullptr, 16)
                                           : std::strtoul(name.c_str() + 1, nullptr, 10));
        // Zero is also what strtoul returns when there are no digits, so a malformed reference
        // fails here as well.
        if (cp == 0 || cp > 0x10FFFF) return false;
        if (cp < 0x80) {
          utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
          // The code point is written as UTF-8 by hand. For 233, 0xC0 | 3 gives C3 and 0x80 | 0x29
          // gives A9.
          utf8 += static_cast<char>(0xC0 | (cp >> 6));
          utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
          utf8 += static_cast<char>(0xE0 | (cp >> 12));
          utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          utf8 += static_cast<char>(0xF0 | (cp >> 18));
          utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
          utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
      } else {
        return false;  // an entity of the document's own: the reader's text decides
      }
      for (char b : utf8) bytes.push_back({b, cur.Line, cur.Column});
      skipTo(semi + 1);
      continue;
    }
    bytes.push_back({c, cur.Line, cur.Column});
    skipTo(p + 1);
  }
  return PlaceUnits(bytes, s);
}

#ifdef KORVO_HOST_PO
// A PO file in another charset than UTF-8, converted whole: lines and characters stay where they
// are, so columns in characters come out the same.
std::string PoAsUtf8(std::string text) {
  const std::size_t at = text.find("charset=");
  if (at == std::string::npos) return text;
  // Skips the 8 characters of "charset=". In a header the name ends at the backslash of the \n
  // escape, so "charset=ISO-8859-2\n" gives ISO-8859-2.
  std::size_t end = at + 8;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 ||
                               text[end] == '-' || text[end] == '_' || text[end] == '.')) {
    ++end;
  }
  const std::string charset = text.substr(at + 8, end - at - 8);
  std::string utf8;
  // The template's unfilled CHARSET, a UTF-8 name and a failed conversion all leave the text as it
  // came.
  if (charset == "CHARSET" || IsUtf8Charset(charset) || !CharsetToUtf8(text, charset, utf8)) {
    return text;
  }
  return utf8;
}
#endif

}  // namespace

TFileText::TFileText(std::string text, TFormat format) : text_(std::move(text)), format_(format) {
#ifdef KORVO_HOST_PO
  // Conversion has to come before the indexing below, since line starts and unit offsets refer to
  // the converted text.
  if (format_ == TFormat::Po) text_ = PoAsUtf8(std::move(text_));
#endif
#ifdef KORVO_HOST_XLIFF
  if (format_ == TFormat::Xliff) {
    // UTF-16 or an 8-bit encoding: placed on the UTF-8 text the reader read.
    std::string utf8, problem;
    if (XmlToUtf8(text_, utf8, problem)) text_ = std::move(utf8);
  }
#endif
  starts_.push_back(0);
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  for (const char* p = begin; p < end;) {
    const auto* nl =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    // A line feed at the very end opens no further line: "a\nb\n" has the starts 0 and 2, so two
    // lines. An empty text still has one.
    if (nl == nullptr || nl + 1 >= end) break;
    starts_.push_back(static_cast<std::size_t>(nl + 1 - begin));
    p = nl + 1;
  }
  // Read from many threads at once: everything is indexed here.
  if (format_ == TFormat::Xliff) IndexUnits();
}

std::size_t TFileText::LineOf(std::size_t offset) const {
  return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                  starts_.begin());
}

void TFileText::IndexUnits() {
  for (std::size_t q = text_.find('<'); q != std::string::npos; q = text_.find('<', q + 1)) {
    if (q + 1 >= text_.size() || text_[q + 1] == '/' || text_[q + 1] == '!' ||
        text_[q + 1] == '?') {
      continue;
    }
    const std::string name = ElementName(text_, q);
    if (name != "trans-unit" && name != "unit") continue;
    const std::size_t end = text_.find('>', q);
    if (end == std::string::npos) break;
    if (std::optional<std::string> unit = AttributeOf(text_, q, end, "id")) {
      // When an id occurs twice, emplace keeps the first unit.
      units_.emplace(*unit, q);
    }
  }
}

std::size_t TFileText::UnitAt(const std::string& id) const {
  auto it = units_.find(id);
  return it == units_.end() ? std::string::npos : it->second;
}

std::size_t TFileText::LineStart(std::size_t line) const {
  if (line == 0 || line > starts_.size()) return std::string::npos;
  return starts_[line - 1];
}

bool FindTargetPlaces(THostSegment& segment, const TFileText& file) {
  const std::size_t line = LineOfOrigin(segment.Origin);
  // XLIFF segments are found by their id, so they can do without a line; the other formats start
  // their search from it.
  if (line == 0 && file.Format() != TFormat::Xliff) return false;
  switch (file.Format()) {
    case TFormat::Tsv:
      return TsvPlaces(segment, file, line);
    case TFormat::Po:
      return PoPlaces(segment, file, line);
    case TFormat::Xliff:
      return XliffPlaces(segment, file);
  }
  return false;
}

}  // namespace KorvoHost
