/*
 * Stores segments as short records plus two arenas of UTF-8 bytes: one for ids and origins, kept
 * to the end, and one for sources and targets, whose blocks can be given back early. A record
 * holds lengths only; positions are found by adding lengths from the nearest mark, so bytes must
 * be committed in the order of the segments. The TSV reader unescapes fields straight into the
 * arenas, and large texts are read in parts into separate stores that are then appended in file
 * order. A failed TSV read truncates the store to what it held before.
 */
#include "tools/host/SegmentStore.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/System.h"
#include "tools/host/ParallelChunks.h"
#include "tools/host/TextEncoding.h"

namespace KorvoHost {

namespace {

// The counts of released texts, written by the thread that sends the segments while others read
// the segments after them.
std::atomic_ref<std::size_t> Shared(const std::size_t& count) noexcept {
  // The cast lets const readers load the count atomically. Relaxed order is enough for comparing
  // the count, but it does not make a text's bytes visible to another thread.
  return std::atomic_ref<std::size_t>(const_cast<std::size_t&>(count));
}

}  // namespace

// Returns room for bytes in one piece without taking it: used_ moves only in Commit, so a second
// Reserve without a Commit hands out the same place. A text longer than BlockBytes gets a block of
// its own size.
char* THostSegments::TArena::Reserve(std::size_t bytes) {
  if (blocks_.empty() || blocks_.back().Size - used_ < bytes) {
    if (!blocks_.empty()) {
      // The unused tail of a block is left; positions count the bytes used only.
      blocks_.back().Size = used_;
      // Positions run on without a gap: if 900 bytes of a block at 0 are used, the next block
      // starts at 900, whatever room was left.
      base_ += used_;
    }
    const std::size_t size = std::max(BlockBytes, bytes);
    // Not cleared: every byte is written before it is read.
    blocks_.push_back({base_, size, std::make_unique_for_overwrite<char[]>(size)});
    used_ = 0;
  }
  return blocks_.back().Bytes.get() + used_;
}

// May take fewer bytes than were reserved, as happens when unescaping shortens a field; the rest
// goes to the next Reserve.
std::uint64_t THostSegments::TArena::Commit(std::size_t bytes) {
  const std::uint64_t at = base_ + used_;
  used_ += bytes;
  return at;
}

std::string_view THostSegments::TArena::At(std::uint64_t position, std::uint32_t length) const {
  // Nothing is looked up for an empty text, whose position may lie at the very end of the arena.
  if (length == 0) return {};
  // The last block that starts at or before position.
  const auto first = blocks_.begin() +
                     static_cast<std::ptrdiff_t>(Shared(released_).load(std::memory_order_relaxed));
  // The search starts at the first block still held. Taking the last block that starts at or
  // before position also passes over an empty block that shares its base with the next one.
  auto it = std::upper_bound(first, blocks_.end(), position,
                             [](std::uint64_t p, const TBlock& b) { return p < b.Base; });
  if (it == first) return {};
  --it;
  // The block was given back after the count was loaded, or came without bytes from another arena.
  if (!it->Bytes) return {};
  return {it->Bytes.get() + (position - it->Base), length};
}

// Drops the blocks that start after position and makes the one holding it current again, so the
// next Reserve continues right there.
void THostSegments::TArena::TruncateTo(std::uint64_t position) {
  while (!blocks_.empty() && blocks_.back().Base > position) {
    blocks_.pop_back();
  }
  if (blocks_.empty()) {
    base_ = used_ = 0;
    released_ = 0;
    return;
  }
  base_ = blocks_.back().Base;
  used_ = static_cast<std::size_t>(position - base_);
}

void THostSegments::TArena::ReleaseBefore(std::uint64_t position) {
  // Never the current block: it is still being written.
  std::size_t released = released_;
  // A block goes only when all of its bytes lie before position: with blocks of 100, 80 and 50
  // bytes, position 150 frees the first alone, as the second ends at 180.
  while (released + 1 < blocks_.size() &&
         blocks_[released].Base + blocks_[released].Size <= position) {
    // Only the bytes are freed. The block's entry stays, so the indexes and bases that At searches
    // do not move.
    blocks_[released].Bytes.reset();
    ++released;
  }
  Shared(released_).store(released, std::memory_order_relaxed);
}

void THostSegments::TArena::Append(TArena&& other) {
  if (other.blocks_.empty()) return;
  // Other's last block is cut to its texts: a part read on its own leaves most of its last
  // block unused, and a file read in many parts would keep all those tails.
  TBlock& last = other.blocks_.back();
  // Copies only when less than half of the block is used; a fuller block is moved as it is.
  if (other.used_ < last.Size / 2) {
    auto exact = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(other.used_, 1));
    std::memcpy(exact.get(), last.Bytes.get(), other.used_);
    last.Bytes = std::move(exact);
    last.Size = other.used_;
  }
  // Has to be taken before the blocks are joined, as it is the shift for every position in other:
  // with an end of 1000, blocks at 0 and 300 move to 1000 and 1300.
  const std::uint64_t offset = End();
  // This arena's last block ends where its texts end; the next ones are other's.
  if (!blocks_.empty()) blocks_.back().Size = used_;
  for (TBlock& b : other.blocks_) {
    b.Base += offset;
    blocks_.push_back(std::move(b));
  }
  // The last block of other becomes the current one, and writing goes on in it.
  base_ = blocks_.back().Base;
  used_ = other.used_;
  other.blocks_.clear();
  other.base_ = other.used_ = 0;
  other.released_ = 0;
}

