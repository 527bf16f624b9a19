#include "spelling/USpellerSpanish.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>
#include <vector>

#include "KorvoLanguage.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/UnicodeCategory.h"

namespace Platform = Norvik::Platform;
using namespace Norvik::Lang;

namespace {

constexpr TExclusionOptions ExcludeWithNumbers = ExclusionOption::WordsWithNumbers;
constexpr TExclusionOptions ExcludeMixedCaseInSource = ExclusionOption::MixedCaseInSource;
constexpr TExclusionOptions ExcludeSourceEqualsTarget = ExclusionOption::SourceEqualsTarget;
constexpr TExclusionOptions ExcludeUpper = ExclusionOption::Uppercase;
constexpr TExclusionOptions ExcludeUpperInSource = ExclusionOption::UppercaseInSource;
constexpr TExclusionOptions ExcludeAbbreviations = ExclusionOption::Abbreviations;

constexpr std::uint16_t NotALetterWord = wfPunctuation | wfSeparator | wfSymbol | wfOther;

bool IsBlankOrControl(char16_t U) { return U <= 32; }

std::u16string_view TrimRight(std::u16string_view s) {
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string_view TrimLeft(std::u16string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  return s;
}

bool IsLetterOrDigit(char16_t U) { return Platform::IsLetter(U) || Platform::IsDecimalDigit(U); }

}  // namespace

bool IsCheckedEntry(const TNvLWord& Entry, std::uint8_t Options) noexcept {
  if (Entry.Kind != wkWord) return false;
  if ((Entry.Flags & wfAbbreviation) != 0) return true;
  if (Entry.Length <= 0 || (Entry.Flags & NotALetterWord) != 0) return false;
  return (Options & ExcludeWithNumbers) == 0 || (Entry.Flags & wfDigit) == 0;
}

bool TextsMatch(std::u16string_view Source, std::u16string_view Target) {
  Source = TrimRight(Source);
  Target = TrimRight(Target);
  if (Source == Target) return true;
  Source = TrimLeft(Source);
  Target = TrimLeft(Target);
  if (Source.size() != Target.size()) return false;
  for (std::size_t i = 0; i < Source.size(); ++i) {
    if (Source[i] != Target[i] && (IsLetterOrDigit(Source[i]) || IsLetterOrDigit(Target[i]))) {
      return false;
    }
  }
  return true;
}

bool FindWholeWord(std::u16string_view Word, std::u16string_view Text, std::int32_t& Position) {
  const std::size_t at = Platform::FindWholeWordFrom(Word, Text);
  Position = at != std::u16string_view::npos ? static_cast<std::int32_t>(at + 1) : 0;
  return at != std::u16string_view::npos;
}

std::string DictionaryForm(std::u16string_view Word) {
  std::u16string form(Word);
  for (char16_t& u : form) {
    if (u == u'\u2019') u = u'\'';
  }
  return Platform::Utf16ToUtf8(form);
}

std::string EncodedForm(std::u16string_view Word, std::uint32_t CodePage) {
  // A lone surrogate half becomes U+FFFD, as it does on the way through UTF-8.
  std::u16string form(Word);
  for (std::size_t i = 0; i < form.size(); ++i) {
    char16_t& u = form[i];
    if (u == u'\u2019') {
      u = u'\'';
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < form.size() && form[i + 1] >= 0xDC00 &&
               form[i + 1] <= 0xDFFF) {
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = u'\uFFFD';
    }
  }
  return Platform::FromUtf16(form, CodePage);
}

namespace {

std::uint64_t HashForm(std::u16string_view form) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char16_t u : form) h = (h ^ u) * 0x100000001b3ull;
  return h ^ (h >> 29);
}

}  // namespace

// The answer table of a shard. Readers take no lock: a slot is one 64-bit word (32 bits of the
// form's hash, the position of its text in the shard's store, the answer), written once, after
// the text it points to; the table is replaced by a larger copy when half full, and replaced
// tables stay until the end, so a reader still looking at one sees valid, if older, slots.
// Writers take the shard's lock.
struct TAnswerCache::TTable {
  explicit TTable(std::size_t size) : Size(size), Slots(new std::atomic<std::uint64_t>[size]) {
    for (std::size_t i = 0; i < size; ++i) Slots[i].store(0, std::memory_order_relaxed);
  }
  std::size_t Size;
  std::unique_ptr<std::atomic<std::uint64_t>[]> Slots;
};

