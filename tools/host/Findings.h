#pragma once

// Each result of the plug-in (a word's key and a segment) mapped back, in order, to the
// occurrence in the segment's target text it stands for, and from there to the file.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host/HostInput.h"
#include "tools/host/Markup.h"

namespace KorvoHost {

struct TFinding {
  std::size_t Segment = 0;   // index of the segment in the job
  std::u16string Word;       // the plug-in's result text (the word's key)
  std::u16string Written;    // the word as written in the text
  std::uint32_t Offset = 0;  // in the written target text, UTF-16 units
  std::uint32_t Length = 0;
  bool Located = false;         // false: the occurrence was not found again
  std::uint32_t Line = 0;       // in the file, from 1; 0 when unknown
  std::uint32_t Column = 0;     // in characters, from 1
  std::uint32_t EndColumn = 0;  // the column just after the word (same line)
  std::vector<std::u16string> Suggestions;
};

// The key the plug-in reports a written word by: lower-cased when it holds a lower-case letter.
std::u16string WordKey(const std::u16string& written);

// Fills Written, Offset, Length and Located of every finding: the n-th result of a key in a
// segment is the n-th occurrence of a word with that key in the checked text.
void LocateFindings(std::vector<TFinding>& findings, const std::vector<THostSegment>& segments,
                    const std::vector<TMaskedText>& checked);

// Fills Line, Column and EndColumn from the segments' places in their files.
void PlaceFindings(std::vector<TFinding>& findings, const std::vector<THostSegment>& segments);

// Characters (code points) in text[0, units).
std::uint32_t CharacterCount(const std::u16string& text, std::size_t from, std::size_t to);

// The file part of an origin ("job.po:5" -> "job.po", "job.xlf#u1" -> "job.xlf").
std::string OriginFile(const std::string& origin);

}  // namespace KorvoHost
