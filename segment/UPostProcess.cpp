#include <algorithm>
#include <memory>

#include "platform/UnicodeCategory.h"
#include "segment/UClassifyMemo.h"
#include "segment/URecognizeSpecial.h"
#include "segment/URunCache.h"
#include "segment/USegment.h"
#include "segment/USpecialWords.h"

namespace Norvik::Lang {

namespace {

std::u16string_view TextOf(const TNvLWord& W, std::u16string_view Text) noexcept {
  return Text.substr(W.Start, W.Length);
}

inline bool IsPunctuationText(const TNvLWord& W, std::u16string_view Text,
                              std::u16string_view What) noexcept {
  return W.Kind == wkPunctuation && static_cast<std::size_t>(W.Length) == What.size() &&
         TextOf(W, Text) == What;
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
      W.Flags = 0;  // what classification gives punctuation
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

// The list as JoinAbbreviations and JoinApostrophes see it while they rebuild it from its end:
// the entries before Base as they were, from Base on the ones already done (Done, last first).
struct TRebuiltView {
  const TNvLWordArray& Done;
  std::size_t Base;
  std::size_t Count() const noexcept { return Base + Done.size(); }
  const TNvLWord& operator[](std::size_t J) const noexcept {
    return Done[Done.size() - 1 - (J - Base)];
  }
};

// Whether the "." at I + 1 belongs to the short word at I, judged by what follows it from J on.
bool AbbreviationFollows(const TRebuiltView& Words, std::size_t J, std::u16string_view Text) {
  const std::size_t Count = Words.Count();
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

// Both joins walk the list from its end and move each entry, joined or not, to Done; a join takes
// the entries it swallows off Done, so none is erased from the middle of the list.
void JoinAbbreviations(TNvLWordList& L, std::u16string_view Text, TNvLWordArray& Done) {
  TNvLWordArray& Words = L.Words;
  // A join makes a word, so the "." behind a candidate is one of the list as it is: with no
  // candidate in front of one, nothing is joined.
  bool Any = false;
  for (std::size_t I = 0; I + 1 < Words.size() && !Any; ++I) {
    Any = IsAbbreviationCandidate(Words[I]) && IsPunctuationText(Words[I + 1], Text, u".");
  }
  if (!Any) return;
  Done.clear();
  Done.reserve(Words.size());
  // Abbreviations come again ("npr.", "ca."): a join made before answers for their class.
  TNvLClassifyMemo Joined;
  for (std::size_t I = Words.size(); I-- > 0;) {
    TNvLWord W = Words[I];
    if (Done.size() >= 2 && IsAbbreviationCandidate(W) &&
        IsPunctuationText(Done.back(), Text, u".") &&
        AbbreviationFollows(TRebuiltView{Done, I + 1}, I + 2, Text)) {
      W.Length += 1;
      Joined.Classify(W, Text);
      W.Flags |= wfAbbreviation;
      Done.pop_back();
    }
    Done.push_back(W);
  }
  // The old list's buffer becomes the next join's.
  std::reverse(Done.begin(), Done.end());
  Words.swap(Done);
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

// Elided words (l'home, l'ONU, rock'n'roll) are one word over their apostrophes. A word that
// grows over a long chain of them is classified from the summaries of the chain.
void JoinApostrophes(TNvLWordList& L, std::u16string_view Text, TNvLRunSlot Slot,
                     TNvLWordArray& Done) {
  TNvLWordArray& Words = L.Words;
  struct TScope {
    const TNvLRunCache*& Active;
    ~TScope() { Active = nullptr; }
  } Scope{Slot.Active};
  // Until a join is made the entries seen are those of the list as it is: with no apostrophe
  // between two words in it, nothing is joined.
  bool Any = false;
  for (std::size_t I = 0; I + 2 < Words.size() && !Any; ++I) {
    Any =
        Words[I].Kind == wkWord && IsApostrophe(Words[I + 1], Text) && Words[I + 2].Kind == wkWord;
  }
  if (!Any) return;
  Done.clear();
  Done.reserve(Words.size());
  for (std::size_t I = Words.size(); I-- > 0;) {
    if (!(Done.size() >= 2 && Words[I].Kind == wkWord && IsApostrophe(Done.back(), Text) &&
          Done[Done.size() - 2].Kind == wkWord)) {
      Done.push_back(Words[I]);
      continue;
    }
    // A chain of joins: the word at I grows over the apostrophe and the word behind it (Tail),
    // and so on towards the front while a word and an apostrophe stand in front of it and it
    // stays a word. A word the next join takes up is only asked what that join reads (whether
    // it is still a word, and whether it is capitalised without lowercase letters), from the
    // summaries when they answer at once.
    const TNvLWord Tail = Done[Done.size() - 2];
    bool TailUpperOnly = (Tail.Flags & wfFirstUpper) != 0 && (Tail.Flags & wfLower) == 0;
    // What the word at I grows over: the apostrophe and the word behind it.
    std::int32_t Behind = Done.back().Length + Tail.Length;
    Done.pop_back();
    Done.pop_back();
    for (;;) {
      TNvLWord W = Words[I];
      W.Length += Behind;
      const char16_t* First = Text.data() + W.Start;
      const char16_t* Last = First + W.Length;
      const bool More = I >= 2 && IsApostrophe(Words[I - 1], Text) && Words[I - 2].Kind == wkWord;
      if (W.Length > RunCacheThreshold && Slot.Active == nullptr && Slot.Storage &&
          Slot.Storage->Covers(First, Last)) {
        // The summaries of the run just refined, made from this very text, answer for it.
        Slot.Active = Slot.Storage.get();
      }
      if (W.Length > RunCacheThreshold &&
          (Slot.Active == nullptr || !Slot.Active->Covers(First, Last))) {
        // The chain of words and apostrophes that ends here, as far back as it could reach.
        std::size_t J = I;
        while (J >= 2 && IsApostrophe(Words[J - 1], Text) && Words[J - 2].Kind == wkWord) J -= 2;
        if (!Slot.Storage) Slot.Storage = std::make_unique<TNvLRunCache>();
        Slot.Storage->Build(Text.data() + Words[J].Start, Last);
        Slot.Active = Slot.Storage.get();
      }
      if (More && W.Length > RunCacheThreshold) {
        // The classes of its units tell digits alone (the flags' one use there) as its flags do.
        const TNvLRunCache& Run = *Slot.Active;
        const std::uint16_t Classes = Run.ClassesOf(Run.At(First), Run.At(Last));
        if (NoTokenOverRun(Run, First, Last, Classes)) {
          TailUpperOnly = UnitClassFlag(*First) == wfUpper && (Classes & wfLower) == 0;
          Behind = Words[I - 1].Length + W.Length;
          I -= 2;
          continue;
        }
      }
      Classify(W, Text);
      if (TailUpperOnly) W.Flags |= wfElision;
      if (More && W.Kind == wkWord) {
        TailUpperOnly = (W.Flags & wfFirstUpper) != 0 && (W.Flags & wfLower) == 0;
        Behind = Words[I - 1].Length + W.Length;
        I -= 2;
        continue;
      }
      Done.push_back(W);
      break;
    }
  }
  // The old list's buffer becomes the next join's.
  std::reverse(Done.begin(), Done.end());
  Words.swap(Done);
}

}  // namespace

void TNvLWordList::PostProcess(std::u16string_view Text, const TNvLSpecialWordList* SpecialWords) {
  if (Words.empty()) return;
  SplitTrailingPunctuation(*this, Text);
  MarkPunctuationRuns(*this, Text);
  JoinAbbreviations(*this, Text, FRebuilt);
  CountSentenceBreaks(*this, Text);
  if ((Options & woApostrophe) != 0)
    JoinApostrophes(*this, Text, {FRunStorage, FRunCache}, FRebuilt);
  MarkSpecialWords(*this, Text, SpecialWords);
}

}  // namespace Norvik::Lang