// Walks from the nearest mark at or before i, which costs fewer than MarkEvery steps and spares
// each record a stored position. If MarkEvery were 64, segment 130 would start from mark 2 and add
// the lengths of 128 and 129. The mark must exist, so i is normally a stored segment.
std::uint64_t THostSegments::TextPosition(std::size_t i) const {
  std::uint64_t at = textMarks_[i / MarkEvery];
  for (std::size_t k = i / MarkEvery * MarkEvery; k < i; ++k) {
    at += segments_[k].IdLength + segments_[k].OriginLength;
  }
  return at;
}

// Same walk over the other arena, where each segment has its source directly followed by its
// target.
std::uint64_t THostSegments::SourcePosition(std::size_t i) const {
  std::uint64_t at = sourceMarks_[i / MarkEvery];
  for (std::size_t k = i / MarkEvery * MarkEvery; k < i; ++k) {
    at += segments_[k].SourceLength + segments_[k].TargetLength;
  }
  return at;
}

std::string_view THostSegments::Id(std::size_t i) const {
  return texts_.At(TextPosition(i), segments_[i].IdLength);
}

std::string_view THostSegments::Source(std::size_t i) const {
  // Answers from the count before touching the arena. A released segment reads as empty, which
  // TextsReleased tells apart from a text that is empty by itself.
  if (i < Shared(sourcesReleased_).load(std::memory_order_relaxed)) return {};
  return sources_.At(SourcePosition(i), segments_[i].SourceLength);
}

std::string_view THostSegments::Target(std::size_t i) const {
  if (i < Shared(sourcesReleased_).load(std::memory_order_relaxed)) return {};
  // Source and target may lie in different blocks; positions run on across blocks, so the sum
  // still finds the target.
  return sources_.At(SourcePosition(i) + segments_[i].SourceLength, segments_[i].TargetLength);
}

void THostSegments::AppendOrigin(std::size_t i, std::string& out) const {
  const TSegment& s = segments_[i];
  // Length 0 means that no origin was stored and it is made from file and line, as for TSV lines.
  // That spares the store a text for each of them.
  if (s.OriginLength != 0) {
    out.append(texts_.At(TextPosition(i) + s.IdLength, s.OriginLength));
    return;
  }
  out.append(files_[s.File]);
  out += ':';
  // Ten digits and the closing zero fit in the sixteen places.
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%u", s.Line);
  out.append(digits, static_cast<std::size_t>(n));
}

// Must give the same text as AppendOrigin, which writes into a string the caller already has.
std::string THostSegments::Origin(std::size_t i) const {
  const TSegment& s = segments_[i];
  if (s.OriginLength != 0) {
    return std::string(texts_.At(TextPosition(i) + s.IdLength, s.OriginLength));
  }
  return files_[s.File] + ":" + std::to_string(s.Line);
}

