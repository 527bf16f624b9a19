#pragma once

// The job's data model: one segment, one unknown word with its occurrences, the sorted owning list
// of unknown words keyed by case-folded spelling, and the speller interface.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/UInstanceList.h"
#include "model/USettings.h"
#include "model/UTextArena.h"
#include "model/UWordIndex.h"
#include "platform/BackgroundTask.h"

// One segment as the host sent it. Its texts are views: into the owning list's text store for
// the job's segments, or into one block of the segment's own for a segment made on its own.
class TSegmentData {
 public:
  // The five values of the host's ProcessSegment call. A UTF-16 pointer wins over its 8-bit
  // twin (system ANSI code page); a null pointer gives an empty text.
  TSegmentData(const char* SourceText8, const char* TargetText8, const char16_t* SourceText,
               const char16_t* TargetText, std::int32_t SegmentId);
  TSegmentData(std::int32_t SegmentId, std::u16string_view Source, std::u16string_view Target);
  ~TSegmentData();
  TSegmentData(TSegmentData&& other) noexcept;
  TSegmentData& operator=(TSegmentData&& other) noexcept;
  TSegmentData(const TSegmentData&) = delete;
  TSegmentData& operator=(const TSegmentData&) = delete;

  std::int32_t SegmentId = 0;

 private:
  // Beside the id, in the room its alignment leaves: a million segments are a million objects.
  bool FOwnsTexts = false;  // Source.data() starts the block holding both texts
  bool FInStore = false;    // made by TSegmentList::Append: the list's store holds it

 public:
  std::u16string_view Source;
  std::u16string_view Target;

 private:
  friend class TSegmentList;
  struct TInStore {};
  TSegmentData(TInStore, std::int32_t SegmentId, std::u16string_view Source,
               std::u16string_view Target) noexcept;
  void Keep(std::u16string_view Source, std::u16string_view Target);
};

// A list of segments; an owning one (the job's Segments) destroys them on Clear.
class TSegmentList {
 public:
  explicit TSegmentList(bool owns) : owns_(owns) {}
  ~TSegmentList();
  TSegmentList(const TSegmentList&) = delete;
  TSegmentList& operator=(const TSegmentList&) = delete;

  void Add(TSegmentData* segment);
  // An owning list's way to take a segment from the host: the texts are copied into the list's
  // store, in large blocks, and the segment object into a pool, so that a job of a million
  // segments makes a few hundred allocations instead of three million.
  TSegmentData* Append(const char* SourceText8, const char* TargetText8, const char16_t* SourceText,
                       const char16_t* TargetText, std::int32_t SegmentId);
  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }
  // Throws std::out_of_range("Argument out of range") outside 0 .. Count-1.
  TSegmentData* Get(std::int32_t index) const;
  void Clear();

  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

 private:
  std::u16string_view Store(const char16_t* text, std::size_t length);
  std::u16string_view StoreText(const char16_t* wide, const char* ansi);

  bool owns_;
  std::vector<TSegmentData*> items_;
  // Text blocks and segment pools of Append, made on the first one: a list that only refers to
  // segments never needs them.
  struct TStore {
    std::vector<std::unique_ptr<char16_t[]>> textBlocks;
    std::size_t textUsed = 0, textSize = 0;
    // The next text block, its pages touched on a thread of their own while the host's thread
    // fills the current one: a large job's store then takes its page faults off that thread.
    std::unique_ptr<char16_t[]> nextBlock;
    Norvik::Platform::TBackgroundTask toucher;  // after nextBlock: it ends first
    std::vector<std::unique_ptr<unsigned char[]>> segmentBlocks;
    std::size_t segmentsUsed = 0;
  };
  std::unique_ptr<TStore> store_;
};

// One word the dictionary did not know, with every occurrence. Instances refer to segments
// without owning them; a null instance is an occurrence recorded without a segment.
//
// A word made by a list keeps its texts in the list's text store; a word made on its own, or
// taken out of its list by Extract, keeps them in one block of its own. Either way its texts
// live as long as the word, and a word is always freed with delete. Words come from a pool.
class TUnknownWord final {
 public:
  explicit TUnknownWord(std::u16string_view Text);
  ~TUnknownWord();
  TUnknownWord(const TUnknownWord&) = delete;
  TUnknownWord& operator=(const TUnknownWord&) = delete;

