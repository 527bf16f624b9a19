/*
 * Keeps a sorted list of fixed words and finds them in text for the tokenizer. Add holds the order
 * that Find's binary search needs and records first units, so that MayBeginWith can turn a
 * position away without a search. While runs are scanned, SplitAtSpecialWord goes through
 * SpecialWordAt and FindSpecialWordAt to match a listed word at the start of the remaining text;
 * MarkSpecialWords compares whole finished entries instead. Either way the listed word's Flags end
 * up in a wkSpecial entry.
 */
#include "segment/USpecialWords.h"

#include <algorithm>

#include "segment/UCharClass.h"

namespace Norvik::Lang {

int CompareCodeUnits(std::u16string_view A, std::u16string_view B) noexcept {
  const int C = A.compare(B);
  return (C > 0) - (C < 0);
}

bool TNvLSpecialWordList::Find(std::u16string_view Text, int& Index) const {
  int Low = 0;
  int High = Count();
  while (Low < High) {
    const int Mid = Low + (High - Low) / 2;
    const int C = FComparer(FItems[Mid].Text, Text);
    if (C < 0) {
      Low = Mid + 1;
    } else if (C > 0) {
      High = Mid;
    } else {
      Index = Mid;
      return true;
    }
  }
  // Low and High have met at the insertion point: items before it sort below Text, the rest above.
  // It may equal Count(), so it is no valid index by itself.
  Index = Low;
  return false;
}

int TNvLSpecialWordList::Add(TNvLSpecialWord Word) {
  int Index = 0;
  if (Find(Word.Text, Index)) return Index;
  if (!Word.Text.empty()) {
    const char16_t U = Word.Text[0];
    if (U >= 128) {
      FFirstWide = true;
    } else {
      // 'W' is 87, so it sets bit 23 of the second element. A listed word whose first unit went
      // unrecorded would be skipped by the callers that ask MayBeginWith first.
      FFirstAscii[U / 64] |= std::uint64_t{1} << (U % 64);
    }
  }
  FItems.insert(FItems.begin() + Index, std::move(Word));
  return Index;
}

namespace {

bool IsPrefix(std::u16string_view Prefix, std::u16string_view Text) noexcept {
  return Text.substr(0, Prefix.size()) == Prefix;
}

// The leading letters and digits: "Win 7" gives "Win". A text that begins with a mark gives an
// empty stem, which ends the walk in FindSpecialWordAt.
std::u16string_view Stem(std::u16string_view Text) noexcept {
  std::size_t N = 0;
  while (N < Text.size() && CharClass::IsLetterOrDecimal(Text[N])) ++N;
  return Text.substr(0, N);
}

}  // namespace

std::optional<int> FindSpecialWordAt(const TNvLSpecialWordList& List, std::u16string_view Text,
                                     std::int32_t P) {
  const std::u16string_view Key = Text.substr(static_cast<std::size_t>(P));
  int K = 0;
  if (List.Find(Key, K)) return K;
  // A prefix of the key sorts before it, so the search goes down from the item below the insertion
  // point; at 0 there is none. With "Win" and "Win 7" listed, the key "Win 9" lands at 2: "Win 7"
  // is no prefix, "Win" is, and 0 is returned.
  if (K == 0) return std::nullopt;
  --K;
  std::u16string_view Candidate = List[K].Text;
  if (IsPrefix(Candidate, Key)) return K;
  // Walk back over the words that share a stem with the candidate: a shorter listed word that is a
  // prefix of the text sorts before its longer relatives.
  while (K > 0) {
    --K;
    const std::u16string_view S = Stem(List[K].Text);
    if (S.empty() || !IsPrefix(S, Candidate)) return std::nullopt;
    Candidate = List[K].Text;
    if (IsPrefix(Candidate, Key)) return K;
  }
  return std::nullopt;
}

std::optional<TNvLSpecialWordMatch> SpecialWordAt(const TNvLSpecialWordList& List,
                                                  std::u16string_view Text, std::int32_t P) {
  const std::optional<int> Found = FindSpecialWordAt(List, Text, P);
  if (!Found) return std::nullopt;
  const TNvLSpecialWord& Word = List[*Found];
  // An empty listed text would make an empty entry.
  if (Word.Text.empty()) return std::nullopt;
  const auto End = static_cast<std::int32_t>(P + Word.Text.size());
  // Keeps a listed "Win" from matching the start of "Winter".
  if (static_cast<std::size_t>(End) < Text.size() && CharClass::IsLetterOrDecimal(Text[End])) {
    return std::nullopt;
  }
  return TNvLSpecialWordMatch{End, Word.Flags};
}

TNvLSplitResult SplitAtSpecialWord(TNvLWordList& Owner, const TNvLSpecialWordList* List,
                                   std::u16string_view Text, std::int32_t Begin, std::int32_t End) {
  if (List == nullptr) return {false, Begin};
  std::int32_t Q = Begin;
  // The only letters below U+0080 are the ASCII ones: a long run of marks asks no table.
  const auto IsLetter = [](char16_t U) noexcept {
    return U < 0x80 ? CharClass::IsAsciiLetter(U) : Platform::IsLetter(U);
  };
  while (Q < End && !IsLetter(Text[Q])) ++Q;
  if (Q == End) return {false, Begin};
  while (Q > Begin && CharClass::IsAsciiDigit(Text[Q - 1])) --Q;
  // Digits directly before the first letter belong to the candidate: in "(3Dx" the match is tried
  // at the 3, and "(" becomes an entry of its own.
  if (!List->MayBeginWith(Text[Q])) return {false, Begin};
  const std::optional<TNvLSpecialWordMatch> Match = SpecialWordAt(*List, Text, Q);
  if (!Match) return {false, Begin};
  if (Q > Begin) Owner.InsertWord(Text, TNvLWord{&Owner, Begin, Q - Begin, wkWord, 0, 0}, -1);
  // The listed word is taken as it stands: no classification, no refinement.
  Owner.Words.push_back(TNvLWord{&Owner, Q, Match->End - Q, wkSpecial, Match->Flags, 0});
  // A listed text with a blank in it can end past End, and Resume then lies beyond the run. A
  // match that ends inside the run, such as "Foo" in "Foo-bar", leaves "-bar" for the caller to
  // add from Resume.
  return {Match->End >= End, Match->End};
}

void MarkSpecialWords(TNvLWordList& Owner, std::u16string_view Text,
                      const TNvLSpecialWordList* List) {
  if (List == nullptr) return;
  if (Owner.Words.size() < 2) return;
  TNvLWord* const End = Owner.Words.data() + Owner.Words.size();
  for (TNvLWord* P = Owner.Words.data() + 1; P < End; ++P) {
    TNvLWord& W = *P;
    if (W.Kind != wkWord || W.Length <= 1 || (W.Flags & (wfFirstUpper | wfUpper)) == 0) continue;
    if (!List->MayBeginWith(Text[W.Start])) continue;
    int Index = 0;
    // The whole entry must equal a listed text here; a listed prefix does not count. The listed
    // flags replace the character-class flags tested above.
    if (List->Find(Text.substr(W.Start, W.Length), Index)) {
      W.Kind = wkSpecial;
      W.Flags = (*List)[Index].Flags;
    }
  }
}

}  // namespace Norvik::Lang
