#include <algorithm>
#include <vector>

#include "reference/URecognizeSpecial.h"
#include "reference/URunCache.h"
#include "reference/USegment.h"

namespace Norvik::LangReference {

namespace {

// A word with punctuation, separators, symbols or other non-letters may still be cut.
constexpr std::uint16_t SplittableMask = wfPunctuation | wfSeparator | wfSymbol | wfOther;

bool Splittable(const TNvLWord& W) noexcept {
  return W.Kind == wkWord && W.Length > 1 && (W.Flags & SplittableMask) != 0;
}

std::int32_t Place(TNvLWordArray& Words, std::u16string_view Text, TNvLWord Entry,
                   std::int32_t Index, std::int32_t& RecognizedEnd) {
  ClassifyEntry(Entry, Text, RecognizedEnd);
  if (Index < 0 || static_cast<std::size_t>(Index) >= Words.size()) {
    Words.push_back(Entry);
    return static_cast<std::int32_t>(Words.size() - 1);
  }
  Words.insert(Words.begin() + Index, Entry);
  return Index;
}

// What a refinement pass does to one entry.
struct TPassAction {
  enum { None, Cut, Enclose } What = None;
  std::int32_t At = 0;  // Cut: position of the cut; Enclose: width of the delimiters
};

bool Recognized(const char16_t* First, const char16_t* Last, const TNvLWordList* Owner,
                const char16_t*& End) noexcept {
  TNvLWordKind Kind = wkWord;
  std::uint16_t Flags = 0;
  End = RecognizeSpecial(First, Last, Kind, Owner, Flags);
  return End != First;
}

// An address in angle brackets ("<ime@primer.si>", "<http://primer.si/pot/>"), the delimiters
// RFC 3986 appendix C recommends: the position of the closing ">" when everything between the
// brackets is one URL or e-mail address, else null. The search ends at the next "<", so a run of
// brackets is looked at once, not once for every bracket.
const char16_t* BracketedAddressEnd(const char16_t* First, const char16_t* Last,
                                    const TNvLWordList* Owner) noexcept {
  if (Last - First < 3 || *First != u'<') return nullptr;
  const char16_t* Close = First + 1;
  while (Close < Last && *Close != u'>' && *Close != u'<') ++Close;
  if (Close == Last || *Close != u'>' || Close == First + 1) return nullptr;
  TNvLWordKind Kind = wkWord;
  std::uint16_t Flags = 0;
  const char16_t* End = RecognizeSpecial(First + 1, Close, Kind, Owner, Flags);
  if (End != Close || Kind != wkSpecial || Flags != scURL) return nullptr;
  return Close;
}

// Known: where the dispatcher ends over the whole entry, when that is already known (else -1).
TPassAction RunPass(int Pass, const TNvLWord& E, std::u16string_view Text,
                    std::int32_t Known) noexcept {
  const char16_t* First = Text.data() + E.Start;
  const char16_t* Last = First + E.Length;
  auto CutAt = [&](const char16_t* Q) {
    // Both parts must keep at least one code unit.
    if (Q <= First || Q >= Last) return TPassAction{};
    return TPassAction{TPassAction::Cut, static_cast<std::int32_t>(Q - Text.data())};
  };
  switch (Pass) {
    case 1: {  // a special token at the start
      if (const char16_t* Close = BracketedAddressEnd(First, Last, E.Owner)) {
        // The brackets and the address each stand alone; what follows the ">" is cut off.
        if (Close + 1 < Last) return CutAt(Close + 1);
        return TPassAction{TPassAction::Enclose, 1};
      }
      const char16_t* End = nullptr;
      if (Known >= 0) {
        End = Text.data() + Known;
        if (End != First) return CutAt(End);
      } else if (Recognized(First, Last, E.Owner, End)) {
        return CutAt(End);
      }
      return {};
    }
    case 2: {  // enclosing delimiters
      if (E.Length <= 2) return {};
      const std::u16string_view W(First, E.Length);
      for (std::size_t I = 0; I < OpenDelimiters.size(); ++I) {
        const std::size_t L = OpenDelimiters[I].size();
        if (2 * L >= W.size()) return {};
        if (W.substr(0, L) != OpenDelimiters[I]) continue;
        if (W.substr(W.size() - L) == CloseDelimiters[I]) {
          return TPassAction{TPassAction::Enclose, static_cast<std::int32_t>(L)};
        }
        if (L == 1) return {};
      }
      return {};
    }
    case 3: {  // a special token behind leading break characters
      for (const char16_t* Q = First; Q < Last - 1 && IsBreakChar(*Q);) {
        ++Q;
        const char16_t* End = nullptr;
        if (Recognized(Q, Last, E.Owner, End)) return CutAt(Q);
      }
      return {};
    }
    case 4:  // a leading break character
      if (IsBreakChar(*First)) return CutAt(First + 1);
      return {};
    default:  // the first break character
      for (const char16_t* Q = First; Q < Last; ++Q) {
        if (IsBreakChar(*Q)) return CutAt(Q);
      }
      return {};
  }
}

}  // namespace

std::int32_t TNvLWordList::InsertWord(std::u16string_view Text, TNvLWord Entry,
                                      std::int32_t Index) {
  std::int32_t RecognizedEnd = 0;
  const std::int32_t N = Place(Words, Text, Entry, Index, RecognizedEnd);
  if (Splittable(Words[N])) Refine(Text, N, RecognizedEnd);
  return N;
}

// The five refinement passes over the entries from N on. Every part cut off is inserted with
// InsertWord, which refines it in turn before the pass goes on; that nesting runs on an explicit
// stack, so a long run of break characters cannot exhaust the (host's) thread stack.
//
// A pass does nothing to an entry that is not splittable, and such an entry never becomes
// splittable again (only the entry being cut changes). So the passes step only over the positions
// of the splittable entries, kept sorted in Split; otherwise every cut would make every pass walk
// all the parts of the run again.
void TNvLWordList::Refine(std::u16string_view Text, std::int32_t N, std::int32_t FirstEnd) {
  // A long run gets its summaries for the time it is refined.
  struct TRunScope {
    const TNvLRunCache*& Active;
    bool Set;
    ~TRunScope() {
      if (Set) Active = nullptr;
    }
  } RunScope{FRunCache, false};
  if (Words[N].Length > RunCacheThreshold && FRunCache == nullptr) {
    if (!FRunStorage) FRunStorage = std::make_unique<TNvLRunCache>();
    const char16_t* First = Text.data() + Words[N].Start;
    FRunStorage->Build(First, First + Words[N].Length);
    FRunCache = FRunStorage.get();
    RunScope.Set = true;
  }

  using TFrame = TRefineFrame;
  std::vector<TFrame>& Stack = FRefineStack;
  std::vector<std::int32_t>& Split = FRefineSplit;
  Stack.clear();
  Split.clear();
  for (auto I = static_cast<std::size_t>(N); I < Words.size(); ++I) {
    if (Splittable(Words[I])) Split.push_back(static_cast<std::int32_t>(I));
  }
  auto Nest = [&](TNvLWord Entry, std::int32_t Index) {
    std::int32_t RecognizedEnd = 0;
    const std::int32_t C = Place(Words, Text, Entry, Index, RecognizedEnd);
    auto It = std::lower_bound(Split.begin(), Split.end(), C);
    for (auto J = It; J != Split.end(); ++J) ++*J;
    if (Splittable(Words[C])) {
      Split.insert(It, C);
      Stack.push_back({C, 1, C, 0, 0, RecognizedEnd});
    }
  };
  auto Unsplittable = [&](std::int32_t I) {
    auto It = std::lower_bound(Split.begin(), Split.end(), I);
    if (It != Split.end() && *It == I) Split.erase(It);
  };
  Stack.push_back({N, 1, N, 0, 0, FirstEnd});
  while (!Stack.empty()) {
    TFrame& F = Stack.back();
    if (F.MiddleLength > 0) {
      const TNvLWord Middle{this, F.MiddleStart, F.MiddleLength, wkWord, 0, 0};
      F.MiddleLength = 0;
      F.I += 1;
      Nest(Middle, F.I);
      continue;
    }
    // The next splittable entry at or after F.I, or the end of the pass.
    const auto Next = std::lower_bound(Split.begin(), Split.end(), F.I);
    if (Next == Split.end()) {
      if (++F.Pass > 5) {
        Stack.pop_back();
      } else {
        F.I = F.N;
      }
      continue;
    }
    F.I = *Next;
    TNvLWord& E = Words[F.I];
    // Pass 1 at the frame's own entry asks what its classification has just asked.
    const std::int32_t Known = (F.Pass == 1 && F.I == F.N) ? F.FirstEnd : -1;
    const TPassAction A = RunPass(F.Pass, E, Text, Known);
    const std::int32_t Start = E.Start;
    const std::int32_t End = E.Start + E.Length;
    switch (A.What) {
      case TPassAction::None:
        ++F.I;
        break;
      case TPassAction::Cut:
        E.Length = A.At - Start;
        Classify(E, Text);
        if (!Splittable(E)) Unsplittable(F.I);
        F.I += 1;
        Nest(TNvLWord{this, A.At, End - A.At, wkWord, 0, 0}, F.I);
        break;
      case TPassAction::Enclose:
        E.Length = A.At;
        Classify(E, Text);
        if (!Splittable(E)) Unsplittable(F.I);
        F.MiddleStart = Start + A.At;
        F.MiddleLength = End - Start - 2 * A.At;
        Nest(TNvLWord{this, End - A.At, A.At, wkWord, 0, 0}, F.I + 1);
        break;
    }
  }
}

}  // namespace Norvik::LangReference
