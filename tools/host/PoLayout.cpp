/*
 * Finds the line and column of each translated string in a PO text. ScanPoLayout takes out
 * backslash-newline pairs, keeping their offsets, and TScan then walks the result once. Keyword
 * opens entries and sets target_, Number picks the plural form, and String undoes the escapes and
 * adds the bytes to whatever target_ names. Lines are the newlines passed so far plus the joins
 * before the offset, so positions must be asked for in ascending order.
 */
#include "tools/host/PoLayout.h"

namespace KorvoHost {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

bool IsKeywordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class TScan {
 public:
  // Text is the file with its line continuations taken out; Joins the offsets in it where one
  // was, in ascending order.
  TScan(const std::string& text, const std::vector<std::size_t>& joins, bool utf8,
        std::vector<TPoEntry>& entries, std::size_t& nulLine, std::string& nulEscape)
      : t_(text),
        joins_(joins),
        utf8_(utf8),
        entries_(entries),
        nulLine_(nulLine),
        nulEscape_(nulEscape) {}

  void Run() {
    nulLine_ = 0;
    while (p_ < t_.size()) {
      const char c = t_[p_];
      if (c == '\n') {
        NewLine();
        ++p_;
      } else if (IsBlank(c)) {
        ++p_;
      } else if (c == '#') {
        Comment();
      } else if (c == '"') {
        String();
      } else if (c == '[' || c == ']') {
        ++p_;
      } else if (c >= '0' && c <= '9' && !IsKeywordChar(Before())) {
        Number();
      } else if (IsKeywordChar(c)) {
        Keyword();
      } else {
        ++p_;  // not reached in a file the library accepted
      }
    }
  }

 private:
  enum class TTarget { None, Domain, Context, Msgid, Plural, Form };

  char Before() const { return p_ > 0 ? t_[p_ - 1] : '\n'; }

  // Runs while p_ is still on the newline, so the next line starts one past it. The "#~" and "#|"
  // marks hold for their own line only and are dropped here.
  void NewLine() {
    ++line_;
    lineStart_ = p_ + 1;
    obsolete_ = false;
    previous_ = false;
  }

  bool Skipped() const { return obsolete_ || previous_; }

  // Only the mark of a "#~" or "#|" line is consumed. The rest is read by the usual branches of
  // Run, which drop it while Skipped is true. A plain comment is passed over up to its newline,
  // which stays for Run to count.
  void Comment() {
    const char next = p_ + 1 < t_.size() ? t_[p_ + 1] : '\0';
    if (next == '~') {
      obsolete_ = true;
      p_ += 2;
      if (p_ < t_.size() && t_[p_] == '|') {
        previous_ = true;
        ++p_;
      }
      return;
    }
    if (next == '|') {
      previous_ = true;
      p_ += 2;
      return;
    }
    while (p_ < t_.size() && t_[p_] != '\n') ++p_;
  }

  // The line in the file of offset At, which is never before an offset asked about earlier.
  std::size_t LineAt(std::size_t at) {
    while (joined_ < joins_.size() && joins_[joined_] <= at) ++joined_;
    return line_ + joined_;
  }

  std::size_t ColumnAt(std::size_t at) {
    LineAt(at);
    std::size_t start = lineStart_;
    // A join after the last real newline starts a line of the file too, so columns count from
    // whichever of the two is later.
    if (joined_ > 0 && joins_[joined_ - 1] > start) start = joins_[joined_ - 1];
    std::size_t column = 1;
    for (std::size_t i = start; i < at; ++i) {
      const auto u = static_cast<unsigned char>(t_[i]);
      // UTF-8 continuation bytes have the form 10xxxxxx and belong to a character already counted.
      if (!utf8_ || (u & 0xC0) != 0x80) ++column;
    }
    return column;
  }

  void Number() {
    std::size_t n = 0;
    while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') {
      // Digits stop counting once n reaches 1,000,000, so n stays at or below 9,999,999 and cannot
      // overflow; the rest are still consumed.
      if (n < 1'000'000) n = n * 10 + static_cast<std::size_t>(t_[p_] - '0');
      ++p_;
    }
    if (!Skipped() && awaitingIndex_ && !entries_.empty()) {
      awaitingIndex_ = false;
      StartForm(n);
    }
  }

  void StartForm(std::size_t index) {
    TPoEntry& e = entries_.back();
    if (e.Forms.size() <= index) {
      e.Forms.resize(index + 1);
      e.FormLines.resize(index + 1, 0);
    }
    e.FormLines[index] = keywordLine_;
    form_ = index;
    target_ = TTarget::Form;
  }

  void Keyword() {
    const std::size_t start = p_;
    while (p_ < t_.size() && IsKeywordChar(t_[p_])) ++p_;
    // The word is consumed before this test, so an obsolete or previous entry changes neither
    // target_ nor the entries.
    if (Skipped()) return;
    const std::string word = t_.substr(start, p_ - start);
    awaitingIndex_ = false;
    keywordLine_ = LineAt(start);
    if (word == "domain") {
      target_ = TTarget::Domain;
      domain_.clear();
    } else if (word == "msgctxt") {
      NewEntry();
      entries_.back().HasContext = true;
      target_ = TTarget::Context;
    } else if (word == "msgid") {
      // A msgid right after msgctxt and its strings completes the entry msgctxt opened; otherwise
      // it starts a new one.
      if (!(target_ == TTarget::Context && !entries_.empty() && entries_.back().HasContext)) {
        NewEntry();
      }
      entries_.back().MsgidLine = keywordLine_;
      target_ = TTarget::Msgid;
    } else if (word == "msgid_plural") {
      // String has no branch for Plural, so the text of msgid_plural is read and dropped.
      target_ = TTarget::Plural;
    } else if (word == "msgstr") {
      if (entries_.empty()) {
        target_ = TTarget::None;
        return;
      }
      // "msgstr[N]" (blanks allowed around the brackets) or a plain msgstr.
      std::size_t q = p_;
      while (q < t_.size() && IsBlank(t_[q])) ++q;
      if (q < t_.size() && t_[q] == '[') {
        awaitingIndex_ = true;
        // Until Number has read the index there is no form to add to.
        target_ = TTarget::None;
      } else {
        StartForm(0);
      }
    } else {
      target_ = TTarget::None;
    }
  }

