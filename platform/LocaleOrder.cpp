// Sorting many texts under the locale's comparison: one sort key per text, made on several
// threads for a long list, then comparisons of short byte strings, where the collator would
// otherwise run for every comparison.

#include <algorithm>
#include <numeric>
#include <system_error>
#include <thread>

#include "platform/System.h"
#include "platform/Text.h"

namespace Norvik::Platform {
namespace {

// Texts from which the keys are made on several threads, and texts per thread at least.
constexpr std::size_t ParallelKeysFrom = 8192;
constexpr std::size_t KeysPerThread = 4096;

// The keys of a run of texts, one after the other.
struct TKeyRun {
  std::string Keys;
  std::vector<std::size_t> Ends;
  bool Made = false;
};

void MakeKeys(const std::u16string_view* texts, std::size_t count, bool ignoreCase, TKeyRun& run) {
  run.Ends.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const bool made = ignoreCase ? AppendLocaleSortKeyIgnoreCase(texts[i], run.Keys)
                                 : AppendLocaleSortKey(texts[i], run.Keys);
    if (!made) return;
    run.Ends.push_back(run.Keys.size());
  }
  run.Made = true;
}

// Every text's key, or an empty result where the platform gives none.
std::vector<std::string_view> KeysOf(const std::vector<std::u16string_view>& texts, bool ignoreCase,
                                     std::vector<TKeyRun>& runs) {
  const std::size_t threads = texts.size() < ParallelKeysFrom
                                  ? 1
                                  : std::clamp<std::size_t>(texts.size() / KeysPerThread, 1,
                                                            std::max(1u, ProcessorCount()));
  const std::size_t per = (texts.size() + threads - 1) / threads;
  // Where the platform gives no keys, no thread is started to find that out.
  std::string probe;
  if (texts.empty() || !(ignoreCase ? AppendLocaleSortKeyIgnoreCase(texts[0], probe)
                                    : AppendLocaleSortKey(texts[0], probe))) {
    return {};
  }
  runs.resize(threads);
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) {
    const std::size_t from = std::min(texts.size(), t * per);
    const std::size_t count = std::min(per, texts.size() - from);
    try {
      helpers.emplace_back(MakeKeys, texts.data() + from, count, ignoreCase, std::ref(runs[t]));
    } catch (const std::system_error&) {
      MakeKeys(texts.data() + from, count, ignoreCase, runs[t]);
    }
  }
  MakeKeys(texts.data(), std::min(per, texts.size()), ignoreCase, runs[0]);
  for (std::thread& helper : helpers) helper.join();
  std::vector<std::string_view> keys;
  keys.reserve(texts.size());
  for (const TKeyRun& run : runs) {
    if (!run.Made) return {};
    std::size_t from = 0;
    for (const std::size_t end : run.Ends) {
      keys.push_back(std::string_view(run.Keys).substr(from, end - from));
      from = end;
    }
  }
  return keys;
}

}  // namespace

std::uint64_t SortKeyHead(std::string_view key) noexcept {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return head;
}

std::vector<std::uint32_t> StableOrderOfSortKeys(const std::vector<std::string_view>& keys) {
  struct TSorted {
    std::uint64_t Head;
    std::uint32_t Index;
  };
  std::vector<TSorted> sorted(keys.size());
  for (std::uint32_t i = 0; i < sorted.size(); ++i) sorted[i] = {SortKeyHead(keys[i]), i};
  std::stable_sort(sorted.begin(), sorted.end(), [&](const TSorted& a, const TSorted& b) {
    return a.Head != b.Head ? a.Head < b.Head : keys[a.Index] < keys[b.Index];
  });
  std::vector<std::uint32_t> order(keys.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) order[i] = sorted[i].Index;
  return order;
}

std::vector<std::uint32_t> StableLocaleOrder(const std::vector<std::u16string_view>& texts,
                                             bool ignoreCase) {
  std::vector<std::uint32_t> order(texts.size());
  std::vector<TKeyRun> runs;
  const std::vector<std::string_view> keys = KeysOf(texts, ignoreCase, runs);
  if (keys.size() != texts.size() || texts.empty()) {
    std::iota(order.begin(), order.end(), 0u);
    const auto compare = ignoreCase ? CompareLocaleIgnoreCase : CompareLocale;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return compare(texts[a], texts[b]) < 0;
    });
    return order;
  }
  return StableOrderOfSortKeys(keys);
}

}  // namespace Norvik::Platform
