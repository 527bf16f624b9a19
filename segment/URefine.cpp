#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "segment/UCharClass.h"
#include "segment/URecognizeSpecial.h"
#include "segment/URefineState.h"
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

using TLeadingSpan = TNvLRefineState::TLeadingSpan;

// What a refinement pass does to one entry.
struct TPassAction {
  enum { None, Cut, Enclose } What = None;
  std::int32_t At = 0;  // Cut: position of the cut; Enclose: width of the delimiters
};

// The first units of OpenDelimiters as a bit set; all of them are below U+0100.
constexpr bool OpenersBelow256() noexcept {
  for (std::u16string_view D : OpenDelimiters) {
    if (D[0] >= 0x100) return false;
  }
  return true;
}
static_assert(OpenersBelow256());
constexpr std::array<bool, 256> MakeOpeners() noexcept {
  std::array<bool, 256> Opens{};
  for (std::u16string_view D : OpenDelimiters) Opens[D[0]] = true;
  return Opens;
}
constexpr std::array<bool, 256> Openers = MakeOpeners();

constexpr bool OpensDelimiter(char16_t U) noexcept { return U < 0x100 && Openers[U]; }

// The width of the delimiters that enclose the word [First, First + Length), or 0.
// The pairs are tried in their order; the first pair is two units wide, so a word of four units
// or fewer is never enclosed.
[[gnu::always_inline]] inline std::int32_t EnclosingWidth(const char16_t* First,
                                                          std::int32_t Length) noexcept {
  if (Length <= 4 || !OpensDelimiter(*First)) return 0;
  const char16_t Back = First[Length - 1];
  if (First[1] == u'*' && First[Length - 2] == u'*') {
    if ((*First == u'(' && Back == u')') || (*First == u'/' && Back == u'/')) return 2;
  }
  switch (*First) {
    case u'(':
      return Back == u')' ? 1 : 0;
    case u'[':
      return Back == u']' ? 1 : 0;
    case u'{':
      return Back == u'}' ? 1 : 0;
    case u'<':
      return Back == u'>' ? 1 : 0;
    case u'"':
      return Back == u'"' ? 1 : 0;
    case u'\'':
      return Back == u'\'' ? 1 : 0;
    case u'\u00AB':
      return Back == u'\u00BB' ? 1 : 0;
    default:
      return 0;
  }
}

// EnclosingWidth follows the delimiter table.
constexpr bool DelimitersAsTabled() noexcept {
  if (OpenDelimiters.size() != 9 || OpenDelimiters[0] != u"(*" || OpenDelimiters[1] != u"/*" ||
      CloseDelimiters[0] != u"*)" || CloseDelimiters[1] != u"*/") {
    return false;
  }
  constexpr std::u16string_view Opens = u"([{<\"'\u00AB";
  constexpr std::u16string_view Closes = u")]}>\"'\u00BB";
  for (std::size_t I = 2; I < OpenDelimiters.size(); ++I) {
    if (OpenDelimiters[I].size() != 1 || CloseDelimiters[I].size() != 1) return false;
    if (OpenDelimiters[I][0] != Opens[I - 2] || CloseDelimiters[I][0] != Closes[I - 2])
      return false;
  }
  return true;
}
static_assert(DelimitersAsTabled());

// Whether pass 3's findings so far (Known3, for the entries that end where E ends) already show
// that no special token starts behind E's leading break characters; E begins with one.
bool NoLeadingToken(const TNvLWord& E, std::u16string_view Text,
                    const TLeadingSpan& Known3) noexcept {
  if (E.Length <= 1) return true;
  const std::int32_t Last = E.Start + E.Length;
  const std::int32_t Q = E.Start + 1;
  if (!(Known3.Lo <= Q && Q <= Known3.Hi)) return false;
  return Known3.Hi >= Last - 1 ||
         !CharClass::IsBreakUnit(Text[static_cast<std::size_t>(Known3.Hi)]);
}

bool Recognized(const char16_t* First, const char16_t* Last, const TNvLWordList* Owner,
                const char16_t*& End) noexcept {
  TNvLWordKind Kind = wkWord;
  std::uint16_t Flags = 0;
  End = RecognizeSpecial(First, Last, Kind, Owner, Flags);
  return End != First;
}

using TFlagsBehind = TNvLRefineState::TFlagsBehind;

// Recognized for pass 3, which keeps what it reads of the part (in Behind, the record at the
// part's key; none kept when null): the part is most often cut off next and classified.
bool RecognizedBehind(const char16_t* First, const char16_t* Last, const TNvLWordList* Owner,
                      std::int32_t EndKey, std::uint32_t Refinement,
                      TFlagsBehind* Behind) noexcept {
  const std::uint16_t CharFlags = GetCharFlags(First, Last, Owner);
  TNvLWordKind Kind = wkWord;
  std::uint16_t Flags = 0;
  const char16_t* End = RecognizeSpecialWithFlags(First, Last, Kind, Owner, CharFlags, Flags);
  if (Behind != nullptr) {
    *Behind = {EndKey, Refinement, static_cast<std::int32_t>(End - First), CharFlags, Flags, Kind};
  }
  return End != First;
}

