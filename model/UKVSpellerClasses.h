#pragma once

// The job's data model: one segment, one unknown word with its occurrences, the sorted owning list
// of unknown words keyed by case-folded spelling, and the speller interface.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/USettings.h"

// One segment as the host sent it.
class TSegmentData {
 public:
  // The five values of the host's ProcessSegment call. A UTF-16 pointer wins over its 8-bit
  // twin (system ANSI code page); a null pointer gives an empty text.
  TSegmentData(const char* SourceText8, const char* TargetText8, const char16_t* SourceText,
               const char16_t* TargetText, std::int32_t SegmentId);
  TSegmentData(std::int32_t SegmentId, std::u16string Source, std::u16string Target);

  std::int32_t SegmentId = 0;
  std::u16string Source;
  std::u16string Target;
};

// A list of segments; an owning one (the job's Segments) destroys them on Clear.
class TSegmentList {
 public:
  explicit TSegmentList(bool owns) : owns_(owns) {}
  ~TSegmentList();
  TSegmentList(const TSegmentList&) = delete;
  TSegmentList& operator=(const TSegmentList&) = delete;

  void Add(TSegmentData* segment);
  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }
  // Throws std::out_of_range("Argument out of range") outside 0 .. Count-1.
  TSegmentData* Get(std::int32_t index) const;
  void Clear();

  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

 private:
  bool owns_;
  std::vector<TSegmentData*> items_;
};

// One word the dictionary did not know, with every occurrence. Instances refer to segments
// without owning them; a null instance is an occurrence recorded without a segment.
class TUnknownWord {
 public:
  explicit TUnknownWord(std::u16string Text);

  // The lookup key: the lower-cased Text when it holds a lowercase letter, else Text; fixed
  // after the first call.
  const std::u16string& GetKey();

  std::u16string Text;
  TSegmentList Instances{false};
  std::u16string Key;
};

// Unknown words sorted by key under the locale-aware, case-sensitive comparison; owns its words.
class TUnknownWordList {
 public:
  struct TEntry {
    std::u16string Text;  // the entry text: always the word's key
    TUnknownWord* Word;
  };

  // The sorted string list of (key, word) pairs that other parts use directly. The entries live
  // in blocks of bounded size, so an insertion moves one block rather than the whole list; a
  // hash of the entry texts answers the exact lookups that dominate a large job.
  class TWords {
   public:
    TWords() = default;
    ~TWords();
    TWords(const TWords&) = delete;
    TWords& operator=(const TWords&) = delete;

    std::int32_t Count() const noexcept { return count_; }
    // Both throw std::out_of_range outside 0 .. Count-1.
    const std::u16string& Strings(std::int32_t index) const { return At(index).Text; }
    TUnknownWord* Objects(std::int32_t index) const { return At(index).Word; }
    // Binary search under the list's comparison; true and the index when found, else false and
    // the insertion position.
    bool Find(const std::u16string& key, std::int32_t& index) const;
    // Inserts at the sorted position; a key already present changes nothing (returns its index).
    std::int32_t AddObject(const std::u16string& key, TUnknownWord* word);
    void Delete(std::int32_t index);
    void Clear();

    // Largest number of entries in one block.
    static constexpr std::size_t BlockSize = 512;

   private:
    friend class TUnknownWordList;
    struct TPlace {
      std::size_t Block = 0;
      std::size_t Offset = 0;
    };

    const TEntry& At(std::int32_t index) const;
    TPlace Locate(std::int32_t index) const;
    bool Search(const std::u16string& key, std::int32_t& index, TPlace& place) const;
    void InsertAt(TPlace place, TEntry entry);
    // Removes the entry and returns its word without destroying it.
    TUnknownWord* RemoveAt(std::int32_t index);

    std::vector<std::vector<TEntry>> blocks_;
    std::vector<std::int32_t> starts_;  // index of the first entry of each block
    std::int32_t count_ = 0;
    // Entry text -> word, for every entry.
    std::unordered_map<std::u16string, TUnknownWord*> byKey_;
    // Spelling passed to Add -> the word it was recorded on. Valid while no entry is removed
    // (a removal forgets it all); a spelling that is not here takes the full lookup.
    std::unordered_map<std::u16string, TUnknownWord*> bySpelling_;
  };

  TUnknownWordList() = default;
  TUnknownWordList(const TUnknownWordList&) = delete;
  TUnknownWordList& operator=(const TUnknownWordList&) = delete;

  // Records one occurrence of Word; Segment may be null (remembered words).
  TUnknownWord* Add(const std::u16string& Word, TSegmentData* Segment);
  // Detaches and returns the word of entry Index; the caller owns it.
  TUnknownWord* Extract(std::int32_t Index);

  TWords Words;
};

using TStringArray = std::vector<std::u16string>;

// The language speller as the job, the check run and the review see it.
class IKVSpeller {
 public:
  using TOnUnknownWord = std::function<void(const std::u16string& word)>;

  virtual ~IKVSpeller() = default;
  virtual bool IsReady() = 0;
  // Reports every unknown occurrence of the segment's target text to OnUnknownWord and returns
  // their number; WordCount receives the number of words looked up.
  virtual std::int32_t CheckSegment(const TSegmentData& Segment, std::uint8_t Options,
                                    std::int32_t& WordCount,
                                    const TOnUnknownWord& OnUnknownWord) = 0;
  virtual std::int32_t GetSuggestions(const std::u16string& Word, TStringArray& List) = 0;
};

// Reference counting of the interface.
using IKVSpellerRef = std::shared_ptr<IKVSpeller>;