// One of the shards the forms are spread over by their hash, so that threads inserting batches of
// answers at once seldom wait for each other.
struct TAnswerCache::TShard {
  TShard() : Blocks(std::make_unique<std::unique_ptr<char16_t[]>[]>(MaxStoreBlocks)), Tables(1) {
    Tables[0] = std::make_unique<TTable>(FirstTableSlots);
    Table.store(Tables[0].get(), std::memory_order_release);
  }
  std::atomic<TTable*> Table{nullptr};
  std::mutex Lock;  // for writers
  // The forms, in blocks that never move, found by their position in a table that never moves.
  std::unique_ptr<std::unique_ptr<char16_t[]>[]> Blocks;
  std::vector<std::unique_ptr<TTable>> Tables;  // the current one and those it replaced
  std::size_t BlockCount = 0;
  std::size_t Used = 0;
  std::size_t Count = 0;

  static constexpr std::size_t FirstTableSlots = 64;

  std::u16string_view FormAt(std::size_t position) const {
    const char16_t* at = Blocks[position / StoreBlockUnits].get() + position % StoreBlockUnits;
    return {at + 1, at[0]};
  }
  bool Find(std::u16string_view Form, std::uint64_t Hash, bool& Answer) const;
  void Insert(std::u16string_view Form, std::uint64_t Hash, bool Answer);
};

namespace {

// Forms longer than this are not kept (they are asked again each time).
constexpr std::size_t LongestKeptForm = 1024;

// Whether a form goes into a shard: the empty form has an answer of its own, a long one none.
bool KeptInShard(std::u16string_view Form) noexcept {
  return !Form.empty() && Form.size() <= LongestKeptForm;
}

std::uint64_t Slot(std::uint64_t hash, std::uint64_t position, bool answer) {
  return (hash & 0xFFFFFFFF00000000ull) | (position << 1) | (answer ? 1 : 0);
}

// The shard comes from the hash's top bits, the table slot from its low bits.
std::size_t ShardIndex(std::uint64_t hash) noexcept {
  return static_cast<std::size_t>(hash >> 58) % TAnswerCache::Shards;
}

}  // namespace

TAnswerCache::TAnswerCache() : FShards(std::make_unique<TShard[]>(Shards)) {}

TAnswerCache::~TAnswerCache() = default;

bool TAnswerCache::TShard::Find(std::u16string_view Form, std::uint64_t Hash, bool& Answer) const {
  const TTable* table = Table.load(std::memory_order_acquire);
  const std::size_t mask = table->Size - 1;
  for (std::size_t i = static_cast<std::size_t>(Hash) & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = table->Slots[i].load(std::memory_order_acquire);
    if (slot == 0) return false;
    if ((slot >> 32) == (Hash >> 32) &&
        FormAt(static_cast<std::size_t>((slot & 0xFFFFFFFFu) >> 1)) == Form) {
      Answer = (slot & 1) != 0;
      return true;
    }
  }
}

bool TAnswerCache::Find(std::u16string_view Form, bool& Answer) const {
  if (Form.empty()) {
    const int empty = FEmpty.load(std::memory_order_acquire);
    Answer = empty == 2;
    return empty != 0;
  }
  const std::uint64_t hash = HashForm(Form);
  return FShards[ShardIndex(hash)].Find(Form, hash, Answer);
}

void TAnswerCache::Insert(std::u16string_view Form, bool Answer) {
  if (Form.empty()) {
    int none = 0;
    FEmpty.compare_exchange_strong(none, Answer ? 2 : 1, std::memory_order_acq_rel);
    return;
  }
  if (Form.size() > LongestKeptForm) return;
  const std::uint64_t hash = HashForm(Form);
  TShard& shard = FShards[ShardIndex(hash)];
  std::lock_guard<std::mutex> lock(shard.Lock);
  shard.Insert(Form, hash, Answer);
}

