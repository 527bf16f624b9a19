// korvo-host: the reference host. Loads a plug-in by path, reads bilingual files, drives one job
// through the eleven exports and prints one line per result.
//
// Exit status: 0 nothing reported, 1 words reported, 2 usage or input error.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "platform/Text.h"
#include "tools/host/HostInput.h"
#include "tools/host/PluginLibrary.h"
#include "tools/host/VersionText.h"

using namespace KorvoHost;
using Norvik::Platform::Utf16ToUtf8;
using Norvik::Platform::Utf8ToUtf16;

namespace {

constexpr std::size_t ProgressThreshold = 5000;

const char Usage[] =
    "usage: korvo-host [options] FILE...\n"
    "       korvo-host --info [--plugin PATH]\n"
    "\n"
    "Runs one spelling job of a plug-in over bilingual files and prints every\n"
    "reported word as: word<TAB>segment-id<TAB>origin\n"
    "\n"
    "options:\n"
    "  --plugin PATH     plug-in library (default: the one beside korvo-host)\n"
    "  --function N      function to run (default 1)\n"
    "  --format FORMAT   tsv, po or xliff (default: from the file's extension)\n"
    "  --json            print the results as a JSON array\n"
    "  --ansi            hand the texts over as 8-bit text in the system code page\n"
    "  --info            print the plug-in's declaration and exit\n"
    "  --version         print the host's and the plug-in's versions and exit\n"
    "  --no-progress     never show the progress line\n"
    "  -h, --help        show this help\n"
    "\n"
    "files: TSV (id<TAB>source<TAB>target, escapes \\n \\r \\t \\\\), gettext PO, XLIFF 1.2/2.0\n"
    "exit status: 0 nothing reported, 1 words reported, 2 usage or input error\n";

struct TOptions {
  std::string plugin;
  std::int32_t function = 1;
  std::optional<TFormat> format;
  bool json = false;
  bool ansi = false;
  bool info = false;
  bool version = false;
  bool progress = true;
  std::vector<std::string> files;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "korvo-host: %s\n(see korvo-host --help)\n", message.c_str());
  return 2;
}

bool ParseInt(const char* text, std::int32_t& value) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

std::u16string BlockText(const std::uint8_t* block, std::size_t offset) {
  std::u16string s;
  for (std::size_t i = 0; i < 256; ++i) {
    char16_t u = static_cast<char16_t>(block[offset + 2 * i] | (block[offset + 2 * i + 1] << 8));
    if (u == 0) break;
    s += u;
  }
  return s;
}

std::int32_t BlockValue(const std::uint8_t* block, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | block[offset + i];
  return static_cast<std::int32_t>(v);
}

