#pragma once

// The target of the instance panel as rich text with its occurrences bold and red, so that the
// rich edit reads it in one go: marking each occurrence by selection and character format lets
// the control lay out the paragraph again every time, seconds for a few hundred occurrences.

#include <cstdint>
#include <string>
#include <string_view>

#include "review/win32/UInstanceExcerpt.h"

namespace Norvik::Review::Win32 {

// Text in the font Face at Points, each of Marks bold and in pure red. Every character of Text
// is written as an escape or as plain ASCII that has no meaning in rich text, so no segment can
// bring control words of its own. CR LF, CR and LF each end a paragraph.
std::string MarkedRichText(const std::u16string& Text, const TTextMarks& Marks,
                           std::u16string_view Face, std::int32_t Points);

}  // namespace Norvik::Review::Win32
