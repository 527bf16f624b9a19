#pragma once

// The job's segments as the host keeps them between reading and reporting: ids and texts as
// UTF-8 in large blocks and a few numbers a segment, so that a million segments cost little more
// than their bytes. The plug-in gets each text as UTF-16, converted into a buffer that is reused.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/host/HostInput.h"

namespace KorvoHost {

class THostSegments {
 public:
  std::size_t Count() const noexcept { return segments_.size(); }

  std::string_view Id(std::size_t i) const;
  // Valid UTF-8; empty once released.
  std::string_view Source(std::size_t i) const;
  std::string_view Target(std::size_t i) const;
  // The line of the file on which the segment stands (0 when the reader gives none).
  std::uint32_t Line(std::size_t i) const noexcept { return segments_[i].Line; }
  // "file:line", or the reader's own description of where the segment came from.
  std::string Origin(std::size_t i) const;
  void AppendOrigin(std::size_t i, std::string& out) const;

  // Adds a segment from a file, returning its index. The texts are copied; File is the name the
  // origins use (kept once per file).
  void BeginFile(const std::string& File);
  void Add(std::string_view Id, std::string_view Source, std::string_view Target,
           std::uint32_t Line);
  // A segment from a reader that gives THostSegment values.
  void Add(const THostSegment& Segment);
  // Drops the segments from Count on (a file that failed half-way leaves nothing behind).
  void Truncate(std::size_t Count);
  // Takes every segment of Other, with its texts and blocks, after those here. Other must not
  // have released texts; it is left empty.
  void Append(THostSegments&& Other);

  // Writes a segment's texts as UTF-16 into the buffers (NUL-terminated by the string).
  void SourceUtf16(std::size_t i, std::u16string& Out) const;
  void TargetUtf16(std::size_t i, std::u16string& Out) const;

  // The texts of segments before End are no longer needed (the plug-in has its own copy): the
  // blocks that hold only such texts are given back; ids and origins stay. Other threads may
  // meanwhile read the texts of segments from End on.
  void ReleaseTextsBefore(std::size_t End);
  bool TextsReleased(std::size_t i) const noexcept;

  // Where the one-pass reader writes a segment's text directly: Reserve room, write, Commit.
  class TArena {
   public:
    char* Reserve(std::size_t bytes);
    std::uint64_t Commit(std::size_t bytes);  // returns the text's position
    std::string_view At(std::uint64_t position, std::uint32_t length) const;
    void TruncateTo(std::uint64_t position);
    // Frees the blocks that end at or before position.
    void ReleaseBefore(std::uint64_t position);
    // Other's blocks after this arena's texts: a position p of Other is End() + p here.
    void Append(TArena&& other);
    std::uint64_t End() const noexcept { return base_ + used_; }

   private:
    static constexpr std::size_t BlockBytes = std::size_t{4} << 20;
    struct TBlock {
      std::uint64_t Base = 0;
      std::size_t Size = 0;
      std::unique_ptr<char[]> Bytes;
    };
    std::vector<TBlock> blocks_;
    std::uint64_t base_ = 0;  // position of the current block's first byte
    std::size_t used_ = 0;    // bytes used in the current block
    std::size_t released_ = 0;
  };

  TArena& Texts() noexcept { return texts_; }
  TArena& Sources() noexcept { return sources_; }
  // A segment whose id was committed to Texts, and its source and target to Sources one after
  // the other, after those of every segment before it.
  // Call before the texts of the next segment are committed.
  void MarkNext() { Mark(); }
  void AddPlaced(std::uint32_t IdLength, std::uint32_t SourceLength, std::uint32_t TargetLength,
                 std::uint32_t Line);

 private:
  // Texts follow each other in segment order, so a segment needs only lengths: positions come
  // from a mark every MarkEvery segments and the lengths since.
  struct TSegment {
    std::uint32_t IdLength = 0, OriginLength = 0;      // in texts_, in this order
    std::uint32_t SourceLength = 0, TargetLength = 0;  // in sources_, in this order
    std::uint32_t Line = 0;
    std::uint32_t File = 0;  // index into files_
  };
  static constexpr std::size_t MarkEvery = 16;
  std::uint64_t TextPosition(std::size_t i) const;
  std::uint64_t SourcePosition(std::size_t i) const;
  void Mark();

  std::vector<TSegment> segments_;
  std::vector<std::uint64_t> textMarks_, sourceMarks_;
  std::vector<std::string> files_;
  TArena texts_;    // ids and reader origins
  TArena sources_;  // sources and targets, released during the transfer
  std::size_t sourcesReleased_ = 0;
};

// The one-pass TSV reader: the file is read once and every line split, unescaped and checked as
// UTF-8 straight into the store. False with Error set on anything malformed; nothing of the file
// is kept then.
bool ReadTsvInto(const std::string& path, THostSegments& segments, TInputError& error);
bool ReadTsvTextInto(std::string_view text, const std::string& path, THostSegments& segments,
                     TInputError& error);

// The texts of one segment read again from line Line (from 1) of a TSV file's text, unescaped as
// the one-pass reader does: false unless the line is there, is well formed and holds the id Id
// (the file changed since it was read).
bool ReadTsvLineTexts(std::string_view Text, std::size_t LineStart, std::size_t Line,
                      std::string_view Id, std::string& Source, std::string& Target);

// Any bilingual file into the store (TSV by the one-pass reader, the others through their own).
bool ReadBilingualFileInto(const std::string& path, TFormat format, THostSegments& segments,
                           TInputError& error);

// Valid UTF-8 to UTF-16 (the texts in the store are checked when read).
void Utf8ToUtf16Into(std::string_view utf8, std::u16string& out);

}  // namespace KorvoHost
