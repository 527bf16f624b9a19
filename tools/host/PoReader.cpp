// gettext PO files through Debian's libgettextpo.

#include <gettext-po.h>
#include <iconv.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "tools/host/HostInput.h"
#include "tools/host/Markup.h"

namespace KorvoHost {
namespace {

struct TPoErrors {
  std::string first;
  std::jmp_buf fatal;
};
thread_local TPoErrors* CurrentErrors = nullptr;

void Record(int severity, const char* filename, size_t lineno, const char* text) {
  if (CurrentErrors == nullptr) return;
  if (severity != PO_SEVERITY_WARNING && CurrentErrors->first.empty()) {
    std::string where = filename != nullptr ? filename : "";
    if (filename != nullptr && lineno != static_cast<size_t>(-1)) {
      where += ":" + std::to_string(lineno);
    }
    std::string message = text != nullptr ? text : "malformed PO file";
    while (!message.empty() && message.back() == '\n') message.pop_back();
    CurrentErrors->first = (where.empty() ? "" : where + ": ") + message;
  }
  // The library must not go on after a fatal error.
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(CurrentErrors->fatal, 1);
}

void XError(int severity, po_message_t, const char* filename, size_t lineno, size_t, int,
            const char* text) {
  Record(severity, filename, lineno, text);
}

void XError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t, int,
             const char* text1, po_message_t, const char*, size_t, size_t, int, const char*) {
  Record(severity, filename1, lineno1, text1);
}

// Lines of the entries' "msgid" keywords, in file order.
std::vector<std::size_t> MsgidLines(const std::string& text) {
  std::vector<std::size_t> lines;
  std::size_t line = 1, pos = 0;
  while (pos <= text.size()) {
    if (text.compare(pos, 6, "msgid ") == 0) lines.push_back(line);
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) break;
    pos = nl + 1;
    ++line;
  }
  return lines;
}

std::string Charset(po_file_t file, const char* domain) {
  // The library hands back a fresh copy of the header, despite the const.
  char* header = const_cast<char*>(po_file_domain_header(file, domain));
  if (header == nullptr) return "UTF-8";
  char* contentType = po_header_field(header, "Content-Type");
  std::free(header);
  if (contentType == nullptr) return "UTF-8";
  std::string ct = contentType;
  std::free(contentType);
  std::size_t p = ct.find("charset=");
  if (p == std::string::npos) return "UTF-8";
  std::string cs = ct.substr(p + 8);
  cs = cs.substr(0, cs.find_first_of(" ;\t"));
  if (cs.empty() || cs == "CHARSET") return "UTF-8";
  return cs;
}

bool ToUtf16(const char* text, const std::string& charset, std::u16string& out) {
  std::string bytes = text != nullptr ? text : "";
  std::string upper;
  for (char c : charset) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (upper != "UTF-8" && upper != "UTF8" && upper != "ASCII" && upper != "US-ASCII") {
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string converted(bytes.size() * 4 + 4, '\0');
    char* ip = bytes.data();
    std::size_t il = bytes.size();
    char* op = converted.data();
    std::size_t ol = converted.size();
    std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return false;
    converted.resize(converted.size() - ol);
    bytes = converted;
  }
  return DecodeUtf8Strict(bytes, out);
}

// Placeholder kinds of the entry's "xxx-format" flags ("no-xxx-format" and "possible-" aside).
std::uint8_t FormatFlagKinds(po_message_t m) {
  static const char* const Formats[] = {
      "c",          "objc",   "php",    "perl",          "gcc-internal", "gfc-internal", "lua",
      "javascript", "boost",  "awk",    "object-pascal", "smalltalk",    "librep",       "tcl",
      "elisp",      "ycp",    "python", "python-brace",  "qt",           "qt-plural",    "kde",
      "kde-kuit",   "csharp", "java",   "java-printf",   "c++"};
  std::uint8_t kinds = 0;
  for (const char* f : Formats) {
    const std::string name = std::string(f) + "-format";
    if (po_message_is_format(m, name.c_str()) != 0) kinds |= PlaceholderKindsOfFlag(name);
  }
  return kinds;
}

}  // namespace

bool ReadPo(const std::string& path, std::vector<THostSegment>& segments, TInputError& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error.Message = path + ": cannot read the file";
    return false;
  }
  TPoErrors errors;
  CurrentErrors = &errors;
  const po_xerror_handler handler{&XError, &XError2};
  po_file_t file = nullptr;
  if (setjmp(errors.fatal) == 0) {
    file = po_file_read(path.c_str(), &handler);
  } else {
    file = nullptr;
  }
  CurrentErrors = nullptr;
  if (file == nullptr || !errors.first.empty()) {
    if (file != nullptr) po_file_free(file);
    error.Message = errors.first.empty() ? path + ": not a readable PO file" : errors.first;
    return false;
  }
  const std::vector<std::size_t> lines = MsgidLines(text);
  std::vector<THostSegment> read;
  std::size_t entry = 0, number = 0;
  bool ok = true;
  for (const char* const* domain = po_file_domains(file); ok && *domain != nullptr; ++domain) {
    const std::string charset = Charset(file, *domain);
    po_message_iterator_t it = po_message_iterator(file, *domain);
    for (po_message_t m = po_next_message(it); ok && m != nullptr; m = po_next_message(it)) {
      if (po_message_is_obsolete(m)) continue;
      const std::size_t line = entry < lines.size() ? lines[entry] : 0;
      ++entry;
      const char* msgid = po_message_msgid(m);
      if (msgid == nullptr || *msgid == 0) continue;  // the header
      ++number;
      const std::string where = path + ":" + std::to_string(line);
      const bool fuzzy = po_message_is_fuzzy(m) != 0;
      const std::uint8_t kinds = FormatFlagKinds(m);
      auto add = [&](const char* source, const char* target, const std::string& id) {
        if (target == nullptr || *target == 0) return;  // untranslated
        THostSegment s;
        s.Id = id;
        s.Origin = where;
        s.File = path;
        s.Fuzzy = fuzzy;
        s.PlaceholderKinds = kinds;
        if (!ToUtf16(source, charset, s.Source) || !ToUtf16(target, charset, s.Target)) {
          error.Message = where + ": text is not valid in the file's charset " + charset;
          ok = false;
          return;
        }
        read.push_back(std::move(s));
      };
      if (po_message_msgid_plural(m) == nullptr) {
        add(msgid, po_message_msgstr(m), std::to_string(number));
      } else {
        for (int i = 0; ok; ++i) {
          const char* form = po_message_msgstr_plural(m, i);
          if (form == nullptr) break;
          add(i == 0 ? msgid : po_message_msgid_plural(m), form,
              std::to_string(number) + "[" + std::to_string(i) + "]");
        }
      }
    }
    po_message_iterator_free(it);
  }
  po_file_free(file);
  if (!ok) return false;
  segments.insert(segments.end(), std::make_move_iterator(read.begin()),
                  std::make_move_iterator(read.end()));
  return true;
}

}  // namespace KorvoHost
