// Loading a large remembered-word file: distinct words of 4 to 14 letters, one per line in list
// order (as StoreWords writes them), MB of file per second and the peak memory of the process.
//
//   bench_wordfile [--mb=N] [--capitals=P] [benchmark flags]
//
// N: file size in MB, default 20; P: per cent of the words spelt with a capital first letter
// (their key is another text than the one they show), default 0.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "plugin/USettingsStore.h"

namespace {

std::size_t FileBytes = 20u << 20;
unsigned long CapitalsPercent = 0;
std::string Folder;

// The settings file name whose word file holds FileBytes of words.
const std::u16string& WordFile() {
  static const std::u16string Name = [] {
    Folder = "/tmp/bench-wordfile-" + std::to_string(getpid());
    std::string Command = "mkdir -p '" + Folder + "'";
    if (std::system(Command.c_str()) != 0) std::fprintf(stderr, "cannot make %s\n", Folder.c_str());
    const std::string Items = Folder + "/KorvoQASpellerF1.cfg.items";
    std::FILE* F = std::fopen(Items.c_str(), "wb");
    static const char Letters[] = "abcdefghijklmnoprstuvz";
    std::size_t Written = 0;
    std::vector<char> Line;
    for (std::uint64_t N = 0; Written < FileBytes; ++N) {
      // A prefix that grows in list order, then letters from the running number.
      Line.clear();
      for (std::uint64_t V = N, D = 0; D < 6; ++D, V /= 22)
        Line.insert(Line.begin(), Letters[V % 22]);
      for (std::uint64_t K = 0; K < N % 9; ++K) Line.push_back(Letters[(N * 7 + K) % 22]);
      // A capital keeps the key, so the file stays in list order.
      if ((N * 37) % 100 < CapitalsPercent) Line[0] = static_cast<char>(Line[0] - 'a' + 'A');
      for (char C : Line) {
        std::fputc(C, F);
        std::fputc(0, F);
      }
      std::fputs("\r", F);
      std::fputc(0, F);
      std::fputs("\n", F);
      std::fputc(0, F);
      Written += 2 * Line.size() + 4;
    }
    std::fclose(F);
    return Norvik::Platform::Utf8ToUtf16(Folder + "/KorvoQASpellerF1.cfg");
  }();
  return Name;
}

void LoadWordFile(benchmark::State& State) {
  const std::u16string& Name = WordFile();
  std::int32_t Words = 0;
  for (auto _ : State) {
    TUnknownWordList List;
    LoadWords(Name, List);
    Words = List.Words.Count();
  }
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * FileBytes));
  State.counters["words"] = Words;
  State.counters["peak_MB"] = static_cast<double>(Usage.ru_maxrss) / 1024.0;
  State.counters["file_MB"] = static_cast<double>(FileBytes) / (1 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> Args;
  for (int I = 0; I < argc; ++I) {
    if (std::strncmp(argv[I], "--mb=", 5) == 0) {
      FileBytes = static_cast<std::size_t>(std::strtoul(argv[I] + 5, nullptr, 10)) << 20;
    } else if (std::strncmp(argv[I], "--capitals=", 11) == 0) {
      CapitalsPercent = std::strtoul(argv[I] + 11, nullptr, 10);
    } else {
      Args.push_back(argv[I]);
    }
  }
  benchmark::RegisterBenchmark("LoadWordFile", LoadWordFile)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  int Count = static_cast<int>(Args.size());
  benchmark::Initialize(&Count, Args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const std::string Command = "rm -rf '" + Folder + "'";
  return std::system(Command.c_str()) == 0 ? 0 : 1;
}