void TAnswerCache::InsertAll(const std::vector<TAnswer>& Answers) {
  // Shard by shard, each under its lock once: a batch holds forms of every shard.
  thread_local std::vector<std::uint32_t> order;
  thread_local std::vector<std::uint64_t> hashes;
  std::array<std::uint32_t, Shards + 1> starts{};
  hashes.resize(Answers.size());
  for (std::size_t k = 0; k < Answers.size(); ++k) {
    const TAnswer& a = Answers[k];
    if (!KeptInShard(a.Form)) {
      Insert(a.Form, a.Answer);
      continue;
    }
    hashes[k] = HashForm(a.Form);
    ++starts[ShardIndex(hashes[k]) + 1];
  }
  for (std::size_t n = 0; n < Shards; ++n) starts[n + 1] += starts[n];
  order.resize(starts[Shards]);
  std::array<std::uint32_t, Shards> fill{};
  std::copy(starts.begin(), starts.end() - 1, fill.begin());
  for (std::size_t k = 0; k < Answers.size(); ++k) {
    const TAnswer& a = Answers[k];
    if (!KeptInShard(a.Form)) continue;
    order[fill[ShardIndex(hashes[k])]++] = static_cast<std::uint32_t>(k);
  }
  for (std::size_t n = 0; n < Shards; ++n) {
    if (starts[n] == starts[n + 1]) continue;
    TShard& shard = FShards[n];
    std::lock_guard<std::mutex> lock(shard.Lock);
    for (std::uint32_t at = starts[n]; at < starts[n + 1]; ++at) {
      const TAnswer& a = Answers[order[at]];
      shard.Insert(a.Form, hashes[order[at]], a.Answer);
    }
  }
}

void TAnswerCache::TShard::Insert(std::u16string_view Form, std::uint64_t Hash, bool Answer) {
  bool known = false;
  if (Find(Form, Hash, known)) return;
  // The text first: [length][units], in a block it fits in whole.
  if (BlockCount == 0 || Used + Form.size() + 1 > BlockCount * StoreBlockUnits) {
    if (BlockCount == MaxStoreBlocks) return;
    Used = BlockCount * StoreBlockUnits;
    Blocks[BlockCount++] = std::make_unique_for_overwrite<char16_t[]>(StoreBlockUnits);
  }
  const std::size_t position = Used;
  char16_t* at = Blocks[position / StoreBlockUnits].get() + position % StoreBlockUnits;
  at[0] = static_cast<char16_t>(Form.size());
  Form.copy(at + 1, Form.size());
  Used += Form.size() + 1;
  TTable* table = Table.load(std::memory_order_relaxed);
  if ((Count + 1) * 2 > table->Size) {
    auto larger = std::make_unique<TTable>(table->Size * 2);
    const std::size_t mask = larger->Size - 1;
    for (std::size_t k = 0; k < table->Size; ++k) {
      const std::uint64_t slot = table->Slots[k].load(std::memory_order_relaxed);
      if (slot == 0) continue;
      const std::uint64_t h = HashForm(FormAt(static_cast<std::size_t>((slot & 0xFFFFFFFFu) >> 1)));
      std::size_t i = static_cast<std::size_t>(h) & mask;
      while (larger->Slots[i].load(std::memory_order_relaxed) != 0) i = (i + 1) & mask;
      larger->Slots[i].store(slot, std::memory_order_relaxed);
    }
    table = larger.get();
    Tables.push_back(std::move(larger));
    Table.store(table, std::memory_order_release);
  }
  const std::size_t mask = table->Size - 1;
  std::size_t i = static_cast<std::size_t>(Hash) & mask;
  while (table->Slots[i].load(std::memory_order_relaxed) != 0) i = (i + 1) & mask;
  table->Slots[i].store(Slot(Hash, position, Answer), std::memory_order_release);
  ++Count;
}

// The questions the check of a word asks in turn: its own form when it has capitals (step 0),
// its lower case (1), an abbreviation's stem (2); 3 when no more are asked ahead.
struct TSpellerSpanish::TScratchChain {
  std::uint32_t Word = 0, WordLength = 0;  // in the scratch's ChainTexts
  std::uint32_t Lower = 0, LowerLength = 0;
  bool Stem = false;
  std::uint8_t Step = 0;
};

struct TSpellerSpanish::TScratch {
  TScratch() : List(std::u16string(), SpellerWordListOptions, nullptr) {}
  std::u16string Text;   // the target text being tokenized
  std::u16string Lower;  // a word lower-cased
  std::u16string Word;   // a reported word that is not a plain slice of the text
  TNvLWordList List;
  // This thread's look-ups and how many of them went to the dictionary.
  std::uint64_t Lookups = 0, Questions = 0;
  // The forms a segment's check asks ahead, one after the other in Forms, their encoded forms
  // and answers.
  std::u16string Forms;
  std::vector<std::uint32_t> FormEnds;
  std::vector<std::string> Encoded;
  std::vector<TAnswerCache::TAnswer> Answers;
  std::vector<std::uint32_t> FormSlots;  // 1 + a form's number, by its hash; 0 is free
  std::u16string ChainTexts;
  std::vector<TScratchChain> Chains;
};

