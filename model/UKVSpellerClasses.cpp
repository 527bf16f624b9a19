#include "model/UKVSpellerClasses.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>

#include "model/UFixedPool.h"
#include "platform/Text.h"

using Norvik::Platform::AnsiToUtf16;
using Norvik::Platform::CompareLocale;
using Norvik::Platform::ContainsLowerLetter;
using Norvik::Platform::LowerCase;
using Norvik::Platform::StrLen16;

namespace {

std::u16string Text16(const char16_t* wide, const char* ansi) {
  if (wide != nullptr) return std::u16string(wide, StrLen16(wide));
  if (ansi != nullptr) return AnsiToUtf16(ansi);
  return {};
}

std::u16string LookupKey(std::u16string_view word) {
  return ContainsLowerLetter(word) ? LowerCase(word) : std::u16string(word);
}

}  // namespace

TSegmentData::TSegmentData(const char* SourceText8, const char* TargetText8,
                           const char16_t* SourceText, const char16_t* TargetText,
                           std::int32_t SegmentId_)
    : SegmentId(SegmentId_) {
  Keep(Text16(SourceText, SourceText8), Text16(TargetText, TargetText8));
}

TSegmentData::TSegmentData(std::int32_t SegmentId_, std::u16string_view Source_,
                           std::u16string_view Target_)
    : SegmentId(SegmentId_) {
  Keep(Source_, Target_);
}

TSegmentData::TSegmentData(TInStore, std::int32_t SegmentId_, std::u16string_view Source_,
                           std::u16string_view Target_) noexcept
    : SegmentId(SegmentId_), FInStore(true), Source(Source_), Target(Target_) {}

void TSegmentData::Keep(std::u16string_view Source_, std::u16string_view Target_) {
  // One block: the source, a NUL, the target, a NUL.
  auto* block = new char16_t[Source_.size() + Target_.size() + 2];
  Source_.copy(block, Source_.size());
  block[Source_.size()] = 0;
  char16_t* target = block + Source_.size() + 1;
  Target_.copy(target, Target_.size());
  target[Target_.size()] = 0;
  Source = {block, Source_.size()};
  Target = {target, Target_.size()};
  FOwnsTexts = true;
}

TSegmentData::~TSegmentData() {
  if (FOwnsTexts) delete[] Source.data();
}

TSegmentData::TSegmentData(TSegmentData&& other) noexcept
    : SegmentId(other.SegmentId),
      FOwnsTexts(other.FOwnsTexts),
      Source(other.Source),
      Target(other.Target) {
  other.Source = {};
  other.Target = {};
  other.FOwnsTexts = false;
}

TSegmentData& TSegmentData::operator=(TSegmentData&& other) noexcept {
  if (this != &other) {
    if (FOwnsTexts) delete[] Source.data();
    SegmentId = other.SegmentId;
    Source = other.Source;
    Target = other.Target;
    FOwnsTexts = other.FOwnsTexts;
    other.Source = {};
    other.Target = {};
    other.FOwnsTexts = false;
  }
  return *this;
}

TSegmentList::~TSegmentList() { Clear(); }

void TSegmentList::Add(TSegmentData* segment) { items_.push_back(segment); }

namespace {
constexpr std::size_t TextBlockUnits = std::size_t{1} << 20;  // 2 MiB of UTF-16 a block
constexpr std::size_t SegmentsPerBlock = 4096;
}  // namespace

std::u16string_view TSegmentList::Store(const char16_t* text, std::size_t length) {
  TStore& store = *store_;
  if (store.textSize - store.textUsed < length + 1) {
    const std::size_t size = std::max(TextBlockUnits, length + 1);
    store.toucher.Wait();
    if (size == TextBlockUnits && store.nextBlock) {
      store.textBlocks.push_back(std::move(store.nextBlock));
    } else {
      store.textBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
    }
    store.textUsed = 0;
    store.textSize = size;
    // From the second block on, the next one is made ready ahead.
    if (store.textBlocks.size() >= 2 && !store.nextBlock) {
      store.nextBlock = std::make_unique_for_overwrite<char16_t[]>(TextBlockUnits);
      char16_t* next = store.nextBlock.get();
      store.toucher.Start([next] {
        constexpr std::size_t PageUnits = 4096 / sizeof(char16_t);
        for (std::size_t i = 0; i < TextBlockUnits; i += PageUnits) next[i] = 0;
      });
    }
  }
  char16_t* at = store.textBlocks.back().get() + store.textUsed;
  if (length != 0) std::copy(text, text + length, at);
  at[length] = 0;
  store.textUsed += length + 1;
  return {at, length};
}