// Pass 3 on an entry that begins with a break character, answered when the entry is renewed if
// that takes one look: the unit behind the break character ends the pass's scan (it is the last
// unit, or no break character), so the pass finds nothing unless a token starts there. Records
// what the pass would (Known3, and the part's flags in R) and returns true when it finds nothing;
// false when the pass must be asked. Key: E's key.
bool LeadingTokenRuledOut(const TNvLWord& E, std::int32_t Key, std::u16string_view Text,
                          TLeadingSpan& Known3, TNvLRefineState& R) noexcept {
  const char16_t* First = Text.data() + E.Start;
  const char16_t* Last = First + E.Length;
  const char16_t* Q = First + 1;
  if (Q >= Last || (Q < Last - 1 && CharClass::IsBreakUnit(*Q))) return false;
  const auto At = static_cast<std::int32_t>(Q - Text.data());
  TFlagsBehind* Behind = R.KeepBehind ? &R.FlagsBehind[static_cast<std::size_t>(Key + 1)] : nullptr;
  bool Token = false;
  if (Q == Last - 1 && *Q < 128) {
    // One unit behind the break character: its table has the answer.
    const TNvLUnitWord& T = AsciiUnitWords()[*Q];
    Token = T.Token;
    if (Behind != nullptr) {
      *Behind = {Key + E.Length,
                 R.Refinement,
                 Token ? 1 : 0,
                 T.CharFlags,
                 Token ? T.Flags : std::uint16_t{0},
                 Token ? T.Kind : wkWord};
    }
  } else {
    Token = RecognizedBehind(Q, Last, E.Owner, Key + E.Length, R.Refinement, Behind);
  }
  if (Token) {
    R.TokenBehind = {Key + 1, Key + E.Length};  // the pass cuts there without asking again
    return false;
  }
  Known3 = {At, At};
  return true;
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
// Known3: what pass 3 has found so far for the entries that end where E ends.
// Key: E's key; R: where pass 3 keeps the flags it reads.
TPassAction RunPass(int Pass, const TNvLWord& E, std::int32_t Key, std::u16string_view Text,
                    std::int32_t Known, TLeadingSpan& Known3, TNvLRefineState& R) {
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
    case 2:  // enclosing delimiters
      if (const std::int32_t L = EnclosingWidth(First, E.Length)) {
        return TPassAction{TPassAction::Enclose, L};
      }
      return {};
    case 3: {  // a special token behind leading break characters
      // Every cut in a run of break characters brings the rest of the run here again with the
      // same end; positions already found to start no token are not asked again.
      if (!(First < Last - 1 && CharClass::IsBreakUnit(*First))) return {};
      const auto At = [&](const char16_t* P) { return static_cast<std::int32_t>(P - Text.data()); };
      const auto KeyOf = [&](const char16_t* P) {
        return static_cast<std::size_t>(Key + static_cast<std::int32_t>(P - First));
      };
      const std::int32_t EndKey = Key + E.Length;
      const auto BehindAt = [&](const char16_t* P) {
        return R.KeepBehind ? &R.FlagsBehind[KeyOf(P)] : nullptr;
      };
      const char16_t* Q = First + 1;
      if (Known3.Lo <= At(Q) && At(Q) <= Known3.Hi) {
        Q = Text.data() + Known3.Hi;
      } else {
        if ((R.TokenBehind.Key == Key + 1 && R.TokenBehind.EndKey == EndKey) ||
            RecognizedBehind(Q, Last, E.Owner, EndKey, R.Refinement, BehindAt(Q))) {
          return CutAt(Q);
        }
        Known3 = {At(Q), At(Q)};
      }
      // Known3: no token starts in [Lo, Hi], and the units in front of them are break characters.
      while (Q < Last - 1 && CharClass::IsBreakUnit(*Q)) {
        ++Q;
        if (RecognizedBehind(Q, Last, E.Owner, EndKey, R.Refinement, BehindAt(Q))) {
          return CutAt(Q);
        }
        Known3.Hi = At(Q);
      }
      return {};
    }
    case 4:  // a leading break character
      if (CharClass::IsBreakUnit(*First)) return CutAt(First + 1);
      return {};
    default:  // the first break character
      for (const char16_t* Q = First; Q < Last; ++Q) {
        if (CharClass::IsBreakUnit(*Q)) return CutAt(Q);
      }
      return {};
  }
}