  static void* operator new(std::size_t size);
  static void operator delete(void* place) noexcept;

  // The lookup key: the lower-cased Text when it holds a lowercase letter, else Text; fixed
  // after the first call. NUL-terminated.
  std::u16string_view GetKey();

  // The spelling the word shows, valid while the word lives; NUL-terminated.
  std::u16string_view Text;
  TInstanceList Instances;

 private:
  friend class TUnknownWordList;
  struct TInStore {};
  // Texts in the list's store, the key already fixed.
  TUnknownWord(TInStore, std::u16string_view Text, std::u16string_view Key) noexcept;

  // The fixed key; before the first GetKey of a word made on its own, the text it was made with.
  std::u16string_view Key() const noexcept { return {key_, keyLength_}; }
  // Copies the texts from the list's store into a block of the word's own.
  void KeepTexts();

  // The key's units; for a word that owns its texts, the start of its block: the key, a NUL,
  // and, when the shown text differs from the key, the text and a NUL (until the key is fixed,
  // the text it was made with and a NUL).
  const char16_t* key_ = nullptr;
  std::uint32_t keyLength_ = 0;
  bool keyFixed_ = false;
  bool ownsTexts_ = false;
};

// Unknown words sorted by key under the locale-aware, case-sensitive comparison; owns its words.
class TUnknownWordList {
 public:
  // One entry of the sorted list: its word, and the entry text when it is not the word's key.
  // An entry under its word's key (every entry the system makes) keeps no copy of it. One word
  // of memory: the word, or with the low bit set a record of the word and the entry's own text.
  class TEntry {
   public:
    TUnknownWord* Word() const noexcept {
      return Own() ? OwnRecord()->Word : reinterpret_cast<TUnknownWord*>(bits_);
    }
    std::u16string_view Text() const noexcept {
      return Own() ? std::u16string_view(OwnRecord()->Text) : Word()->Key();
    }

   private:
    friend class TUnknownWordList;
    friend class TBatch;
    struct TOwnText {
      TUnknownWord* Word;
      std::u16string Text;
    };
    static TEntry Of(TUnknownWord* word) noexcept;
    static TEntry Of(TUnknownWord* word, std::u16string_view text);
    // Frees the record of an entry with its own text; the entry is not used afterwards.
    void Release() noexcept;
    bool Own() const noexcept { return (bits_ & 1) != 0; }
    TOwnText* OwnRecord() const noexcept {
      return reinterpret_cast<TOwnText*>(bits_ & ~std::uintptr_t{1});
    }
    std::uintptr_t bits_ = 0;
  };

  // The sorted string list of (key, word) pairs that other parts use directly. The entries live
  // in blocks of bounded size, so an insertion moves one block rather than the whole list; a
  // hash of the entry texts answers the exact lookups that dominate a large job.
  class TBatch;

  class TWords {
   public:
    TWords() = default;
    ~TWords();
    TWords(const TWords&) = delete;
    TWords& operator=(const TWords&) = delete;

    std::int32_t Count() const noexcept { return count_; }
    // Both throw std::out_of_range outside 0 .. Count-1. An entry's text is NUL-terminated.
    std::u16string_view Strings(std::int32_t index) const { return At(index).Text(); }
    TUnknownWord* Objects(std::int32_t index) const { return At(index).Word(); }
    // Binary search under the list's comparison; true and the index when found, else false and
    // the insertion position.
    bool Find(std::u16string_view key, std::int32_t& index) const;
    // Inserts at the sorted position; a key already present changes nothing (returns its index).
    std::int32_t AddObject(std::u16string_view key, TUnknownWord* word);
    void Delete(std::int32_t index);
    void Clear();
    // Into an empty list (else std::logic_error), the words of one list in that list's order,
    // as ExtractAll gave them: each goes under its key at the end, where AddObject would put it,
    // without a comparison (their keys ascend and none equals another). With Texts, the store
    // ExtractAll left their texts in, the list takes it and the words keep their texts there;
    // without, each word keeps its texts in a block of its own.
    void AppendInOrder(const std::vector<TUnknownWord*>& words, TTextArena* texts = nullptr);
    // Each entry's word in list order, without a look-up per index.
    template <typename TVisit>
    void ForEachObject(TVisit&& Visit) const {
      Unbatched();
      for (const auto& block : blocks_) {
        for (const TEntry& entry : block) Visit(entry.Word());
      }
    }