void THostSegments::BeginFile(const std::string& File) {
  // Only the last name is compared, so a run of segments from one file shares an entry, while a
  // file that comes back after another gets a new one.
  if (files_.empty() || files_.back() != File) files_.push_back(File);
}

void THostSegments::Mark() {
  // Runs before the bytes of the next segment are committed, since the ends of the arenas are then
  // the place where that segment begins. A mark is due for segments 0, MarkEvery, 2 * MarkEvery
  // and so on.
  if (segments_.size() % MarkEvery != 0) return;
  textMarks_.push_back(texts_.End());
  sourceMarks_.push_back(sources_.End());
}

void THostSegments::AddPlaced(std::uint32_t IdLength, std::uint32_t SourceLength,
                              std::uint32_t TargetLength, std::uint32_t Line_) {
  // Gives segments added before any BeginFile an entry with an empty name, so that File is a valid
  // index.
  if (files_.empty()) files_.emplace_back();
  TSegment s;
  s.IdLength = IdLength;
  s.SourceLength = SourceLength;
  s.TargetLength = TargetLength;
  s.Line = Line_;
  s.File = static_cast<std::uint32_t>(files_.size() - 1);
  segments_.push_back(s);
}

namespace {

void Place(THostSegments::TArena& arena, std::string_view text) {
  char* at = arena.Reserve(text.size());
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  arena.Commit(text.size());
}

}  // namespace

// The order is part of the layout: mark, id, source, target, then the record with their lengths.
void THostSegments::Add(std::string_view Id_, std::string_view Source_, std::string_view Target_,
                        std::uint32_t Line_) {
  Mark();
  Place(texts_, Id_);
  Place(sources_, Source_);
  Place(sources_, Target_);
  AddPlaced(static_cast<std::uint32_t>(Id_.size()), static_cast<std::uint32_t>(Source_.size()),
            static_cast<std::uint32_t>(Target_.size()), Line_);
}

namespace {

void Utf16ToUtf8Append(std::u16string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair into one code point; a half that stands alone becomes U+FFFD below,
      // so the stored text is valid UTF-8.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(c, out);
  }
}

}  // namespace

void THostSegments::Add(const THostSegment& Segment) {
  std::string source, target;
  Utf16ToUtf8Append(Segment.Source, source);
  Utf16ToUtf8Append(Segment.Target, target);
  Add(Segment.Id, source, target, static_cast<std::uint32_t>(Segment.Line));
  // The origin has to follow its id directly, before another segment is added, because Origin
  // looks for it at the id's end. Its length is set afterwards, and from then on TextPosition
  // counts it for the segments behind.
  Place(texts_, Segment.Origin);
  segments_.back().OriginLength = static_cast<std::uint32_t>(Segment.Origin.size());
}

void THostSegments::Truncate(std::size_t Count) {
  if (Count >= segments_.size()) return;
  // Both positions are worked out while the records and marks are still there; shrinking those
  // first would lose what they are computed from.
  texts_.TruncateTo(TextPosition(Count));
  sources_.TruncateTo(SourcePosition(Count));
  segments_.resize(Count);
  // Rounds up, as a group that has begun needs its mark: if MarkEvery were 64, 130 segments would
  // keep three marks, for 0, 64 and 128.
  const std::size_t marks = (Count + MarkEvery - 1) / MarkEvery;
  textMarks_.resize(marks);
  sourceMarks_.resize(marks);
}

