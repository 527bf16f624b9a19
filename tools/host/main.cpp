// korvo-host: the reference host. Loads a plug-in by path, reads bilingual files, drives one job
// through the eleven exports and prints one line per result.
//
// Exit status: 0 nothing reported, 1 words reported, 2 usage or input error.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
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

#include "platform/System.h"
#include "platform/Text.h"
#include "tools/host/HostInput.h"
#include "tools/host/HostOutput.h"
#include "tools/host/PluginFolder.h"
#include "tools/host/PluginLibrary.h"
#include "tools/host/SegmentStore.h"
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

// Whether everything printed with stdio reached the stream; says why not on standard error.
bool Flushed(std::FILE* stream) {
  TOutput output(stream);
  if (output.Flush()) return true;
  std::fprintf(stderr, "korvo-host: cannot write the results: %s\n", output.Problem().c_str());
  return false;
}

int PrintInfo(TPluginLibrary& plugin, const std::vector<TCompanionFile>& companions,
              const std::u16string& path) {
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
  std::printf("Language: %s\n", Utf16ToUtf8(PluginLanguage(path)).c_str());
  for (const TCompanionFile& f : companions) {
    std::printf("%c%s: %s%s\n", f.What[0] - 'a' + 'A', f.What + 1, Utf16ToUtf8(f.Path).c_str(),
                f.Found ? "" : " (missing)");
  }
  return Flushed(stdout) ? 0 : 2;
}

// The functions the plug-in declares, in its order.
std::vector<std::int32_t> DeclaredFunctions(TPluginLibrary& plugin) {
  std::vector<std::int32_t> functions;
  for (std::int32_t i = plugin.GetFirstFunction(); i != 0 && functions.size() < 1000;
       i = plugin.GetNextFunction()) {
    functions.push_back(i);
  }
  return functions;
}

// The first segment whose text the system code page cannot carry, or null.
std::optional<std::size_t> LossyUnderAnsi(const THostSegments& segments) {
  std::u16string text;
  for (std::size_t i = 0; i < segments.Count(); ++i) {
    for (int side = 0; side < 2; ++side) {
      if (side == 0) {
        segments.SourceUtf16(i, text);
      } else {
        segments.TargetUtf16(i, text);
      }
      if (Norvik::Platform::AnsiToUtf16(Norvik::Platform::Utf16ToAnsi(text)) != text) return i;
    }
  }
  return std::nullopt;
}

void Progress(bool show, const std::string& line) {
  if (!show) return;
  std::fprintf(stderr, "\r%s", line.c_str());
  std::fflush(stderr);
}

