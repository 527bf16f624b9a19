#pragma once

// Test helpers: an entry list as one compact line, and the coverage rule every list obeys.

#include <initializer_list>
#include <string>

#include "segment/USegment.h"

namespace Norvik::Lang::Testing {

// "Hello|wkWord|0x0005 ␠|wkSpace|0x0001 .|wkPunctuation|0x0000|1": one item per entry, the entry's
// text (blank ␠, TAB ␉, LF ␤, CR ␍), its kind, its flags and, when not 0, its sentence breaks.
std::string Render(const TNvLWordList& List, const std::u16string& Text);

// Empty when the entries cover the text (up to its first NUL) exactly once in text order, but for
// one entry of one code unit appended last that stands in front of trailing white space; otherwise
// what is wrong.
std::string CoverageProblem(const TNvLWordList& List, const std::u16string& Text);

std::string ToUtf8(std::u16string_view Text);

// One row of a tokenizer table: text and options, and the rendered entries expected.
struct TTokenCase {
  std::u16string Text;
  TNvLWordListOptions Options;
  std::string Expected;
};

// Tokenizes each text (no special words) and compares the rendering; every list must also cover
// its text.
void CheckTokens(std::initializer_list<TTokenCase> Cases);

}  // namespace Norvik::Lang::Testing