    // Largest number of entries in one block.
    static constexpr std::size_t BlockSize = 512;

   private:
    friend class TUnknownWordList;
    friend class TBatch;
    struct TPlace {
      std::size_t Block = 0;
      std::size_t Offset = 0;
    };

    // Throws std::logic_error while a batch has words to place: the order is not known yet.
    void Unbatched() const;
    const TEntry& At(std::int32_t index) const;
    TPlace Locate(std::int32_t index) const;
    bool Search(std::u16string_view key, std::int32_t& index, TPlace& place) const;
    void InsertAt(TPlace place, TEntry entry);
    // Removes the entry and returns its word without destroying it.
    TUnknownWord* RemoveAt(std::int32_t index);

    static std::u16string_view KeyOf(const TUnknownWord* word) noexcept { return word->Key(); }
    static std::u16string_view TextOf(const TUnknownWord* word) noexcept { return word->Text; }

    // Entry text -> word, for every entry: by the word's Key, else by the entry's own text.
    TUnknownWord* FindKey(std::u16string_view key) const;
    // By an entry's own text only.
    TUnknownWord* FindOwnText(std::u16string_view key) const;
    // Spelling passed to Add -> the word it was recorded on, or null. Valid while no entry is
    // removed (a removal forgets it all); a spelling that is not here takes the full lookup.
    // Keyed receives what the key index holds under the spelling when the answer is null.
    TUnknownWord* FindSpelling(std::u16string_view spelling, TUnknownWord*& keyed) const;
    void RememberSpelling(std::u16string_view spelling, TUnknownWord* word);
    // The word shows its key from now on.
    void ShowKey(TUnknownWord* word);

    std::vector<std::vector<TEntry>> blocks_;
    std::vector<std::int32_t> starts_;  // index of the first entry of each block
    std::int32_t count_ = 0;            // with the words a batch has not placed yet
    std::int32_t unplaced_ = 0;
    TTextIndex<TUnknownWord, &KeyOf> byKey_;
    std::unordered_map<std::u16string_view, TUnknownWord*> byOwnText_;
    // Most words are only ever added in the spelling they show: those are found by their Text.
    TTextIndex<TUnknownWord, &TextOf> byText_;
    // Views into texts_.
    std::unordered_map<std::u16string_view, TUnknownWord*> bySpelling_;
    // The texts of the words made by Add, and the spellings bySpelling_ holds.
    TTextArena texts_;
  };

  TUnknownWordList() = default;
  TUnknownWordList(const TUnknownWordList&) = delete;
  TUnknownWordList& operator=(const TUnknownWordList&) = delete;

  // Records one occurrence of Word; Segment may be null (remembered words).
  TUnknownWord* Add(std::u16string_view Word, TSegmentData* Segment);

  // Many Adds in a row, with the outcome of Add for each. The new words take their places in
  // the sorted list when the batch finishes, found and ordered meanwhile by the platform's
  // locale sort keys: one hash look-up instead of a binary search with the collator each.
  // Until then the list is changed only through the batch, and read only for its Count.
  class TBatch {
   public:
    explicit TBatch(TUnknownWordList& List);
    ~TBatch();
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;

    TUnknownWord* Add(std::u16string_view Word, TSegmentData* Segment);
    // Puts the new words in their places; the batch then adds as Add does.
    void Finish();

   private:
    friend class TUnknownWordList;
    // The word under a key that no index knows, as TUnknownWordList::Place finds or makes it.
    TUnknownWord* Place(std::u16string_view Key, std::u16string_view Word, bool OwnKey);

