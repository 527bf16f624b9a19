#include "platform/UnicodeCategory.h"
#include "reference/USegment.h"
#include "reference/USpecialWords.h"

namespace Norvik::LangReference {

namespace {

std::u16string_view TextOf(const TNvLWord& W, std::u16string_view Text) noexcept {
  return Text.substr(W.Start, W.Length);
}

bool IsPunctuationText(const TNvLWord& W, std::u16string_view Text, std::u16string_view What) {
  return W.Kind == wkPunctuation && TextOf(W, Text) == What;
}

// A lone punctuation mark at the end of the last token becomes an entry of its own, appended last
// (behind trailing white space). The first token of a text keeps it.
void SplitTrailingPunctuation(TNvLWordList& L, std::u16string_view Text) {
  auto I = static_cast<std::int32_t>(L.Words.size()) - 1;
  while (I > 1 && L.Words[I].Kind == wkSpace) --I;
  if (I <= 0) return;
  TNvLWord& W = L.Words[I];
  if (W.Kind == wkOperator || W.Kind == wkSpecial || W.Length <= 1) return;
  const std::int32_t Last = W.Start + W.Length - 1;
  if (!Platform::IsPunctuation(Text[Last])) return;
  W.Length -= 1;
  Classify(W, Text);
  L.InsertWord(Text, TNvLWord{&L, Last, 1, wkWord, 0, 0}, -1);
}

// Runs of punctuation are punctuation, runs of symbols operators.
void MarkPunctuationRuns(TNvLWordList& L, std::u16string_view Text) {
  for (TNvLWord& W : L.Words) {
    if (W.Kind != wkWord) continue;
    if (W.Flags == wfPunctuation) {
      W.Kind = wkPunctuation;
      Classify(W, Text);
    } else if (W.Flags == wfSymbol) {
      W.Kind = wkOperator;
      Classify(W, Text);
    }
  }
}

bool IsAbbreviationCandidate(const TNvLWord& W) noexcept {
  if (W.Kind != wkWord || W.Length > 5) return false;
  if ((W.Flags & (wfDigit | wfPunctuation | wfSymbol)) != 0) return false;
  const bool NoUpper = (W.Flags & wfUpper) == 0;
  return NoUpper && (W.Flags & (wfLower | wfFirstUpper)) != 0;
}

// Whether the "." at I + 1 belongs to the short word at I, judged by what follows it.
bool AbbreviationFollows(const TNvLWordArray& Words, std::size_t J, std::u16string_view Text) {
  const std::size_t Count = Words.size();
  while (J < Count && Words[J].Kind == wkMarkup) ++J;
  if (J >= Count) return false;
  const TNvLWord& Next = Words[J];
  if (Next.Kind == wkSpace) {
    std::size_t G = J + 1;
    while (G < Count && (Words[G].Kind == wkSpace || Words[G].Kind == wkMarkup)) ++G;
    if (G >= Count) return false;
    const TNvLWord& W = Words[G];
    if (W.Kind == wkWord) return (W.Flags & wfFirstUpper) == 0;
    if (W.Kind == wkPunctuation && W.Length == 1) {
      const char16_t U = Text[W.Start];
      if (U == u'(' || U == u'[' || U == u'{') {
        // "ca. (iPhone": a bracket followed by a word that is not capitalised like a sentence.
        if (G + 1 >= Count) return false;
        const TNvLWord& After = Words[G + 1];
        return After.Kind == wkWord && (After.Flags & wfUpper) != 0 &&
               (After.Flags & wfFirstUpper) == 0;
      }
    }
    return false;
  }
  if (Next.Kind == wkPunctuation && Next.Length == 1) {
    const char16_t U = Text[Next.Start];
    if (U == u')' || U == u']' || U == u'}') {
      std::size_t K = J + 1;
      while (K < Count && (Words[K].Kind == wkSpace || Words[K].Kind == wkMarkup)) ++K;
      return K < Count;
    }
    return U == u',' || U == u'.' || U == u':' || U == u';';
  }
  return false;
}

void JoinAbbreviations(TNvLWordList& L, std::u16string_view Text) {
  for (auto I = static_cast<std::int32_t>(L.Words.size()) - 3; I >= 0; --I) {
    if (static_cast<std::size_t>(I) + 2 >= L.Words.size()) continue;
    if (!IsAbbreviationCandidate(L.Words[I]) || !IsPunctuationText(L.Words[I + 1], Text, u".")) {
      continue;
    }
    if (!AbbreviationFollows(L.Words, static_cast<std::size_t>(I) + 2, Text)) continue;
    TNvLWord& W = L.Words[I];
    W.Length += 1;
    Classify(W, Text);
    W.Flags |= wfAbbreviation;
    L.DeleteWord(I + 1);
  }
}

// A full stop counts as a sentence break on the white space behind it (or on itself at the end).
void CountSentenceBreaks(TNvLWordList& L, std::u16string_view Text) {
  const std::size_t Count = L.Words.size();
  for (std::size_t I = Count; I-- > 0;) {
    if (!IsPunctuationText(L.Words[I], Text, u".")) continue;
    if (I + 1 == Count) {
      ++L.Words[I].SentenceBreaks;
    } else if (L.Words[I + 1].Kind == wkSpace) {
      std::size_t J = I + 1;
      while (J + 1 < Count && L.Words[J + 1].Kind == wkSpace) ++J;
      ++L.Words[J].SentenceBreaks;
    }
  }
}

bool IsApostrophe(const TNvLWord& W, std::u16string_view Text) noexcept {
  return W.Kind == wkPunctuation && W.Length == 1 &&
         (Text[W.Start] == u'\'' || Text[W.Start] == u'\u2019');
}

// Elided words (l'home, l'ONU, rock'n'roll) are one word over their apostrophes.
void JoinApostrophes(TNvLWordList& L, std::u16string_view Text) {
  for (auto I = static_cast<std::int32_t>(L.Words.size()) - 3; I >= 0; --I) {
    if (static_cast<std::size_t>(I) + 2 >= L.Words.size()) continue;
    TNvLWord& W = L.Words[I];
    const TNvLWord& Tail = L.Words[I + 2];
    if (W.Kind != wkWord || !IsApostrophe(L.Words[I + 1], Text) || Tail.Kind != wkWord) continue;
    const bool TailUpperOnly = (Tail.Flags & wfFirstUpper) != 0 && (Tail.Flags & wfLower) == 0;
    W.Length += L.Words[I + 1].Length + Tail.Length;
    Classify(W, Text);
    if (TailUpperOnly) W.Flags |= wfElision;
    L.DeleteWord(I + 2);
    L.DeleteWord(I + 1);
  }
}

}  // namespace

void TNvLWordList::PostProcess(std::u16string_view Text, const TNvLSpecialWordList* SpecialWords) {
  if (Words.empty()) return;
  SplitTrailingPunctuation(*this, Text);
  MarkPunctuationRuns(*this, Text);
  JoinAbbreviations(*this, Text);
  CountSentenceBreaks(*this, Text);
  if ((Options & woApostrophe) != 0) JoinApostrophes(*this, Text);
  MarkSpecialWords(*this, Text, SpecialWords);
}

}  // namespace Norvik::LangReference
