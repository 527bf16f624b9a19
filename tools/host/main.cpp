// korvo-host: the reference host. Loads a plug-in by path, reads bilingual files, drives one job
// through the eleven exports and prints where each reported word stands.
//
// Exit status: 0 nothing reported, 1 words reported, 2 usage or input error.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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
#if defined(__linux__)
#include <malloc.h>
#endif

#include "model/UTextArena.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "spelling/UHunSpellLib.h"
#include "spelling/USpellerSpanish.h"
#include "tools/host/Findings.h"
#include "tools/host/HostInput.h"
#include "tools/host/HostOptions.h"
#include "tools/host/HostOutput.h"
#include "tools/host/JobSettings.h"
#include "tools/host/Markup.h"
#include "tools/host/ParallelChunks.h"
#include "tools/host/Places.h"
#include "tools/host/PluginFolder.h"
#include "tools/host/PluginLibrary.h"
#include "tools/host/ProgressLine.h"
#include "tools/host/ProjectFile.h"
#include "tools/host/Report.h"
#include "tools/host/SegmentFacts.h"
#include "tools/host/SegmentStore.h"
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

// The plug-in's job is over: what it freed goes back to the system before the report is made,
// so that the report's memory comes on top of the host's alone.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Writes everything and says on standard error when it did not arrive.
bool WriteOut(const std::string& text) {
  TOutput output(stdout);
  if (output.Write(text) && output.Flush()) return true;
  std::fprintf(stderr, "korvo-host: cannot write the results: %s\n", output.Problem().c_str());
  return false;
}

// A finished run whose output is out ends the process at once: the segments, the findings and
// the loaded plug-in with its dictionaries go back with the process instead of being freed piece
// by piece, which takes longer than checking a small file. Sanitizer builds return normally so
// that their leak check still sees everything.
#if defined(__SANITIZE_ADDRESS__)
#define KORVO_HOST_ENDS_NORMALLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define KORVO_HOST_ENDS_NORMALLY 1
#endif
#endif
int EndRun(int code) {
#ifndef KORVO_HOST_ENDS_NORMALLY
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "korvo-host: cannot write the results: %s\n", std::strerror(errno));
    code = 2;
  }
  std::fflush(stderr);
  std::_Exit(code);
#else
  return code;
#endif
}

int PrintInfo(TPluginLibrary& plugin, const std::vector<TCompanionFile>& companions,
              const std::u16string& path) {
  const char16_t* name = plugin.GetDeclareName();
  const std::uint8_t* block = plugin.GetDeclareInfo();
  std::string out = "Declaration: " + (name != nullptr ? Utf16ToUtf8(name) : std::string()) + "\n";
  if (block != nullptr) {
    out += "Title: " + Utf16ToUtf8(BlockText(block, 0x002)) + "\n";
    out += "Description: " + Utf16ToUtf8(BlockText(block, 0x202)) + "\n";
    out += "Value at 0x408: " + std::to_string(BlockValue(block, 0x408)) + "\n";
    out += "Value at 0x40C: " + std::to_string(BlockValue(block, 0x40C)) + "\n";
  }
  for (std::int32_t i = plugin.GetFirstFunction(); i != 0; i = plugin.GetNextFunction()) {
    const char* fn = plugin.GetFunctionName(i);
    out += "Function " + std::to_string(i) + ": " +
           Utf16ToUtf8(Norvik::Platform::AnsiToUtf16(fn != nullptr ? fn : "")) + "\n";
  }
  out += "Language: " + Utf16ToUtf8(PluginLanguage(path)) + "\n";
  for (const TCompanionFile& f : companions) {
    std::string what = f.What;
    if (!what.empty()) what[0] = static_cast<char>(what[0] - 'a' + 'A');
    out += what + ": " + Utf16ToUtf8(f.Path) + (f.Found ? "" : " (missing)") + "\n";
  }
  return WriteOut(out) ? 0 : 2;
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

std::string ReadStandardInput(bool& ok) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  std::string text;
  char buffer[65536];
  std::size_t n = 0;
  ok = true;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    if (text.size() + n > MaxInputBytes) {
      ok = false;
      return {};
    }
    text.append(buffer, n);
  }
  ok = ok && std::ferror(stdin) == 0;
  return text;
}

// Segments converted for the plug-in at a time: each chunk taken wakes a worker, and a larger
// chunk keeps more texts in the window.
constexpr std::size_t SentChunkSegments = 256;

