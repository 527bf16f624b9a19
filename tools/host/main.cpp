// korvo-host: the reference host. Loads a plug-in by path, reads bilingual files, drives one job
// through the eleven exports and prints where each reported word stands.
//
// Exit status: 0 nothing reported, 1 words reported, 2 usage or input error.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/System.h"
#include "platform/Text.h"
#include "spelling/UHunSpellLib.h"
#include "spelling/USpellerSpanish.h"
#include "tools/host/Findings.h"
#include "tools/host/HostInput.h"
#include "tools/host/HostOptions.h"
#include "tools/host/JobSettings.h"
#include "tools/host/Markup.h"
#include "tools/host/Places.h"
#include "tools/host/PluginLibrary.h"
#include "tools/host/ProgressLine.h"
#include "tools/host/ProjectFile.h"
#include "tools/host/Report.h"
#include "tools/host/Version.h"

using namespace KorvoHost;
using Norvik::Platform::Utf16ToUtf8;
using Norvik::Platform::Utf8ToUtf16;

namespace {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "korvo-host: %s\n(see korvo-host --help)\n", message.c_str());
  return 2;
}

int InputError(const std::string& message) {
  std::fprintf(stderr, "korvo-host: %s\n", message.c_str());
  return 2;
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

bool WriteOut(const std::string& text) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    return false;
  }
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

int PrintVersion(const std::u16string& pluginPath) {
  if (!WriteOut(VersionLines(pluginPath))) return InputError("cannot write to standard output");
  return 0;
}

std::string ReadStandardInput(bool& ok) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  std::string text;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, n);
  ok = std::ferror(stdin) == 0;
  return text;
}

// One file (or standard input) appended to Segments, each segment naming its file.
bool ReadInput(const std::string& file, std::optional<TFormat> forced, const std::string& scratch,
               std::vector<THostSegment>& segments, std::map<std::string, TFileText>& texts,
               std::string& error) {
  const bool fromStdin = file == "-";
  (void)scratch;  // only the PO reader needs a file
  std::optional<TFormat> format = forced ? forced : FormatFromExtension(file);
  if (!format) {
    error = fromStdin ? "-: standard input needs --format"
                      : file + ": unknown file format (use --format)";
    return false;
  }
  const std::size_t first = segments.size();
  TInputError e;
  bool ok = true;
  if (!fromStdin) {
    ok = ReadBilingualFile(file, *format, segments, e);
    std::string text;
    if (ok && ReadWholeFile(file, text)) texts.emplace(file, TFileText(std::move(text), *format));
  } else {
    bool read = false;
    const std::string text = ReadStandardInput(read);
    if (!read) {
      error = "-: cannot read standard input";
      return false;
    }
    texts.emplace(file, TFileText(text, *format));
    if (!FormatSupported(*format)) {
      ok = ReadBilingualFile(file, *format, segments, e);
    } else if (*format == TFormat::Tsv) {
      ok = ReadTsvText(text, "-", segments, e);
#ifdef KORVO_HOST_XLIFF
    } else if (*format == TFormat::Xliff) {
      ok = ReadXliffText(text, "-", segments, e);
#endif
#ifdef KORVO_HOST_PO
    } else {
      // The PO library reads files: standard input goes through one in the job's own folder.
      const std::string temp = scratch + "standard-input.po";
      std::FILE* f = std::fopen(temp.c_str(), "wb");
      if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() ||
          std::fclose(f) != 0) {
        error = "-: cannot keep standard input for reading";
        return false;
      }
      ok = ReadBilingualFile(temp, *format, segments, e);
      auto rename = [&](std::string& s) {
        if (s.compare(0, temp.size(), temp) == 0) s = "-" + s.substr(temp.size());
      };
      rename(e.Message);
      for (std::size_t i = first; i < segments.size(); ++i) {
        rename(segments[i].Origin);
        segments[i].File = "-";
      }
      std::remove(temp.c_str());
#endif
    }
  }
  if (!ok) {
    error = e.Message;
    return false;
  }
  for (std::size_t i = first; i < segments.size(); ++i) {
    if (segments[i].File.empty()) segments[i].File = file;
  }
  return true;
}

