#include "review/win32/UInstanceExcerpt.h"

#include <algorithm>

namespace Norvik::Review::Win32 {

namespace {

// How far a cut may move to reach a space.
constexpr std::size_t SpaceReach = 32;

bool IsSpace(char16_t C) {
  return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u'\u00A0';
}

// A cut before Index would part a surrogate pair or a CR LF line break.
bool PartsPair(const std::u16string& Text, std::size_t Index) {
  if (Index == 0 || Index >= Text.size()) return false;
  const char16_t A = Text[Index - 1], B = Text[Index];
  return (A >= 0xD800 && A <= 0xDBFF && B >= 0xDC00 && B <= 0xDFFF) || (A == u'\r' && B == u'\n');
}

}  // namespace

TInstanceExcerpt InstanceExcerpt(const std::u16string& Text, const TTextMarks& Marks,
                                 std::size_t Limit) {
  TInstanceExcerpt Excerpt;
  if (Limit == 0 || Text.size() <= Limit) {
    Excerpt.Text = Text;
    Excerpt.Marks = Marks;
    return Excerpt;
  }
  // The first occurrence and the text after it matter most: a quarter of the room before it.
  std::size_t Anchor = Text.size(), AnchorEnd = 0;
  for (const auto& [Start, Length] : Marks) {
    if (Start < 0 || Length < 0 || static_cast<std::size_t>(Start) >= Anchor) continue;
    Anchor = static_cast<std::size_t>(Start);
    AnchorEnd = std::min(Text.size(), Anchor + static_cast<std::size_t>(Length));
  }
  if (Anchor == Text.size()) Anchor = AnchorEnd = 0;
  std::size_t First = Anchor > Limit / 4 ? Anchor - Limit / 4 : 0;
  First = std::min(First, Text.size() - Limit);
  std::size_t Last = First + Limit;

  if (First > 0) {
    // Just after a space, never past the first occurrence.
    const std::size_t Reach = std::min(First + SpaceReach, Anchor);
    for (std::size_t i = First; i <= Reach; ++i) {
      if (IsSpace(Text[i - 1])) {
        First = i;
        break;
      }
    }
    while (First < Anchor && PartsPair(Text, First)) ++First;
  }
  if (Last < Text.size()) {
    // Just before a space, never before the end of the first occurrence.
    const std::size_t Floor = std::max({First, AnchorEnd, Last - std::min(Last, SpaceReach)});
    for (std::size_t i = Last; i > Floor; --i) {
      if (IsSpace(Text[i])) {
        Last = i;
        break;
      }
    }
    while (Last > Floor && PartsPair(Text, Last)) --Last;
  }

  const std::u16string Before = First > 0 ? ExcerptCutBefore : u"";
  const std::u16string After = Last < Text.size() ? ExcerptCutAfter : u"";
  Excerpt.Text.reserve(Before.size() + (Last - First) + After.size());
  Excerpt.Text = Before;
  Excerpt.Text.append(Text, First, Last - First);
  Excerpt.Text += After;
  for (const auto& [Start, Length] : Marks) {
    if (Start < 0 || Length < 0) continue;
    const auto From = static_cast<std::size_t>(Start);
    if (From < First || From + static_cast<std::size_t>(Length) > Last) continue;
    Excerpt.Marks.emplace_back(static_cast<std::int32_t>(From - First + Before.size()), Length);
  }
  Excerpt.Shortened = true;
  return Excerpt;
}

}  // namespace Norvik::Review::Win32
