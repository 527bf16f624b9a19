// The job as a user meets it: whole processes on the same texts, interleaved, each timed from
// start to exit with its own peak memory (wait4 on each child of this small driver, which holds
// no corpus itself, so only the child's own pages are counted).
//
//   job-bench cycle IN.tsv N OUT.tsv        IN's segments cycled with new ids up to N
//   job-bench distinct AFF DIC N OUT.tsv    N segments of distinct words: every stem of the
//                                           dictionary once, then invented forms (unknown)
//   job-bench run --corpus FILE.tsv --host PATH [--peer PATH] [--runs N] [--no-hunspell]
//
// `run` writes the targets one per line for hunspell -l and the peer, then runs korvo-host,
// `hunspell -d sl_SI -l` and the peer in turn, N rounds, and prints min and median wall time and
// peak memory of each, the ratios of the medians, and korvo-host's peak against the UTF-16 size
// of all source and target texts.

#include <fcntl.h>
#include <iconv.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "job-bench: %s\n", message.c_str());
  std::exit(2);
}

// TSV field unescaping (\n \r \t \\); other sequences are kept as they are.
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char c = field[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

// UTF-16 code units of a UTF-8 text.
std::size_t Utf16Units(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

struct TLine {
  std::string_view Id, Source, Target;
};

bool SplitLine(std::string_view line, TLine& out) {
  const std::size_t t1 = line.find('\t');
  if (t1 == std::string_view::npos) return false;
  const std::size_t t2 = line.find('\t', t1 + 1);
  if (t2 == std::string_view::npos) return false;
  out = {line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
  return true;
}

// Calls f for every non-empty line of the file, read in pieces (the driver stays small).
template <typename F>
void ForEachLine(const std::string& path, F f) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path + ": cannot read");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) f(std::string_view(line));
  }
}

int Cycle(const std::string& inPath, long n, const std::string& outPath) {
  std::vector<std::string> rows;
  ForEachLine(inPath, [&](std::string_view line) {
    TLine l;
    if (SplitLine(line, l)) rows.emplace_back(line.substr(l.Id.size()));  // "\tsource\ttarget"
  });
  if (rows.empty()) Fail(inPath + ": no segments");
  std::ofstream out(outPath, std::ios::binary);
  std::string buf;
  for (long i = 0; i < n; ++i) {
    buf += std::to_string(i + 1);
    buf += rows[static_cast<std::size_t>(i) % rows.size()];
    buf += '\n';
    if (buf.size() > (1 << 20)) {
      out << buf;
      buf.clear();
    }
  }
  out << buf;
  return out ? 0 : 2;
}

