#include "review/win32/UMarkedRichText.h"

#include <algorithm>
#include <vector>

namespace Norvik::Review::Win32 {

namespace {

// One UTF-16 code unit as rich text; a CR directly before an LF writes nothing.
void Append(std::string& Out, const std::u16string& Text, std::size_t i) {
  const char16_t C = Text[i];
  switch (C) {
    case u'\\':
      Out += "\\\\";
      return;
    case u'{':
      Out += "\\{";
      return;
    case u'}':
      Out += "\\}";
      return;
    case u'\t':
      Out += "\\tab ";
      return;
    case u'\r':
      if (i + 1 < Text.size() && Text[i + 1] == u'\n') return;
      Out += "\\par\n";
      return;
    case u'\n':
      Out += "\\par\n";
      return;
    default:
      break;
  }
  if (C >= 0x20 && C < 0x7F) {
    Out += static_cast<char>(C);
  } else {
    // A signed 16-bit number and no fallback character (\uc0).
    Out += "\\u" + std::to_string(static_cast<std::int16_t>(C)) + " ";
  }
}

}  // namespace

std::string MarkedRichText(const std::u16string& Text, const TTextMarks& Marks,
                           std::u16string_view Face, std::int32_t Points) {
  std::string Out = "{\\rtf1\\ansi\\uc0\\deff0{\\fonttbl{\\f0\\fnil ";
  const std::u16string Name(Face);
  for (std::size_t i = 0; i < Name.size(); ++i) {
    if (Name[i] != u';') Append(Out, Name, i);
  }
  // Plain first: nothing of the control's own character format (a bold system font) stays.
  Out += ";}}{\\colortbl ;\\red255\\green0\\blue0;}\\plain\\f0\\fs" +
         std::to_string(std::max<std::int32_t>(1, Points) * 2) + " ";

  std::vector<std::pair<std::int32_t, std::int32_t>> Sorted(Marks.begin(), Marks.end());
  std::sort(Sorted.begin(), Sorted.end());
  std::size_t Next = 0;  // the first character not yet written
  for (const auto& [Start, Length] : Sorted) {
    if (Start < 0 || Length <= 0) continue;
    const auto From = static_cast<std::size_t>(Start);
    const std::size_t To = std::min(Text.size(), From + static_cast<std::size_t>(Length));
    if (From < Next || From >= To) continue;  // overlapping or outside the text
    for (std::size_t i = Next; i < From; ++i) Append(Out, Text, i);
    Out += "{\\b\\cf1 ";
    for (std::size_t i = From; i < To; ++i) Append(Out, Text, i);
    Out += "}";
    Next = To;
  }
  for (std::size_t i = Next; i < Text.size(); ++i) Append(Out, Text, i);
  Out += "}";
  return Out;
}

}  // namespace Norvik::Review::Win32
