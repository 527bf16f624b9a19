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

namespace {

std::string Unescape(const std::string& field) {
  std::string out;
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
    std::vector<TSegmentData> result;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::int32_t id = 0;
    while (std::getline(in, line)) {
      const std::size_t a = line.find('\t');
      const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
      if (b == std::string::npos) continue;
      result.emplace_back(++id,
                          Norvik::Platform::Utf8ToUtf16(Unescape(line.substr(a + 1, b - a - 1))),
                          Norvik::Platform::Utf8ToUtf16(Unescape(line.substr(b + 1))));
    }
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