std::u16string_view TSegmentList::StoreText(const char16_t* wide, const char* ansi) {
  if (wide != nullptr) return Store(wide, StrLen16(wide));
  if (ansi != nullptr) {
    const std::u16string text = AnsiToUtf16(ansi);
    return Store(text.data(), text.size());
  }
  return Store(nullptr, 0);
}

TSegmentData* TSegmentList::Append(const char* SourceText8, const char* TargetText8,
                                   const char16_t* SourceText, const char16_t* TargetText,
                                   std::int32_t SegmentId) {
  if (!owns_) return nullptr;
  if (!store_) store_ = std::make_unique<TStore>();
  TStore& store = *store_;
  if (store.segmentBlocks.empty() || store.segmentsUsed == SegmentsPerBlock) {
    store.segmentBlocks.push_back(
        std::make_unique_for_overwrite<unsigned char[]>(SegmentsPerBlock * sizeof(TSegmentData)));
    store.segmentsUsed = 0;
  }
  const std::u16string_view source = StoreText(SourceText, SourceText8);
  const std::u16string_view target = StoreText(TargetText, TargetText8);
  void* place = store.segmentBlocks.back().get() + store.segmentsUsed * sizeof(TSegmentData);
  auto* segment = new (place) TSegmentData(TSegmentData::TInStore{}, SegmentId, source, target);
  ++store.segmentsUsed;
  items_.push_back(segment);
  return segment;
}

TSegmentData* TSegmentList::Get(std::int32_t index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Argument out of range");
  return items_[static_cast<std::size_t>(index)];
}

void TSegmentList::Clear() {
  if (owns_) {
    for (TSegmentData* s : items_) {
      if (s->FInStore) {
        s->~TSegmentData();
      } else {
        delete s;
      }
    }
  }
  items_.clear();
  items_.shrink_to_fit();
  store_.reset();
}

#if defined(__SANITIZE_ADDRESS__)
#define KORVO_WORDS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVO_WORDS_ON_HEAP 1
#endif
#endif

