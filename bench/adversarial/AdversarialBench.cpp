// Tokenizer throughput on hostile texts. Each pattern is repeated into one long text (one
// segment, no white space unless the pattern has some) and tokenized with every option set; the
// first benchmark is ordinary prose of the same size. Every pattern should stay within a small
// factor of ordinary text's MB/s: a pattern that makes a pass re-scan the rest of its entry shows
// as a rate that falls with the text's length.
//
//   bench_adversarial [--kb=N] [benchmark flags]   (N: text size in KB of UTF-16, default 256)
//
// After the runs a summary sets each pattern beside ordinary text of the same options, from the
// best rate of each (noise on a shared machine only ever slows a run down). For a figure that
// holds on a noisy machine, run every pattern several times in a shuffled order:
//   bench_adversarial --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "segment/USegment.h"
#include "segment/USpecialWords.h"

using namespace Norvik::Lang;

namespace {

std::size_t TextUnits = 128 * 1024;

const char16_t* const Prose =
    u"Prevajalec preveri črkovanje besedila, preden ga odda naročniku. Besede, ki jih slovar "
    u"ne pozna (npr. imena, kratice ali tuje izraze), doda med izjeme; ob naslednjem preverjanju "
    u"jih program ne prijavi več. Datoteka ima 1.234 vrstic in 56,7 % prevedenih nizov, "
    u"glej https://primer.si/pomoc ali piši na ime@primer.si.\n";

struct TPattern {
  std::string Name;
  std::u16string Unit;
  std::u16string Tail;  // after the repetitions: what makes a long candidate token fail at last
};

// Every unit is repeated without separators, so the whole text is one run for the scanner.
std::vector<TPattern> Patterns() {
  std::vector<TPattern> P;
  const char16_t* Breaks =
      u".,;:!?'\"-_()[]{}/\\*&#%@+=<>|~^$`\u00AB\u00BB\u2019\u2013\u00B7\u2026";
  for (const char16_t* C = Breaks; *C != 0; ++C) {
    P.push_back({"a+U" + std::to_string(static_cast<unsigned>(*C)), std::u16string(u"a") + *C, {}});
  }
  const std::pair<const char*, const char16_t*> Named[] = {
      {"only-dots", u"."},
      {"only-quotes", u"'"},
      {"only-hyphens", u"-"},
      {"letters-2-dot", u"ab."},
      {"digit-dot", u"1."},
      {"digit-comma", u"1,"},
      {"digits-dot-comma", u"12.345,"},
      {"exponent", u"1e"},
      {"hex-prefix", u"0x"},
      {"ip-like", u"1.2.3.4."},
      {"version-paren", u"1.2("},
      {"scheme-http", u"http://"},
      {"scheme-colon", u"a:"},
      {"scheme-run", u"ab+c-d.e:"},
      {"host-www", u"www."},
      {"host-mail", u"mail.a"},
      {"at", u"@"},
      {"at-letters", u"a@b"},
      {"email-like", u"a@b."},
      {"entity-hash", u"&#"},
      {"entity-hex", u"&#x"},
      {"entity-name", u"&a"},
      {"entity-digit", u"&#1"},
      {"wildcard", u"*."},
      {"extension", u".a"},
      {"operator-dots", u"..."},
      {"operator-le", u"<="},
      {"percent-hex", u"%41"},
      {"lt", u"<"},
      {"lt-name", u"<a "},
      {"lt-attr", u"<a b='"},
      {"lt-attr-entity", u"<a b='&#1"},
      {"lt-slash", u"</a"},
      {"ut-open", u"<ut>"},
      {"backslash", u"\\"},
      {"escape-n", u"\\n"},
      {"escape-N", u"\\nA"},
      {"open-paren", u"("},
      {"close-paren", u")"},
      {"comment-open", u"(*"},
      {"quote-word", u"'a"},
      {"elision", u"l'"},
      {"elision-upper", u"L'A"},
      {"abbreviation", u"ca. "},
      {"abbreviation-comma", u"ca.,"},
      {"space-dot", u"a. "},
      {"digits-letters", u"1a"},
      {"upper-dot", u"A."},
      {"nbsp-dot", u".\u00A0"},
  };
  for (const auto& [Name, Unit] : Named) P.push_back({Name, Unit, {}});
  // Entries that no pass cuts once they stand alone, and candidate tokens that reach over the
  // rest of the run before they fail.
  struct TFailing {
    const char* Name;
    const char16_t* Unit;
    const char16_t* Tail;
  };
  const TFailing Failing[] = {
      {"mark-comma", u"a\u0301,", u""},
      {"soft-hyphen-comma", u"a\u00AD,", u""},
      {"underscore-comma", u"a_,", u""},
      {"x-underscore-comma", u"x_,", u""},
      {"mail-user-hash", u"a,", u"@b.c#"},
      {"mail-user-quote", u"a,", u"@b.c\""},
      {"mail-ipv6", u"a,", u"@[1:2:3"},
      {"mail-host-path", u"a@b.c/d,", u"\""},
      {"host-www-fail", u"www.a,", u"\""},
      {"host-www-path", u"www.a/b", u"/\""},
      {"scheme-path-fail", u"a:", u"\u010D"},
      {"scheme-dots-path", u"a.", u"a:b/c\u010D"},
      {"scheme-authority", u"a.", u"a://b,c,d/e?f#g\u010D"},
      {"groups-comma", u",000", u",00"},
      {"groups-dot", u".000", u".00"},
      {"version-chain", u"1.", u"1a"},
      {"version-paren-tail", u"1.2.", u"3(1111111111111111111111"},
      {"digits-long", u"1", u"a"},
      {"letters-dot", u".aaaaaaaa", u"_"},
      {"entity-names", u"&a", u""},
      {"percent-path", u"a:%41", u"%4"},
  };
  for (const auto& [Name, Unit, Tail] : Failing) P.push_back({Name, Unit, Tail});
  return P;
}

std::u16string Repeat(const std::u16string& Unit, std::size_t Units,
                      const std::u16string& Tail = {}) {
  std::u16string T;
  T.reserve(Units + Unit.size() + Tail.size());
  while (T.size() + Tail.size() < Units) T += Unit;
  return T + Tail;
}

void Tokenize(benchmark::State& State, std::u16string Text) {
  const auto Options = static_cast<TNvLWordListOptions>(State.range(0));
  TNvLSpecialWordList Special;
  Special.Add(TNvLSpecialWord(u"Korvo", 0x1));
  Special.Add(TNvLSpecialWord(u"www", 0x1));
  std::size_t Entries = 0;
  // One list for every text, as the speller keeps one per thread.
  TNvLWordList List(std::u16string(), Options, &Special);
  for (auto _ : State) {
    List.Tokenize(Text, Options, &Special);
    Entries = List.Words.size();
    benchmark::DoNotOptimize(List.Words.data());
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Text.size() * 2));
  State.counters["entries"] = static_cast<double>(Entries);
}

}  // namespace

