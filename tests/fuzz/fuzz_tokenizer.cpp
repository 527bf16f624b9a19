// The tokenizer over arbitrary UTF-16 under every option set: the entries cover every code unit
// before the first NUL exactly once, in text order, but for the one trailing-punctuation entry
// that post-processing appends last.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "segment/USegment.h"

using namespace Norvik::Lang;

namespace {

void Check(const std::u16string& text, TNvLWordListOptions options) {
  TNvLWordList list(text, options, nullptr);
  const std::size_t nul = text.find(u'\0');
  const auto end = static_cast<std::int32_t>(nul == std::u16string::npos ? text.size() : nul);
  const auto& w = list.Words;
  std::size_t count = w.size();
  std::int32_t split = -1;
  if (count >= 2 && w[count - 1].Length == 1 && w[count - 1].Start < w[count - 2].Start) {
    split = w[count - 1].Start;
    --count;
  }
  std::int32_t pos = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (pos == split) ++pos;  // the unit that was split off and appended
    if (w[i].Start != pos || w[i].Length <= 0 || w[i].Kind < wkSpace || w[i].Kind > wkSpecial) {
      std::abort();
    }
    pos += w[i].Length;
  }
  if (pos == split) ++pos;
  if (pos != end) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  for (unsigned options = 0; options < 8; ++options) {
    Check(text, static_cast<TNvLWordListOptions>(options));
  }
  return 0;
}