void THostSegments::Append(THostSegments&& Other) {
  const std::size_t count = segments_.size(), added = Other.segments_.size();
  if (added == 0) return;
  // Taken before the arenas are joined, since the ends move then.
  const std::uint64_t textOffset = texts_.End(), sourceOffset = sources_.End();
  // The marks of the segments that start a group of MarkEvery here, from Other's positions.
  for (std::size_t i = (count + MarkEvery - 1) / MarkEvery * MarkEvery; i < count + added;
       i += MarkEvery) {
    textMarks_.push_back(textOffset + Other.TextPosition(i - count));
    sourceMarks_.push_back(sourceOffset + Other.SourcePosition(i - count));
  }
  // Maps Other's file indexes to those here. When Other begins with the file this store ends with,
  // BeginFile adds nothing and both share one entry, as with the parts of one TSV file.
  std::vector<std::uint32_t> file(Other.files_.size());
  for (std::size_t f = 0; f < Other.files_.size(); ++f) {
    BeginFile(Other.files_[f]);
    file[f] = static_cast<std::uint32_t>(files_.size() - 1);
  }
  segments_.insert(segments_.end(), Other.segments_.begin(), Other.segments_.end());
  // The copied records still hold Other's file indexes until this pass.
  for (std::size_t i = count; i < count + added; ++i) segments_[i].File = file[segments_[i].File];
  texts_.Append(std::move(Other.texts_));
  sources_.Append(std::move(Other.sources_));
  Other.segments_.clear();
  Other.textMarks_.clear();
  Other.sourceMarks_.clear();
  Other.files_.clear();
}

void THostSegments::SourceUtf16(std::size_t i, std::u16string& Out) const {
  Utf8ToUtf16Into(Source(i), Out);
}

void THostSegments::TargetUtf16(std::size_t i, std::u16string& Out) const {
  Utf8ToUtf16Into(Target(i), Out);
}

bool THostSegments::TextsReleased(std::size_t i) const noexcept {
  return i < Shared(sourcesReleased_).load(std::memory_order_relaxed);
}

void THostSegments::ReleaseTextsBefore(std::size_t End) {
  End = std::min(End, segments_.size());
  // The count only grows, so a smaller End than before changes nothing.
  if (End <= sourcesReleased_) return;
  Shared(sourcesReleased_).store(End, std::memory_order_relaxed);
  // When all segments are released there may be no mark to compute a position from, so the end of
  // the arena is used. The block being written stays in any case.
  sources_.ReleaseBefore(End < segments_.size() ? SourcePosition(End) : sources_.End());
}