// The console's report, and the best rate of every pattern and option set for the summary.
class TSummaryReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      if (R.run_type != Run::RT_Iteration || R.error_occurred) continue;
      const auto Rate = R.counters.find("bytes_per_second");
      if (Rate == R.counters.end()) continue;
      double& Best = Best_[{R.run_name.args, R.run_name.function_name}];
      Best = std::max(Best, static_cast<double>(Rate->second.value));
    }
  }

  // Per option set: ordinary text's rate, the slowest patterns beside it, and every pattern
  // slower than a third of it.
  void PrintSummary() const {
    std::map<std::string, std::vector<std::pair<double, std::string>>> ByArgs;
    for (const auto& [Key, Rate] : Best_) ByArgs[Key.first].emplace_back(Rate, Key.second);
    for (auto& [Args, Rows] : ByArgs) {
      const auto Ordinary = Best_.find({Args, "ordinary-text"});
      if (Ordinary == Best_.end() || Ordinary->second <= 0) continue;
      const double Bar = Ordinary->second / 3;
      std::sort(Rows.begin(), Rows.end());
      std::size_t Below = 0;
      for (const auto& Row : Rows) Below += Row.first < Bar ? 1 : 0;
      std::printf(
          "\noptions %s: ordinary text %.1fM/s (best run); %zu of %zu patterns slower than "
          "a third of it\n",
          Args.c_str(), Ordinary->second / 1048576, Below, Rows.size() - 1);
      std::size_t Shown = 0;
      for (const auto& [Rate, Name] : Rows) {
        if (Name == "ordinary-text") continue;
        if (Rate >= Bar && Shown >= 5) break;
        std::printf("  %-28s %8.1fM/s  %.2fx slower\n", Name.c_str(), Rate / 1048576,
                    Ordinary->second / Rate);
        ++Shown;
      }
    }
  }

 private:
  std::map<std::pair<std::string, std::string>, double> Best_;
};

int main(int argc, char** argv) {
  std::vector<char*> Args;
  for (int I = 0; I < argc; ++I) {
    if (std::strncmp(argv[I], "--kb=", 5) == 0) {
      TextUnits = static_cast<std::size_t>(std::strtoul(argv[I] + 5, nullptr, 10)) * 512;
    } else {
      Args.push_back(argv[I]);
    }
  }
  benchmark::RegisterBenchmark("ordinary-text", Tokenize, Repeat(Prose, TextUnits))
      ->Arg(woUnescapeAuto | woApostrophe)
      ->Arg(woUnescape)
      ->Unit(benchmark::kMillisecond);
  for (const TPattern& P : Patterns()) {
    benchmark::RegisterBenchmark(P.Name.c_str(), Tokenize, Repeat(P.Unit, TextUnits, P.Tail))
        ->Arg(woUnescapeAuto | woApostrophe)
        ->Arg(woUnescape)
        ->Unit(benchmark::kMillisecond);
  }
  int Count = static_cast<int>(Args.size());
  benchmark::Initialize(&Count, Args.data());
  TSummaryReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
