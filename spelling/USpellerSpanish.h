#pragma once

// The language speller: decides which words of one segment's target text are unknown, under the
// six exclusion options, and lists suggestions for a word. Used only through IKVSpeller.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "platform/BackgroundTask.h"
#include "segment/USegment.h"
#include "spelling/UHunSpell.h"

// Tokenizer options of the check. Escapes are always replaced. Elisions are not joined: a joined
// form keeps its apostrophe and with it wfPunctuation, so it would never reach the dictionary,
// while apart its letter parts are each checked (the Slovenian dictionary holds no apostrophe
// forms to match a joined one anyway).
inline constexpr Norvik::Lang::TNvLWordListOptions SpellerWordListOptions =
    Norvik::Lang::woUnescape;

// Whether the check looks the entry up under Options (kinds and character classes only).
bool IsCheckedEntry(const Norvik::Lang::TNvLWord& Entry, std::uint8_t Options) noexcept;

// True when the two texts differ only in surrounding white space and control characters, and in
// characters that are neither letters nor digits.
bool TextsMatch(std::u16string_view Source, std::u16string_view Target);

// First case-sensitive occurrence of Word in Text that has no letter directly before or after it;
// Position receives its 1-based offset, or 0 when there is none.
bool FindWholeWord(std::u16string_view Word, std::u16string_view Text, std::int32_t& Position);

// The UTF-8 form the dictionary is asked about: typographic apostrophes become plain ones.
std::string DictionaryForm(std::u16string_view Word);

// DictionaryForm in the dictionary's own code page, converted once instead of by way of UTF-8.
std::string EncodedForm(std::u16string_view Word, std::uint32_t CodePage);

// Answers of the dictionary by the form as written, shared by every thread of a check: most words
// of a job come again and again, and these skip the conversions on the way to the dictionary.
// Finding takes no lock, so that many threads can ask at once; inserting takes the lock of the
// form's shard.
class TAnswerCache {
 public:
  TAnswerCache();
  ~TAnswerCache();
  TAnswerCache(const TAnswerCache&) = delete;
  TAnswerCache& operator=(const TAnswerCache&) = delete;

  // True with Answer set when Form has an answer.
  bool Find(std::u16string_view Form, bool& Answer) const;
  // Keeps the first answer given for a form.
  void Insert(std::u16string_view Form, bool Answer);
  // Insert for each answer, shard by shard, each shard's lock taken once.
  struct TAnswer {
    std::u16string_view Form;
    bool Answer;
  };
  void InsertAll(const std::vector<TAnswer>& Answers);

 public:
  static constexpr std::size_t Shards = 64;
  static constexpr std::size_t StoreBlockUnits = std::size_t{1} << 14;
  // Positions have 31 bits in a slot; all shards together keep at most 2^31 units of forms.
  static constexpr std::size_t MaxStoreBlocks = (std::size_t{1} << 31) / StoreBlockUnits / Shards;

 private:
  struct TTable;
  struct TShard;

  std::unique_ptr<TShard[]> FShards;
  std::atomic<int> FEmpty{0};  // the empty form: 0 not known, 1 wrong, 2 correct
};

class TSpellerSpanish : public IKVSpeller {
 public:
  // The dictionary of the build's language (sl_SI unless built for another) beside the plug-in,
  // through the default spelling library.
  TSpellerSpanish();
  TSpellerSpanish(std::u16string Language, std::u16string DictionaryFolder,
                  std::u16string LibraryFileName);
  ~TSpellerSpanish() override;
  TSpellerSpanish(const TSpellerSpanish&) = delete;
  TSpellerSpanish& operator=(const TSpellerSpanish&) = delete;

  bool IsReady() override;
  std::int32_t CheckSegment(const TSegmentData& Segment, std::uint8_t Options,
                            std::int32_t& WordCount, const TOnUnknownWord& OnUnknownWord) override;
  std::int32_t GetSuggestions(const std::u16string& Word, TStringArray& List) override;
  // Opens the dictionary on a thread of its own; the first question waits for it.
  void Prepare() override;
  void FinishPreparing() override;
  bool ChecksConcurrently() override { return true; }
  // A job of some thousands of segments opens extra handles at once, while the first one still
  // opens: its questions come right at the start.
  void PrepareForSegments(std::int32_t Count) override;
  std::int32_t CheckSegmentConcurrently(const TSegmentData& Segment, std::uint8_t Options,
                                        std::int32_t& WordCount, IKVUnknownSink& Sink) override;
  // For a thread whose look-ups mostly reach the dictionary: every form the segments' checks may
  // ask about that the cache lacks, asked of one handle at one go, so that the threads do not
  // queue for a handle and for the cache at every word.
  void CheckAheadConcurrently(const TSegmentList& Segments, std::int32_t First, std::int32_t Last,
                              std::uint8_t Options, IKVUnknownSink& Sink) override;