using TNode = TNvLRefineState::TNode;

// ClassifyEntry for a word of two or three units, through the memo of short parts.
[[gnu::noinline]] void ClassifyShort(TNvLWord& W, std::u16string_view Text, std::int32_t& End,
                                     TNvLRefineState& R) noexcept {
  // The units, the length and the option: the key of a short part.
  const char16_t* First = Text.data() + W.Start;
  std::uint64_t Key = std::uint64_t{First[0]} | std::uint64_t{First[1]} << 16;
  if (W.Length == 3) Key |= std::uint64_t{First[2]} << 32 | std::uint64_t{1} << 48;
  if (W.Owner != nullptr && (W.Owner->Options & woApostrophe) != 0) Key |= std::uint64_t{1} << 49;
  Key |= std::uint64_t{1} << 50;
  // The top bits of a multiplicative hash pick the place.
  constexpr int PlaceBits = std::countr_zero(std::tuple_size_v<decltype(R.ShortClasses)>);
  TNvLRefineState::TShortClass& Slot =
      R.ShortClasses[static_cast<std::size_t>((Key * 0x9E3779B97F4A7C15u) >> (64 - PlaceBits))];
  if (Slot.Key == Key) {
    W.Kind = Slot.Kind;
    W.Flags = Slot.Flags;
    End = W.Start + Slot.TokenLength;
    return;
  }
  ClassifyEntry(W, Text, End);
  Slot = {Key, W.Kind, static_cast<std::uint8_t>(End - W.Start), W.Flags};
}

// ClassifyEntry, with a word of one unit below U+0080 read from its table at once.
[[gnu::always_inline]] inline void ClassifyPart(TNvLWord& W, std::u16string_view Text,
                                                std::int32_t& End, TNvLRefineState& R,
                                                bool NoToken = false) noexcept {
  const char16_t U = Text[static_cast<std::size_t>(W.Start)];
  if (W.Length == 1 && U < 128 && W.Kind == wkWord) {
    const TNvLUnitWord& T = AsciiUnitWords()[U];
    W.Kind = T.Kind;
    W.Flags = T.Flags;
    End = W.Start + (T.Token ? 1 : 0);
    return;
  }
  if (W.Length <= 3 && W.Length >= 2 && W.Kind == wkWord && !NoToken) {
    ClassifyShort(W, Text, End, R);
    return;
  }
  ClassifyEntry(W, Text, End, NoToken);
}

// The passes that may act on a splittable node's entry as it is now, a bit per pass. The passes
// that cheap tests of its text already rule out (its first unit, its delimiters, pass 3's
// findings so far) are left out (RecognizedEnd: where the dispatcher ended over the entry, -1
// when not known; NoBreak: the entry is known to hold no break character).
[[gnu::always_inline]] inline unsigned PassMask(const TNode& Node, std::int32_t RecognizedEnd,
                                                bool NoBreak, std::u16string_view Text,
                                                TNvLRefineState& R) noexcept {
  unsigned Mask = 0;
  const char16_t U = Text[static_cast<std::size_t>(Node.W.Start)];
  const bool Break = CharClass::IsBreakUnit(U);
  TLeadingSpan& Known3 = R.LeadingAt[static_cast<std::size_t>(Node.Key + Node.W.Length)];
  if (RecognizedEnd != Node.W.Start || U == u'<') Mask |= 1u;  // a token, or an address
  if (Node.W.Length > 4 && OpensDelimiter(U) &&
      EnclosingWidth(Text.data() + Node.W.Start, Node.W.Length) != 0) {
    Mask |= 2u;
  }
  // With nothing for passes 1 and 2 to do, pass 3 sees the entry as it is now, so it may be
  // answered here: a step of the refinement less for most letters behind punctuation.
  if (Break && !NoLeadingToken(Node.W, Text, Known3) &&
      (Mask != 0 || !LeadingTokenRuledOut(Node.W, Node.Key, Text, Known3, R))) {
    Mask |= 4u;
  }
  if (Break) Mask |= 8u;  // a leading break character
  // The first break character cuts nothing when it is the first unit.
  if (!Break && !NoBreak) Mask |= 16u;
  return Mask;
}

