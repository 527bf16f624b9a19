// Tokenizer throughput on real text: every target text of the extracted Slovenian corpus, one
// TNvLWordList each, as the speller builds them. Reported as bytes of UTF-16 text per second.
//
//   bench_tokenize [benchmark flags]
// The corpus is $KORVO_CORPUS, else the build tree's corpus (extracted on first use).

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "segment/USegment.h"
#include "tools/host/HostInput.h"

using namespace Norvik::Lang;

namespace {

const std::vector<std::u16string>& Corpus() {
  static const std::vector<std::u16string> Texts = [] {
    std::string Path;
    if (const char* Env = std::getenv("KORVO_CORPUS"); Env != nullptr && *Env != '\0') {
      Path = Env;
    } else {
      Path = KORVO_DEFAULT_CORPUS;
      struct stat Info;
      if (stat(Path.c_str(), &Info) != 0) {
        const std::string Command =
            std::string("bash '") + KORVO_EXTRACT_CORPUS + "' '" + Path + "'";
        if (std::system(Command.c_str()) != 0) std::fprintf(stderr, "corpus extraction failed\n");
      }
    }
    std::vector<KorvoHost::THostSegment> Read;
    KorvoHost::TInputError Error;
    if (!KorvoHost::ReadTsv(Path, Read, Error)) std::fprintf(stderr, "%s\n", Error.Message.c_str());
    std::vector<std::u16string> Result;
    for (auto& S : Read) Result.push_back(std::move(S.Target));
    if (Result.empty()) std::fprintf(stderr, "no corpus texts in %s\n", Path.c_str());
    return Result;
  }();
  return Texts;
}

void TokenizeCorpus(benchmark::State& State) {
  const auto Options = static_cast<TNvLWordListOptions>(State.range(0));
  const std::vector<std::u16string>& Texts = Corpus();
  if (Texts.empty()) {
    State.SkipWithError("no corpus");
    return;
  }
  std::int64_t Units = 0;
  for (const std::u16string& T : Texts) Units += static_cast<std::int64_t>(T.size());
  std::size_t Entries = 0;
  for (auto _ : State) {
    for (const std::u16string& T : Texts) {
      const TNvLWordList List(T, Options, nullptr);
      Entries += List.Words.size();
      benchmark::DoNotOptimize(List.Words.data());
    }
  }
  State.SetBytesProcessed(State.iterations() * Units * 2);
  State.counters["texts"] = static_cast<double>(Texts.size());
  State.counters["entries/text"] =
      static_cast<double>(Entries) / static_cast<double>(State.iterations() * Texts.size());
}

}  // namespace

// The speller's usual options, and all three.
BENCHMARK(TokenizeCorpus)
    ->Arg(woUnescape)
    ->Arg(woUnescapeAuto | woApostrophe)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