int PrintInfo(TPluginLibrary& plugin) {
  const char16_t* name = plugin.GetDeclareName();
  const std::uint8_t* block = plugin.GetDeclareInfo();
  std::printf("Declaration: %s\n", name != nullptr ? Utf16ToUtf8(name).c_str() : "");
  if (block != nullptr) {
    std::printf("Title: %s\n", Utf16ToUtf8(BlockText(block, 0x002)).c_str());
    std::printf("Description: %s\n", Utf16ToUtf8(BlockText(block, 0x202)).c_str());
    std::printf("Value at 0x408: %d\n", BlockValue(block, 0x408));
    std::printf("Value at 0x40C: %d\n", BlockValue(block, 0x40C));
  }
  for (std::int32_t i = plugin.GetFirstFunction(); i != 0; i = plugin.GetNextFunction()) {
    const char* fn = plugin.GetFunctionName(i);
    std::printf("Function %d: %s\n", i,
                Utf16ToUtf8(Norvik::Platform::AnsiToUtf16(fn != nullptr ? fn : "")).c_str());
  }
  return 0;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void Progress(bool show, const std::string& line) {
  if (!show) return;
  std::fprintf(stderr, "\r%s", line.c_str());
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)what;
      return argv[++i];
    };
    if (a == "-h" || a == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    } else if (a == "--plugin") {
      const char* v = value("path");
      if (v == nullptr) return UsageError("--plugin needs a path");
      options.plugin = v;
    } else if (a == "--function") {
      const char* v = value("number");
      if (v == nullptr || !ParseInt(v, options.function)) {
        return UsageError("--function needs a whole number");
      }
    } else if (a == "--format") {
      const char* v = value("format");
      if (v == nullptr || !(options.format = FormatFromName(v))) {
        return UsageError("--format takes tsv, po or xliff");
      }
    } else if (a == "--json") {
      options.json = true;
    } else if (a == "--ansi") {
      options.ansi = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--info") {
      options.info = true;
    } else if (a == "--no-progress") {
      options.progress = false;
    } else if (a == "--") {
      for (++i; i < argc; ++i) options.files.push_back(argv[i]);
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return UsageError("unknown option " + a);
    } else {
      options.files.push_back(a);
    }
  }
  if (options.version) {
    std::fputs(
        VersionText(options.plugin.empty() ? DefaultPluginPath() : Utf8ToUtf16(options.plugin))
            .c_str(),
        stdout);
    return 0;
  }
  if (!options.info && options.files.empty()) return UsageError("no bilingual file given");

  // Read every file before anything is loaded or started: bad input starts no job.
  std::vector<THostSegment> segments;
  for (const std::string& file : options.files) {
    std::optional<TFormat> format = options.format ? options.format : FormatFromExtension(file);
    if (!format) {
      std::fprintf(stderr, "korvo-host: %s: unknown file format (use --format)\n", file.c_str());
      return 2;
    }
    TInputError error;
    if (!ReadBilingualFile(file, *format, segments, error)) {
      std::fprintf(stderr, "korvo-host: %s\n", error.Message.c_str());
      return 2;
    }
  }

  TPluginLibrary plugin;
  std::string loadError;
  const std::u16string pluginPath =
      options.plugin.empty() ? DefaultPluginPath() : Utf8ToUtf16(options.plugin);
  if (!plugin.Load(pluginPath, loadError)) {
    std::fprintf(stderr, "korvo-host: %s\n", loadError.c_str());
    return 2;
  }
  if (options.info) return PrintInfo(plugin);

  const bool showProgress =
      options.progress && segments.size() > ProgressThreshold && isatty(fileno(stderr)) != 0;
  const std::int32_t fn = options.function;
  plugin.ProcessBegin(fn, 0);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const THostSegment& s = segments[i];
    // The plug-in sees its own running number; the file's id is printed from it.
    const auto id = static_cast<std::int32_t>(i + 1);
    if (options.ansi) {
      std::string source = Norvik::Platform::Utf16ToAnsi(s.Source);
      std::string target = Norvik::Platform::Utf16ToAnsi(s.Target);
      plugin.ProcessSegment(fn, source.c_str(), target.c_str(), nullptr, nullptr, id);
    } else {
      plugin.ProcessSegment(fn, nullptr, nullptr, s.Source.c_str(), s.Target.c_str(), id);
    }
    if (i % 1000 == 0) {
      Progress(showProgress, "korvo-host: segment " + std::to_string(i) + " of " +
                                 std::to_string(segments.size()));
    }
  }
  Progress(showProgress,
           "korvo-host: checking " + std::to_string(segments.size()) + " segments...        ");

  std::size_t reported = 0;
  std::string out = options.json ? "[" : "";
  for (const TResultRecord* r = plugin.GetFirstResult(fn); r != nullptr;
       r = plugin.GetNextResult(fn)) {
    if (showProgress && reported == 0) std::fprintf(stderr, "\r\033[K");
    const std::string word = r->Word != nullptr ? Utf16ToUtf8(r->Word) : "";
    std::string id = std::to_string(r->SegmentId), origin;
    if (r->SegmentId >= 1 && static_cast<std::size_t>(r->SegmentId) <= segments.size()) {
      id = segments[static_cast<std::size_t>(r->SegmentId) - 1].Id;
      origin = segments[static_cast<std::size_t>(r->SegmentId) - 1].Origin;
    }
    if (options.json) {
      out += std::string(reported == 0 ? "\n" : ",\n") + "  {\"word\": " + JsonString(word) +
             ", \"segment\": " + JsonString(id) + ", \"origin\": " + JsonString(origin) + "}";
    } else {
      out += word + "\t" + id + "\t" + origin + "\n";
    }
    ++reported;
    if (out.size() > 1 << 16) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  plugin.ProcessEnd(fn);
  if (showProgress && reported == 0) std::fprintf(stderr, "\r\033[K");
  if (options.json) out += reported == 0 ? "]\n" : "\n]\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return reported > 0 ? 1 : 0;
}
