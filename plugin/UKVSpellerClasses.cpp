/*
 * Holds the job's segments and the unknown words found in them. Incoming text becomes UTF-16 once,
 * in the segment; each word is filed under a lookup key in a list kept sorted by locale
 * comparison, so repeats gather as instances of one entry. The word list owns its words, while
 * instances merely point at segments.
 */
#include "plugin/UKVSpellerClasses.h"

#include <stdexcept>

#include "platform/Text.h"

using Norvik::Platform::AnsiToUtf16;
using Norvik::Platform::CompareLocale;
using Norvik::Platform::ContainsLowerLetter;
using Norvik::Platform::LowerCase;
using Norvik::Platform::StrLen16;

namespace {

// A wide text wins even when it is empty; the ANSI text is converted only if the wide pointer is
// null.
std::u16string Text16(const char16_t* wide, const char* ansi) {
  if (wide != nullptr) return std::u16string(wide, StrLen16(wide));
  if (ansi != nullptr) return AnsiToUtf16(ansi);
  return {};
}

// "House" gives "house", but "USA" has no lower-case letter and stays as it is, so capitals-only
// words keep their own spelling as key.
std::u16string LookupKey(const std::u16string& word) {
  return ContainsLowerLetter(word) ? LowerCase(word) : word;
}

}  // namespace

TSegmentData::TSegmentData(const char* SourceText8, const char* TargetText8,
                           const char16_t* SourceText, const char16_t* TargetText,
                           std::int32_t SegmentId_)
    : SegmentId(SegmentId_),
      Source(Text16(SourceText, SourceText8)),
      Target(Text16(TargetText, TargetText8)) {}

TSegmentData::TSegmentData(std::int32_t SegmentId_, std::u16string Source_, std::u16string Target_)
    : SegmentId(SegmentId_), Source(std::move(Source_)), Target(std::move(Target_)) {}

TSegmentList::~TSegmentList() { Clear(); }

void TSegmentList::Add(TSegmentData* segment) { items_.push_back(segment); }

TSegmentData* TSegmentList::Get(std::int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Argument out of range");
  return items_[static_cast<std::size_t>(index)];
}

void TSegmentList::Clear() {
  // A list that does not own its segments just forgets the pointers.
  if (owns_) {
    for (TSegmentData* s : items_) delete s;
  }
  items_.clear();
}

TUnknownWord::TUnknownWord(std::u16string Text_) : Text(std::move(Text_)) {}

const std::u16string& TUnknownWord::GetKey() {
  // Computed once and then kept, so later changes to Text cannot disturb the sort order.
  if (Key.empty()) Key = LookupKey(Text);
  return Key;
}

TUnknownWordList::TWords::~TWords() { Clear(); }

bool TUnknownWordList::TWords::Find(const std::u16string& key, std::int32_t& index) const {
  std::int32_t lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    std::int32_t mid = lo + (hi - lo) / 2;
    int c = CompareLocale(entries_[static_cast<std::size_t>(mid)].Text, key);
    if (c < 0) {
      lo = mid + 1;
    } else if (c > 0) {
      hi = mid - 1;
    } else {
      index = mid;
      return true;
    }
  }
  // The insertion point that keeps the order: looking for "b" among "a", "c" ends with lo = 1.
  index = lo;
  return false;
}

std::int32_t TUnknownWordList::TWords::AddObject(const std::u16string& key, TUnknownWord* word) {
  std::int32_t index = 0;
  // For a key already present the list does not take the word; it remains the caller's.
  if (Find(key, index)) return index;
  entries_.insert(entries_.begin() + index, TEntry{key, word});
  return index;
}

void TUnknownWordList::TWords::Delete(std::int32_t index) {
  if (index < 0 || index >= Count()) return;
  delete entries_[static_cast<std::size_t>(index)].Word;
  entries_.erase(entries_.begin() + index);
}

void TUnknownWordList::TWords::Clear() {
  for (auto& e : entries_) delete e.Word;
  entries_.clear();
}

// "House" followed by "house" leaves one entry with key "house", Text "house" and two instances.
TUnknownWord* TUnknownWordList::Add(const std::u16string& Word, TSegmentData* Segment) {
  const std::u16string key = LookupKey(Word);
  std::int32_t index = 0;
  TUnknownWord* word;
  if (Words.Find(key, index)) {
    word = Words.Objects(index);
  } else {
    word = new TUnknownWord(Word);
    Words.entries_.insert(Words.entries_.begin() + index, TEntry{word->GetKey(), word});
  }
  // Once two spellings of one key have been seen, the word shows its key for good.
  if (Word != word->Text) word->Text = word->GetKey();
  // Segment may be null, which marks a remembered word without an occurrence.
  word->Instances.Add(Segment);
  return word;
}

// Ownership passes to the caller. Later entries move down by one, so a loop extracting everything
// should run from the end.
TUnknownWord* TUnknownWordList::Extract(std::int32_t Index) {
  if (Index < 0 || Index >= Words.Count()) return nullptr;
  TUnknownWord* word = Words.entries_[static_cast<std::size_t>(Index)].Word;
  Words.entries_.erase(Words.entries_.begin() + Index);
  return word;
}
