#include <cstdio>

#include "platform/Text.h"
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

bool ReadWholeFile(const std::string& path, std::string& contents) {
#ifdef _WIN32
  // File names are UTF-8 in the host: the wide call keeps every letter of them.
  const std::u16string wide = Norvik::Platform::Utf8ToUtf16(path);
  FILE* f = _wfopen(reinterpret_cast<const wchar_t*>(wide.c_str()), L"rb");
#else
  FILE* f = std::fopen(path.c_str(), "rb");
#endif
  if (f == nullptr) return false;
  contents.clear();
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) contents.append(buf, n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

bool ReadTsvText(const std::string& text, const std::string& path,
                 std::vector<THostSegment>& segments, TInputError& error) {
  std::vector<THostSegment> read;
  std::size_t pos = 0, lineNo = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string where = path + ":" + std::to_string(lineNo);
    std::size_t t1 = line.find('\t');
    std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos || line.find('\t', t2 + 1) != std::string::npos) {
      error.Message = where + ": expected three tab-separated fields (id, source, target)";
      return false;
    }
    THostSegment s;
    std::string source, target, problem;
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
    read.push_back(std::move(s));
  }
  segments.insert(segments.end(), std::make_move_iterator(read.begin()),
                  std::make_move_iterator(read.end()));
  return true;
}

bool ReadTsv(const std::string& path, std::vector<THostSegment>& segments, TInputError& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error.Message = path + ": cannot read the file";
    return false;
  }
  return ReadTsvText(text, path, segments, error);
}

}  // namespace KorvoHost
