// The unknown-word list at the scale of a large job: 100,000 distinct words added once each (every
// add a new sorted insertion), then 10,000,000 occurrences of those words in mixed spellings
// (nearly every add a repeat of a present key), as the check run adds them.
//
// The occurrences come uniformly (zipf:0, every add a cache miss) or Zipf-distributed (zipf:1, as
// word frequencies in running text).
//
//   bench_wordlist [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/UKVSpellerClasses.h"

namespace {

constexpr std::size_t kDistinct = 100'000;
constexpr std::size_t kOccurrences = 10'000'000;

// Deterministic words over a Slovenian alphabet, 4 to 11 letters, all distinct (a running
// number is spelled into the first letters).
const std::vector<std::u16string>& DistinctWords() {
  static const std::vector<std::u16string> Words = [] {
    static const char16_t Letters[] = u"abcčdefghijklmnoprsštuvzž";
    constexpr std::uint32_t Base = sizeof(Letters) / sizeof(Letters[0]) - 1;
    std::vector<std::u16string> Result;
    Result.reserve(kDistinct);
    std::uint32_t Seed = 12345;
    for (std::size_t I = 0; I < kDistinct; ++I) {
      std::u16string W;
      for (std::size_t N = I; W.size() < 4 || N != 0; N /= Base) W += Letters[N % Base];
      Seed = Seed * 1103515245u + 12345u;
      for (std::uint32_t Extra = (Seed >> 16) % 8; Extra > 0; --Extra) {
        Seed = Seed * 1103515245u + 12345u;
        W += Letters[(Seed >> 16) % Base];
      }
      Result.push_back(std::move(W));
    }
    return Result;
  }();
  return Words;
}

// The spelling of an occurrence: mostly as is, sometimes capitalised or in capitals.
std::u16string Spelling(const std::u16string& Word, std::uint32_t Roll) {
  std::u16string S = Word;
  if (Roll % 10 == 0) {
    S[0] = static_cast<char16_t>(S[0] >= u'a' && S[0] <= u'z' ? S[0] - 32 : S[0]);
  } else if (Roll % 50 == 1) {
    for (char16_t& C : S) C = static_cast<char16_t>(C >= u'a' && C <= u'z' ? C - 32 : C);
  }
  return S;
}

void BM_AddDistinct(benchmark::State& State) {
  const auto& Words = DistinctWords();
  TSegmentData Segment(1, u"", u"");
  for (auto _ : State) {
    TUnknownWordList List;
    for (const auto& W : Words) List.Add(W, &Segment);
    benchmark::DoNotOptimize(List.Words.Count());
    State.PauseTiming();
    List.Words.Clear();
    State.ResumeTiming();
  }
  State.counters["words"] = static_cast<double>(Words.size());
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Words.size()));
}
BENCHMARK(BM_AddDistinct)->Unit(benchmark::kMillisecond)->Iterations(3);

// The occurrence stream, prepared outside the timing. Argument 0: every word equally likely
// (the cache-hostile worst case); 1: ranks drawn from a Zipf distribution as in running text.
std::vector<std::u16string> Occurrences(bool zipf) {
  const auto& Words = DistinctWords();
  std::vector<double> Cumulative;
  if (zipf) {
    double Sum = 0;
    for (std::size_t R = 0; R < Words.size(); ++R) Cumulative.push_back(Sum += 1.0 / double(R + 1));
    for (double& C : Cumulative) C /= Sum;
  }
  std::vector<std::u16string> Stream;
  Stream.reserve(kOccurrences);
  std::uint32_t Seed = 777;
  for (std::size_t I = 0; I < kOccurrences; ++I) {
    Seed = Seed * 1103515245u + 12345u;
    const std::uint32_t Roll = Seed >> 8;
    std::size_t Rank = Roll % Words.size();
    if (zipf) {
      Seed = Seed * 1103515245u + 12345u;
      const double U = double(Seed >> 8) / double(1u << 24);
      Rank = static_cast<std::size_t>(std::lower_bound(Cumulative.begin(), Cumulative.end(), U) -
                                      Cumulative.begin());
      if (Rank >= Words.size()) Rank = Words.size() - 1;
    }
    Stream.push_back(Spelling(Words[Rank], Roll / 7));
  }
  // Every distinct word occurs at least once.
  for (std::size_t I = 0; I < Words.size(); ++I)
    Stream[I * (kOccurrences / Words.size())] = Words[I];
  return Stream;
}

void BM_AddOccurrences(benchmark::State& State) {
  const std::vector<std::u16string> Stream = Occurrences(State.range(0) != 0);
  TSegmentData Segment(1, u"", u"");
  for (auto _ : State) {
    TUnknownWordList List;
    for (const auto& W : Stream) List.Add(W, &Segment);
    benchmark::DoNotOptimize(List.Words.Count());
    State.PauseTiming();
    List.Words.Clear();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Stream.size()));
}
BENCHMARK(BM_AddOccurrences)
    ->ArgName("zipf")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