// The dictionary's stems in UTF-8 (the .dic file is in the .aff file's SET encoding).
std::vector<std::string> Stems(const std::string& affPath, const std::string& dicPath) {
  std::string encoding = "UTF-8";
  ForEachLine(affPath, [&](std::string_view line) {
    if (line.rfind("SET ", 0) == 0) {
      encoding = std::string(line.substr(4));
      while (!encoding.empty() && (encoding.back() == ' ' || encoding.back() == '\r'))
        encoding.pop_back();
    }
  });
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail("no conversion from " + encoding);
  std::vector<std::string> stems;
  bool first = true;
  ForEachLine(dicPath, [&](std::string_view line) {
    if (first) {  // the count
      first = false;
      return;
    }
    std::string_view stem = line.substr(0, line.find_first_of("/\t "));
    if (stem.empty()) return;
    std::string in(stem), out(stem.size() * 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return;
    out.resize(out.size() - ol);
    stems.push_back(std::move(out));
  });
  iconv_close(cd);
  return stems;
}

int Distinct(const std::string& affPath, const std::string& dicPath, long n,
             const std::string& outPath) {
  const std::vector<std::string> stems = Stems(affPath, dicPath);
  if (stems.empty()) Fail(dicPath + ": no stems");
  std::ofstream out(outPath, std::ios::binary);
  std::string buf;
  std::size_t w = 0;
  constexpr int WordsPerSegment = 10;
  for (long i = 0; i < n; ++i) {
    std::string target;
    for (int k = 0; k < WordsPerSegment; ++k, ++w) {
      std::string word = stems[w % stems.size()];
      // After one pass over the stems: a form of its own for every round, never a real word.
      for (std::size_t round = w / stems.size(); round > 0; round /= 20) {
        // In the middle, on a character boundary.
        std::size_t at = word.size() / 2;
        while (at > 0 && (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80) --at;
        word.insert(at, 1, static_cast<char>('q' + round % 20 % 9));
        word.insert(at, 1, 'x');
      }
      if (k > 0) target += ' ';
      target += word;
    }
    target += '.';
    buf += std::to_string(i + 1) + "\tSegment " + std::to_string(i + 1) + "\t" + target + "\n";
    if (buf.size() > (1 << 20)) {
      out << buf;
      buf.clear();
    }
  }
  out << buf;
  return out ? 0 : 2;
}

struct TFigures {
  double Seconds = 0;
  double PeakMB = 0;
};

// Runs argv with stdin from inPath (or /dev/null), stdout to /dev/null; exit codes in okCodes pass.
TFigures RunProcess(const std::vector<std::string>& argv, const std::string& inPath,
                    const std::vector<std::string>& env, int okCodesMask) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    const int in = open(inPath.empty() ? "/dev/null" : inPath.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) _exit(127);
    dup2(in, 0);
    dup2(null, 1);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) Fail("wait4 failed");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || ((1 << WEXITSTATUS(status)) & okCodesMask) == 0) {
    Fail(argv[0] + " failed (status " + std::to_string(status) + ")");
  }
  return {seconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Processors this benchmark (and so every child) may run on: taskset counts.
long Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return sysconf(_SC_NPROCESSORS_ONLN);
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

int Run(int argc, char** argv) {
  std::string corpus, host, peer;
  int runs = 5;
  bool hunspell = true;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--corpus" && i + 1 < argc) {
      corpus = argv[++i];
    } else if (a == "--host" && i + 1 < argc) {
      host = argv[++i];
    } else if (a == "--peer" && i + 1 < argc) {
      peer = argv[++i];
    } else if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--no-hunspell") {
      hunspell = false;
    } else {
      Fail("unknown argument " + a);
    }
  }
  if (corpus.empty() || host.empty()) Fail("run needs --corpus and --host");

  // Scratch folder: the job's settings (working mode 0, every unknown word reported, options 0:
  // every word checked) and the targets for the line checkers.
  char scratchTemplate[] = "/tmp/korvo-bench-XXXXXX";
  const char* scratch = mkdtemp(scratchTemplate);
  if (scratch == nullptr) Fail("no scratch folder");
  const std::string folder = std::string(scratch) + "/Korvo";
  if (mkdir(folder.c_str(), 0700) != 0) Fail("cannot create " + folder);
  {
    std::string record(256, '\0');
    record[0] = static_cast<char>(0xA5);
    record[1] = 0x5A;
    record[8] = 6;
    std::ofstream(folder + "/KorvoQASpellerF1.cfg", std::ios::binary) << record;
  }
  const std::string targets = std::string(scratch) + "/targets.txt";
  const std::string one = std::string(scratch) + "/one.tsv";
  std::size_t segments = 0, units = 0;
  {
    std::ofstream out(targets, std::ios::binary);
    std::ofstream first(one, std::ios::binary);
    ForEachLine(corpus, [&](std::string_view line) {
      TLine l;
      if (!SplitLine(line, l)) return;
      if (segments == 0) first << line << '\n';
      ++segments;
      const std::string source = Unescape(l.Source);
      std::string target = Unescape(l.Target);
      units += Utf16Units(source) + Utf16Units(target);
      std::replace_if(
          target.begin(), target.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; },
          ' ');
      out << target << '\n';
    });
  }
  const std::vector<std::string> env = {"TMPDIR=" + std::string(scratch)};
  struct TTool {
    std::string Name;
    std::vector<std::string> Argv;
    std::string Input;
    int OkCodes;
    std::vector<double> Seconds, PeakMB;
  };
  std::vector<TTool> tools;
  tools.push_back({"korvo-host", {host, "--no-progress", corpus}, "", 0b11, {}, {}});
  if (hunspell) {
    tools.push_back(
        {"hunspell", {"hunspell", "-d", "sl_SI", "-i", "utf-8", "-l"}, targets, 0b1, {}, {}});
  }
  if (!peer.empty()) tools.push_back({"nuspell-peer", {peer}, targets, 0b11, {}, {}});
  for (int r = 0; r < runs; ++r) {
    for (TTool& t : tools) {
      const TFigures f = RunProcess(t.Argv, t.Input, env, t.OkCodes);
      t.Seconds.push_back(f.Seconds);
      t.PeakMB.push_back(f.PeakMB);
    }
  }
  // The process with its dictionary and one segment: the fixed part of its memory.
  const TFigures base = RunProcess({host, "--no-progress", one}, "", env, 0b11);

  const double textMB = static_cast<double>(units) * 2 / 1048576.0;
  std::printf("corpus %s: %zu segments, %.1f MB of UTF-16 text, %ld cores, %d rounds\n",
              corpus.c_str(), segments, textMB, Processors(), runs);
  std::printf("%-14s %10s %10s %12s %12s\n", "", "min s", "median s", "min peak MB", "median peak");
  for (const TTool& t : tools) {
    std::printf("%-14s %10.3f %10.3f %12.1f %12.1f\n", t.Name.c_str(), Min(t.Seconds),
                Median(t.Seconds), Min(t.PeakMB), Median(t.PeakMB));
  }
  const double ours = Median(tools[0].Seconds);
  for (std::size_t i = 1; i < tools.size(); ++i) {
    std::printf("korvo-host is %.1fx %s (median against median)\n", Median(tools[i].Seconds) / ours,
                tools[i].Name.c_str());
  }
  const double peak = Median(tools[0].PeakMB);
  std::printf(
      "korvo-host peak %.1f MB; with one segment %.1f MB; limit 2 x text + that = %.1f MB; "
      "(peak - one segment) / text = %.2f\n",
      peak, base.PeakMB, 2 * textMB + base.PeakMB, (peak - base.PeakMB) / textMB);
  std::remove(targets.c_str());
  std::remove(one.c_str());
  std::remove((folder + "/KorvoQASpellerF1.cfg").c_str());
  std::remove((folder + "/KorvoQASpellerF1.cfg.items").c_str());
  rmdir(folder.c_str());
  rmdir(scratch);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "cycle" && argc == 5) return Cycle(argv[2], std::atol(argv[3]), argv[4]);
  if (mode == "distinct" && argc == 6)
    return Distinct(argv[2], argv[3], std::atol(argv[4]), argv[5]);
  if (mode == "run") return Run(argc - 2, argv + 2);
  std::fprintf(stderr,
               "usage: job-bench cycle IN.tsv N OUT.tsv\n"
               "       job-bench distinct AFF DIC N OUT.tsv\n"
               "       job-bench run --corpus FILE.tsv --host PATH [--peer PATH] [--runs N] "
               "[--no-hunspell]\n");
  return 2;
}