// Expects valid UTF-8: continuation bytes are not checked. A sequence cut off by the end of the
// text stops the conversion, and what was converted before it is kept.
void Utf8ToUtf16Into(std::string_view utf8, std::u16string& out) {
  // One unit for each byte is always enough: sequences of one to three bytes give one unit, and
  // four bytes give two. The last line cuts the string to what was written.
  out.resize(utf8.size());
  char16_t* o = out.data();
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* e = s + utf8.size();
  while (s < e) {
    const unsigned c = *s;
    if (c < 0x80) {
      // Runs of ASCII, most of a text, eight bytes at a time.
      std::uint64_t eight = 0;
      while (e - s >= 8 && (std::memcpy(&eight, s, 8), (eight & 0x8080808080808080ull) == 0)) {
        for (int k = 0; k < 8; ++k) o[k] = static_cast<char16_t>(s[k]);
        o += 8;
        s += 8;
      }
      // The run above stops when fewer than eight bytes remain or a byte among the next eight is
      // not ASCII; one byte is then taken and the loop tries again.
      if (s < e && *s < 0x80) {
        *o++ = static_cast<char16_t>(*s);
        ++s;
      }
    } else if (c < 0xE0) {
      if (e - s < 2) break;
      *o++ = static_cast<char16_t>(((c & 0x1Fu) << 6) | (s[1] & 0x3Fu));
      s += 2;
    } else if (c < 0xF0) {
      if (e - s < 3) break;
      *o++ = static_cast<char16_t>(((c & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu));
      s += 3;
    } else {
      if (e - s < 4) break;
      std::uint32_t cp =
          ((c & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
      // Splits a code point above U+FFFF into a pair: 0x1F600 leaves 0xF600, which gives D83D and
      // DE00.
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      s += 4;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

namespace {

// The line of the first NUL byte in text (1-based), or 0.
std::size_t NulLine(std::string_view text) {
  const std::size_t at = text.find('\0');
  if (at == std::string_view::npos) return 0;
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

// Length of the valid UTF-8 sequence at s (lead byte >= 0x80), or 0 when it is malformed.
std::size_t Utf8Sequence(const unsigned char* s, const unsigned char* e) {
  const unsigned c = *s;
  // C0 and C1 could only begin overlong forms, and bytes above F4 would pass U+10FFFF, so they are
  // refused from the lead byte alone.
  const std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4
                          : c >= 0xE0            ? (c <= 0xEF ? 3 : 0)
                          : c >= 0xC2            ? 2
                                                 : 0;
  if (len == 0 || static_cast<std::size_t>(e - s) < len) return 0;
  std::uint32_t cp = len == 4 ? (c & 0x07u) : len == 3 ? (c & 0x0Fu) : (c & 0x1Fu);
  for (std::size_t k = 1; k < len; ++k) {
    if ((s[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (s[k] & 0x3Fu);
  }
  // Refuses values that a shorter sequence could hold, surrogates, and anything past U+10FFFF: E0
  // 80 AF would give 0x2F, and ED A0 80 would give 0xD800.
  if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
      (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
    return 0;
  }
  return len;
}

// Unescapes one field into out (room for its length) and checks its UTF-8; returns the bytes
// written, or sets problem. A UTF-8 fault is only noted: a malformed escape is reported first.
std::size_t UnescapeField(std::string_view field, char* out, std::string& problem, bool& badUtf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(field.data());
  const auto* e = s + field.size();
  char* o = out;
  while (s < e) {
    // Eight plain bytes at a time: no backslash, nothing above ASCII.
    while (e - s >= 8) {
      std::uint64_t v;
      std::memcpy(&v, s, 8);
      // Turns each backslash byte into zero, and the next line sets a high bit if there is a zero
      // byte. A borrow may mark a neighbour of that byte too, which does not matter, as only zero
      // or not zero is tested.
      const std::uint64_t x = v ^ 0x5C5C5C5C5C5C5C5Cull;
      const std::uint64_t backslash = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
      if (((v & 0x8080808080808080ull) | backslash) != 0) break;
      std::memcpy(o, s, 8);
      o += 8;
      s += 8;
    }
    if (s == e) break;
    const unsigned char c = *s;
    if (c >= 0x80) {
      const std::size_t len = Utf8Sequence(s, e);
      if (len == 0) {
        // The bad byte is copied all the same and reading goes on, so the caller decides whether
        // the fault counts; for an id it does not.
        badUtf8 = true;
        *o++ = static_cast<char>(*s++);
        continue;
      }
      std::memcpy(o, s, len);
      o += len;
      s += len;
      continue;
    }
    if (c != '\\') {
      *o++ = static_cast<char>(c);
      ++s;
      continue;
    }
    if (s + 1 >= e) {
      problem = "backslash at the end of a field";
      return 0;
    }
    switch (s[1]) {
      case 'n':
        *o++ = '\n';
        break;
      case 'r':
        *o++ = '\r';
        break;
      case 't':
        *o++ = '\t';
        break;
      case '\\':
        *o++ = '\\';
        break;
      default:
        problem = std::string("unknown escape \\") + static_cast<char>(s[1]);
        return 0;
    }
    // An escape takes two bytes and writes one, so the output cannot outgrow the field: a\tb goes
    // from four bytes to three.
    s += 2;
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace

namespace {

// The lines of text from byte from to byte to (both at line starts), the first of them line
// firstLine, into segments; false with the line and the problem of the first malformed one
// (an empty problem: a NUL byte).
bool ReadTsvLines(std::string_view text, std::size_t from, std::size_t to, std::size_t firstLine,
                  THostSegments& segments, std::size_t& failLine, std::string& problem) {
  // Starts one short because the number is raised for each line before it is looked at, blank
  // lines included.
  std::size_t pos = from, lineNo = firstLine - 1;
  THostSegments::TArena& texts = segments.Texts();
  THostSegments::TArena& sources = segments.Sources();
  const auto fail = [&](std::string message) {
    failLine = lineNo;
    problem = std::move(message);
    return false;
  };
  while (pos < to) {
    std::size_t end = text.find('\n', pos);
    // The last line of the text may lack a line break; it then ends at to.
    if (end == std::string_view::npos || end > to) end = to;
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.find('\0') != std::string_view::npos) return fail("");
    const std::size_t t1 = line.find('\t');
    const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    // Needs exactly two tabs. When the first is missing, t2 takes over its npos, so one test
    // covers both.
    if (t2 == std::string_view::npos || line.find('\t', t2 + 1) != std::string_view::npos) {
      return fail("expected three tab-separated fields (id, source, target)");
    }
    const std::string_view idField = line.substr(0, t1);
    const std::string_view sourceField = line.substr(t1 + 1, t2 - t1 - 1);
    const std::string_view targetField = line.substr(t2 + 1);
    bool badId = false, badSource = false, badTarget = false;
    // The id goes to the texts kept to the end, source and target to the blocks that are given
    // back once the plug-in has them.
    std::string message;
    char* idAt = texts.Reserve(idField.size());
    const std::size_t idLength = UnescapeField(idField, idAt, message, badId);
    if (!message.empty()) return fail(message);
    // One reservation for both fields keeps the target right behind the source, even when
    // unescaping made the source shorter.
    char* sourceAt = sources.Reserve(sourceField.size() + targetField.size());
    const std::size_t sourceLength = UnescapeField(sourceField, sourceAt, message, badSource);
    if (!message.empty()) return fail(message);
    const std::size_t targetLength =
        UnescapeField(targetField, sourceAt + sourceLength, message, badTarget);
    if (!message.empty()) return fail(message);
    // Checked after all three fields, so a malformed escape is reported before an empty id or bad
    // UTF-8.
    if (idLength == 0) return fail("empty segment id");
    if (badSource || badTarget) return fail("text is not valid UTF-8");
    // Nothing has been committed up to here, so a line that fails leaves no trace in the store.
    // The mark comes before the commits because it notes where the segment begins.
    segments.MarkNext();
    texts.Commit(idLength);
    sources.Commit(sourceLength + targetLength);
    segments.AddPlaced(
        static_cast<std::uint32_t>(idLength), static_cast<std::uint32_t>(sourceLength),
        static_cast<std::uint32_t>(targetLength), static_cast<std::uint32_t>(lineNo));
  }
  return true;
}

// Texts from which the lines are read in parts on every processor.
constexpr std::size_t PartBytes = std::size_t{4} << 20;

}  // namespace

bool ReadTsvTextInto(std::string_view text, const std::string& path, THostSegments& segments,
                     TInputError& error) {
  const std::size_t before = segments.Count();
  segments.BeginFile(path);
  auto fail = [&](std::size_t lineNo, const std::string& message) {
    // A NUL byte anywhere is what the file is refused for.
    if (const std::size_t nul = NulLine(text); nul != 0) {
      error.Message =
          path + ":" + std::to_string(nul) + ": NUL byte in the file; no text may hold one";
    } else {
      error.Message = path + ":" + std::to_string(lineNo) + ": " + message;
    }
    // Takes back the lines already read, so the caller's store holds the same segments as before
    // the call.
    segments.Truncate(before);
    return false;
  };
  // Skips a UTF-8 byte order mark, which would otherwise become part of the first id.
  const std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  const unsigned threads = std::max(1u, Norvik::Platform::ProcessorCount());
  std::size_t failLine = 0;
  std::string problem;
  if (threads == 1 || text.size() - start < 2 * PartBytes) {
    if (!ReadTsvLines(text, start, text.size(), 1, segments, failLine, problem)) {
      return fail(failLine, problem);
    }
    return true;
  }
  // Parts of whole lines, each read into a store of its own, their line numbers counted first;
  // the stores join this one in file order, and the first malformed line is the one reported.
  std::vector<std::size_t> bounds{start};
  // Each bound is moved on to just after a line break, so no line is split: if the first break at
  // or after byte 4194304 is at 4194310, the next part starts at 4194311.
  while (bounds.back() < text.size()) {
    const std::size_t at = std::min(text.size(), bounds.back() + PartBytes);
    const std::size_t newline = at == text.size() ? at : text.find('\n', at);
    bounds.push_back(newline == std::string_view::npos ? text.size()
                                                       : std::min(text.size(), newline + 1));
  }
  const std::size_t parts = bounds.size() - 1;
  std::vector<std::size_t> lines(parts + 1, 1);
  ParallelChunks(
      parts, 1, threads,
      [&](std::size_t k, std::size_t, std::size_t) {
        lines[k + 1] = static_cast<std::size_t>(
            std::count(text.begin() + bounds[k], text.begin() + bounds[k + 1], '\n'));
      },
      [](std::size_t, std::size_t, std::size_t) {});
  // Turns the counts into first line numbers: parts with 10 and 20 line breaks give 1, 11 and 31.
  for (std::size_t k = 0; k < parts; ++k) lines[k + 1] += lines[k];
  struct TPart {
    THostSegments Segments;
    bool Failed = false;
    std::size_t FailLine = 0;
    std::string Problem;
  };
  // Holds a limited number of parts at a time, reused in turn through k % read.size(). Two parts
  // in work must therefore not be further apart than the number of slots.
  std::vector<TPart> read(WindowSlots(threads));
  bool failed = false;
  ParallelChunks(
      parts, 1, threads,
      [&](std::size_t k, std::size_t, std::size_t) {
        TPart& part = read[k % read.size()];
        // Clears what an earlier part may have left in the slot, such as its failure.
        part = TPart();
        part.Segments.BeginFile(path);
        part.Failed = !ReadTsvLines(text, bounds[k], bounds[k + 1], lines[k], part.Segments,
                                    part.FailLine, part.Problem);
      },
      [&](std::size_t k, std::size_t, std::size_t) {
        TPart& part = read[k % read.size()];
        // After the first failure later parts are passed over, so their problems do not replace
        // the one found.
        if (failed) return;
        if (part.Failed) {
          failed = true;
          failLine = part.FailLine;
          problem = std::move(part.Problem);
          return;
        }
        segments.Append(std::move(part.Segments));
        // Gives back the slot's memory at once instead of when the slot is used again.
        part = TPart();
      });
  if (failed) return fail(failLine, problem);
  return true;
}

// Applies the line rules of ReadTsvLines to a single line. On false, Source and Target may already
// have been overwritten.
bool ReadTsvLineTexts(std::string_view Text, std::size_t LineStart, std::size_t Line,
                      std::string_view Id, std::string& Source, std::string& Target) {
  // The text may now be shorter than the place asked for; substr would throw on such a start.
  if (LineStart > Text.size()) return false;
  if (Line == 1 && Text.substr(LineStart, 3) == "\xEF\xBB\xBF") LineStart += 3;
  std::size_t end = Text.find('\n', LineStart);
  if (end == std::string_view::npos) end = Text.size();
  std::string_view line = Text.substr(LineStart, end - LineStart);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t t1 = line.find('\t');
  const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
  if (t2 == std::string_view::npos || line.find('\t', t2 + 1) != std::string_view::npos) {
    return false;
  }
  std::string problem, id;
  bool bad = false;
  // An id need not be UTF-8, as when it was read; the texts must.
  const auto unescape = [&](std::string_view field, std::string& out, bool text) {
    bad = false;
    // Makes room for the longest result, the field's own length, then cuts to what was written.
    out.resize(field.size());
    out.resize(UnescapeField(field, out.data(), problem, bad));
    return problem.empty() && !(text && bad);
  };
  // The id is compared after unescaping, as the store holds it so. If it differs, the line holds
  // another segment and its texts are not read.
  return unescape(line.substr(0, t1), id, false) && id == Id &&
         unescape(line.substr(t1 + 1, t2 - t1 - 1), Source, true) &&
         unescape(line.substr(t2 + 1), Target, true);
}

bool ReadTsvInto(const std::string& path, THostSegments& segments, TInputError& error) {
  std::string text;
  if (!ReadWholeFile(path, text, error)) return false;
  return ReadTsvTextInto(text, path, segments, error);
}

bool ReadBilingualFileInto(const std::string& path, TFormat format, THostSegments& segments,
                           TInputError& error) {
  if (format == TFormat::Tsv) return ReadTsvInto(path, segments, error);
  std::vector<THostSegment> read;
  // Reads into a list of its own first, so a failure leaves the store untouched.
  if (!ReadBilingualFile(path, format, read, error)) return false;
  for (const THostSegment& s : read) segments.Add(s);
  return true;
}

}  // namespace KorvoHost