// Makes the node at Key for the word [Start, Start + Length), a part cut off an entry, and
// classifies it; returns where the dispatcher ended over it.
[[gnu::always_inline]] inline std::int32_t MakeNode(TNode& Node, TNvLWordList* Owner,
                                                    std::int32_t Key, std::int32_t Start,
                                                    std::int32_t Length, std::u16string_view Text,
                                                    TNvLRefineState& R) {
  // Pass 3 may already have found that no token starts here before the entry's end.
  const TLeadingSpan& Known3 = R.LeadingAt[static_cast<std::size_t>(Key + Length)];
  const bool NoToken = Known3.Lo <= Start && Start <= Known3.Hi;
  Node.W.Owner = Owner;
  Node.W.Start = Start;
  Node.W.Length = Length;
  Node.W.Kind = wkWord;
  Node.W.Flags = 0;
  Node.W.SentenceBreaks = 0;
  Node.Key = Key;
  std::int32_t RecognizedEnd = Start;
  const TFlagsBehind* Behind =
      R.KeepBehind ? &R.FlagsBehind[static_cast<std::size_t>(Key)] : nullptr;
  if (Length > 1 && Behind != nullptr && Behind->EndKey == Key + Length &&
      Behind->Refinement == R.Refinement) {
    // What pass 3 has read of the part, classified as ClassifyEntry would.
    Node.W.Flags = Behind->Flags;
    if (Behind->TokenLength > 0) {
      RecognizedEnd = Start + Behind->TokenLength;
      if (Behind->TokenLength == Length) {
        Node.W.Kind = Behind->TokenKind;
        Node.W.Flags = Behind->TokenFlags;
      }
    }
  } else {
    ClassifyPart(Node.W, Text, RecognizedEnd, R, NoToken);
  }
  return RecognizedEnd;
}

// Readies the records by key that every refinement keeps, for Keys keys.
[[gnu::always_inline]] inline void BeginRefinement(TNvLRefineState& R, std::int32_t Keys) {
  // Only the records up to Keys are read, so what earlier runs left behind them stays.
  const auto Spans = static_cast<std::size_t>(Keys) + 1;
  if (R.LeadingAt.size() < Spans) R.LeadingAt.resize(Spans);
  std::fill_n(R.LeadingAt.data(), Spans, TLeadingSpan{});
  R.TokenBehind = {};
  // A short run has few parts to spare classifying, not worth the records' upkeep.
  R.KeepBehind = Keys > RunCacheThreshold;
  if (R.KeepBehind && R.FlagsBehind.size() < static_cast<std::size_t>(Keys)) {
    R.FlagsBehind.resize(static_cast<std::size_t>(Keys));
  }
  if (R.KeepBehind && ++R.Refinement == 0) {
    // The count wrapped: the records of old refinements could pass for this one's.
    std::fill(R.FlagsBehind.begin(), R.FlagsBehind.end(), TFlagsBehind{});
    R.Refinement = 1;
  }
}

}  // namespace

std::int32_t TNvLWordList::InsertWord(std::u16string_view Text, TNvLWord Entry,
                                      std::int32_t Index) {
  if (Entry.Kind == wkWord && Entry.Length > RunCacheThreshold && FRunCache == nullptr) {
    return InsertLongRun(Text, Entry, Index);
  }
  std::int32_t RecognizedEnd = 0;
  const std::int32_t N = Place(Words, Text, Entry, Index, RecognizedEnd);
  if (Splittable(Words[N])) {
    if (!FRefine) FRefine = std::make_unique<TNvLRefineState>();
    if (static_cast<std::size_t>(N) + 1 != Words.size() || !RefineAlone(Text, N, RecognizedEnd)) {
      Refine(Text, N, RecognizedEnd);
    }
  }
  return N;
}

// A long run gets its summaries for the time it is classified and refined: the classification
// reads its flags from them instead of walking it once more.
[[gnu::noinline]] std::int32_t TNvLWordList::InsertLongRun(std::u16string_view Text, TNvLWord Entry,
                                                           std::int32_t Index) {
  struct TRunScope {
    const TNvLRunCache*& Active;
    ~TRunScope() { Active = nullptr; }
  } RunScope{FRunCache};
  if (!FRunStorage) FRunStorage = std::make_unique<TNvLRunCache>();
  const char16_t* First = Text.data() + Entry.Start;
  FRunStorage->Build(First, First + Entry.Length);
  FRunCache = FRunStorage.get();
  return InsertWord(Text, Entry, Index);
}

