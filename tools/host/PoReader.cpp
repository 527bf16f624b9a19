// gettext PO files through Debian's libgettextpo, which validates them as msgfmt does; the
// lines and columns of the texts come from a scan of the same bytes.

#include <gettext-po.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tools/host/HostInput.h"
#include "tools/host/Markup.h"
#include "tools/host/PoLayout.h"
#include "tools/host/TextEncoding.h"

namespace KorvoHost {
namespace {

// Lives on the stack of ReadPoText for one parse. The library's callbacks take no user pointer, so
// they reach it through CurrentErrors.
struct TPoErrors {
  std::string handedName;  // the name the library was given, and the one to show instead
  std::string path;
  std::string first;
  std::jmp_buf fatal;
};
thread_local TPoErrors* CurrentErrors = nullptr;

void Record(int severity, const char* filename, size_t lineno, const char* text) {
  if (CurrentErrors == nullptr) return;
  if (severity != PO_SEVERITY_WARNING && CurrentErrors->first.empty()) {
    // The strings live in this inner block so that they are destroyed before the longjmp below,
    // which runs no destructors.
    std::string where = filename != nullptr ? filename : "";
    if (where == CurrentErrors->handedName) where = CurrentErrors->path;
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

// The library reports here a problem that involves two places; only the first place and its text
// are kept.
void XError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t, int,
             const char* text1, po_message_t, const char*, size_t, size_t, int, const char*) {
  Record(severity, filename1, lineno1, text1);
}

// Takes the charset from the domain's Content-Type header: "text/plain; charset=ISO-8859-2" gives
// "ISO-8859-2". A missing header or field, an empty value and the template's unfilled "CHARSET"
// all give UTF-8.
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

bool ToUtf16(const std::string& bytes, const std::string& charset, std::u16string& out) {
  std::string utf8;
  return CharsetToUtf8(bytes, charset, utf8) && DecodeUtf8Strict(utf8, out);
}

// The library reads only from a named file: the bytes already read (and checked) are handed
// over through an anonymous in-memory file, so a pipe or a device is read once and never again.
class THandedFile {
 public:
  explicit THandedFile(const std::string& bytes) {
    // The descriptor stays open for the life of the object, because the name built from it works
    // only that long. Opening that name starts reading at offset 0, so no seek back is needed
    // after the writes.
    fd_ = memfd_create("korvo-po", MFD_CLOEXEC);
    if (fd_ < 0) return;
    std::size_t done = 0;
    while (done < bytes.size()) {
      // write may take fewer bytes than asked, so the loop goes on from what was taken. An empty
      // text skips it and gives a valid empty file.
      const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        close(fd_);
        fd_ = -1;
        return;
      }
      done += static_cast<std::size_t>(n);
    }
    name_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~THandedFile() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor twice.
  THandedFile(const THandedFile&) = delete;
  THandedFile& operator=(const THandedFile&) = delete;

  bool Ok() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

 private:
  int fd_ = -1;
  std::string name_;
};

// Builds the key under which the library's message and the scanned entry meet. The control bytes
// keep the parts apart, and an empty context still differs from none: it adds one more \x04 before
// the \x05.
std::string Key(const std::string& domain, bool hasContext, const char* context,
                const char* msgid) {
  std::string key = domain;
  key += '\x04';
  if (hasContext) key += std::string(context != nullptr ? context : "") + '\x04';
  key += '\x05';
  key += msgid != nullptr ? msgid : "";
  return key;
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
  if (!ReadWholeFile(path, text, error)) return false;
  return ReadPoText(text, path, segments, error);
}

// Parses with the library first, then scans the same text for positions and matches the two by
// Key. Segments are appended only when the whole file succeeded; on failure the caller's list is
// untouched and error.Message is set. Once file is open, each way out has to free it.
bool ReadPoText(const std::string& bytes, const std::string& path,
                std::vector<THostSegment>& segments, TInputError& error) {
  if (const std::size_t nulLine = LineOfNul(bytes); nulLine != 0) {
    error.Message =
        path + ":" + std::to_string(nulLine) + ": NUL byte in the file; no text may hold one";
    return false;
  }
  // A byte order mark is a Windows editor's habit, not part of the grammar; the lines stay.
  const std::string text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
  THandedFile handed(text);
  if (!handed.Ok()) {
    error.Message = path + ": cannot hand the file to the PO parser";
    return false;
  }
  TPoErrors errors;
  errors.handedName = handed.Name();
  errors.path = path;
  CurrentErrors = &errors;
  const po_xerror_handler handler{&XError, &XError2};
  po_file_t file = nullptr;
  // setjmp returns 0 when first called; a fatal error in the callbacks comes back here with 1 and
  // takes the other branch.
  if (setjmp(errors.fatal) == 0) {
    file = po_file_read(handed.Name().c_str(), &handler);
  } else {
    // A plain local changed after setjmp has no dependable value after the jump, so file is set
    // anew.
    file = nullptr;
  }
  // errors is a local, so the pointer must not outlive the parse; Record ignores calls while it is
  // null.
  CurrentErrors = nullptr;
  // The library can return a file and still have reported errors, so both are checked. Warnings
  // never reach first and do not fail the read.
  if (file == nullptr || !errors.first.empty()) {
    if (file != nullptr) po_file_free(file);
    error.Message = errors.first.empty() ? path + ": not a readable PO file" : errors.first;
    return false;
  }
  const char* const* domains = po_file_domains(file);
  // Columns count characters in the charset of the first domain's header (one per file in
  // practice).
  const bool utf8 = domains[0] == nullptr || IsUtf8Charset(Charset(file, domains[0]));
  std::vector<TPoEntry> layout;
  std::size_t nulLine = 0;
  std::string nulEscape;
  ScanPoLayout(text, utf8, layout, nulLine, nulEscape);
  // The library hands texts over as C strings, which end at the first NUL, so such a file is
  // refused before any text is compared.
  if (nulLine != 0) {
    po_file_free(file);
    error.Message = path + ":" + std::to_string(nulLine) + ": NUL character (" + nulEscape +
                    ") in a text, which would cut it short";
    return false;
  }
  // The map points into layout, which must not change from here on. Should a key occur twice,
  // emplace keeps the first entry.
  std::map<std::string, const TPoEntry*> placed;
  for (const TPoEntry& e : layout) {
    placed.emplace(Key(e.Domain, e.HasContext, e.Context.c_str(), e.Msgid.c_str()), &e);
  }
  std::vector<THostSegment> read;
  std::size_t number = 0;
  bool ok = true;
  for (const char* const* domain = domains; ok && *domain != nullptr; ++domain) {
    const std::string charset = Charset(file, *domain);
    po_message_iterator_t it = po_message_iterator(file, *domain);
    // A failure clears ok instead of returning, so both loops end and the iterator and the file
    // are still freed below.
    for (po_message_t m = po_next_message(it); ok && m != nullptr; m = po_next_message(it)) {
      if (po_message_is_obsolete(m)) continue;
      const char* msgid = po_message_msgid(m);
      if (msgid == nullptr || *msgid == 0) continue;  // the header
      // Untranslated entries take a number too, though they give no segment: of three entries with
      // the second untranslated, the Ids are 1 and 3. The count runs on across domains.
      ++number;
      const bool fuzzy = po_message_is_fuzzy(m) != 0;
      const std::uint8_t kinds = FormatFlagKinds(m);
      const char* context = po_message_msgctxt(m);
      const auto found = placed.find(Key(*domain, context != nullptr, context, msgid));
      const TPoEntry* entry = found != placed.end() ? found->second : nullptr;
      // Turns one source and target pair into a segment with its places. On failure it sets error
      // and clears ok, which stops the loops around it.
      auto add = [&](const char* source, const char* target, std::size_t form,
                     const std::string& id) {
        if (target == nullptr || *target == 0) return;  // untranslated
        THostSegment s;
        s.Id = id;
        // The line of the first string that holds some of the text.
        std::vector<TPoString> none;
        const std::vector<TPoString>& strings =
            entry != nullptr && form < entry->Forms.size() ? entry->Forms[form] : none;
        std::string joined;
        for (const TPoString& piece : strings) {
          if (s.Line == 0 && !piece.Bytes.empty()) s.Line = piece.Line;
          joined += piece.Bytes;
        }
        // The scanned pieces must add up to exactly the bytes the library returned. This catches
        // an entry that was not found as well as one read differently, so no segment gets a wrong
        // position.
        if (s.Line == 0 || joined != target) {
          error.Message =
              path + ": cannot place the text of entry " + std::to_string(number) + " in the file";
          ok = false;
          return;
        }
        const std::string where = path + ":" + std::to_string(s.Line);
        s.Origin = where;
        s.File = path;
        s.Fuzzy = fuzzy;
        s.PlaceholderKinds = kinds;
        if (!ToUtf16(source, charset, s.Source) || !ToUtf16(target, charset, s.Target)) {
          error.Message = where + ": text is not valid in the file's charset " + charset;
          ok = false;
          return;
        }
        std::size_t pieces = 0;
        const TPoString* first = nullptr;
        for (const TPoString& piece : strings) {
          if (piece.Bytes.empty()) continue;
          if (pieces++ == 0) first = &piece;
        }
        // first is set here: the test above let through only a text with a piece that is not
        // empty. This single place stays when the pieces cannot be converted one by one.
        s.TargetPlaces.push_back({0, first->Line, first->Column});
        if (pieces > 1) {
          // Offsets of the later pieces, in the target's UTF-16 code units.
          std::size_t offset = 0;
          std::u16string piece16;
          std::vector<TTextPlace> places;
          for (const TPoString& piece : strings) {
            if (piece.Bytes.empty()) continue;
            if (!ToUtf16(piece.Bytes, charset, piece16)) {
              // A character split over two strings: only where the text starts is certain.
              places.clear();
              break;
            }
            // For "Hello " and "world" on two lines the offsets are 0 and 6.
            places.push_back({offset, piece.Line, piece.Column});
            offset += piece16.size();
          }
          if (!places.empty()) s.TargetPlaces = std::move(places);
        }
        read.push_back(std::move(s));
      };
      if (po_message_msgid_plural(m) == nullptr) {
        add(msgid, po_message_msgstr(m), 0, std::to_string(number));
      } else {
        // The library returns null past the last form, which ends the loop. Form 0 is paired with
        // msgid and the others with msgid_plural; entry 7 gives the Ids 7[0], 7[1] and so on.
        for (int i = 0; ok; ++i) {
          const char* form = po_message_msgstr_plural(m, i);
          if (form == nullptr) break;
          add(i == 0 ? msgid : po_message_msgid_plural(m), form, static_cast<std::size_t>(i),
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