TSpellerSpanish::TSpellerSpanish() : TSpellerSpanish(KorvoLanguage::Dictionary, u"", u"") {}

TSpellerSpanish::TSpellerSpanish(std::u16string Language, std::u16string DictionaryFolder,
                                 std::u16string LibraryFileName)
    : FDictionary(Language, DictionaryFolder, LibraryFileName),
      FLanguage(std::move(Language)),
      FDictionaryFolder(std::move(DictionaryFolder)),
      FLibraryFileName(std::move(LibraryFileName)),
      FMaxExtraHandles(
          std::min(MaxExtraHandles, static_cast<int>(Platform::ProcessorCount()) - 1)) {
  for (auto& ready : FPoolReady) ready.store(nullptr, std::memory_order_relaxed);
}

struct TSpellerSpanish::TExtraHandle {
  TExtraHandle(const std::u16string& language, const std::u16string& folder,
               const std::u16string& library)
      : Dictionary(language, folder, library) {}
  std::mutex Lock;
  THunSpell Dictionary;
};

TSpellerSpanish::~TSpellerSpanish() { FinishPreparing(); }

void TSpellerSpanish::Prepare() {
  if (FOpener.Started() || FDictionary.State() != THunSpell::TState::NotOpened) return;
  // The library is bound here, on the host's thread: the opening thread then loads nothing, so
  // an unload while it runs can wait for it.
  if (!FDictionary.BindLibrary()) return;
  FBound = true;
  // Found here too: more handles may be opened on threads of their own.
  FExtraFolder = THunSpell(FLanguage, FDictionaryFolder, FLibraryFileName).GetDictionaryFolder();
  // Without a thread to spare the dictionary opens on the first question as it always could.
  FOpener.Start([this] {
    std::lock_guard<std::mutex> lock(FDictionaryLock);
    FDictionary.Open();
  });
}

void TSpellerSpanish::WaitPrepared() { FOpener.Wait(); }

void TSpellerSpanish::FinishPreparing() {
  WaitPrepared();
  for (auto& opener : FOpeners) opener.Wait();
}

void TSpellerSpanish::PrepareForSegments(std::int32_t Count) {
  if (Count < EarlyHandleSegments || Count > EarlyHandlesUpTo) return;
  if (Platform::ProcessorCount() < 4) return;
  // Only when Prepare bound the library here, on the host's thread (the openers load nothing),
  // and before any worker may open handles of its own.
  if (!FBound || FPoolReserved.load() != 0) return;
  const int wanted = std::min({FMaxExtraHandles, EarlyHandles, Count / EarlyHandleSegments});
  for (int slot = 0; slot < wanted; ++slot) {
    FPoolReserved.store(slot + 1);
    if (!StartOpening(slot)) {
      FPoolReserved.store(slot);
      return;
    }
  }
}

TSpellerSpanish::TExtraHandle* TSpellerSpanish::OpenAnother() {
  if (FPoolFailed.load(std::memory_order_relaxed)) return nullptr;
  int slot = FPoolReserved.load(std::memory_order_relaxed);
  if (slot >= FMaxExtraHandles ||
      !FPoolReserved.compare_exchange_strong(slot, slot + 1, std::memory_order_relaxed)) {
    return nullptr;
  }
  // A worker that opened the handle itself would hold up its chunk, and with it every chunk
  // behind it and so every other worker. Prepare bound the library and found the folder.
  if (FBound && !FExtraFolder.empty() && StartOpening(slot)) return nullptr;
  return OpenExtra(slot);
}

bool TSpellerSpanish::StartOpening(int Slot) {
  return FOpeners[Slot].Start([this, Slot] {
    if (OpenExtra(Slot) == nullptr) return;
    {
      std::lock_guard<std::mutex> count(FReleaseLock);
      ++FReleases;
    }
    FReleased.notify_all();
  });
}

