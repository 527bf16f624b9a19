// Speller throughput on real text: every target text of the extracted Slovenian corpus checked by
// TSpellerSpanish with the given options, through libhunspelldll and sl_SI beside the program.
// "Job" runs one fresh speller per iteration (dictionary opened, every form asked once); "Warm"
// keeps one speller, so every answer comes from its memory of the forms asked.
//
//   bench_spelling [benchmark flags]
// The corpus is $KORVO_CORPUS, else the build tree's corpus (extracted on first use).

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "spelling/USpellerSpanish.h"
#include "tools/host/HostInput.h"

namespace {

const std::vector<TSegmentData>& Corpus() {
  static const std::vector<TSegmentData> segments = [] {
    std::string path;
    if (const char* env = std::getenv("KORVO_CORPUS"); env != nullptr && *env != '\0') {
      path = env;
    } else {
      path = KORVO_DEFAULT_CORPUS;
      struct stat info;
      if (stat(path.c_str(), &info) != 0) {
        const std::string command =
            std::string("bash '") + KORVO_EXTRACT_CORPUS + "' '" + path + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "corpus extraction failed\n");
      }
    }
    std::vector<KorvoHost::THostSegment> read;
    KorvoHost::TInputError error;
    if (!KorvoHost::ReadTsv(path, read, error)) std::fprintf(stderr, "%s\n", error.Message.c_str());
    std::vector<TSegmentData> result;
    std::int32_t id = 0;
    for (auto& s : read) result.emplace_back(++id, std::move(s.Source), std::move(s.Target));
    if (result.empty()) std::fprintf(stderr, "no corpus texts in %s\n", path.c_str());
    return result;
  }();
  return segments;
}

void CheckCorpus(benchmark::State& state, bool fresh) {
  const auto options = static_cast<std::uint8_t>(state.range(0));
  const std::vector<TSegmentData>& segments = Corpus();
  if (segments.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  auto speller = std::make_unique<TSpellerSpanish>();
  std::int64_t words = 0, unknown = 0;
  for (auto _ : state) {
    if (fresh) speller = std::make_unique<TSpellerSpanish>();
    for (const TSegmentData& s : segments) {
      std::int32_t count = 0;
      unknown += speller->CheckSegment(s, options, count, [](const std::u16string&) {});
      words += count;
    }
  }
  state.SetItemsProcessed(words);
  state.counters["segments"] = static_cast<double>(segments.size());
  state.counters["unknown/iter"] =
      benchmark::Counter(static_cast<double>(unknown), benchmark::Counter::kAvgIterations);
}

void Job(benchmark::State& state) { CheckCorpus(state, true); }
void Warm(benchmark::State& state) { CheckCorpus(state, false); }

BENCHMARK(Job)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(Warm)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
