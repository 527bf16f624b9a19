// Many occurrences added to an unknown-word list at one go: a check run adds every unknown word
// of a job, and a sorted insertion per new word would run the collator some twenty times each.

#include <algorithm>

#include "model/UKVSpellerClasses.h"
#include "platform/Text.h"

using TAddBatch = TUnknownWordList::TBatch;

std::string_view TAddBatch::KeyOf(std::uint32_t Item) const noexcept {
  const TKeyed& keyed = Items_[Item];
  return std::string_view(Keys_).substr(keyed.At, keyed.Length);
}

TAddBatch::TBatch(TUnknownWordList& List) : List_(List) { Keyed_ = KeyEntries(); }

namespace {

std::uint32_t KeyHash(std::string_view key) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

std::uint32_t TAddBatch::Find(std::uint32_t Item) const noexcept {
  if (ByKey_.empty()) return NoItem;
  const std::string_view key = KeyOf(Item);
  const std::uint32_t hash = Items_[Item].Hash;
  const std::size_t mask = ByKey_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = ByKey_[slot];
    if (held == 0) return NoItem;
    if (Items_[held - 1].Hash == hash && KeyOf(held - 1) == key) return held - 1;
  }
}

void TAddBatch::Reserve() {
  if ((Used_ + 1) * 2 <= ByKey_.size()) return;
  std::vector<std::uint32_t> slots(std::max<std::size_t>(64, ByKey_.size() * 2), 0);
  const std::size_t mask = slots.size() - 1;
  for (const std::uint32_t held : ByKey_) {
    if (held == 0) continue;
    std::size_t slot = Items_[held - 1].Hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = held;
  }
  ByKey_.swap(slots);
}

void TAddBatch::Insert(std::uint32_t Item) noexcept {
  const std::size_t mask = ByKey_.size() - 1;
  std::size_t slot = Items_[Item].Hash & mask;
  while (ByKey_[slot] != 0) slot = (slot + 1) & mask;
  ByKey_[slot] = Item + 1;
  ++Used_;
}

TAddBatch::~TBatch() {
  try {
    Finish();
  } catch (...) {
    DropNew();
  }
}

bool TAddBatch::KeyEntries() {
  const TWords& words = List_.Words;
  Items_.reserve(static_cast<std::size_t>(words.count_));
  for (const auto& block : words.blocks_) {
    for (const TEntry& entry : block) {
      const auto at = Keys_.size();
      if (!Norvik::Platform::AppendLocaleSortKey(entry.Text(), Keys_)) return false;
      const auto item = static_cast<std::uint32_t>(Items_.size());
      const auto length = static_cast<std::uint32_t>(Keys_.size() - at);
      Items_.push_back({static_cast<std::uint32_t>(at), length,
                        KeyHash(std::string_view(Keys_).substr(at)), entry.Word()});
      // Keys are unique in a list; should two tie all the same, the first one answers.
      if (Find(item) != NoItem) continue;
      Reserve();
      Insert(item);
    }
  }
  Entries_ = Items_.size();
  return true;
}

TUnknownWord* TAddBatch::Add(std::u16string_view Word, TSegmentData* Segment) {
  return List_.AddIn(Word, Segment, Keyed_ ? this : nullptr);
}

TUnknownWord* TAddBatch::Place(std::u16string_view Key, std::u16string_view Word, bool OwnKey) {
  const std::size_t at = Keys_.size();
  // Keys past 4 GB, or a key the platform cannot make: the rest goes the way of Add.
  if (at > UINT32_MAX / 2 || !Norvik::Platform::AppendLocaleSortKey(Key, Keys_)) {
    Finish();
    return List_.Place(Key, Word, OwnKey);
  }
  const auto item = static_cast<std::uint32_t>(Items_.size());
  try {
    Items_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(Keys_.size() - at),
                      KeyHash(std::string_view(Keys_).substr(at)), nullptr});
  } catch (...) {
    Keys_.resize(at);
    throw;
  }
  const std::uint32_t found = Find(item);
  if (found != NoItem) {
    // A key the comparison counts equal to one in the list: the entry Search would find.
    Items_.pop_back();
    Keys_.resize(at);
    TUnknownWord* word = Items_[found].Word;
    List_.Words.RememberSpelling(Word, word);
    return word;
  }
  try {
    Reserve();
    auto made = List_.MakeWord(Key, Word, OwnKey);
    List_.Words.byKey_.Insert(made.get());
    Items_[item].Word = made.release();
  } catch (...) {
    Items_.pop_back();
    Keys_.resize(at);
    throw;
  }
  Insert(item);
  ++List_.Words.count_;
  ++List_.Words.unplaced_;
  return Items_[item].Word;
}

void TAddBatch::Finish() {
  if (!Keyed_) return;
  TWords& words = List_.Words;
  if (Items_.size() > Entries_) {
    std::vector<std::string_view> newKeys;
    newKeys.reserve(Items_.size() - Entries_);
    for (std::size_t i = Entries_; i < Items_.size(); ++i) {
      newKeys.push_back(KeyOf(static_cast<std::uint32_t>(i)));
    }
    std::vector<std::uint32_t> added = Norvik::Platform::StableOrderOfSortKeys(newKeys);
    for (std::uint32_t& a : added) a += static_cast<std::uint32_t>(Entries_);
    // The list's entries and the new words merged in key order, in full blocks; everything is
    // allocated before the list changes.
    std::vector<std::vector<TEntry>> blocks;
    std::vector<std::int32_t> starts;
    const std::size_t total = Items_.size();
    blocks.reserve(total / TWords::BlockSize + 1);
    starts.reserve(total / TWords::BlockSize + 1);
    std::size_t oldBlock = 0, oldOffset = 0;
    std::uint32_t entry = 0;  // the next of the list's entries, by its item
    std::size_t next = 0;     // the next of the new words, in added
    for (std::size_t n = 0; n < total; ++n) {
      if (n % TWords::BlockSize == 0) {
        blocks.emplace_back().reserve(std::min(TWords::BlockSize, total - n));
        starts.push_back(static_cast<std::int32_t>(n));
      }
      const bool fromList =
          entry < Entries_ && (next == added.size() || KeyOf(entry) < KeyOf(added[next]));
      if (fromList) {
        blocks.back().push_back(words.blocks_[oldBlock][oldOffset]);
        ++entry;
        if (++oldOffset == words.blocks_[oldBlock].size()) {
          ++oldBlock;
          oldOffset = 0;
        }
      } else {
        blocks.back().push_back(TEntry::Of(Items_[added[next++]].Word));
      }
    }
    words.blocks_.swap(blocks);
    words.starts_.swap(starts);
    words.unplaced_ = 0;
  }
  Forget();
}

void TAddBatch::Forget() noexcept {
  Keyed_ = false;
  ByKey_.clear();
  Used_ = 0;
  Items_.clear();
  Keys_.clear();
  Entries_ = 0;
}

void TAddBatch::DropNew() noexcept {
  TWords& words = List_.Words;
  for (std::size_t i = Entries_; i < Items_.size(); ++i) {
    words.byKey_.Erase(Items_[i].Word);
    delete Items_[i].Word;
    --words.count_;
  }
  // What the spellings of the dropped words found is forgotten, as a removal forgets it.
  words.byText_.Clear();
  words.bySpelling_.clear();
  words.unplaced_ = 0;
  Forget();
}