namespace {

#ifndef KORVO_WORDS_ON_HEAP
// Never destroyed: words are freed by destructors of objects that outlive this one's order of
// destruction (the library's lifetime object ends the last job at unload). It holds no memory
// once the last word is gone.
TFixedPool& WordPool() {
  alignas(TFixedPool) static unsigned char storage[sizeof(TFixedPool)];
  static TFixedPool* const pool = new (storage) TFixedPool(sizeof(TUnknownWord), 4096);
  return *pool;
}
#endif

// A block holding Key and, when it differs, Text, each followed by a NUL.
char16_t* NewTextBlock(std::u16string_view key, std::u16string_view text) {
  const bool same = text == key;
  auto* block = new char16_t[key.size() + 1 + (same ? 0 : text.size() + 1)];
  std::copy(key.begin(), key.end(), block);
  block[key.size()] = 0;
  if (!same) {
    char16_t* at = block + key.size() + 1;
    std::copy(text.begin(), text.end(), at);
    at[text.size()] = 0;
  }
  return block;
}

std::uint32_t Length32(std::size_t length) {
  if (length > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("Word too long");
  return static_cast<std::uint32_t>(length);
}

}  // namespace

void* TUnknownWord::operator new(std::size_t size) {
#ifdef KORVO_WORDS_ON_HEAP
  // The sanitizer watches each word's life only when each word is an allocation of its own.
  return ::operator new(size);
#else
  (void)size;  // the class is final: always one word
  return WordPool().Take();
#endif
}

void TUnknownWord::operator delete(void* place) noexcept {
#ifdef KORVO_WORDS_ON_HEAP
  ::operator delete(place);
#else
  WordPool().Give(place);
#endif
}

TUnknownWord::TUnknownWord(std::u16string_view Text_) {
  // The key is fixed on the first GetKey; until then the block holds the text alone.
  keyLength_ = Length32(Text_.size());
  char16_t* block = NewTextBlock(Text_, Text_);
  key_ = block;
  ownsTexts_ = true;
  Text = {block, Text_.size()};
}

TUnknownWord::TUnknownWord(TInStore, std::u16string_view Text_, std::u16string_view Key_) noexcept
    : Text(Text_),
      key_(Key_.data()),
      keyLength_(static_cast<std::uint32_t>(Key_.size())),
      keyFixed_(true) {}

TUnknownWord::~TUnknownWord() {
  if (ownsTexts_) delete[] key_;
}

std::u16string_view TUnknownWord::GetKey() {
  if (keyFixed_) return Key();
  const std::u16string key = LookupKey(Text);
  // The text this word was made with, in its block.
  const std::u16string_view made(key_, keyLength_);
  if (key == made) {
    keyFixed_ = true;
    return Key();
  }
  // A new block with the key ahead of the text; Text follows it when it still shows the text of
  // the old block.
  const std::uint32_t keyLength = Length32(key.size());
  char16_t* block = NewTextBlock(key, made);
  const bool showsMade = Text.data() == key_;
  delete[] key_;
  key_ = block;
  keyLength_ = keyLength;
  keyFixed_ = true;
  if (showsMade) Text = {block + key.size() + 1, made.size()};
  return Key();
}

void TUnknownWord::KeepTexts() {
  if (ownsTexts_) return;
  const std::u16string_view key = Key();
  char16_t* block = NewTextBlock(key, Text);
  const bool same = Text == key;
  Text = same ? std::u16string_view(block, key.size())
              : std::u16string_view(block + key.size() + 1, Text.size());
  key_ = block;
  ownsTexts_ = true;
}

TUnknownWordList::TEntry TUnknownWordList::TEntry::Of(TUnknownWord* word) noexcept {
  TEntry entry;
  entry.bits_ = reinterpret_cast<std::uintptr_t>(word);
  return entry;
}

TUnknownWordList::TEntry TUnknownWordList::TEntry::Of(TUnknownWord* word,
                                                      std::u16string_view text) {
  TEntry entry;
  entry.bits_ = reinterpret_cast<std::uintptr_t>(new TOwnText{word, std::u16string(text)}) | 1;
  return entry;
}

void TUnknownWordList::TEntry::Release() noexcept {
  if (Own()) delete OwnRecord();
  bits_ = 0;
}

TUnknownWordList::TWords::~TWords() { Clear(); }

const TUnknownWordList::TEntry& TUnknownWordList::TWords::At(std::int32_t index) const {
  if (index < 0 || index >= count_) throw std::out_of_range("Argument out of range");
  const TPlace place = Locate(index);
  return blocks_[place.Block][place.Offset];
}

void TUnknownWordList::TWords::Unbatched() const {
  if (unplaced_ > 0) throw std::logic_error("Word list used during a batch");
}

TUnknownWordList::TWords::TPlace TUnknownWordList::TWords::Locate(std::int32_t index) const {
  Unbatched();
  // The last block that starts at or before index.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), index);
  const auto block = static_cast<std::size_t>(after - starts_.begin()) - 1;
  return {block, static_cast<std::size_t>(index - starts_[block])};
}

bool TUnknownWordList::TWords::Search(std::u16string_view key, std::int32_t& index,
                                      TPlace& place) const {
  Unbatched();
  if (blocks_.empty()) {
    index = 0;
    place = {};
    return false;
  }
  // A key above the last entry goes at the end after one comparison: a stored word file comes
  // back in list order, so loading a large one costs no search.
  if (CompareLocale(blocks_.back().back().Text(), key) < 0) {
    place = {blocks_.size() - 1, blocks_.back().size()};
    index = count_;
    return false;
  }
  // First the block whose last entry is the first one not below key, then within that block:
  // as many comparisons as one binary search over the whole list.
  std::size_t lo = 0, hi = blocks_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const int c = CompareLocale(blocks_[mid].back().Text(), key);
    if (c < 0) {
      lo = mid + 1;
    } else if (c > 0) {
      hi = mid;
    } else {
      place = {mid, blocks_[mid].size() - 1};
      index = starts_[mid] + static_cast<std::int32_t>(place.Offset);
      return true;
    }
  }
  if (lo == blocks_.size()) {
    place = {lo - 1, blocks_.back().size()};
    index = count_;
    return false;
  }
  const std::vector<TEntry>& block = blocks_[lo];
  std::size_t first = 0, last = block.size() - 1;  // the last entry is above key
  bool found = false;
  while (first < last) {
    const std::size_t mid = first + (last - first) / 2;
    const int c = CompareLocale(block[mid].Text(), key);
    if (c < 0) {
      first = mid + 1;
    } else if (c > 0) {
      last = mid;
    } else {
      first = mid;
      found = true;
      break;
    }
  }
  place = {lo, first};
  index = starts_[lo] + static_cast<std::int32_t>(first);
  return found;
}

