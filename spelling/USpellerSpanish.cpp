#include "spelling/USpellerSpanish.h"

#include "KorvoLanguage.h"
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

TSpellerSpanish::TSpellerSpanish() : TSpellerSpanish(KorvoLanguage::Dictionary, u"", u"") {}

TSpellerSpanish::TSpellerSpanish(std::u16string Language, std::u16string DictionaryFolder,
                                 std::u16string LibraryFileName)
    : FDictionary(std::move(Language), std::move(DictionaryFolder), std::move(LibraryFileName)) {}

bool TSpellerSpanish::IsReady() { return true; }

bool TSpellerSpanish::Spell(std::u16string_view Form) {
  std::u16string key(Form);
  if (auto known = FAnswers.find(key); known != FAnswers.end()) return known->second;
  const bool correct = FDictionary.Spell(DictionaryForm(Form));
  // A dictionary that did not open is asked again next time (it may open then).
  if (FDictionary.Handle() != nullptr) FAnswers.emplace(std::move(key), correct);
  return correct;
}

std::int32_t TSpellerSpanish::CheckSegment(const TSegmentData& Segment, std::uint8_t Options,
                                           std::int32_t& WordCount,
                                           const TOnUnknownWord& OnUnknownWord) {
  return CheckEntries(Segment, Options, WordCount,
                      [&OnUnknownWord](const TNvLWord&, const std::u16string& Word) {
                        if (OnUnknownWord) OnUnknownWord(Word);
                      });
}

std::int32_t TSpellerSpanish::CheckEntries(const TSegmentData& Segment, std::uint8_t Options,
                                           std::int32_t& WordCount,
                                           const TOnUnknownEntry& OnUnknownEntry) {
  const std::u16string& Source = Segment.Source;
  const std::u16string& Target = Segment.Target;
  std::int32_t ErrorCount = 0;
  WordCount = 0;
  if ((Options & ExcludeSourceEqualsTarget) != 0 && TextsMatch(Source, Target)) return 0;

  const TNvLWordList List(Target, SpellerWordListOptions, nullptr);
  for (const TNvLWord& Entry : List.Words) {
    if (!IsCheckedEntry(Entry, Options)) continue;
    ++WordCount;
    const std::uint16_t Flags = Entry.Flags;
    const bool Abbreviation = (Flags & wfAbbreviation) != 0;
    std::u16string Word = Target.substr(static_cast<std::size_t>(Entry.Start),
                                        static_cast<std::size_t>(Entry.Length));
    std::u16string Lower = Platform::LowerCase(Word);

    bool Found = false;
    if (Word != Lower) Found = Spell(Word);
    if (!Found) Found = Spell(Lower);

    if (!Found && Abbreviation && !Word.empty()) {
      Word.pop_back();
      Lower.pop_back();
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
      if (Abbreviation && (Word.empty() || Word.back() != u'.')) Word += u'.';
      if (OnUnknownEntry) OnUnknownEntry(Entry, Word);
      ++ErrorCount;
    }
  }
  return ErrorCount;
}

std::int32_t TSpellerSpanish::GetSuggestions(const std::u16string& Word, TStringArray& List) {
  return FDictionary.Suggest(Platform::Utf16ToUtf8(Word), List);
}