TSpellerSpanish::TExtraHandle* TSpellerSpanish::OpenExtra(int Slot) {
  const std::u16string& folder = FExtraFolder.empty() ? FDictionaryFolder : FExtraFolder;
  auto extra = std::make_unique<TExtraHandle>(FLanguage, folder, FLibraryFileName);
  extra->Dictionary.Open();
  if (extra->Dictionary.Handle() == nullptr) {
    FPoolFailed.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  TExtraHandle* ready = extra.get();
  FPool[Slot] = std::move(extra);
  FPoolReady[Slot].store(ready, std::memory_order_release);
  return ready;
}

THunSpell& TSpellerSpanish::Dictionary() {
  WaitPrepared();
  return FDictionary;
}

bool TSpellerSpanish::IsReady() {
  WaitPrepared();
  return true;
}

bool TSpellerSpanish::KnowsCodePage() {
  if (FCodePageKnown.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> lock(FDictionaryLock);
  if (FCodePageKnown.load(std::memory_order_relaxed)) return true;
  FDictionary.Open();
  if (FDictionary.Handle() == nullptr) return false;
  FCodePage = FDictionary.CodePage();
  FCodePageKnown.store(true, std::memory_order_release);
  return true;
}

bool TSpellerSpanish::Spell(std::u16string_view Form, TScratch& Scratch) {
  bool correct = false;
  ++Scratch.Lookups;
  if (FAnswers.Find(Form, correct)) return correct;
  ++Scratch.Questions;
  if (!KnowsCodePage()) {
    // A dictionary that did not open is asked again next time (it may open then).
    std::lock_guard<std::mutex> lock(FDictionaryLock);
    return FDictionary.Spell(DictionaryForm(Form));
  }
  // Converted here, so that the lock covers the library's own work only; the shared cache
  // keeps the answer, so the handles keep none of their own.
  const std::string form = EncodedForm(Form, FCodePage);
  // More handles only for a job of many distinct words: many questions, and a good share of
  // this thread's look-ups among them.
  const bool many = ++FQuestions >= ManyQuestions && Scratch.Questions * 8 > Scratch.Lookups;
  if (many || FPoolReserved.load(std::memory_order_relaxed) > 0) {
    if (FDictionaryLock.try_lock()) {
      std::lock_guard<std::mutex> lock(FDictionaryLock, std::adopt_lock);
      correct = FDictionary.SpellEncoded(form);
      FAnswers.Insert(Form, correct);
      return correct;
    }
    if (AskPool(form, correct, many)) {
      FAnswers.Insert(Form, correct);
      return correct;
    }
  }
  std::lock_guard<std::mutex> lock(FDictionaryLock);
  correct = FDictionary.SpellEncoded(form);
  FAnswers.Insert(Form, correct);
  return correct;
}

bool TSpellerSpanish::AskPool(const std::string& Form, bool& Correct, bool MayOpen) {
  for (int k = 0; k < MaxExtraHandles; ++k) {
    TExtraHandle* extra = FPoolReady[k].load(std::memory_order_acquire);
    if (extra == nullptr || !extra->Lock.try_lock()) continue;
    std::lock_guard<std::mutex> lock(extra->Lock, std::adopt_lock);
    Correct = extra->Dictionary.SpellEncoded(Form);
    return true;
  }
  // Every handle is busy: this thread opens one more while there is room (several may open at
  // once), else it waits for the first.
  TExtraHandle* ready = MayOpen ? OpenAnother() : nullptr;
  if (ready == nullptr) return false;
  std::lock_guard<std::mutex> lock(ready->Lock);
  Correct = ready->Dictionary.SpellEncoded(Form);
  return true;
}

namespace {

// A word of ASCII letters without a capital is its own lower case; anything else goes through
// the platform's mapping.
bool MayChangeInLowerCase(std::u16string_view Word) noexcept {
  for (char16_t u : Word) {
    if (u >= 0x80 || (u >= u'A' && u <= u'Z')) return true;
  }
  return false;
}

}  // namespace

bool TSpellerSpanish::TryAnyHandle(std::unique_lock<std::mutex>& Lock, THunSpell*& Handle) {
  if (FDictionaryLock.try_lock()) {
    Lock = std::unique_lock<std::mutex>(FDictionaryLock, std::adopt_lock);
    Handle = &FDictionary;
    return true;
  }
  for (auto& ready : FPoolReady) {
    TExtraHandle* extra = ready.load(std::memory_order_acquire);
    if (extra == nullptr || !extra->Lock.try_lock()) continue;
    Lock = std::unique_lock<std::mutex>(extra->Lock, std::adopt_lock);
    Handle = &extra->Dictionary;
    return true;
  }
  return false;
}

std::unique_lock<std::mutex> TSpellerSpanish::TakeHandle(bool MayOpen, THunSpell*& Handle) {
  std::unique_lock<std::mutex> lock;
  if (TryAnyHandle(lock, Handle)) return lock;
  if (TExtraHandle* opened = MayOpen ? OpenAnother() : nullptr) {
    Handle = &opened->Dictionary;
    return std::unique_lock<std::mutex>(opened->Lock);
  }
  bool pool = false;
  for (auto& ready : FPoolReady) pool = pool || ready.load(std::memory_order_acquire) != nullptr;
  if (!pool) {
    // One handle: wait for it.
    Handle = &FDictionary;
    return std::unique_lock<std::mutex>(FDictionaryLock);
  }
  // Every release is counted, so a thread that finds all handles busy after a count sleeps
  // until the next one.
  for (;;) {
    std::unique_lock<std::mutex> wait(FReleaseLock);
    const std::uint64_t seen = FReleases;
    wait.unlock();
    if (TryAnyHandle(lock, Handle)) return lock;
    wait.lock();
    // A handle given back on the word-by-word way wakes nobody: look again now and then.
    FReleased.wait_for(wait, std::chrono::microseconds(500), [&] { return FReleases != seen; });
  }
}

void TSpellerSpanish::GiveBackHandle(std::unique_lock<std::mutex>& Lock) {
  Lock.unlock();
  {
    std::lock_guard<std::mutex> count(FReleaseLock);
    ++FReleases;
  }
  FReleased.notify_one();
}

namespace {

// Look-ups of a thread before it may ask ahead.
constexpr std::uint64_t AheadAfterLookups = 256;
// Forms asked at one go at most: the rest are asked word by word.
constexpr std::size_t MostFormsAhead = 8192;

}  // namespace

void TSpellerSpanish::WantForms(const std::u16string& Text, std::uint8_t Options,
                                TScratch& Scratch) {
  Scratch.List.Tokenize(Text, SpellerWordListOptions, nullptr);
  for (const TNvLWord& Entry : Scratch.List.Words) {
    if (Scratch.Chains.size() >= MostFormsAhead) return;
    if (!IsCheckedEntry(Entry, Options)) continue;
    const std::u16string_view Word = std::u16string_view(Text).substr(
        static_cast<std::size_t>(Entry.Start), static_cast<std::size_t>(Entry.Length));
    std::u16string_view Lower = Word;
    if (MayChangeInLowerCase(Word)) {
      Platform::LowerCaseInto(Word, Scratch.Lower);
      Lower = Scratch.Lower;
    }
    TScratchChain Chain;
    Chain.Word = static_cast<std::uint32_t>(Scratch.ChainTexts.size());
    Chain.WordLength = static_cast<std::uint32_t>(Word.size());
    Scratch.ChainTexts.append(Word);
    Chain.Lower = Chain.Word;
    Chain.LowerLength = Chain.WordLength;
    if (Word != Lower) {
      Chain.Lower = static_cast<std::uint32_t>(Scratch.ChainTexts.size());
      Chain.LowerLength = static_cast<std::uint32_t>(Lower.size());
      Scratch.ChainTexts.append(Lower);
    }
    // The stem of an abbreviation is asked when neither form is known, as the check does.
    Chain.Stem = (Entry.Flags & wfAbbreviation) != 0 && !Lower.empty() &&
                 (Options & ExcludeAbbreviations) == 0;
    Chain.Step = Word != Lower ? 0 : 1;
    Scratch.Chains.push_back(Chain);
  }
}

bool TSpellerSpanish::WantNextForm(TScratchChain& Chain, TScratch& Scratch) {
  const std::u16string_view Texts = Scratch.ChainTexts;
  const std::u16string_view Lower = Texts.substr(Chain.Lower, Chain.LowerLength);
  for (;;) {
    std::u16string_view Form;
    switch (Chain.Step) {
      case 0:
        Form = Texts.substr(Chain.Word, Chain.WordLength);
        break;
      case 1:
        Form = Lower;
        break;
      case 2:
        Form = Lower.substr(0, Lower.size() - 1);
        break;
      default:
        return false;
    }
    bool correct = false;
    if (!KeptInShard(Form)) {
      // Asked word by word, as the check comes to it.
      Chain.Step = 3;
      return false;
    }
    if (!FAnswers.Find(Form, correct)) {
      WantForm(Form, Scratch);
      return true;
    }
    // A known form ends the questions; a wrong one leads to the next form the check asks.
    if (correct || Chain.Step == 2 || (Chain.Step == 1 && !Chain.Stem)) {
      Chain.Step = 3;
      return false;
    }
    ++Chain.Step;
  }
}

void TSpellerSpanish::WantForm(std::u16string_view Form, TScratch& Scratch) {
  const auto formAt = [&Scratch](std::uint32_t k) {
    const std::uint32_t from = k == 0 ? 0 : Scratch.FormEnds[k - 1];
    return std::u16string_view(Scratch.Forms).substr(from, Scratch.FormEnds[k] - from);
  };
  const std::size_t mask = Scratch.FormSlots.size() - 1;
  std::size_t i = static_cast<std::size_t>(HashForm(Form)) & mask;
  for (; Scratch.FormSlots[i] != 0; i = (i + 1) & mask) {
    if (formAt(Scratch.FormSlots[i] - 1) == Form) return;
  }
  Scratch.Forms.append(Form);
  Scratch.FormEnds.push_back(static_cast<std::uint32_t>(Scratch.Forms.size()));
  Scratch.FormSlots[i] = static_cast<std::uint32_t>(Scratch.FormEnds.size());
}

void TSpellerSpanish::CheckAheadConcurrently(const TSegmentList& Segments, std::int32_t First,
                                             std::int32_t Last, std::uint8_t Options,
                                             IKVUnknownSink& Sink) {
  TScratch& Scratch = ScratchOf(Sink);
  if (Scratch.Lookups < AheadAfterLookups || Scratch.Questions * 4 <= Scratch.Lookups) return;
  if (!KnowsCodePage()) return;
  Scratch.ChainTexts.clear();
  Scratch.Chains.clear();
  for (std::int32_t i = First; i < Last && Scratch.Chains.size() < MostFormsAhead; ++i) {
    const TSegmentData& Segment = *Segments.Get(i);
    if ((Options & ExcludeSourceEqualsTarget) != 0 && TextsMatch(Segment.Source, Segment.Target))
      continue;
    Scratch.Text.assign(Segment.Target);
    WantForms(Scratch.Text, Options, Scratch);
  }
  // Only the forms the checks will ask: a word's lower case once its own form is wrong, an
  // abbreviation's stem once both are. Each round asks the next form of every word at one go.
  std::size_t open = Scratch.Chains.size();
  for (int round = 0; round < 3 && open > 0; ++round) {
    Scratch.Forms.clear();
    Scratch.FormEnds.clear();
    // Twice the most forms, so that probes stay short.
    Scratch.FormSlots.assign(MostFormsAhead * 2, 0);
    open = 0;
    for (TScratchChain& Chain : Scratch.Chains) {
      if (Chain.Step < 3 && WantNextForm(Chain, Scratch)) ++open;
    }
    AskWantedForms(Scratch);
  }
}

void TSpellerSpanish::AskWantedForms(TScratch& Scratch) {
  const std::size_t count = Scratch.FormEnds.size();
  if (count == 0) return;
  Scratch.Encoded.resize(std::max(Scratch.Encoded.size(), count));
  std::uint32_t from = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::u16string_view form =
        std::u16string_view(Scratch.Forms).substr(from, Scratch.FormEnds[k] - from);
    Scratch.Encoded[k] = EncodedForm(form, FCodePage);
    from = Scratch.FormEnds[k];
  }
  Scratch.Questions += count;
  const bool many = (FQuestions += static_cast<std::uint32_t>(count)) >= ManyQuestions;
  Scratch.Answers.clear();
  THunSpell* handle = nullptr;
  std::unique_lock<std::mutex> lock = TakeHandle(many, handle);
  try {
    from = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const std::u16string_view form =
          std::u16string_view(Scratch.Forms).substr(from, Scratch.FormEnds[k] - from);
      Scratch.Answers.push_back({form, handle->SpellEncoded(Scratch.Encoded[k])});
      from = Scratch.FormEnds[k];
    }
  } catch (...) {
    GiveBackHandle(lock);
    throw;
  }
  GiveBackHandle(lock);
  FAnswers.InsertAll(Scratch.Answers);
}

