#include "spelling/USpellerSpanish.h"

#include <system_error>
#include <vector>

#include "platform/Text.h"
#include "platform/UnicodeCategory.h"

namespace Platform = Norvik::Platform;
using namespace Norvik::Lang;

namespace {

// Exclusion option bits.
constexpr std::uint8_t ExcludeWithNumbers = 1;
constexpr std::uint8_t ExcludeMixedCaseInSource = 2;
constexpr std::uint8_t ExcludeSourceEqualsTarget = 4;
constexpr std::uint8_t ExcludeUpper = 8;
constexpr std::uint8_t ExcludeUpperInSource = 16;
constexpr std::uint8_t ExcludeAbbreviations = 32;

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
  Position = 0;
  if (Word.empty()) return false;
  for (std::size_t at = Text.find(Word); at != std::u16string_view::npos;
       at = Text.find(Word, at + 1)) {
    const std::size_t end = at + Word.size();
    const bool openBefore = at == 0 || !Platform::IsLetter(Text[at - 1]);
    const bool openAfter = end == Text.size() || !Platform::IsLetter(Text[end]);
    if (openBefore && openAfter) {
      Position = static_cast<std::int32_t>(at + 1);
      return true;
    }
  }
  return false;
}

std::string DictionaryForm(std::u16string_view Word) {
  std::u16string form(Word);
  for (char16_t& u : form) {
    if (u == u'\u2019') u = u'\'';
  }
  return Platform::Utf16ToUtf8(form);
}

struct TAnswerCache::TShard {
  struct TSlot {
    std::uint64_t Hash = 0;
    std::uint32_t Start = 0;   // the form in Text
    std::uint32_t Length = 0;  // 0: empty slot (the empty form is kept apart)
    bool Answer = false;
  };
  mutable std::mutex Lock;
  std::vector<TSlot> Slots;  // a power of two, at most half full
  std::size_t Used = 0;
  std::u16string Text;
  bool HasEmpty = false, EmptyAnswer = false;

  std::size_t Probe(std::uint64_t hash, std::u16string_view form) const {
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash >> 7) & mask;; i = (i + 1) & mask) {
      const TSlot& slot = Slots[i];
      if (slot.Length == 0) return i;
      if (slot.Hash == hash && slot.Length == form.size() &&
          std::u16string_view(Text).substr(slot.Start, slot.Length) == form) {
        return i;
      }
    }
  }

  void Grow() {
    std::vector<TSlot> old(Slots.empty() ? 0 : Slots.size() * 2);
    old.swap(Slots);
    if (Slots.empty()) Slots.resize(256);
    const std::size_t mask = Slots.size() - 1;
    for (const TSlot& slot : old) {
      if (slot.Length == 0) continue;
      std::size_t i = static_cast<std::size_t>(slot.Hash >> 7) & mask;
      while (Slots[i].Length != 0) i = (i + 1) & mask;
      Slots[i] = slot;
    }
  }
};

namespace {

std::uint64_t HashForm(std::u16string_view form) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char16_t u : form) h = (h ^ u) * 0x100000001b3ull;
  return h ^ (h >> 29);
}

}  // namespace

TAnswerCache::TAnswerCache() : FShards(std::make_unique<TShard[]>(ShardCount)) {}
TAnswerCache::~TAnswerCache() = default;

bool TAnswerCache::Find(std::u16string_view Form, bool& Answer) const {
  const std::uint64_t hash = HashForm(Form);
  TShard& shard = FShards[hash % ShardCount];
  std::lock_guard<std::mutex> lock(shard.Lock);
  if (Form.empty()) {
    Answer = shard.EmptyAnswer;
    return shard.HasEmpty;
  }
  if (shard.Slots.empty()) return false;
  const TShard::TSlot& slot = shard.Slots[shard.Probe(hash, Form)];
  if (slot.Length == 0) return false;
  Answer = slot.Answer;
  return true;
}