// The refinement of the list's last entry, when no part of it is left with work for a pass that
// comes before the one that made it: then every refinement nested in it only ever acts on the
// parts it cuts itself, and once a part's refinement is done, no pass of those it is nested in
// finds anything to do behind it. A part's refinement then depends on the part alone, not on
// the order the parts are refined in, so each part is refined on its own, without the frames and
// the pass sets of the general refinement: the part cut off in front first, then the rest.
// Returns false, with Words unchanged, when a part is left with work for an earlier pass (a
// token at the start of the part that pass 5 cuts off in front of a break character, say): the
// passes of the refinements it is nested in would come back to it, and the general refinement
// runs instead.
bool TNvLWordList::RefineAlone(std::u16string_view Text, std::int32_t N, std::int32_t FirstEnd) {
  TNvLRefineState& R = *FRefine;
  const std::array<TNvLUnitWord, 128>& Units = AsciiUnitWords();
  const TNvLWord Run = Words[static_cast<std::size_t>(N)];
  BeginRefinement(R, Run.Length);
  std::vector<TNvLRefineState::TAloneWork>& Work = R.AloneWork;
  Work.clear();
  // The parts are done in the order of the text: each goes to Words as it is done.
  Words.resize(static_cast<std::size_t>(N));
  // The passes that may act on a part as it is now, none for a part no pass can cut.
  const auto MaskOf = [Text, &R](const TNode& Node, std::int32_t RecognizedEnd, bool NoBreak) {
    return Splittable(Node.W) ? PassMask(Node, RecognizedEnd, NoBreak, Text, R) : 0u;
  };
  TNvLRefineState::TAloneWork I{{Run, 0}, FirstEnd, 0, 1};
  I.Bits = MaskOf(I.Node, FirstEnd, false);
  for (;;) {
    const unsigned Todo = I.Bits >> (I.From - 1);
    if (Todo == 0) {
      if (I.Bits != 0) {
        // Work for an earlier pass: the general refinement runs on the entry as it was.
        Words.resize(static_cast<std::size_t>(N));
        Words.push_back(Run);
        return false;
      }
      Words.push_back(I.Node.W);
      if (Work.empty()) break;
      I = Work.back();
      Work.pop_back();
      continue;
    }
    const int Pass = I.From + std::countr_zero(Todo);
    TNvLWord& E = I.Node.W;
    const std::int32_t Key = I.Node.Key;
    const char16_t* First = Text.data() + E.Start;
    TPassAction A;
    if (Pass == 4) {
      A = {TPassAction::Cut, E.Start + 1};  // the part begins with a break character
    } else if (Pass == 5) {
      // The first break character: the part does not begin with one.
      const char16_t* Q = First + 1;
      const char16_t* Last = First + E.Length;
      while (Q < Last && !CharClass::IsBreakUnit(*Q)) ++Q;
      if (Q < Last) A = {TPassAction::Cut, static_cast<std::int32_t>(Q - Text.data())};
    } else if (Pass == 1 && *First != u'<') {
      // A token at the start, where the part's classification found it to end (pass 1 is asked
      // only of a part as it was classified); no address in angle brackets.
      if (I.RecognizedEnd > E.Start && I.RecognizedEnd < E.Start + E.Length) {
        A = {TPassAction::Cut, I.RecognizedEnd};
      }
    } else {
      A = RunPass(Pass, E, Key, Text, Pass == 1 ? I.RecognizedEnd : -1,
                  R.LeadingAt[static_cast<std::size_t>(Key + E.Length)], R);
    }
    if (A.What == TPassAction::None) {
      I.Bits &= ~(1u << (Pass - 1));
      I.From = Pass + 1;
      continue;
    }
    const std::int32_t Start = E.Start;
    const std::int32_t End = E.Start + E.Length;
    std::int32_t LeftEnd = Start;
    unsigned LeftBits = 0;
    if (A.What == TPassAction::Cut) {
      E.Length = A.At - Start;
      if (E.Length == 1 && *First < 128) {
        // One unit: no pass cuts it.
        const TNvLUnitWord& T = Units[*First];
        E.Kind = T.Kind;
        E.Flags = T.Flags;
      } else {
        ClassifyPart(E, Text, LeftEnd, R);
        // What pass 5 cuts off in front of the first break character holds none.
        LeftBits = MaskOf(I.Node, LeftEnd, Pass == 5);
      }
      // The rest: in the place of the part cut off in front when that is done, else it waits.
      TNvLRefineState::TAloneWork* Rest = &I;
      if (LeftBits == 8u && E.Length == 2 && First[0] < 128 && First[1] < 128) {
        // Two units that only pass 4 cuts: each stands alone, as its table has it.
        for (const std::int32_t At : {Start, Start + 1}) {
          const TNvLUnitWord& T = Units[Text[static_cast<std::size_t>(At)]];
          Words.push_back({this, At, 1, T.Kind, T.Flags, 0});
        }
        LeftBits = 0;
      } else if (LeftBits == 0) {
        Words.push_back(E);
      } else {
        Rest = &Work.emplace_back();
      }
      Rest->RecognizedEnd =
          MakeNode(Rest->Node, this, Key + (A.At - Start), A.At, End - A.At, Text, R);
      Rest->Bits = MaskOf(Rest->Node, Rest->RecognizedEnd, false);
      Rest->From = 1;
      if (LeftBits == 0) continue;
    } else {
      // Enclosed: the delimiters and the middle part each stand alone.
      const std::int32_t Width = A.At;
      E.Length = Width;
      ClassifyPart(E, Text, LeftEnd, R);
      LeftBits = MaskOf(I.Node, LeftEnd, false);
      TNvLRefineState::TAloneWork& Close = Work.emplace_back();
      Close.RecognizedEnd =
          MakeNode(Close.Node, this, Key + (End - Width - Start), End - Width, Width, Text, R);
      Close.Bits = MaskOf(Close.Node, Close.RecognizedEnd, false);
      Close.From = 1;
      TNvLRefineState::TAloneWork& Middle = Work.emplace_back();
      Middle.RecognizedEnd =
          MakeNode(Middle.Node, this, Key + Width, Start + Width, End - Start - 2 * Width, Text, R);
      Middle.Bits = MaskOf(Middle.Node, Middle.RecognizedEnd, false);
      Middle.From = 1;
    }
    I.RecognizedEnd = LeftEnd;
    I.Bits = LeftBits;
    I.From = Pass + 1;
  }
  return true;
}

