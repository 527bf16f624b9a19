#pragma once

// Where the strings of a PO file stand. libgettextpo reads the entries but keeps no line of a
// msgstr, nor of its continuation strings; this scan follows the same grammar (keywords and
// strings anywhere on a line, separated by any blanks, comments, obsolete "#~" and previous "#|"
// entries, msgctxt, plurals, domain lines) to place every string.

#include <cstddef>
#include <string>
#include <vector>

namespace KorvoHost {

// One quoted string: its bytes with the escapes undone, and where its first character stands.
struct TPoString {
  std::string Bytes;
  std::size_t Line = 0;
  std::size_t Column = 0;
};

struct TPoEntry {
  std::string Domain = "messages";
  bool HasContext = false;
  std::string Context;
  std::string Msgid;
  std::size_t MsgidLine = 0;
  // The msgstr, or msgstr[i] at index i; each the strings it is written as, and the keyword's
  // line.
  std::vector<std::vector<TPoString>> Forms;
  std::vector<std::size_t> FormLines;
};

// The entries of a text that libgettextpo has accepted, in file order, obsolete entries left
// out. Columns count characters when Utf8 is set, bytes otherwise. NulLine is the line of the
// first string whose escapes produce a NUL byte (0 when none does), which would cut the text
// short.
void ScanPoLayout(const std::string& text, bool utf8, std::vector<TPoEntry>& entries,
                  std::size_t& nulLine, std::string& nulEscape);

}  // namespace KorvoHost
