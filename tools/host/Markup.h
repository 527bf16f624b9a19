#pragma once

// Translation markup that the plug-in does not know, taken out of a target text before the text
// is handed over: accelerator markers (_Odpri, Datote&ka) and placeholders (%s, %(name)s, {0}).
// Every position of the text handed over maps back to the position in the text as written.

#include <cstdint>
#include <string>
#include <vector>

namespace KorvoHost {

struct TMaskedText {
  std::u16string Text;                // what the plug-in checks
  std::vector<std::uint32_t> Origin;  // Origin[i]: offset in the written text of Text[i]
  // Offset in the written text for an offset in Text (the end maps to the written end).
  std::uint32_t WrittenOffset(std::size_t offset, std::size_t writtenLength) const;
};

// Placeholder kinds (phPrintf ...) of a PO entry's format flags ("c-format", "python-format"...).
std::uint8_t PlaceholderKindsOfFlag(const std::string& flag);

// Removes Accelerator (0 for none) where it stands directly before a letter, and masks the
// placeholders of Kinds: a placeholder between letters becomes blanks, so the words around it
// are checked apart; elsewhere it becomes digits, so that an address or path holding one stays
// one token and the placeholder itself never becomes a word.
TMaskedText MaskMarkup(const std::u16string& text, char16_t accelerator, std::uint8_t kinds);

// The length of the placeholder of Kinds starting at Pos, 0 when none starts there.
std::size_t PlaceholderAt(const std::u16string& text, std::size_t pos, std::uint8_t kinds);

}  // namespace KorvoHost