  // CheckSegment with the tokenizer entry of every unknown occurrence (Word is the reported form).
  using TOnUnknownEntry =
      std::function<void(const Norvik::Lang::TNvLWord& Entry, const std::u16string& Word)>;
  std::int32_t CheckEntries(const TSegmentData& Segment, std::uint8_t Options,
                            std::int32_t& WordCount, const TOnUnknownEntry& OnUnknownEntry);

  // Questions that reached a dictionary handle so far, whichever way they were asked.
  std::uint32_t Questions() const noexcept { return FQuestions.load(std::memory_order_relaxed); }

  // The dictionary for the host's thread (after any opening in the background has ended).
  Norvik::Lang::THunSpell& Dictionary();

  // What one thread needs to check segments without allocating per word.
  struct TScratch;
  struct TScratchChain;

 private:
  bool Spell(std::u16string_view Form, TScratch& Scratch);
  // Adds the questions the check of each word of Text asks, in turn, to Scratch's chains.
  void WantForms(const std::u16string& Text, std::uint8_t Options, TScratch& Scratch);
  // Adds the chain's next form that the cache lacks to Scratch's batch; false when the cache
  // answers the rest of the chain.
  bool WantNextForm(TScratchChain& Chain, TScratch& Scratch);
  void WantForm(std::u16string_view Form, TScratch& Scratch);
  // Asks the batch of one handle and keeps the answers in the cache.
  void AskWantedForms(TScratch& Scratch);
  TScratch& ScratchOf(IKVUnknownSink& Sink);
  // The handle that answers a batch: the first one free, else a new one while there is room,
  // else the first to come free. Returns it locked; GiveBackHandle wakes a thread waiting for one.
  std::unique_lock<std::mutex> TakeHandle(bool MayOpen, Norvik::Lang::THunSpell*& Handle);
  void GiveBackHandle(std::unique_lock<std::mutex>& Lock);
  bool TryAnyHandle(std::unique_lock<std::mutex>& Lock, Norvik::Lang::THunSpell*& Handle);
  void WaitPrepared();
  template <typename TEmit>
  std::int32_t Check(const TSegmentData& Segment, std::uint8_t Options, std::int32_t& WordCount,
                     TScratch& Scratch, TEmit&& Emit);

  struct TExtraHandle;
  // A free handle of the pool answers; with MayOpen a thread that finds none opens one.
  bool AskPool(const std::string& Form, bool& Correct, bool MayOpen);
  // Opens the extra handle of a reserved slot and publishes it; null when it failed.
  TExtraHandle* OpenExtra(int Slot);
  // Reserves the next slot while there is room and has its handle opened: on a thread of its
  // own where one can be had (null then, the handle joins the pool once open), else here.
  // Null also when there is no room, another thread took the slot, or the opening failed.
  TExtraHandle* OpenAnother();
  // Opens the handle of Slot on a thread of its own and wakes the threads waiting for one.
  bool StartOpening(int Slot);
  // The dictionary's code page once it is open, so that forms are converted outside the lock;
  // false while it is not open.
  bool KnowsCodePage();

  Norvik::Lang::THunSpell FDictionary;
  // Hunspell handles are not thread-safe: one question at a time.
  std::mutex FDictionaryLock;
  std::atomic<bool> FCodePageKnown{false};
  std::uint32_t FCodePage = 0;  // written once, before FCodePageKnown
  // When many questions reach the dictionary at once (a job of many distinct words), more
  // handles on the same files take them in turn, opened by the threads that find every handle
  // busy, up to one per processor; a job whose words repeat opens few or none.
  static constexpr int MaxExtraHandles = 5;
  static constexpr std::uint32_t ManyQuestions = 20000;
  std::unique_ptr<TExtraHandle> FPool[MaxExtraHandles];
  std::atomic<TExtraHandle*> FPoolReady[MaxExtraHandles];  // published once opened
  std::atomic<int> FPoolReserved{0};
  std::atomic<std::uint32_t> FQuestions{0};
  std::atomic<bool> FPoolFailed{false};
  // Handles given back, counted, for the threads waiting for any of them.
  std::mutex FReleaseLock;
  std::condition_variable FReleased;
  std::uint64_t FReleases = 0;
  // Extra handles opened before the first question: one per so many segments, on machines
  // with processors to spare, and not for large jobs, whose memory goes to their segments and
  // whose questions are few against their look-ups.
  static constexpr std::int32_t EarlyHandleSegments = 6000;
  static constexpr std::int32_t EarlyHandlesUpTo = 200000;
  static constexpr int EarlyHandles = 5;
  bool FBound = false;          // the library was bound by Prepare, on the host's thread
  std::u16string FExtraFolder;  // the dictionary's folder, found on the host's thread
  // The threads that open extra handles, one per slot.
  Norvik::Platform::TBackgroundTask FOpeners[MaxExtraHandles];
  const std::u16string FLanguage, FDictionaryFolder, FLibraryFileName;
  const int FMaxExtraHandles;  // one fewer than the processors
  Norvik::Platform::TBackgroundTask FOpener;
  TAnswerCache FAnswers;
  std::unique_ptr<TScratch> FScratch;  // the host thread's
};