// The five refinement passes over the entries from N on. Every part cut off is inserted with
// InsertWord, which refines it in turn before the pass goes on; that nesting runs on an explicit
// stack, so a long run of break characters cannot exhaust the (host's) thread stack.
//
// The entries being refined are nodes kept by key (their place in the run), so a part is
// inserted in constant time wherever it goes. What a pass does to an entry depends on the
// entry's text alone, so once a pass has found nothing to do on an entry, it is not asked again
// until the entry is cut: every pass keeps the set of entries it may still act on, and a pass
// steps from one to the next of its set. Each entry is asked at most five times for every time
// it is cut, however deeply the refinements that sweep over it are nested.
void TNvLWordList::Refine(std::u16string_view Text, std::int32_t N, std::int32_t FirstEnd) {
  TNvLRefineState& R = *FRefine;  // made by InsertWord, the one caller
  auto ClassifyPart = [Text, &R](TNvLWord& W, std::int32_t& End) {
    Norvik::Lang::ClassifyPart(W, Text, End, R);
  };
  constexpr std::int32_t None = -1;
  std::vector<TNode>& Nodes = R.Nodes;
  std::int32_t Keys = 0;
  for (auto I = static_cast<std::size_t>(N); I < Words.size(); ++I) Keys += Words[I].Length;
  // Only the records at the nodes' keys are read, so what earlier runs left elsewhere stays.
  if (Nodes.size() < static_cast<std::size_t>(Keys)) Nodes.resize(static_cast<std::size_t>(Keys));
  std::int32_t NodeCount = 0;
  for (std::int32_t I = N, Key = 0; static_cast<std::size_t>(I) < Words.size(); ++I) {
    Nodes[static_cast<std::size_t>(Key)] = {Words[static_cast<std::size_t>(I)], Key};
    Key += Words[static_cast<std::size_t>(I)].Length;
    ++NodeCount;
  }
  BeginRefinement(R, Keys);
  R.PendingIn.assign(static_cast<std::size_t>(Keys), 0);
  for (auto& Set : R.Pending) Set.Reset(static_cast<std::size_t>(Keys));
  // A node's entry is new or has just been cut: every pass may act on it again, if any can
  // (PassMask). The node's sets are kept beside it, so only the sets it joins or leaves are
  // touched.
  //
  // The node made last (Lazy) keeps its bits in PendingIn alone, out of the sets: most often it is
  // cut at once, and its bits change before any pass looks past it. It joins its sets when the
  // next node is made; until then the sets are asked through Active and NextIn.
  std::int32_t Lazy = None;
  // By pass, a bit for each set that is not empty.
  unsigned NonEmpty = 0;
  auto Add = [&R, &NonEmpty](std::size_t P, std::size_t Key) noexcept {
    R.Pending[P].Insert(Key);
    NonEmpty |= 1u << P;
  };
  auto Remove = [&R, &NonEmpty](std::size_t P, std::size_t Key) noexcept {
    R.Pending[P].Erase(Key);
    if (R.Pending[P].Empty()) NonEmpty &= ~(1u << P);
  };
  // By pass, whether the pass may act on any node.
  auto Active = [&R, &Lazy, &NonEmpty]() noexcept {
    return NonEmpty | (Lazy != None ? R.PendingIn[static_cast<std::size_t>(Lazy)] : 0u);
  };
  auto NextIn = [&R, &Lazy](int P, std::int64_t From) noexcept {
    const std::int64_t K =
        R.Pending[static_cast<std::size_t>(P)].Next(static_cast<std::size_t>(From));
    if (Lazy != None && Lazy >= From && (K == None || Lazy < K) &&
        ((R.PendingIn[static_cast<std::size_t>(Lazy)] >> P) & 1) != 0) {
      return static_cast<std::int64_t>(Lazy);
    }
    return K;
  };
  auto Flush = [&R, &Lazy, &Add]() noexcept {
    if (Lazy == None) return;
    const auto Key = static_cast<std::size_t>(Lazy);
    for (unsigned Bits = R.PendingIn[Key]; Bits != 0; Bits &= Bits - 1) {
      Add(static_cast<std::size_t>(std::countr_zero(Bits)), Key);
    }
    Lazy = None;
  };
  auto Renew = [&R, Text, &Lazy, &Flush, &Add, &Remove](
                   const TNode& Node, std::int32_t RecognizedEnd, bool NoBreak = false,
                   bool MakeLazy = false) {
    const auto Key = static_cast<std::size_t>(Node.Key);
    if (!Splittable(Node.W)) {
      // No pass acts on it: out of every set, and not worth making the node made last.
      std::uint8_t& Was = R.PendingIn[Key];
      if (Was != 0 && Node.Key != Lazy) {
        for (unsigned Bits = Was; Bits != 0; Bits &= Bits - 1) {
          Remove(static_cast<std::size_t>(std::countr_zero(Bits)), Key);
        }
      }
      Was = 0;
      return;
    }
    const unsigned Mask = PassMask(Node, RecognizedEnd, NoBreak, Text, R);
    std::uint8_t& Was = R.PendingIn[Key];
    if (Node.Key == Lazy) {
      Was = static_cast<std::uint8_t>(Mask);
      return;
    }
    if (MakeLazy) {
      Flush();
      for (unsigned Bits = Was; Bits != 0; Bits &= Bits - 1) {
        Remove(static_cast<std::size_t>(std::countr_zero(Bits)), Key);
      }
      Was = static_cast<std::uint8_t>(Mask);
      Lazy = Node.Key;
      return;
    }
    for (unsigned Change = Was ^ Mask; Change != 0; Change &= Change - 1) {
      const auto P = static_cast<std::size_t>(std::countr_zero(Change));
      if ((Mask >> P) & 1u) {
        Add(P, Key);
      } else {
        Remove(P, Key);
      }
    }
    Was = static_cast<std::uint8_t>(Mask);
  };
  for (std::int32_t Key = 0; Key < Keys; Key += Nodes[static_cast<std::size_t>(Key)].W.Length) {
    Renew(Nodes[static_cast<std::size_t>(Key)], Key == 0 ? FirstEnd : -1);
  }
  std::vector<TNvLRefineState::TFrame>& Stack = R.Stack;
  Stack.clear();
  // Inserts the word [Start, Start + Length) (a part of node After's entry as it was) behind After
  // and refines it; returns the new node. InPlaceOf: a frame that the new entry's frame, if it
  // gets one, replaces (else -1).
  auto Nest = [&](std::int32_t Start, std::int32_t Length, std::int32_t After,
                  std::int64_t InPlaceOf = -1) {
    // The nodes cut from one entry keep their starts' distances as their keys'.
    const std::int32_t Key = After + (Start - Nodes[static_cast<std::size_t>(After)].W.Start);
    const std::int32_t Id = Key;
    // Classified where it stays.
    TNode& Node = Nodes[static_cast<std::size_t>(Key)];
    ++NodeCount;
    const std::int32_t RecognizedEnd = MakeNode(Node, this, Key, Start, Length, Text, R);
    Renew(Node, RecognizedEnd, false, true);
    if (Splittable(Node.W)) {
      // Field by field: a frame copied whole right after it is built stalls the copy.
      TNvLRefineState::TFrame& Frame =
          InPlaceOf >= 0 ? Stack[static_cast<std::size_t>(InPlaceOf)] : Stack.emplace_back();
      Frame.N = Id;
      // The passes with nothing to act on anywhere end at once, and nothing changes meanwhile.
      const unsigned First4 = Active() & 15u;
      Frame.Pass = First4 != 0 ? std::countr_zero(First4) + 1 : 5;
      Frame.Cursor = Key;
      Frame.Open = None;
      Frame.MiddleStart = 0;
      Frame.MiddleLength = 0;
      Frame.FirstEnd = RecognizedEnd;
    }
    return Id;
  };
  // The frames whose middle part waits to be inserted.
  std::int32_t Middles = 0;
  // Ends the frame's pass: on to its next pass with something to act on (Acting: the passes
  // that have), else the frame is done. The frame is not used afterwards.
  const auto EndPass = [&Stack](TNvLRefineState::TFrame& F, unsigned Acting) {
    const unsigned Later = Acting >> F.Pass;
    F.Pass = Later != 0 ? F.Pass + 1 + std::countr_zero(Later) : 6;
    if (F.Pass > 5) {
      Stack.pop_back();
    } else {
      F.Cursor = F.N;
    }
  };
  Stack.push_back({0, 1, 0, None, 0, 0, FirstEnd});
  while (!Stack.empty()) {
    TNvLRefineState::TFrame& F = Stack.back();
    if (F.MiddleLength > 0) {
      const std::int32_t MiddleStart = F.MiddleStart;
      const std::int32_t MiddleLength = F.MiddleLength;
      F.MiddleLength = 0;
      --Middles;
      const std::size_t Frame = Stack.size() - 1;
      const std::int32_t Id = Nest(MiddleStart, MiddleLength, F.Open);  // may grow Stack
      Stack[Frame].Cursor = Id;
      continue;
    }
    // The next node at or after the cursor that the pass may act on, or the end of the pass.
    // Most often the node at the cursor is in the set itself.
    std::int64_t Key = F.Cursor;
    if (Key != None &&
        (Key >= Keys || ((R.PendingIn[static_cast<std::size_t>(Key)] >> (F.Pass - 1)) & 1) == 0)) {
      Key = NextIn(F.Pass - 1, Key);
    }
    if (Key == None) {
      // With no pass left to act anywhere and no middle part waiting, every frame is done.
      const unsigned Acting = Active();
      if (Middles == 0 && Acting == 0) break;
      EndPass(F, Acting);
      continue;
    }
    const auto Id = static_cast<std::int32_t>(Key);
    TNvLWord& E = Nodes[static_cast<std::size_t>(Id)].W;
    // Pass 1 at the frame's own entry asks what its classification has just asked.
    const std::int32_t Known = (F.Pass == 1 && Id == F.N) ? F.FirstEnd : -1;
    const auto EndKey = static_cast<std::size_t>(Key + E.Length);
    const TPassAction A = RunPass(F.Pass, E, Id, Text, Known, R.LeadingAt[EndKey], R);
    const std::int32_t Start = E.Start;
    const std::int32_t End = E.Start + E.Length;
    switch (A.What) {
      case TPassAction::None:
        if (Key != Lazy)
          Remove(static_cast<std::size_t>(F.Pass - 1), static_cast<std::size_t>(Key));
        R.PendingIn[static_cast<std::size_t>(Key)] &=
            static_cast<std::uint8_t>(~(1u << (F.Pass - 1)));
        if (Key == Lazy && NonEmpty == 0) {
          // Every set is empty: the node made last was the only one the pass could act on, so
          // the pass ends here, as it would at the next step.
          const unsigned Acting = R.PendingIn[static_cast<std::size_t>(Key)];
          if (Middles == 0 && Acting == 0) {
            Stack.clear();  // every frame is done
            continue;
          }
          EndPass(F, Acting);
          continue;
        }
        F.Cursor = Key + 1;
        break;
      case TPassAction::Cut: {
        E.Length = A.At - Start;
        std::int32_t LeftEnd = 0;
        ClassifyPart(E, LeftEnd);
        const auto Frame = static_cast<std::int64_t>(Stack.size() - 1);
        const int Pass = F.Pass;
        // Once a frame is done, passes 4 and 5 have nothing left from its entry on (what they cut
        // off is one unit, or holds no break character). So a frame that has just cut in pass 5,
        // or its own entry in pass 4 (the part cut off is one unit), has nothing left to do after
        // the right part's frame: that frame takes its place, and a run cut unit by unit keeps
        // the stack flat.
        const bool Done = Pass == 5 || (Pass == 4 && Id == F.N);
        F.Cursor = Key + (A.At - Start);  // the right part's key
        // The left part first: it is most often the node made last, so its bits change in
        // PendingIn alone before the right part takes its place there.
        // What pass 5 cuts off in front of the first break character holds none.
        if (E.Length == 1 && Key == Lazy) {
          R.PendingIn[static_cast<std::size_t>(Key)] = 0;  // one unit is not cut
        } else {
          Renew(Nodes[static_cast<std::size_t>(Id)], LeftEnd, Pass == 5);
        }
        Nest(A.At, End - A.At, Id, Done ? Frame : -1);
        break;
      }
      case TPassAction::Enclose: {
        E.Length = A.At;
        std::int32_t OpenEnd = 0;
        ClassifyPart(E, OpenEnd);
        Renew(Nodes[static_cast<std::size_t>(Id)], OpenEnd);
        F.Open = Id;
        F.MiddleStart = Start + A.At;
        F.MiddleLength = End - Start - 2 * A.At;
        ++Middles;
        Nest(End - A.At, A.At, Id);
        break;
      }
    }
  }
  Words.resize(static_cast<std::size_t>(N) + static_cast<std::size_t>(NodeCount));
  TNvLWord* Out = Words.data() + N;
  for (std::int32_t Key = 0; Key < Keys; Key += Nodes[static_cast<std::size_t>(Key)].W.Length) {
    *Out++ = Nodes[static_cast<std::size_t>(Key)].W;
  }
}

}  // namespace Norvik::Lang
