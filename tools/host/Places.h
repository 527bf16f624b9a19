#pragma once

// Where each character of a segment's target text stands in its file: found again in the file's
// text from the segment's origin line, with the format's escapes undone the way the reader undid
// them. A segment whose text is not found again that way keeps no places (only its line is known).

#include <string>
#include <unordered_map>
#include <vector>

#include "tools/host/HostInput.h"

namespace KorvoHost {

// Only read once made, so that many threads can place segments in one file at once.
class TFileText {
 public:
  TFileText(std::string text, TFormat format);
  const std::string& Text() const noexcept { return text_; }
  TFormat Format() const noexcept { return format_; }
  // Byte offset of line (from 1), or npos past the end.
  std::size_t LineStart(std::size_t line) const;
  std::size_t LineCount() const noexcept { return starts_.size(); }
  // The line (from 1) holding byte Offset.
  std::size_t LineOf(std::size_t offset) const;
  // Byte offset of the XLIFF unit (trans-unit or unit) with this id, or npos.
  std::size_t UnitAt(const std::string& id) const;

 private:
  void IndexUnits();

  std::string text_;
  TFormat format_;
  std::vector<std::size_t> starts_;
  std::unordered_map<std::string, std::size_t> units_;
};

// Fills Segment.TargetPlaces with one place per UTF-16 unit of the target; true when found.
bool FindTargetPlaces(THostSegment& segment, const TFileText& file);

}  // namespace KorvoHost
