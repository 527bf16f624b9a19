/*
 * Prepares a text for word checking by overwriting placeholders with filler and dropping
 * accelerator markers. MaskMarkup makes one pass from left to right and calls PlaceholderAt, which
 * tries the matchers that the kind bits allow; each matcher returns the matched length, or 0 for
 * no match. Text and Origin grow together, one entry per UTF-16 unit kept, so WrittenOffset can
 * lead a position in the masked text back to the source. PlaceholderKindsOfFlag derives the kind
 * bits from a format flag.
 */
#include "tools/host/Markup.h"

#include "platform/UnicodeCategory.h"
#include "tools/host/HostOptions.h"

namespace KorvoHost {
namespace {

using Norvik::Platform::IsLetter;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsIdentStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool IsIdent(char16_t c) { return IsIdentStart(c) || IsDigit(c); }

// Counts the digits starting at p; a position at or past the end gives 0, so callers need no check
// of their own.
std::size_t Digits(const std::u16string& t, std::size_t p) {
  std::size_t q = p;
  while (q < t.size() && IsDigit(t[q])) ++q;
  return q - p;
}

// %[n$][flags][width][.precision][length]conversion, and %<PRIu64> as gettext writes it.
std::size_t PrintfAt(const std::u16string& t, std::size_t p, bool python) {
  // The unit at p is the percent sign, and the returned length includes it. In "%1$-5.2f" the
  // steps take 1$, the flag -, the width 5, the precision .2 and the conversion f, giving 8.
  const std::size_t n = t.size();
  std::size_t q = p + 1;
  if (q >= n) return 0;
  if (python && t[q] == u'(') {
    const std::size_t close = t.find(u')', q);
    if (close == std::u16string::npos || close == q + 1) return 0;
    for (std::size_t i = q + 1; i < close; ++i) {
      if (t[i] == u' ' || t[i] == u'%' || t[i] == u'\n') return 0;
    }
    q = close + 1;
  } else if (std::size_t d = Digits(t, q); d > 0 && q + d < n && t[q + d] == u'$') {
    // Digits count as an argument number only when $ follows; in "%10d" they are left for the
    // width step.
    q += d + 1;
  }
  while (q < n && (t[q] == u'-' || t[q] == u'+' || t[q] == u' ' || t[q] == u'#' || t[q] == u'0' ||
                   t[q] == u'\'' || t[q] == u'I')) {
    // A blank flag only counts when a conversion follows directly ("% d"), never "% of".
    if (t[q] == u' ' && !(q + 1 < n && (t[q + 1] == u'd' || t[q + 1] == u'i'))) return 0;
    ++q;
  }
  auto starOrDigits = [&] {
    if (q < n && t[q] == u'*') {
      ++q;
      // A star may name its own argument, as in "*2$".
      if (std::size_t d = Digits(t, q); d > 0 && q + d < n && t[q + d] == u'$') q += d + 1;
    } else {
      q += Digits(t, q);
    }
  };
  starOrDigits();
  if (q < n && t[q] == u'.') {
    ++q;
    starOrDigits();
  }
  if (q < n && t[q] == u'<') {
    // <PRId64>, <PRIuMAX> ...
    const std::size_t close = t.find(u'>', q);
    if (close == std::u16string::npos || t.compare(q + 1, 3, u"PRI") != 0) return 0;
    for (std::size_t i = q + 1; i < close; ++i) {
      if (!IsIdent(t[i])) return 0;
    }
    // The macro name already includes the conversion, so nothing more is read after the closing
    // bracket.
    return close + 1 - p;
  }
  // Longer prefixes must precede their own beginnings: if "l" came before "ll", "%lld" would leave
  // an l where the conversion is expected and be refused.
  static const char16_t* const Lengths[] = {u"hh", u"ll", u"I64", u"I32", u"h", u"l",
                                            u"L",  u"q",  u"j",   u"z",   u"Z", u"t"};
  for (const char16_t* len : Lengths) {
    const std::u16string_view l(len);
    if (t.compare(q, l.size(), l) == 0) {
      q += l.size();
      break;
    }
  }
  if (q >= n) return 0;
  static const std::u16string_view Conversions = u"diouxXeEfFgGaAcspnCSmr";
  if (Conversions.find(t[q]) == std::u16string_view::npos) return 0;
  if (t[q] == u'r' && !python) return 0;
  return q + 1 - p;
}

// {name} {0} {0,number,integer} {0:N2} {name!r:>10} {} {obj.attr} {list[0]}
std::size_t BraceAt(const std::u16string& t, std::size_t p, bool allowEmpty) {
  const std::size_t n = t.size();
  std::size_t q = p + 1;
  // A doubled brace is not a placeholder; MaskMarkup copies it as a pair.
  if (q >= n || t[q] == u'{') return 0;
  const std::size_t nameStart = q;
  if (IsDigit(t[q])) {
    q += Digits(t, q);
  } else if (IsIdentStart(t[q])) {
    while (q < n && (IsIdent(t[q]) || t[q] == u'.' || t[q] == u'[' || t[q] == u']')) ++q;
  }
  if (q == nameStart && !allowEmpty) return 0;
  if (q < n && t[q] == u'!') {
    // Skips the mark and one conversion letter without looking at the letter. This can move q past
    // the end, so the tests below compare with n before reading.
    q += 2;
  }
  // A nested opening brace stops the scan and refuses the match, so "{n, plural, one {# file}}" is
  // not masked as a whole and its words stay visible.
  if (q < n && (t[q] == u':' || t[q] == u',')) {
    while (q < n && t[q] != u'}' && t[q] != u'{' && t[q] != u'\n') ++q;
  }
  if (q >= n || t[q] != u'}') return 0;
  return q + 1 - p;
}

// %1 .. %99 and %L1 (Qt).
std::size_t QtAt(const std::u16string& t, std::size_t p) {
  std::size_t q = p + 1;
  if (q < t.size() && t[q] == u'L') ++q;
  const std::size_t d = Digits(t, q);
  // Three digits are refused outright, so "%100" is not read as "%10" and a zero. The test for d
  // == 0 comes first because q may be at the end of the text.
  if (d == 0 || d > 2 || t[q] == u'0') return 0;
  return q + d - p;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// %Y, %w: a percent sign and one letter that no other letter follows.
std::size_t PercentLetterAt(const std::u16string& t, std::size_t p) {
  if (p + 1 < t.size() && IsAsciiLetter(t[p + 1]) && !(p + 2 < t.size() && IsLetter(t[p + 2]))) {
    return 2;
  }
  return 0;
}

}  // namespace

std::uint32_t TMaskedText::WrittenOffset(std::size_t offset, std::size_t writtenLength) const {
  // The end of a word can lie just past the last masked unit, where Origin has no entry. "&File"
  // masks to "File" with origins 1 to 4: offset 0 gives 1, and offset 4 gives the written length,
  // 5.
  if (offset < Origin.size()) return Origin[offset];
  return static_cast<std::uint32_t>(writtenLength);
}

// Flags are compared whole, so "no-c-format" matches nothing and gives 0, as does any other flag
// not listed.
std::uint8_t PlaceholderKindsOfFlag(const std::string& flag) {
  static const char* const Printf[] = {
      "c-format",      "objc-format",          "php-format",
      "perl-format",   "gcc-internal-format",  "gfc-internal-format",
      "lua-format",    "javascript-format",    "boost-format",
      "awk-format",    "object-pascal-format", "smalltalk-format",
      "librep-format", "tcl-format",           "elisp-format",
      "ycp-format"};
  for (const char* f : Printf) {
    if (flag == f) return phPrintf;
  }
  if (flag == "python-format") return phPrintf | phPython;
  if (flag == "python-brace-format") return phPython;
  static const char* const Brace[] = {"qt-format",          "qt-plural-format", "kde-format",
                                      "kde-kuit-format",    "csharp-format",    "java-format",
                                      "java-printf-format", "c++-format"};
  for (const char* f : Brace) {
    if (flag == f) return flag == "java-printf-format" ? phPrintf : phBrace;
  }
  return 0;
}

std::size_t PlaceholderAt(const std::u16string& text, std::size_t pos, std::uint8_t kinds) {
  if (pos >= text.size()) return 0;
  const char16_t c = text[pos];
  if (c == u'%') {
    if (pos + 1 < text.size() && text[pos + 1] == u'%') return 0;
    std::size_t len = 0;
    // The order matters when several kinds are on: the printf matcher takes all four units of
    // "%1$s", whereas QtAt would stop after "%1". The looser percent-and-letter form is tried
    // last.
    if ((kinds & (phPrintf | phPython)) != 0) len = PrintfAt(text, pos, (kinds & phPython) != 0);
    if (len == 0 && (kinds & phBrace) != 0) len = QtAt(text, pos);
    if (len == 0 && (kinds & phStrftime) != 0) len = PercentLetterAt(text, pos);
    return len;
  }
  if (c == u'{' && (kinds & (phPython | phBrace)) != 0) {
    return BraceAt(text, pos, (kinds & phPython) != 0);
  }
  return 0;
}

TMaskedText MaskMarkup(const std::u16string& text, char16_t accelerator, std::uint8_t kinds) {
  TMaskedText m;
  m.Text.reserve(text.size());
  m.Origin.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char16_t c = text[i];
    // An accelerator of 0 means there is none. A marker at the very end of the text is kept as
    // ordinary text.
    if (accelerator != 0 && c == accelerator && i + 1 < n) {
      if (text[i + 1] == accelerator) {
        // A doubled marker is the character itself.
        for (int k = 0; k < 2; ++k) {
          m.Text += text[i];
          m.Origin.push_back(static_cast<std::uint32_t>(i));
          ++i;
        }
        continue;
      }
      // Only a marker directly before a letter is dropped, without an Origin entry; the ampersand
      // in "A & B" stays.
      if (IsLetter(text[i + 1])) {
        ++i;
        continue;
      }
    }
    if (kinds != 0 && (c == u'%' || c == u'{')) {
      if (c == u'%' && i + 1 < n && text[i + 1] == u'%') {
        // A doubled percent sign is the sign itself; written before a letter in a text that is
        // formatted twice ("%%f"), the letter is still a placeholder's.
        const std::size_t letter = (kinds & phStrftime) != 0 ? PercentLetterAt(text, i + 1) : 0;
        // With phStrftime on, "%%f" becomes "%%0", provided no letter follows the f; otherwise
        // just the two signs are copied.
        for (std::size_t k = 0; k < 2 + (letter > 0 ? 1 : 0); ++k) {
          m.Text += k < 2 ? text[i] : u'0';
          m.Origin.push_back(static_cast<std::uint32_t>(i));
          ++i;
        }
        continue;
      }
      // Taking both braces at once keeps the second from opening a placeholder, so the word in
      // "{{name}}" is still checked.
      if (c == u'{' && i + 1 < n && text[i + 1] == u'{') {
        for (int k = 0; k < 2; ++k) {
          m.Text += text[i];
          m.Origin.push_back(static_cast<std::uint32_t>(i));
          ++i;
        }
        continue;
      }
      if (const std::size_t len = PlaceholderAt(text, i, kinds); len > 0) {
        const bool letterBefore = !m.Text.empty() && IsLetter(m.Text.back());
        const bool letterAfter = i + len < n && IsLetter(text[i + len]);
        // Next to a letter the filler is blank, so that no zeros attach to the word: "%dpx"
        // becomes two blanks and "px", while "Open %s now" becomes "Open 00 now". The filler is as
        // long as the placeholder, so each unit keeps its own origin.
        const char16_t fill = letterBefore || letterAfter ? u' ' : u'0';
        for (std::size_t k = 0; k < len; ++k) {
          m.Text += fill;
          m.Origin.push_back(static_cast<std::uint32_t>(i + k));
        }
        i += len;
        continue;
      }
    }
    m.Text += c;
    m.Origin.push_back(static_cast<std::uint32_t>(i));
    ++i;
  }
  return m;
}

}  // namespace KorvoHost