int Run(int argc, char** argv) {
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
      return Flushed(stdout) ? 0 : 2;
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
    return Flushed(stdout) ? 0 : 2;
  }
  if (!options.info && options.files.empty()) return UsageError("no bilingual file given");

  // Read every file before anything is loaded or started: bad input starts no job.
  THostSegments segments;
  for (const std::string& file : options.files) {
    std::optional<TFormat> format = options.format ? options.format : FormatFromExtension(file);
    if (!format) {
      std::fprintf(stderr, "korvo-host: %s: unknown file format (use --format)\n", file.c_str());
      return 2;
    }
    TInputError error;
    if (!ReadBilingualFileInto(file, *format, segments, error)) {
      std::fprintf(stderr, "korvo-host: %s\n", error.Message.c_str());
      return 2;
    }
    for (const std::string& warning : error.Warnings) {
      std::fprintf(stderr, "korvo-host: warning: %s\n", warning.c_str());
    }
  }
  if (options.ansi) {
    // Letters the code page lacks would reach the plug-in as '?' and split their words.
    if (const std::optional<std::size_t> lossy = LossyUnderAnsi(segments)) {
      std::fprintf(stderr,
                   "korvo-host: %s: the text has characters the system code page cannot "
                   "represent, so --ansi would check fragments of words (run without --ansi, or "
                   "under a locale whose code page has them)\n",
                   segments.Origin(*lossy).c_str());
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
  const std::vector<TCompanionFile> companions =
      PluginCompanions(Norvik::Platform::ExpandFileName(pluginPath));
  if (options.info) return PrintInfo(plugin, companions, pluginPath);
  for (const TCompanionFile& f : companions) {
    if (!f.Found) {
      std::fprintf(stderr,
                   "korvo-host: warning: the plug-in's %s %s is missing: every word will be "
                   "reported as unknown\n",
                   f.What, Utf16ToUtf8(f.Path).c_str());
    }
  }
  const std::vector<std::int32_t> declared = DeclaredFunctions(plugin);
  if (std::find(declared.begin(), declared.end(), options.function) == declared.end()) {
    std::string list;
    for (std::int32_t f : declared) list += (list.empty() ? "" : ", ") + std::to_string(f);
    std::fprintf(stderr, "korvo-host: the plug-in declares no function %d (it declares: %s)\n",
                 options.function, list.empty() ? "none" : list.c_str());
    return 2;
  }

  const std::size_t count = segments.Count();
  const bool showProgress =
      options.progress && count > ProgressThreshold && isatty(fileno(stderr)) != 0;
  const std::int32_t fn = options.function;
  plugin.ProcessBegin(fn, 0);
  std::u16string source, target;
  for (std::size_t i = 0; i < count; ++i) {
    // The plug-in sees its own running number; the file's id is printed from it.
    const auto id = static_cast<std::int32_t>(i + 1);
    segments.SourceUtf16(i, source);
    segments.TargetUtf16(i, target);
    if (options.ansi) {
      std::string source8 = Norvik::Platform::Utf16ToAnsi(source);
      std::string target8 = Norvik::Platform::Utf16ToAnsi(target);
      plugin.ProcessSegment(fn, source8.c_str(), target8.c_str(), nullptr, nullptr, id);
    } else {
      plugin.ProcessSegment(fn, nullptr, nullptr, source.c_str(), target.c_str(), id);
    }
    if (i % 1000 == 0) {
      // The plug-in has its own copy of the texts sent so far.
      segments.ReleaseTextsBefore(i);
      Progress(showProgress,
               "korvo-host: segment " + std::to_string(i) + " of " + std::to_string(count));
    }
  }
  segments.ReleaseTextsBefore(count);
  Progress(showProgress, "korvo-host: checking " + std::to_string(count) + " segments...        ");

  std::size_t reported = 0;
  TOutput output(stdout);
  std::string out = options.json ? "[" : "";
  const char16_t* lastWord = nullptr;
  std::string word;
  for (const TResultRecord* r = plugin.GetFirstResult(fn); r != nullptr;
       r = plugin.GetNextResult(fn)) {
    if (showProgress && reported == 0) std::fprintf(stderr, "\r\033[K");
    // The results of one word come one after the other, with the same text.
    if (r->Word != lastWord) {
      lastWord = r->Word;
      word = r->Word != nullptr ? Utf16ToUtf8(r->Word) : "";
    }
    const bool known = r->SegmentId >= 1 && static_cast<std::size_t>(r->SegmentId) <= count;
    const std::size_t at = known ? static_cast<std::size_t>(r->SegmentId) - 1 : 0;
    if (options.json) {
      const std::string id = known ? std::string(segments.Id(at)) : std::to_string(r->SegmentId);
      out += std::string(reported == 0 ? "\n" : ",\n") + "  {\"word\": " + JsonString(word) +
             ", \"segment\": " + JsonString(id) +
             ", \"origin\": " + JsonString(known ? segments.Origin(at) : std::string()) + "}";
    } else {
      out += TextField(word);
      out += '\t';
      if (known) {
        out += TextField(segments.Id(at));
        out += '\t';
        out += TextField(segments.Origin(at));
      } else {
        out += std::to_string(r->SegmentId);
        out += '\t';
      }
      out += '\n';
    }
    ++reported;
    if (out.size() > 1 << 16) {
      output.Write(out);
      out.clear();
    }
  }
  plugin.ProcessEnd(fn);
  if (showProgress && reported == 0) std::fprintf(stderr, "\r\033[K");
  if (options.json) out += reported == 0 ? "]\n" : "\n]\n";
  if (!output.Write(out) || !output.Flush()) {
    std::fprintf(stderr, "korvo-host: cannot write the results: %s\n", output.Problem().c_str());
    return 2;
  }
  return reported > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // A reader that goes away is a write error to report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "korvo-host: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvo-host: %s\n", e.what());
  }
  return 2;
}