    struct TKeyed {
      std::uint32_t At, Length, Hash;
      TUnknownWord* Word;
    };
    std::string_view KeyOf(std::uint32_t Item) const noexcept;
    // The item in the table under the key of Item, or NoItem.
    std::uint32_t Find(std::uint32_t Item) const noexcept;
    // Room for one more item, then the item into the table.
    void Reserve();
    void Insert(std::uint32_t Item) noexcept;
    static constexpr std::uint32_t NoItem = UINT32_MAX;
    // Keys for every entry the list holds; false where the platform has none.
    bool KeyEntries();
    // Takes the new words out again when they could not be placed: only when memory ran out.
    void DropNew() noexcept;
    // Back to adding as Add does, with nothing of its own.
    void Forget() noexcept;

    TUnknownWordList& List_;
    bool Keyed_ = false;
    std::string Keys_;           // the sort keys, one after the other
    std::vector<TKeyed> Items_;  // the list's entries, then the new words
    std::size_t Entries_ = 0;    // how many of Items_ are the list's entries
    // Open addressing by key: item + 1 in each used slot, a power of two of slots.
    std::vector<std::uint32_t> ByKey_;
    std::size_t Used_ = 0;
  };
  // Detaches and returns the word of entry Index; the caller owns it.
  TUnknownWord* Extract(std::int32_t Index);
  // Detaches every word, in list order, and leaves the list empty; the caller owns them. With
  // Texts, the words' texts stay where they are and the list's text store moves to *Texts,
  // which must outlive them: AppendInOrder hands it on to the list that takes them.
  std::vector<TUnknownWord*> ExtractAll(TTextArena* Texts = nullptr);

  TWords Words;

 private:
  // Add, with the new words of a batch (when given) left to it.
  TUnknownWord* AddIn(std::u16string_view Word, TSegmentData* Segment, TBatch* Batch);
  // The word under a key that no index knows: one that compares equal to it, or a new one.
  TUnknownWord* Place(std::u16string_view Key, std::u16string_view Word, bool OwnKey);
  // A new word of Word under Key, its texts in the list's store, not yet in the list.
  std::unique_ptr<TUnknownWord> MakeWord(std::u16string_view Key, std::u16string_view Word,
                                         bool OwnKey);
};

using TStringArray = std::vector<std::u16string>;

// Where a check on a worker thread reports one segment's unknown occurrences, in order; the
// view is valid during the call only.
class IKVUnknownSink {
 public:
  virtual void Unknown(std::u16string_view Word) = 0;

  // The speller's own working state for the thread that owns this sink; released with it.
  std::shared_ptr<void> SpellerScratch;

 protected:
  ~IKVUnknownSink() = default;
};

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

  // Starts opening what the checks need while the host is still sending segments; a speller
  // that opens on first use does nothing here.
  virtual void Prepare() {}
  // Waits for what Prepare started. The job calls it before it ends, so that no thread of the
  // plug-in outlives the job (a thread still running when the library is unloaded would stall
  // the unload on Windows).
  virtual void FinishPreparing() {}
  // The check run of Count segments is about to start on several threads: a speller may open
  // more of what answers them meanwhile. FinishPreparing waits for it too.
  virtual void PrepareForSegments(std::int32_t /*Count*/) {}
  // True when CheckSegmentConcurrently may run on several threads at once.
  virtual bool ChecksConcurrently() { return false; }
  // CheckSegment for the check run's worker threads: the same answers and the same unknown
  // occurrences in the same order, each to Sink.
  virtual std::int32_t CheckSegmentConcurrently(const TSegmentData& Segment, std::uint8_t Options,
                                                std::int32_t& WordCount, IKVUnknownSink& Sink);
  // A worker is about to check segments First .. Last - 1 one by one: a speller may answer
  // their words at one go first. Changes no answer.
  virtual void CheckAheadConcurrently(const TSegmentList& /*Segments*/, std::int32_t /*First*/,
                                      std::int32_t /*Last*/, std::uint8_t /*Options*/,
                                      IKVUnknownSink& /*Sink*/) {}
};

// Reference counting of the interface.
using IKVSpellerRef = std::shared_ptr<IKVSpeller>;