bool TUnknownWordList::TWords::Find(std::u16string_view key, std::int32_t& index) const {
  TPlace place;
  return Search(key, index, place);
}

void TUnknownWordList::TWords::InsertAt(TPlace place, TEntry entry) {
  if (entry.Own()) {
    byOwnText_.emplace(entry.Text(), entry.Word());
  } else {
    byKey_.Insert(entry.Word());
  }
  if (blocks_.empty()) {
    blocks_.emplace_back();
    starts_.push_back(0);
  }
  std::vector<TEntry>& block = blocks_[place.Block];
  // A block holds at most BlockSize + 1 entries before it splits: it never takes room for more.
  if (block.size() == block.capacity() && block.size() >= BlockSize / 2) {
    block.reserve(BlockSize + 1);
  }
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.Offset), entry);
  ++count_;
  for (std::size_t b = place.Block + 1; b < starts_.size(); ++b) ++starts_[b];
  if (block.size() > BlockSize) {
    // Split the full block in two halves; an entry appended at the end (a stored word file
    // coming back in order) starts a new block instead, so the blocks behind it stay full.
    const bool appended = place.Block + 1 == blocks_.size() && place.Offset + 1 == block.size();
    const std::size_t half = appended ? BlockSize : block.size() / 2;
    std::vector<TEntry> upper(block.begin() + static_cast<std::ptrdiff_t>(half), block.end());
    block.resize(half);
    const std::int32_t upperStart = starts_[place.Block] + static_cast<std::int32_t>(half);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(place.Block) + 1,
                   std::move(upper));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(place.Block) + 1, upperStart);
  }
}

std::int32_t TUnknownWordList::TWords::AddObject(std::u16string_view key, TUnknownWord* word) {
  std::int32_t index = 0;
  TPlace place;
  if (Search(key, index, place)) return index;
  // An entry shares its word's Key only once the Key is fixed.
  const bool shared = word->keyFixed_ && word->Key() == key;
  TEntry entry = shared ? TEntry::Of(word) : TEntry::Of(word, key);
  try {
    InsertAt(place, entry);
  } catch (...) {
    entry.Release();
    throw;
  }
  return index;
}

TUnknownWord* TUnknownWordList::TWords::RemoveAt(std::int32_t index) {
  const TPlace place = Locate(index);
  std::vector<TEntry>& block = blocks_[place.Block];
  const auto at = block.begin() + static_cast<std::ptrdiff_t>(place.Offset);
  TUnknownWord* word = at->Word();
  if (at->Own()) {
    byOwnText_.erase(at->Text());
    at->Release();
  } else {
    byKey_.Erase(word);
  }
  byText_.Clear();
  if (!bySpelling_.empty()) bySpelling_.clear();
  block.erase(at);
  --count_;
  for (std::size_t b = place.Block + 1; b < starts_.size(); ++b) --starts_[b];
  const auto blockAt = static_cast<std::ptrdiff_t>(place.Block);
  if (block.empty()) {
    blocks_.erase(blocks_.begin() + blockAt);
    starts_.erase(starts_.begin() + blockAt);
  } else if (block.size() < BlockSize / 4 && place.Block + 1 < blocks_.size() &&
             block.size() + blocks_[place.Block + 1].size() <= BlockSize) {
    // A small block takes in its successor, so many removals do not leave many tiny blocks.
    std::vector<TEntry>& next = blocks_[place.Block + 1];
    block.insert(block.end(), next.begin(), next.end());
    blocks_.erase(blocks_.begin() + blockAt + 1);
    starts_.erase(starts_.begin() + blockAt + 1);
  }
  return word;
}

