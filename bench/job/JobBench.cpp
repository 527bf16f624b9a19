// The job as users run it, against Debian's hunspell on the same target texts: a job of N
// segments through the real plug-in library (its exports, the real check run), then
// `hunspell -d sl_SI -l` over the same targets. Prints segments, words, wall time, words per
// second and peak memory for both, their ratio, and the host's transfer time.
//
// usage: job-bench --corpus FILE.tsv [--segments N] [--plugin PATH] [--no-hunspell]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/Text.h"
#include "segment/USegment.h"
#include "spelling/USpellerSpanish.h"
#include "tools/host/HostInput.h"
#include "tools/host/PluginLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Resident set size now, in KiB.
long CurrentRssKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Peak resident set size of this process so far, in KiB.
long PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Lets the kernel start counting the peak afresh (from the current size).
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

std::string Mb(double kib) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f MB", kib / 1024.0);
  return buf;
}

struct TRunFigures {
  double seconds = 0;
  long peakKiB = 0;
};

// hunspell -l over the targets file, its peak memory from wait4.
bool RunHunspell(const std::string& targets, TRunFigures& out) {
  const auto start = Clock::now();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int in = open(targets.c_str(), O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) _exit(127);
    dup2(in, 0);
    dup2(null, 1);
    execlp("hunspell", "hunspell", "-d", "sl_SI", "-i", "utf-8", "-l", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  out.seconds = Seconds(start, Clock::now());
  out.peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpus, plugin;
  long wanted = 0;
  bool hunspell = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--corpus" && i + 1 < argc) {
      corpus = argv[++i];
    } else if (a == "--segments" && i + 1 < argc) {
      wanted = std::atol(argv[++i]);
    } else if (a == "--plugin" && i + 1 < argc) {
      plugin = argv[++i];
    } else if (a == "--no-hunspell") {
      hunspell = false;
    } else {
      std::fprintf(stderr,
                   "usage: job-bench --corpus FILE.tsv [--segments N] [--plugin PATH] "
                   "[--no-hunspell]\n");
      return 2;
    }
  }
  if (corpus.empty()) {
    std::fprintf(stderr, "job-bench: --corpus is required (scripts/bench-job makes one)\n");
    return 2;
  }
  std::vector<KorvoHost::THostSegment> base;
  KorvoHost::TInputError error;
  if (!KorvoHost::ReadTsv(corpus, base, error) || base.empty()) {
    std::fprintf(stderr, "job-bench: %s\n",
                 error.Message.empty() ? "empty corpus" : error.Message.c_str());
    return 2;
  }
  const std::size_t n = wanted > 0 ? static_cast<std::size_t>(wanted) : base.size();

  // The job's words: the entries the speller looks up (options 0 checks everything).
  long words = 0;
  std::size_t textUnits = 0;
  std::vector<long> wordsOf(base.size());
  for (std::size_t i = 0; i < base.size(); ++i) {
    Norvik::Lang::TNvLWordList list(base[i].Target, Norvik::Lang::woUnescape, nullptr);
    for (const auto& e : list.Words) wordsOf[i] += IsCheckedEntry(e, 0) ? 1 : 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    words += wordsOf[i % base.size()];
    textUnits += base[i % base.size()].Source.size() + base[i % base.size()].Target.size();
  }

  // Settings of the job: working mode 0 (report every unknown word), options 0, in a scratch
  // folder so that nothing of the user's is read or written.
  char scratchTemplate[] = "/tmp/korvo-bench-XXXXXX";
  const char* scratch = mkdtemp(scratchTemplate);
  if (scratch == nullptr) return 2;
  setenv("TMPDIR", scratch, 1);
  {
    const std::u16string folder = Norvik::Platform::Utf8ToUtf16(std::string(scratch) + "/Korvo");
    Norvik::Platform::ForceDirectories(folder);
    std::string record(256, '\0');
    record[0] = static_cast<char>(0xA5);
    record[1] = 0x5A;
    record[8] = 6;
    std::ofstream(std::string(scratch) + "/Korvo/KorvoQASpellerF1.cfg", std::ios::binary) << record;
  }
  // The targets for hunspell, one line each.
  const std::string targets = std::string(scratch) + "/targets.txt";
  {
    std::ofstream out(targets, std::ios::binary);
    for (std::size_t i = 0; i < n; ++i) {
      std::u16string t = base[i % base.size()].Target;
      for (char16_t& c : t) {
        if (c == u'\n' || c == u'\r') c = u' ';
      }
      out << Norvik::Platform::Utf16ToUtf8(t) << '\n';
    }
  }

  KorvoHost::TPluginLibrary library;
  std::string loadError;
  if (!library.Load(
          plugin.empty() ? KorvoHost::DefaultPluginPath() : Norvik::Platform::Utf8ToUtf16(plugin),
          loadError)) {
    std::fprintf(stderr, "job-bench: %s\n", loadError.c_str());
    return 2;
  }

  const long before = CurrentRssKiB();
  ResetPeak();
  const auto start = Clock::now();
  library.ProcessBegin(1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& s = base[i % base.size()];
    library.ProcessSegment(1, nullptr, nullptr, s.Source.c_str(), s.Target.c_str(),
                           static_cast<std::int32_t>(i + 1));
  }
  const auto transferred = Clock::now();
  long results = 0;
  for (auto* r = library.GetFirstResult(1); r != nullptr; r = library.GetNextResult(1)) ++results;
  library.ProcessEnd(1);
  const auto end = Clock::now();
  TRunFigures ours{Seconds(start, end), PeakRssKiB() - before};

  std::printf("job benchmark on %ld cores: %zu segments, %ld words, %.1f MB of UTF-16 text\n",
              sysconf(_SC_NPROCESSORS_ONLN), n, words,
              static_cast<double>(textUnits) * 2 / 1048576.0);
  std::printf("%-10s %12s %12s %10s %14s %12s\n", "", "segments", "words", "wall s", "words/s",
              "peak memory");
  std::printf("%-10s %12zu %12ld %10.3f %14.0f %12s\n", "korvo", n, words, ours.seconds,
              static_cast<double>(words) / ours.seconds,
              Mb(static_cast<double>(ours.peakKiB)).c_str());
  TRunFigures theirs;
  if (hunspell) {
    if (!RunHunspell(targets, theirs)) {
      std::fprintf(stderr, "job-bench: hunspell -d sl_SI -l failed\n");
      return 1;
    }
    std::printf("%-10s %12zu %12ld %10.3f %14.0f %12s\n", "hunspell", n, words, theirs.seconds,
                static_cast<double>(words) / theirs.seconds,
                Mb(static_cast<double>(theirs.peakKiB)).c_str());
    std::printf("ratio of words per second (korvo / hunspell): %.1f\n",
                theirs.seconds / ours.seconds);
  }
  std::printf("ProcessSegment for all segments (the host's transfer): %.3f s\n",
              Seconds(start, transferred));
  std::printf("peak memory / UTF-16 size of the segment texts: %.2f\n",
              static_cast<double>(ours.peakKiB) * 1024 / static_cast<double>(textUnits * 2));
  std::printf("results reported: %ld\n", results);
  std::remove(targets.c_str());
  return 0;
}