  void NewEntry() {
    entries_.emplace_back();
    entries_.back().Domain = currentDomain_;
  }

  void String() {
    const std::size_t contentStart = p_ + 1;
    const std::size_t line = LineAt(contentStart);
    const std::size_t column = ColumnAt(contentStart);
    std::string bytes;
    ++p_;
    while (p_ < t_.size() && t_[p_] != '"' && t_[p_] != '\n') {
      const char c = t_[p_];
      // A backslash with nothing after it to escape is kept as it is.
      if (c != '\\' || p_ + 1 >= t_.size() || t_[p_ + 1] == '\n') {
        bytes += c;
        ++p_;
        continue;
      }
      const std::size_t escape = p_;
      const char e = t_[++p_];
      bool nul = false;
      if (e >= '0' && e <= '7') {
        int v = 0;
        // At most three octal digits count, and the low byte is kept: \101 is 65, the letter A,
        // while \400 is 256 and becomes a NUL.
        for (int k = 0; k < 3 && p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '7'; ++k, ++p_) {
          v = v * 8 + (t_[p_] - '0');
        }
        nul = (v & 0xFF) == 0;
        bytes += static_cast<char>(v & 0xFF);
      } else if (e == 'x' && p_ + 1 < t_.size() && HexValue(t_[p_ + 1]) >= 0) {
        ++p_;
        unsigned v = 0;
        while (p_ < t_.size() && HexValue(t_[p_]) >= 0) {
          // Hex escapes run on for as many digits as follow. The mask keeps v small, and only the
          // low byte is stored, so \x141 gives 0x41.
          v = (v << 4 | static_cast<unsigned>(HexValue(t_[p_]))) & 0xFFFF;
          ++p_;
        }
        nul = (v & 0xFF) == 0;
        bytes += static_cast<char>(v & 0xFF);
      } else {
        ++p_;
        switch (e) {
          case 'n':
            bytes += '\n';
            break;
          case 't':
            bytes += '\t';
            break;
          case 'b':
            bytes += '\b';
            break;
          case 'r':
            bytes += '\r';
            break;
          case 'f':
            bytes += '\f';
            break;
          case 'v':
            bytes += '\v';
            break;
          case 'a':
            bytes += '\a';
            break;
          default:
            // A quote, a backslash or another character without a meaning of its own stands for
            // itself, as does an x with no hex digit after it.
            bytes += e;
            break;
        }
      }
      if (nul && !Skipped() && nulLine_ == 0) {
        // Only the first NUL is kept, with its escape as spelled, for the caller's message.
        nulLine_ = LineAt(escape);
        nulEscape_ = t_.substr(escape, p_ - escape);
      }
    }
    if (p_ < t_.size() && t_[p_] == '"') ++p_;
    if (Skipped()) return;
    if (target_ == TTarget::Domain) {
      domain_ += bytes;
      // The name is copied after each piece, so one written over several strings is whole by the
      // time NewEntry reads it.
      currentDomain_ = domain_;
      return;
    }
    if (entries_.empty()) return;
    TPoEntry& entry = entries_.back();
    if (target_ == TTarget::Context) {
      entry.Context += bytes;
    } else if (target_ == TTarget::Msgid) {
      entry.Msgid += bytes;
    } else if (target_ == TTarget::Form) {
      // The pieces of a form stay apart, empty ones included, because each has its own place;
      // context and msgid are only needed whole.
      entry.Forms[form_].push_back({std::move(bytes), line, column});
    }
  }

  const std::string& t_;
  const std::vector<std::size_t>& joins_;
  std::size_t joined_ = 0;  // joins before the offset last asked about
  bool utf8_;
  std::vector<TPoEntry>& entries_;
  std::size_t& nulLine_;
  std::string& nulEscape_;
  std::size_t p_ = 0;
  std::size_t line_ = 1;
  std::size_t lineStart_ = 0;
  std::size_t keywordLine_ = 0;
  bool obsolete_ = false;
  bool previous_ = false;
  bool awaitingIndex_ = false;
  TTarget target_ = TTarget::None;
  std::size_t form_ = 0;
  std::string domain_;
  std::string currentDomain_ = "messages";
};

}  // namespace

void ScanPoLayout(const std::string& text, bool utf8, std::vector<TPoEntry>& entries,
                  std::size_t& nulLine, std::string& nulEscape) {
  entries.clear();
  // A backslash at the end of a line joins it to the next, anywhere in the file: inside strings,
  // keywords and comments alike.
  std::vector<std::size_t> joins;
  if (text.find("\\\n") == std::string::npos) {
    TScan(text, joins, utf8, entries, nulLine, nulEscape).Run();
    return;
  }
  std::string joined;
  joined.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
      // The offset is the one in the joined text where the next line's first character will land.
      joins.push_back(joined.size());
      ++i;
    } else {
      joined += text[i];
    }
  }
  TScan(joined, joins, utf8, entries, nulLine, nulEscape).Run();
}

}  // namespace KorvoHost