void TUnknownWordList::TWords::AppendInOrder(const std::vector<TUnknownWord*>& words,
                                             TTextArena* texts) {
  Unbatched();
  if (count_ != 0) throw std::logic_error("Word list not empty");
  if (texts != nullptr) {
    texts_ = std::move(*texts);
  } else {
    for (TUnknownWord* word : words) word->KeepTexts();
  }
  for (std::size_t from = 0; from < words.size(); from += BlockSize) {
    // Full blocks, as appending one entry after the other leaves them.
    const std::size_t to = std::min(words.size(), from + BlockSize);
    std::vector<TEntry> block;
    block.reserve(to - from);
    for (std::size_t k = from; k < to; ++k) {
      words[k]->GetKey();  // an entry shares its word's key once it is fixed
      block.push_back(TEntry::Of(words[k]));
    }
    blocks_.push_back(std::move(block));
    starts_.push_back(count_);
    for (std::size_t k = from; k < to; ++k) byKey_.Insert(words[k]);
    count_ += static_cast<std::int32_t>(to - from);
  }
}
void TUnknownWordList::TWords::Delete(std::int32_t index) {
  if (index < 0 || index >= Count()) return;
  delete RemoveAt(index);
}

void TUnknownWordList::TWords::Clear() {
  for (auto& block : blocks_) {
    for (auto& e : block) {
      delete e.Word();
      e.Release();
    }
  }
  blocks_.clear();
  starts_.clear();
  count_ = 0;
  byKey_.Clear();
  byOwnText_.clear();
  byText_.Clear();
  bySpelling_.clear();
  texts_.Clear();
}

TUnknownWord* TUnknownWordList::TWords::FindKey(std::u16string_view key) const {
  if (TUnknownWord* word = byKey_.Find(key)) return word;
  return FindOwnText(key);
}

TUnknownWord* TUnknownWordList::TWords::FindOwnText(std::u16string_view key) const {
  if (byOwnText_.empty()) return nullptr;
  const auto own = byOwnText_.find(key);
  return own != byOwnText_.end() ? own->second : nullptr;
}

TUnknownWord* TUnknownWordList::TWords::FindSpelling(std::u16string_view spelling,
                                                     TUnknownWord*& keyed) const {
  if (TUnknownWord* word = byText_.Find(spelling)) return word;
  // A word that shows its key is found under it.
  keyed = byKey_.Find(spelling);
  if (keyed != nullptr && keyed->Text == spelling) return keyed;
  if (bySpelling_.empty()) return nullptr;
  const auto spelled = bySpelling_.find(spelling);
  return spelled != bySpelling_.end() ? spelled->second : nullptr;
}

void TUnknownWordList::TWords::RememberSpelling(std::u16string_view spelling, TUnknownWord* word) {
  // A word that shows its key is found under it (most words): no second index entry.
  if (spelling == word->Text && byKey_.Find(spelling) == word) return;
  if (spelling == word->Text && byText_.Find(spelling) == nullptr) {
    byText_.Insert(word);
  } else if (bySpelling_.find(spelling) == bySpelling_.end()) {
    bySpelling_.emplace(texts_.Keep(spelling), word);
  }
}

void TUnknownWordList::TWords::ShowKey(TUnknownWord* word) {
  // The index by Text must not hold the word under a text it no longer has.
  if (byText_.Find(word->Text) == word) {
    byText_.Erase(word);
    if (bySpelling_.find(word->Text) == bySpelling_.end()) {
      bySpelling_.emplace(texts_.Keep(word->Text), word);
    }
  }
  word->Text = word->GetKey();
}

TUnknownWord* TUnknownWordList::Add(std::u16string_view Word, TSegmentData* Segment) {
  return AddIn(Word, Segment, nullptr);
}