std::int32_t TSpellerSpanish::CheckSegment(const TSegmentData& Segment, std::uint8_t Options,
                                           std::int32_t& WordCount,
                                           const TOnUnknownWord& OnUnknownWord) {
  WaitPrepared();
  if (!FScratch) FScratch = std::make_unique<TScratch>();
  std::u16string word;
  return Check(Segment, Options, WordCount, *FScratch,
               [&](const TNvLWord&, std::u16string_view Word) {
                 if (!OnUnknownWord) return;
                 word.assign(Word);
                 OnUnknownWord(word);
               });
}

std::int32_t TSpellerSpanish::CheckEntries(const TSegmentData& Segment, std::uint8_t Options,
                                           std::int32_t& WordCount,
                                           const TOnUnknownEntry& OnUnknownEntry) {
  WaitPrepared();
  if (!FScratch) FScratch = std::make_unique<TScratch>();
  std::u16string word;
  return Check(Segment, Options, WordCount, *FScratch,
               [&](const TNvLWord& Entry, std::u16string_view Word) {
                 if (!OnUnknownEntry) return;
                 word.assign(Word);
                 OnUnknownEntry(Entry, word);
               });
}

std::int32_t TSpellerSpanish::CheckSegmentConcurrently(const TSegmentData& Segment,
                                                       std::uint8_t Options,
                                                       std::int32_t& WordCount,
                                                       IKVUnknownSink& Sink) {
  return Check(Segment, Options, WordCount, ScratchOf(Sink),
               [&Sink](const TNvLWord&, std::u16string_view Word) { Sink.Unknown(Word); });
}

