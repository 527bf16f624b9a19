/*
 * Parses a whole TSV text line by line into segments, cutting each line at its tabs before undoing
 * the escapes. ReadTsv loads the file and hands it to ReadTsvText, which does all the checking.
 * Segments gather in a local vector and reach the caller's only after the last line passes, so a
 * failure leaves that vector unchanged.
 */
#include <cstdio>

#include "tools/host/HostInput.h"

namespace KorvoHost {
namespace {

// Undoes \n \r \t \\ ; any other backslash sequence is malformed.
bool Unescape(const std::string& field, std::string& out, std::string& problem) {
  out.clear();
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 >= field.size()) {
      problem = "backslash at the end of a field";
      return false;
    }
    // Stepping i here consumes the escaped character too, so two backslashes and an n give one
    // backslash and an n, not a line break.
    switch (field[++i]) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        problem = std::string("unknown escape \\") + field[i];
        return false;
    }
  }
  return true;
}

}  // namespace

bool ReadTsvText(const std::string& text, const std::string& path,
                 std::vector<THostSegment>& segments, TInputError& error) {
  if (const std::size_t nulLine = LineOfNul(text); nulLine != 0) {
    error.Message =
        path + ":" + std::to_string(nulLine) + ": NUL byte in the file; no text may hold one";
    return false;
  }
  std::vector<THostSegment> read;
  std::size_t pos = 0, lineNo = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank lines are skipped, so numbers match the file.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string where = path + ":" + std::to_string(lineNo);
    std::size_t t1 = line.find('\t');
    // With no first tab t2 is npos as well, so one test below catches both too few fields.
    std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos || line.find('\t', t2 + 1) != std::string::npos) {
      error.Message = where + ": expected three tab-separated fields (id, source, target)";
      return false;
    }
    THostSegment s;
    std::string source, target, problem;
    // For "a1", "Hi" and "Da" parted by tabs, t1 is 2 and t2 is 5: the source is two characters
    // from 3, the target starts at 6. An escaped tab inside a field is still a backslash and a t
    // here, so it cannot split the line.
    if (!Unescape(line.substr(0, t1), s.Id, problem) ||
        !Unescape(line.substr(t1 + 1, t2 - t1 - 1), source, problem) ||
        !Unescape(line.substr(t2 + 1), target, problem)) {
      error.Message = where + ": " + problem;
      return false;
    }
    if (s.Id.empty()) {
      error.Message = where + ": empty segment id";
      return false;
    }
    if (!DecodeUtf8Strict(source, s.Source) || !DecodeUtf8Strict(target, s.Target)) {
      error.Message = where + ": text is not valid UTF-8";
      return false;
    }
    s.Origin = where;
    s.Line = lineNo;
    read.push_back(std::move(s));
  }
  // Appends after what the caller already holds, so several files can share one vector.
  segments.insert(segments.end(), std::make_move_iterator(read.begin()),
                  std::make_move_iterator(read.end()));
  return true;
}

bool ReadTsv(const std::string& path, std::vector<THostSegment>& segments, TInputError& error) {
  std::string text;
  if (!ReadWholeFile(path, text, error)) return false;
  return ReadTsvText(text, path, segments, error);
}

}  // namespace KorvoHost