// One file (or standard input) into the store, with the facts the store does not keep.
bool ReadInput(const std::string& file, std::optional<TFormat> forced, THostSegments& segments,
               TSegmentFacts& facts, std::string& error) {
  const bool fromStdin = file == "-";
  const bool readOnce = fromStdin || ReadableOnlyOnce(file);
  const std::optional<TFormat> format = forced ? forced : FormatFromExtension(file);
  if (!format) {
    error = fromStdin ? "-: standard input needs --format"
                      : file + ": unknown file format (use --format)";
    return false;
  }
  if (!FormatSupported(*format)) {
    TInputError e;
    std::vector<THostSegment> none;
    ReadBilingualFile(file, *format, none, e);
    error = e.Message;
    return false;
  }
  const std::size_t first = segments.Count();
  facts.Files.emplace_back(first, file);
  TInputError e;
  bool ok = true;
  std::vector<THostSegment> read;
  std::string text;
  if (fromStdin) {
    bool readOk = false;
    text = ReadStandardInput(readOk);
    if (!readOk) {
      error = "-: cannot read standard input (or it is larger than the host reads)";
      return false;
    }
  } else if (readOnce && !ReadWholeFile(file, text, e, TNulBytes::AllowedInWideText)) {
    error = e.Message;
    return false;
  }
  if (*format == TFormat::Tsv) {
    ok = readOnce ? ReadTsvTextInto(text, file, segments, e) : ReadTsvInto(file, segments, e);
  } else if (readOnce) {
#ifdef KORVO_HOST_PO
    if (*format == TFormat::Po) ok = ReadPoText(text, file, read, e);
#endif
#ifdef KORVO_HOST_XLIFF
    if (*format == TFormat::Xliff) ok = ReadXliffText(text, file, read, e);
#endif
  } else {
    ok = ReadBilingualFile(file, *format, read, e);
  }
  if (!ok) {
    error = e.Message;
    return false;
  }
  for (const std::string& warning : e.Warnings) {
    std::fprintf(stderr, "korvo-host: warning: %s\n", warning.c_str());
  }
  if (!read.empty()) segments.BeginFile(file);
  for (const THostSegment& s : read) {
    if (!s.State.empty()) facts.States.emplace(segments.Count(), s.State);
    segments.Add(s);
    facts.Flags.push_back(static_cast<std::uint8_t>(s.PlaceholderKinds | (s.Fuzzy ? sgFuzzy : 0)));
  }
  facts.Flags.resize(segments.Count(), 0);
  if (readOnce) facts.ReadOnce.insert_or_assign(file, std::make_pair(std::move(text), *format));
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

// The kinds of placeholders masked in a segment: the forced ones, else its own format flags.
std::uint8_t KindsOf(const TCheckSettings& settings, const TSegmentFacts& facts, std::size_t i) {
  return settings.Placeholders.value_or(static_cast<std::uint8_t>(facts.Flags[i] & ~sgFuzzy));
}

int Run(const std::vector<std::string>& args) {
  THostOptions options;
  std::string error;
  if (!ParseCommandLine(args, options, error)) return UsageError(error);
  if (options.Help) return WriteOut(HelpText()) ? 0 : 2;
  const std::u16string pluginPath =
      options.Plugin.empty() ? DefaultPluginPath()
                             : Norvik::Platform::ExpandFileName(Utf8ToUtf16(options.Plugin));
  if (options.Version) return WriteOut(VersionLines(pluginPath)) ? 0 : 2;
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

  // Read every file before anything is loaded or started: bad input starts no job.
  THostSegments segments;
  TSegmentFacts facts;
  for (const std::string& file : options.Files) {
    if (!ReadInput(file, options.Format, segments, facts, error)) return InputError(error);
  }
  if (options.Ansi) {
    // Letters the code page lacks would reach the plug-in as '?' and split their words.
    if (const std::optional<std::size_t> lossy = LossyUnderAnsi(segments)) {
      return InputError(segments.Origin(*lossy) +
                        ": the text has characters the system code page cannot represent, so "
                        "--ansi would check fragments of words (run without --ansi, or under a "
                        "locale whose code page has them)");
    }
  }

  TPluginLibrary plugin;
  if (!plugin.Load(pluginPath, error)) return InputError(error);
  const std::vector<TCompanionFile> companions = PluginCompanions(pluginPath);
  if (options.Info) return PrintInfo(plugin, companions, pluginPath);
  for (const TCompanionFile& f : companions) {
    if (!f.Found) {
      std::fprintf(stderr,
                   "korvo-host: warning: the plug-in's %s %s is missing: every word will be "
                   "reported as unknown\n",
                   f.What, Utf16ToUtf8(f.Path).c_str());
    }
  }
  const std::vector<std::int32_t> declared = DeclaredFunctions(plugin);
  if (std::find(declared.begin(), declared.end(), options.Function) == declared.end()) {
    std::string list;
    for (std::int32_t f : declared) list += (list.empty() ? "" : ", ") + std::to_string(f);
    return InputError("the plug-in declares no function " + std::to_string(options.Function) +
                      " (it declares: " + (list.empty() ? "none" : list) + ")");
  }

  // A private settings folder when anything the plug-in stores is set for this run. The user's
  // stored settings are its starting point, read before the temporary folder changes.
  TJobSettingsFolder jobFolder;
  // Removed when the run returns, so such a run does not end the process early.
  const bool privateFolder = settings.Exclusions.has_value() || !settings.WordFiles.empty();
  if (privateFolder) {
    const TStoredSettings stored = ReadUserSettings();
    std::vector<std::u16string> remembered = projectWords;
    if (stored.WorkingMode == wmFalseAlarms) {
      remembered.insert(remembered.end(), stored.Words.begin(), stored.Words.end());
    }
    if (!jobFolder.Create(settings.Exclusions.value_or(stored.Options), remembered, error)) {
      return InputError(error);
    }
  }

  // The plug-in checks the texts without accelerators and placeholders.
  const char16_t accelerator = settings.Accelerator.value_or(0);
  const bool skipFuzzy = settings.Fuzzy.has_value() && !*settings.Fuzzy;
  const std::size_t count = segments.Count();
  TProgressLine progress(options.Progress && isatty(fileno(stderr)) != 0, count);
  const std::int32_t fn = options.Function;
  // Once the plug-in has a segment, the host's copy of its texts goes back when every file is
  // TSV: the report takes the texts of the segments with findings from the files read again.
  bool rereadTexts = true;
  for (const std::string& file : options.Files) {
    if ((options.Format ? options.Format : FormatFromExtension(file)) != TFormat::Tsv)
      rereadTexts = false;
  }
  plugin.ProcessBegin(fn, 0);
  // The texts are converted and masked a chunk at a time on the other processors while this
  // thread sends the chunks before them, in order; each chunk's texts follow each other, each
  // ending in a NUL.
  struct TSentChunk {
    std::u16string Texts;
    std::vector<std::size_t> Ends;  // source and target of each segment in turn
  };
  const unsigned processors = std::max(1u, Norvik::Platform::ProcessorCount());
  std::vector<TSentChunk> sent(WindowSlots(processors));
  ParallelChunks(
      count, SentChunkSegments, processors,
      [&](std::size_t chunk, std::size_t from, std::size_t to) {
        TSentChunk& c = sent[chunk % sent.size()];
        c.Texts.clear();
        c.Ends.clear();
        thread_local std::u16string source, target;
        for (std::size_t i = from; i < to; ++i) {
          segments.SourceUtf16(i, source);
          segments.TargetUtf16(i, target);
          const std::uint8_t kinds = KindsOf(settings, facts, i);
          if (accelerator != 0 || kinds != 0) {
            source = MaskMarkup(source, accelerator, kinds).Text;
            target = MaskMarkup(target, accelerator, kinds).Text;
          }
          c.Texts.append(source).push_back(u'\0');
          c.Ends.push_back(c.Texts.size());
          c.Texts.append(target).push_back(u'\0');
          c.Ends.push_back(c.Texts.size());
        }
      },
      [&](std::size_t chunk, std::size_t from, std::size_t to) {
        const TSentChunk& c = sent[chunk % sent.size()];
        for (std::size_t i = from; i < to; ++i) {
          if (skipFuzzy && (facts.Flags[i] & sgFuzzy) != 0) continue;
          const std::size_t k = 2 * (i - from);
          const char16_t* source = c.Texts.data() + (k == 0 ? 0 : c.Ends[k - 1]);
          const char16_t* target = c.Texts.data() + c.Ends[k];
          // The plug-in sees its own running number; the file's id is printed from it.
          const auto id = static_cast<std::int32_t>(i + 1);
          if (options.Ansi) {
            std::string source8 = Norvik::Platform::Utf16ToAnsi(source);
            std::string target8 = Norvik::Platform::Utf16ToAnsi(target);
            plugin.ProcessSegment(fn, source8.c_str(), target8.c_str(), nullptr, nullptr, id);
          } else {
            plugin.ProcessSegment(fn, nullptr, nullptr, source, target, id);
          }
        }
        progress.Sent(to);
        if (rereadTexts) segments.ReleaseTextsBefore(to);
      });
  if (rereadTexts) segments.ReleaseTextsBefore(count);
  progress.Checking();

  // Words of the project lists are never reported, whatever their case in the text.
  std::unordered_set<std::u16string> allowed;
  for (const std::u16string& w : projectWords) allowed.insert(WordKey(w));

  // Each word's key once, in one store: the results of one word come one after the other, with
  // the same text.
  TTextArena keyTexts;
  std::vector<std::u16string_view> keys;
  // While the plug-in still holds the job, each result is kept as two numbers: its key and its
  // segment.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> results;
  const TResultRecord* first = nullptr;
  {
#ifndef _WIN32
    const TMutedStandardError muted(!options.Progress);
#endif
    first = plugin.GetFirstResult(fn);
  }
  const char16_t* lastWord = nullptr;
  bool reportedWord = false;
  for (const TResultRecord* r = first; r != nullptr; r = plugin.GetNextResult(fn)) {
    if (r->SegmentId < 1 || static_cast<std::size_t>(r->SegmentId) > count) continue;
    if (r->Word != lastWord || keys.empty()) {
      lastWord = r->Word;
      keys.push_back(keyTexts.Keep(r->Word != nullptr ? std::u16string_view(r->Word) : u""));
      reportedWord = allowed.empty() || allowed.count(std::u16string(keys.back())) == 0;
    }
    if (!reportedWord) continue;
    results.emplace_back(static_cast<std::uint32_t>(keys.size() - 1),
                         static_cast<std::uint32_t>(r->SegmentId - 1));
  }
  plugin.ProcessEnd(fn);
  progress.Done();
  ReturnFreedMemory();
  // Where each word stands: every file with findings is read again (what can be read only once
  // was kept), on a thread of its own while the findings are put in order.
  TFilesReadAgain files(FilesWithResults(facts, results), facts, options.Format);
  std::vector<TFinding> findings(results.size());
  for (std::size_t n = 0; n < results.size(); ++n) {
    findings[n].Word = keys[results[n].first];
    findings[n].Segment = results[n].second;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(results);

  // The segments that have findings, in file order; each finding refers to its place among them.
  // Segments are numbers below count: one pass marks them, one more numbers them in order.
  std::vector<std::size_t> used;
  {
    constexpr std::uint32_t unused = UINT32_MAX;
    std::vector<std::uint32_t> place(count, unused);
    for (const TFinding& f : findings) place[f.Segment] = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (place[i] == unused) continue;
      place[i] = static_cast<std::uint32_t>(used.size());
      used.push_back(i);
    }
    for (TFinding& f : findings) f.Segment = place[f.Segment];
  }
  // The findings of each of them, in result order.
  std::vector<std::uint32_t> starts(used.size() + 1, 0), bySegment(findings.size());
  for (const TFinding& f : findings) ++starts[f.Segment + 1];
  for (std::size_t k = 0; k < used.size(); ++k) starts[k + 1] += starts[k];
  {
    std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < findings.size(); ++i) {
      bySegment[fill[findings[i].Segment]++] = static_cast<std::uint32_t>(i);
    }
  }

  files.Wait();

  // The segments rebuilt for the report, their findings located and placed, chunk by chunk on
  // every processor. Lines that need nothing of the other findings are written chunk by chunk
  // as they are done; the other reports are made whole at the end.
  const bool streamed =
      options.Sort == TSortOrder::File && !settings.Suggestions &&
      (options.Output == TOutputFormat::Text || options.Output == TOutputFormat::Tsv ||
       options.Output == TOutputFormat::Github);
  const bool withSource = options.Output == TOutputFormat::Json;
  TReportInfo info;
  info.HostVersion = HostVersion();
  info.Files = options.Files.size();
  info.Segments = count;
  info.Suggestions = settings.Suggestions.has_value();
  std::vector<THostSegment> reported(streamed ? 0 : used.size());
  const unsigned threads = std::max(1u, Norvik::Platform::ProcessorCount());
  std::vector<std::string> lines(streamed ? WindowSlots(threads) : 0);
  std::atomic<bool> changedFile{false};
  const auto describe = [&](std::size_t k, THostSegment& s, TLocateScratch& scratch) {
    const std::size_t i = used[k];
    s.Id = std::string(segments.Id(i));
    s.Origin = segments.Origin(i);
    s.Line = segments.Line(i);
    s.File = facts.FileOf(i);
    s.Fuzzy = (facts.Flags[i] & sgFuzzy) != 0;
    if (auto it = facts.States.find(i); it != facts.States.end()) s.State = it->second;
    if (!segments.TextsReleased(i)) {
      if (withSource) segments.SourceUtf16(i, s.Source);
      segments.TargetUtf16(i, s.Target);
    } else if (!TextsReadAgain(files.Texts(), s, segments.Id(i), withSource)) {
      changedFile.store(true, std::memory_order_relaxed);
    }
    const std::uint8_t kinds = KindsOf(settings, facts, i);
    if (accelerator != 0 || kinds != 0) {
      LocateInSegment(findings, bySegment.data() + starts[k], starts[k + 1] - starts[k], s,
                      MaskMarkup(s.Target, accelerator, kinds), scratch);
    } else {
      TMaskedText plain;
      plain.Text = s.Target;
      LocateInSegment(findings, bySegment.data() + starts[k], starts[k + 1] - starts[k], s, plain,
                      scratch);
    }
    if (const auto it = files.Texts().find(s.File); it != files.Texts().end() && it->second) {
      FindTargetPlaces(s, *it->second);
    }
    for (std::uint32_t n = starts[k]; n < starts[k + 1]; ++n)
      PlaceFinding(findings[bySegment[n]], s);
  };
  TOutput output(stdout);
  ParallelChunks(
      used.size(), 256, threads,
      [&](std::size_t chunk, std::size_t from, std::size_t to) {
        thread_local TLocateScratch scratch;
        if (!streamed) {
          for (std::size_t k = from; k < to; ++k) describe(k, reported[k], scratch);
          return;
        }
        std::vector<THostSegment> local(to - from);
        std::vector<TFinding> sorted;
        for (std::size_t k = from; k < to; ++k) {
          describe(k, local[k - from], scratch);
          const std::size_t at = sorted.size();
          for (std::uint32_t n = starts[k]; n < starts[k + 1]; ++n) {
            sorted.push_back(findings[bySegment[n]]);
            sorted.back().Segment = k - from;
          }
          std::stable_sort(
              sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end(),
              [](const TFinding& a, const TFinding& b) { return a.Offset < b.Offset; });
        }
        lines[chunk % lines.size()] = FormatReport(options.Output, sorted, local, info);
      },
      [&](std::size_t chunk, std::size_t, std::size_t) {
        if (!streamed) return;
        std::string& text = lines[chunk % lines.size()];
        output.Write(text);
        std::string().swap(text);
      });
  if (changedFile.load()) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "korvo-host: a file changed or went away while it was checked; the places "
                 "reported are not reliable (check it again)\n");
    return 2;
  }
  if (streamed) {
    if (!output.Flush()) {
      std::fprintf(stderr, "korvo-host: cannot write the results: %s\n", output.Problem().c_str());
      return 2;
    }
    const int code = findings.empty() ? 0 : 1;
    return privateFolder ? code : EndRun(code);
  }

  std::deque<std::vector<std::u16string>> suggestions;
  if (settings.Suggestions) {
    const std::u16string folder = Norvik::Platform::ExtractFilePath(pluginPath);
    TSpellerSpanish speller(PluginLanguage(pluginPath), folder,
                            folder + DefaultHunspellLibraryName);
    std::unordered_map<std::u16string, const std::vector<std::u16string>*> known;
    for (TFinding& f : findings) {
      const std::u16string form(WrittenForm(f, reported[f.Segment]));
      auto it = known.find(form);
      if (it == known.end()) {
        TStringArray list;
        if (speller.IsReady()) speller.GetSuggestions(form, list);
        if (list.size() > static_cast<std::size_t>(*settings.Suggestions)) {
          list.resize(static_cast<std::size_t>(*settings.Suggestions));
        }
        suggestions.push_back(std::move(list));
        it = known.emplace(form, &suggestions.back()).first;
      }
      f.Suggestions = it->second;
    }
  }

  if (options.Sort == TSortOrder::File) {
    std::stable_sort(findings.begin(), findings.end(), [](const TFinding& a, const TFinding& b) {
      return a.Segment != b.Segment ? a.Segment < b.Segment : a.Offset < b.Offset;
    });
  }

  if (!WriteOut(FormatReport(options.Output, findings, reported, info))) return 2;
  const int code = findings.empty() ? 0 : 1;
  return privateFolder ? code : EndRun(code);
}

int HostMain(const std::vector<std::string>& args) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // A reader that goes away is a write error to report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
#endif
#if defined(__GLIBC__)
  // The segment store's blocks are mapped on their own and go back to the system as soon as
  // the plug-in has their texts; left to itself the allocator raises this bound after the first
  // block it frees, and the later blocks stay in the process after they are released.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  try {
    return Run(args);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "korvo-host: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvo-host: %s\n", e.what());
  }
  return 2;
}

}  // namespace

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
