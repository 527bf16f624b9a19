#pragma once

// Each result of the plug-in (a word's key and a segment) mapped back, in order, to the
// occurrence in the segment's target text it stands for, and from there to the file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/host/HostInput.h"
#include "tools/host/Markup.h"

namespace KorvoHost {

struct TFinding {
  std::size_t Segment = 0;   // index of the segment among those given with the findings
  std::u16string_view Word;  // the plug-in's result text (the word's key), held by the caller
  std::uint32_t Offset = 0;  // in the written target text, UTF-16 units
  std::uint32_t Length = 0;
  bool Located = false;         // false: the occurrence was not found again
  std::uint32_t Line = 0;       // in the file, from 1; 0 when unknown
  std::uint32_t Column = 0;     // in characters, from 1
  std::uint32_t EndColumn = 0;  // the column just after the word (same line)
  const std::vector<std::u16string>* Suggestions = nullptr;  // held by the caller; null: none
};

// The word as written: its stretch of the segment's target text, else the key.
std::u16string_view WrittenForm(const TFinding& finding, const THostSegment& segment);

// The key the plug-in reports a written word by: lower-cased when it holds a lower-case letter.
std::u16string WordKey(std::u16string_view written);

// What one thread reuses from segment to segment while locating.
class TLocateScratch {
 public:
  TLocateScratch();
  ~TLocateScratch();
  TLocateScratch(const TLocateScratch&) = delete;
  TLocateScratch& operator=(const TLocateScratch&) = delete;

 private:
  friend void LocateInSegment(std::vector<TFinding>&, const std::uint32_t*, std::size_t,
                              const THostSegment&, const TMaskedText&, TLocateScratch&);
  struct TState;
  std::unique_ptr<TState> state_;
};

// Fills Offset, Length and Located of the findings Indexes[0, Count) of one segment, given in
// result order: the n-th result of a key in a segment is the n-th occurrence of a word with that
// key in the checked text.
void LocateInSegment(std::vector<TFinding>& findings, const std::uint32_t* indexes,
                     std::size_t count, const THostSegment& segment, const TMaskedText& checked,
                     TLocateScratch& scratch);

// LocateInSegment for every segment. Checked gives the text of a segment as the plug-in checked
// it (asked once per segment).
void LocateFindings(std::vector<TFinding>& findings, const std::vector<THostSegment>& segments,
                    const std::function<TMaskedText(std::size_t)>& checked);

// Fills Line, Column and EndColumn from the segment's places in its file.
void PlaceFinding(TFinding& finding, const THostSegment& segment);
void PlaceFindings(std::vector<TFinding>& findings, const std::vector<THostSegment>& segments);

// Characters (code points) in text[0, units).
std::uint32_t CharacterCount(std::u16string_view text, std::size_t from, std::size_t to);

// The file part of an origin ("job.po:5" -> "job.po", "job.xlf#u1" -> "job.xlf").
std::string OriginFile(const std::string& origin);

}  // namespace KorvoHost