void TAnswerCache::Insert(std::u16string_view Form, bool Answer) {
  const std::uint64_t hash = HashForm(Form);
  TShard& shard = FShards[hash % ShardCount];
  std::lock_guard<std::mutex> lock(shard.Lock);
  if (Form.empty()) {
    if (!shard.HasEmpty) shard.EmptyAnswer = Answer;
    shard.HasEmpty = true;
    return;
  }
  // Forms longer than a slot can say are left to the dictionary each time.
  if (Form.size() > 0xFFFF || shard.Text.size() > 0xFFFFFFFFu - Form.size()) return;
  if ((shard.Used + 1) * 2 > shard.Slots.size()) shard.Grow();
  TShard::TSlot& slot = shard.Slots[shard.Probe(hash, Form)];
  if (slot.Length != 0) return;
  slot.Hash = hash;
  slot.Start = static_cast<std::uint32_t>(shard.Text.size());
  slot.Length = static_cast<std::uint32_t>(Form.size());
  slot.Answer = Answer;
  shard.Text.append(Form);
  ++shard.Used;
}

struct TSpellerSpanish::TScratch {
  TScratch() : List(std::u16string(), SpellerWordListOptions, nullptr) {}
  std::u16string Text;   // the target text being tokenized
  std::u16string Lower;  // a word lower-cased
  std::u16string Word;   // a reported word that is not a plain slice of the text
  TNvLWordList List;
};

TSpellerSpanish::TSpellerSpanish() : TSpellerSpanish(u"sl_SI", u"", u"") {}

TSpellerSpanish::TSpellerSpanish(std::u16string Language, std::u16string DictionaryFolder,
                                 std::u16string LibraryFileName)
    : FDictionary(std::move(Language), std::move(DictionaryFolder), std::move(LibraryFileName)) {}

TSpellerSpanish::~TSpellerSpanish() { WaitPrepared(); }

void TSpellerSpanish::Prepare() {
  if (FOpener.joinable() || FDictionary.State() != THunSpell::TState::NotOpened) return;
  try {
    FOpener = std::thread([this] {
      std::lock_guard<std::mutex> lock(FDictionaryLock);
      FDictionary.Open();
    });
  } catch (const std::system_error&) {
    // No thread to spare: the dictionary opens on the first question as it always could.
  }
}

void TSpellerSpanish::WaitPrepared() {
  if (FOpener.joinable()) FOpener.join();
}

THunSpell& TSpellerSpanish::Dictionary() {
  WaitPrepared();
  return FDictionary;
}

bool TSpellerSpanish::IsReady() {
  WaitPrepared();
  return true;
}

bool TSpellerSpanish::Spell(std::u16string_view Form) {
  bool correct = false;
  if (FAnswers.Find(Form, correct)) return correct;
  const std::string form = DictionaryForm(Form);
  std::lock_guard<std::mutex> lock(FDictionaryLock);
  correct = FDictionary.Spell(form);
  // A dictionary that did not open is asked again next time (it may open then).
  if (FDictionary.Handle() != nullptr) FAnswers.Insert(Form, correct);
  return correct;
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
  // Each worker's scratch travels with its sink, so that it is released with the worker.
  auto* scratch = static_cast<TScratch*>(Sink.SpellerScratch.get());
  if (scratch == nullptr) {
    auto made = std::make_shared<TScratch>();
    scratch = made.get();
    Sink.SpellerScratch = std::move(made);
  }
  return Check(Segment, Options, WordCount, *scratch,
               [&Sink](const TNvLWord&, std::u16string_view Word) { Sink.Unknown(Word); });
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
    if (Word != Lower) Found = Spell(Word);
    if (!Found) Found = Spell(Lower);

    if (!Found && Abbreviation && !Word.empty()) {
      Word.remove_suffix(1);
      Lower.remove_suffix(1);
      Found = (Options & ExcludeAbbreviations) != 0 || Spell(Lower);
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
