// Sorting many texts under the locale's comparison: one sort key per text, then comparisons of
// short byte strings, where the collator would otherwise run for every comparison.

#include <algorithm>
#include <numeric>

#include "platform/Text.h"

namespace Norvik::Platform {

std::vector<std::uint32_t> StableLocaleOrder(const std::vector<std::u16string_view>& texts,
                                             bool ignoreCase) {
  std::vector<std::uint32_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0u);
  std::string keys;
  std::vector<std::size_t> ends;  // where each text's key ends in keys
  ends.reserve(texts.size());
  bool keyed = true;
  for (const std::u16string_view text : texts) {
    keyed =
        ignoreCase ? AppendLocaleSortKeyIgnoreCase(text, keys) : AppendLocaleSortKey(text, keys);
    if (!keyed) break;
    ends.push_back(keys.size());
  }
  if (keyed) {
    const auto key = [&](std::uint32_t i) {
      const std::size_t from = i == 0 ? 0 : ends[i - 1];
      return std::string_view(keys).substr(from, ends[i] - from);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
  } else {
    const auto compare = ignoreCase ? CompareLocaleIgnoreCase : CompareLocale;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return compare(texts[a], texts[b]) < 0;
    });
  }
  return order;
}

}  // namespace Norvik::Platform