#ifndef _WIN32
// Standard error muted for a while: the plug-in's progress line with --no-progress.
class TMutedStandardError {
 public:
  explicit TMutedStandardError(bool mute) {
    if (!mute) return;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) Restore();
    if (null >= 0) close(null);
  }
  ~TMutedStandardError() { Restore(); }
  TMutedStandardError(const TMutedStandardError&) = delete;
  TMutedStandardError& operator=(const TMutedStandardError&) = delete;

 private:
  void Restore() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
};
#endif

}  // namespace

int HostMain(const std::vector<std::string>& args) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  THostOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) return UsageError(error);
  if (options.Help) {
    return WriteOut(HelpText()) ? 0 : InputError("cannot write to standard output");
  }
  const std::u16string pluginPath =
      options.Plugin.empty() ? DefaultPluginPath()
                             : Norvik::Platform::ExpandFileName(Utf8ToUtf16(options.Plugin));
  if (options.Version) return PrintVersion(pluginPath);
  if (!options.Info && options.Files.empty()) return UsageError("no bilingual file given");

  // Settings: the project file, then the command line over it.
  TCheckSettings settings;
  if (!options.Info && !options.NoProjectFile) {
    std::optional<std::string> project = options.ProjectFile;
    if (!project) {
      std::error_code ec;
      project = FindProjectFile(Utf8FromPath(std::filesystem::current_path(ec)));
    }
    if (project && !ReadProjectFile(*project, settings, error)) return InputError(error);
  }
  MergeSettings(settings, options.Settings);

  std::vector<std::u16string> projectWords;
  for (const std::string& file : settings.WordFiles) {
    if (!ReadWordList(file, projectWords, error)) return InputError(error);
  }

  // A private settings folder when anything the plug-in stores is set for this run. The user's
  // stored settings are its starting point, read before the temporary folder changes.
  TJobSettingsFolder jobFolder, scratchFolder;
  const bool ownSettings = settings.Exclusions.has_value() || !settings.WordFiles.empty();
  if (!options.Info && ownSettings) {
    const TStoredSettings stored = ReadUserSettings();
    std::vector<std::u16string> remembered = projectWords;
    if (stored.WorkingMode == 0) {
      remembered.insert(remembered.end(), stored.Words.begin(), stored.Words.end());
    }
    if (!jobFolder.Create(settings.Exclusions.value_or(stored.Options), remembered, error)) {
      return InputError(error);
    }
  }
  std::string scratch;
  if (std::find(options.Files.begin(), options.Files.end(), "-") != options.Files.end()) {
    if (!scratchFolder.MakeFolder(error)) return InputError(error);
    scratch = Norvik::Platform::NativePath(scratchFolder.Folder());
  }

  // Read every file before anything is loaded or started: bad input starts no job.
  std::vector<THostSegment> segments;
  std::map<std::string, TFileText> texts;
  for (const std::string& file : options.Files) {
    if (!ReadInput(file, options.Format, scratch, segments, texts, error)) {
      return InputError(error);
    }
  }
  if (settings.Fuzzy.has_value() && !*settings.Fuzzy) {
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [](const THostSegment& s) { return s.Fuzzy; }),
                   segments.end());
  }

  // What the plug-in checks: the texts without accelerators and placeholders.
  const char16_t accelerator = settings.Accelerator.value_or(0);
  std::vector<TMaskedText> checkedTargets;
  std::vector<std::u16string> checkedSources;
  checkedTargets.reserve(segments.size());
  checkedSources.reserve(segments.size());
  for (const THostSegment& s : segments) {
    const std::uint8_t kinds = settings.Placeholders.value_or(s.PlaceholderKinds);
    checkedTargets.push_back(MaskMarkup(s.Target, accelerator, kinds));
    checkedSources.push_back(
        accelerator != 0 || kinds != 0 ? MaskMarkup(s.Source, accelerator, kinds).Text : s.Source);
  }

  TPluginLibrary plugin;
  if (!plugin.Load(pluginPath, error)) return InputError(error);
  if (options.Info) return PrintInfo(plugin);

  TProgressLine progress(options.Progress && isatty(fileno(stderr)) != 0, segments.size());
  const std::int32_t fn = options.Function;
  plugin.ProcessBegin(fn, 0);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // The plug-in sees its own running number; the file's id is printed from it.
    const auto id = static_cast<std::int32_t>(i + 1);
    const std::u16string& target = checkedTargets[i].Text;
    const std::u16string& source = checkedSources[i];
    if (options.Ansi) {
      std::string source8 = Norvik::Platform::Utf16ToAnsi(source);
      std::string target8 = Norvik::Platform::Utf16ToAnsi(target);
      plugin.ProcessSegment(fn, source8.c_str(), target8.c_str(), nullptr, nullptr, id);
    } else {
      plugin.ProcessSegment(fn, nullptr, nullptr, source.c_str(), target.c_str(), id);
    }
    progress.Sent(i + 1);
  }
  progress.Checking();

  // Words of the project lists are never reported, whatever their case in the text.
  std::unordered_set<std::u16string> allowed;
  for (const std::u16string& w : projectWords) allowed.insert(WordKey(w));

  std::vector<TFinding> findings;
  const TResultRecord* first = nullptr;
  {
#ifndef _WIN32
    const TMutedStandardError muted(!options.Progress);
#endif
    first = plugin.GetFirstResult(fn);
  }
  for (const TResultRecord* r = first; r != nullptr; r = plugin.GetNextResult(fn)) {
    TFinding f;
    f.Word = r->Word != nullptr ? std::u16string(r->Word) : std::u16string();
    if (r->SegmentId < 1 || static_cast<std::size_t>(r->SegmentId) > segments.size()) continue;
    f.Segment = static_cast<std::size_t>(r->SegmentId) - 1;
    if (allowed.count(f.Word) != 0) continue;
    findings.push_back(std::move(f));
  }
  plugin.ProcessEnd(fn);
  progress.Done();

  LocateFindings(findings, segments, checkedTargets);
  for (const TFinding& f : findings) {
    THostSegment& s = segments[f.Segment];
    if (!s.TargetPlaces.empty()) continue;
    if (auto it = texts.find(s.File); it != texts.end()) FindTargetPlaces(s, it->second);
  }
  PlaceFindings(findings, segments);

  if (settings.Suggestions) {
    const std::u16string folder = Norvik::Platform::ExtractFilePath(pluginPath);
    TSpellerSpanish speller(u"sl_SI", folder, folder + DefaultHunspellLibraryName);
    std::unordered_map<std::u16string, std::vector<std::u16string>> known;
    for (TFinding& f : findings) {
      const std::u16string& form = f.Located ? f.Written : f.Word;
      auto it = known.find(form);
      if (it == known.end()) {
        TStringArray list;
        if (speller.IsReady()) speller.GetSuggestions(form, list);
        if (list.size() > static_cast<std::size_t>(*settings.Suggestions)) {
          list.resize(static_cast<std::size_t>(*settings.Suggestions));
        }
        it = known.emplace(form, std::move(list)).first;
      }
      f.Suggestions = it->second;
    }
  }

  if (options.Sort == TSortOrder::File) {
    std::stable_sort(findings.begin(), findings.end(), [](const TFinding& a, const TFinding& b) {
      return a.Segment != b.Segment ? a.Segment < b.Segment : a.Offset < b.Offset;
    });
  }

  TReportInfo info;
  info.HostVersion = HostVersion();
  info.Files = options.Files.size();
  info.Segments = segments.size();
  info.Suggestions = settings.Suggestions.has_value();
  if (!WriteOut(FormatReport(options.Output, findings, segments, info))) {
    return InputError("cannot write the results to standard output");
  }
  return findings.empty() ? 0 : 1;
}

#ifdef _WIN32
// Arguments arrive as UTF-16 whatever the console's code page: file names keep every letter.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
  }
  return HostMain(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return HostMain(args);
}
#endif