TSpellerSpanish::TScratch& TSpellerSpanish::ScratchOf(IKVUnknownSink& Sink) {
  // Each worker's scratch travels with its sink, so that it is released with the worker.
  auto* scratch = static_cast<TScratch*>(Sink.SpellerScratch.get());
  if (scratch == nullptr) {
    auto made = std::make_shared<TScratch>();
    scratch = made.get();
    Sink.SpellerScratch = std::move(made);
  }
  return *scratch;
}

template <typename TEmit>
std::int32_t TSpellerSpanish::Check(const TSegmentData& Segment, std::uint8_t Options,
                                    std::int32_t& WordCount, TScratch& Scratch, TEmit&& Emit) {
  const std::u16string_view Source = Segment.Source;
  const std::u16string_view Target = Segment.Target;
  std::int32_t ErrorCount = 0;
  WordCount = 0;
  if ((Options & ExcludeSourceEqualsTarget) != 0 && TextsMatch(Source, Target)) return 0;

  Scratch.Text.assign(Target);
  Scratch.List.Tokenize(Scratch.Text, SpellerWordListOptions, nullptr);
  const std::u16string_view Text = Scratch.Text;
  for (const TNvLWord& Entry : Scratch.List.Words) {
    if (!IsCheckedEntry(Entry, Options)) continue;
    ++WordCount;
    const std::uint16_t Flags = Entry.Flags;
    const bool Abbreviation = (Flags & wfAbbreviation) != 0;
    std::u16string_view Word =
        Text.substr(static_cast<std::size_t>(Entry.Start), static_cast<std::size_t>(Entry.Length));
    std::u16string_view Lower = Word;
    if (MayChangeInLowerCase(Word)) {
      Platform::LowerCaseInto(Word, Scratch.Lower);
      Lower = Scratch.Lower;
    }

    bool Found = false;
    if (Word != Lower) Found = Spell(Word, Scratch);
    if (!Found) Found = Spell(Lower, Scratch);

    if (!Found && Abbreviation && !Word.empty()) {
      Word.remove_suffix(1);
      Lower.remove_suffix(1);
      Found = (Options & ExcludeAbbreviations) != 0 || Spell(Lower, Scratch);
    }

    if (!Found && (Flags & wfLower) != 0 && (Flags & (wfFirstUpper | wfUpper)) != 0 &&
        (Options & ExcludeMixedCaseInSource) != 0) {
      std::int32_t Position = 0;
      Found = FindWholeWord(Word, Source, Position);
      // A capitalised opening word matching only the source's opening word may just be
      // sentence case, not a name.
      if (Found && (Flags & wfUpper) == 0 && Entry.Start == 0 && Position == 1) Found = false;
    }

    const bool NoLowerCase = (Flags & wfFirstUpper) != 0 && (Flags & wfLower) == 0;
    if (!Found && (NoLowerCase || (Flags & wfElision) != 0)) {
      if ((Options & ExcludeUpper) != 0) {
        Found = true;
      } else if ((Options & ExcludeUpperInSource) != 0) {
        std::int32_t Position = 0;
        Found = FindWholeWord(Word, Source, Position);
      }
    }

    if (!Found) {
      if (Abbreviation && (Word.empty() || Word.back() != u'.')) {
        Scratch.Word.assign(Word);
        Scratch.Word += u'.';
        Emit(Entry, std::u16string_view(Scratch.Word));
      } else {
        Emit(Entry, Word);
      }
      ++ErrorCount;
    }
  }
  return ErrorCount;
}

std::int32_t TSpellerSpanish::GetSuggestions(const std::u16string& Word, TStringArray& List) {
  WaitPrepared();
  std::lock_guard<std::mutex> lock(FDictionaryLock);
  return FDictionary.Suggest(Platform::Utf16ToUtf8(Word), List);
}
