#pragma once

// The instance panel shows a segment whole unless it is very long: a rich edit takes minutes to
// lay out a megabyte of text and to mark thousands of occurrences in it. A long segment is shown
// as an excerpt around its first marked occurrence, with an omission mark at each cut.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Norvik::Review::Win32 {

// (start, length) in UTF-16 code units.
using TTextMarks = std::vector<std::pair<std::int32_t, std::int32_t>>;

struct TInstanceExcerpt {
  std::u16string Text;
  TTextMarks Marks;  // the marks that lie wholly inside the excerpt, at their places in Text
  bool Shortened = false;
};

// What stands at a cut: the text that was left out.
inline constexpr char16_t ExcerptCutBefore[] = u"[\u2026] ";
inline constexpr char16_t ExcerptCutAfter[] = u" [\u2026]";

// Texts of this length or shorter are shown whole.
inline constexpr std::size_t InstanceExcerptLimit = 4000;

// Text whole, or about Limit code units of it starting a quarter of Limit before the first mark
// (from the start without marks). A cut never splits a surrogate pair or a CR LF pair and moves
// to a nearby space where there is one, so that no word is shown in part.
TInstanceExcerpt InstanceExcerpt(const std::u16string& Text, const TTextMarks& Marks,
                                 std::size_t Limit = InstanceExcerptLimit);

}  // namespace Norvik::Review::Win32
