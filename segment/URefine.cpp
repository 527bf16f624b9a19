#include <algorithm>
#include <vector>

#include "segment/URecognizeSpecial.h"
#include "segment/URunCache.h"
#include "segment/USegment.h"

namespace Norvik::Lang {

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

using TLeadingMemo = TNvLWordList::TLeadingMemo;
using TLeadingSpan = TNvLWordList::TLeadingSpan;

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
// Leading: what pass 3 has found so far for the entries that end where E ends.
TPassAction RunPass(int Pass, const TNvLWord& E, std::u16string_view Text, std::int32_t Known,
                    TLeadingMemo& Leading) {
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
      // Every cut in a run of break characters brings the rest of the run here again with the
      // same end; positions already found to start no token are not asked again.
      if (!(First < Last - 1 && IsBreakChar(*First))) return {};
      const auto At = [&](const char16_t* P) { return static_cast<std::int32_t>(P - Text.data()); };
      const char16_t* End = nullptr;
      TLeadingSpan& Known3 = Leading[At(Last)];
      const char16_t* Q = First + 1;
      if (Known3.Lo <= At(Q) && At(Q) <= Known3.Hi) {
        Q = Text.data() + Known3.Hi;
      } else {
        if (Recognized(Q, Last, E.Owner, End)) return CutAt(Q);
        Known3 = {At(Q), At(Q)};
      }
      // Known3: no token starts in [Lo, Hi], and the units in front of them are break characters.
      while (Q < Last - 1 && IsBreakChar(*Q)) {
        ++Q;
        if (Recognized(Q, Last, E.Owner, End)) return CutAt(Q);
        Known3.Hi = At(Q);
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
// The entries being refined are held in a linked list, so a part is inserted in constant time
// wherever it goes. A pass does nothing to an entry that is not splittable, and such an entry
// never becomes splittable again (only the entry being cut changes); the passes step only over
// the splittable entries, the others being skipped along pointers that are shortened as they are
// followed.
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

  FLeadingMemo.clear();
  constexpr std::int32_t None = -1;
  std::vector<TRefineNode>& Nodes = FRefineNodes;
  Nodes.clear();
  for (auto I = static_cast<std::size_t>(N); I < Words.size(); ++I) {
    const auto Id = static_cast<std::int32_t>(Nodes.size());
    const std::int32_t Next = I + 1 < Words.size() ? Id + 1 : None;
    Nodes.push_back({Words[I], Next, Next, Splittable(Words[I])});
  }
  // The first splittable node at or after Id (None: the end of the list).
  auto FindSplittable = [&Nodes](std::int32_t Id) {
    std::int32_t Found = Id;
    while (Found != None && !Nodes[static_cast<std::size_t>(Found)].Split) {
      Found = Nodes[static_cast<std::size_t>(Found)].Skip;
    }
    while (Id != Found) {
      TRefineNode& Node = Nodes[static_cast<std::size_t>(Id)];
      const std::int32_t Following = Node.Skip;
      Node.Skip = Found;
      Id = Following;
    }
    return Found;
  };
  auto Unsplittable = [&Nodes](std::int32_t Id) {
    TRefineNode& Node = Nodes[static_cast<std::size_t>(Id)];
    Node.Split = false;
    Node.Skip = Node.Next;
  };
  std::vector<TRefineFrame>& Stack = FRefineStack;
  Stack.clear();
  // Inserts Entry behind node After and refines it; returns the new node.
  auto Nest = [&](TNvLWord Entry, std::int32_t After) {
    std::int32_t RecognizedEnd = 0;
    ClassifyEntry(Entry, Text, RecognizedEnd);
    const auto Id = static_cast<std::int32_t>(Nodes.size());
    const bool Split = Splittable(Entry);
    const std::int32_t Next = Nodes[static_cast<std::size_t>(After)].Next;
    Nodes.push_back({Entry, Next, Next, Split});
    TRefineNode& Prev = Nodes[static_cast<std::size_t>(After)];
    Prev.Next = Id;
    if (!Prev.Split) Prev.Skip = Id;
    if (Split) Stack.push_back({Id, 1, Id, 0, 0, RecognizedEnd});
    return Id;
  };
  Stack.push_back({0, 1, 0, 0, 0, FirstEnd});
  while (!Stack.empty()) {
    TRefineFrame& F = Stack.back();
    if (F.MiddleLength > 0) {
      const TNvLWord Middle{this, F.MiddleStart, F.MiddleLength, wkWord, 0, 0};
      F.MiddleLength = 0;
      const std::size_t Frame = Stack.size() - 1;
      const std::int32_t Id = Nest(Middle, F.I);  // may grow Stack
      Stack[Frame].I = Id;
      continue;
    }
    // The next splittable entry at or after F.I, or the end of the pass.
    const std::int32_t Next = F.I == None ? None : FindSplittable(F.I);
    if (Next == None) {
      if (++F.Pass > 5) {
        Stack.pop_back();
      } else {
        F.I = F.N;
      }
      continue;
    }
    F.I = Next;
    TNvLWord& E = Nodes[static_cast<std::size_t>(F.I)].W;
    // Pass 1 at the frame's own entry asks what its classification has just asked.
    const std::int32_t Known = (F.Pass == 1 && F.I == F.N) ? F.FirstEnd : -1;
    const TPassAction A = RunPass(F.Pass, E, Text, Known, FLeadingMemo);
    const std::int32_t Start = E.Start;
    const std::int32_t End = E.Start + E.Length;
    switch (A.What) {
      case TPassAction::None:
        F.I = Nodes[static_cast<std::size_t>(F.I)].Next;
        break;
      case TPassAction::Cut: {
        E.Length = A.At - Start;
        Classify(E, Text);
        if (!Splittable(E)) Unsplittable(F.I);
        const std::size_t Frame = Stack.size() - 1;
        const std::int32_t Right = Nest(TNvLWord{this, A.At, End - A.At, wkWord, 0, 0}, F.I);
        Stack[Frame].I = Right;
        break;
      }
      case TPassAction::Enclose: {
        E.Length = A.At;
        Classify(E, Text);
        if (!Splittable(E)) Unsplittable(F.I);
        F.MiddleStart = Start + A.At;
        F.MiddleLength = End - Start - 2 * A.At;
        const std::int32_t Open = F.I;
        Nest(TNvLWord{this, End - A.At, A.At, wkWord, 0, 0}, Open);
        break;
      }
    }
  }
  Words.resize(static_cast<std::size_t>(N));
  for (std::int32_t Id = 0; Id != None; Id = Nodes[static_cast<std::size_t>(Id)].Next) {
    Words.push_back(Nodes[static_cast<std::size_t>(Id)].W);
  }
}

}  // namespace Norvik::Lang