TUnknownWord* TUnknownWordList::AddIn(std::u16string_view Word, TSegmentData* Segment,
                                      TBatch* Batch) {
  TUnknownWord* keyed = nullptr;
  TUnknownWord* word = Words.FindSpelling(Word, keyed);
  if (word == nullptr) {
    const std::u16string key = LookupKey(Word);
    const bool ownKey = key == Word;
    // An exact hit is the entry the comparison would find too: keys are unique under it, and
    // equal texts compare equal. A miss may still be a text that compares equal to a key. A
    // spelling that is its own key has been looked up in the key index already.
    word = ownKey ? (keyed != nullptr ? keyed : Words.FindOwnText(key)) : Words.FindKey(key);
    if (word == nullptr) {
      word = Batch != nullptr ? Batch->Place(key, Word, ownKey) : Place(key, Word, ownKey);
    } else {
      Words.RememberSpelling(Word, word);
    }
  }
  // Once two spellings of one key have been seen, the word shows its key for good.
  if (Word != word->Text) Words.ShowKey(word);
  word->Instances.Add(Segment);
  return word;
}

TUnknownWord* TUnknownWordList::Place(std::u16string_view Key, std::u16string_view Word,
                                      bool OwnKey) {
  std::int32_t index = 0;
  TWords::TPlace place;
  if (Words.Search(Key, index, place)) {
    TUnknownWord* word = Words.blocks_[place.Block][place.Offset].Word();
    Words.RememberSpelling(Word, word);
    return word;
  }
  auto made = MakeWord(Key, Word, OwnKey);
  Words.InsertAt(place, TEntry::Of(made.get()));
  // Under its key it is found already. One that shows another text goes into the text index
  // once it is added again: most words of a word file never are.
  return made.release();
}

std::unique_ptr<TUnknownWord> TUnknownWordList::MakeWord(std::u16string_view Key,
                                                         std::u16string_view Word, bool OwnKey) {
  Length32(std::max(Key.size(), Word.size()));  // a word measures its key in 32 bits
  const std::u16string_view text = Words.texts_.Keep(Word);
  const std::u16string_view stored = OwnKey ? text : Words.texts_.Keep(Key);
  return std::unique_ptr<TUnknownWord>(new TUnknownWord(TUnknownWord::TInStore{}, text, stored));
}

TUnknownWord* TUnknownWordList::Extract(std::int32_t Index) {
  if (Index < 0 || Index >= Words.Count()) return nullptr;
  TUnknownWord* word = Words.Objects(Index);
  // The texts leave the list's store with the word, before the word leaves the list.
  word->KeepTexts();
  return Words.RemoveAt(Index);
}

std::vector<TUnknownWord*> TUnknownWordList::ExtractAll(TTextArena* Texts) {
  Words.Unbatched();
  std::vector<TUnknownWord*> words;
  words.reserve(static_cast<std::size_t>(Words.count_));
  // The texts leave the store first, unless the store goes with them; until the list lets go,
  // it still holds every word.
  for (const auto& block : Words.blocks_) {
    for (const TEntry& entry : block) {
      if (Texts == nullptr) entry.Word()->KeepTexts();
      words.push_back(entry.Word());
    }
  }
  if (Texts != nullptr) *Texts = std::move(Words.texts_);
  for (auto& block : Words.blocks_) {
    for (TEntry& entry : block) entry.Release();
  }
  Words.blocks_.clear();
  Words.starts_.clear();
  Words.count_ = 0;
  Words.byKey_.Clear();
  Words.byOwnText_.clear();
  Words.byText_.Clear();
  Words.bySpelling_.clear();
  Words.texts_.Clear();
  return words;
}

std::int32_t IKVSpeller::CheckSegmentConcurrently(const TSegmentData& Segment, std::uint8_t Options,
                                                  std::int32_t& WordCount, IKVUnknownSink& Sink) {
  return CheckSegment(Segment, Options, WordCount,
                      [&Sink](const std::u16string& Word) { Sink.Unknown(Word); });
}

// The id and both flags share one word ahead of the two views.
static_assert(sizeof(TSegmentData) == 8 + 2 * sizeof(std::u16string_view));

// A word is its text view, its instances, its key and two flags: 40 bytes in the pool (24 in
// the 32-bit build); an entry of the sorted list is one pointer to it.
static_assert(sizeof(TUnknownWord) <= sizeof(std::u16string_view) + 2 * sizeof(void*) + 8);
static_assert(alignof(TUnknownWord) >= 2, "an entry marks its own-text record in the low bit");
static_assert(sizeof(TUnknownWordList::TEntry) == sizeof(void*));
