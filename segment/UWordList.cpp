#include <optional>

#include "platform/UnicodeCategory.h"
#include "segment/UCharClass.h"
#include "segment/URefineState.h"
#include "segment/URunCache.h"
#include "segment/USegment.h"
#include "segment/USpecialWords.h"

namespace Norvik::Lang {

namespace {

struct TTextStart {
  std::u16string_view Text;  // up to the first NUL
  bool HasBackslash;
};

// The text up to its first NUL and whether a backslash stands in it, in one pass: blocks of units
// are asked at once, so that ordinary text pays no question per unit.
TTextStart UpToFirstNul(const std::u16string& Text) noexcept {
  const char16_t* const P = Text.data();
  const std::size_t N = Text.size();
  constexpr std::size_t Block = 16;
  std::size_t I = 0;
  while (I + Block <= N) {
    bool Hit = false;
    for (std::size_t K = 0; K < Block; ++K) Hit |= (P[I + K] == u'\0') | (P[I + K] == u'\\');
    if (Hit) break;
    I += Block;
  }
  while (I < N && P[I] != u'\0' && P[I] != u'\\') ++I;
  if (I >= N) return {std::u16string_view(P, N), false};
  if (P[I] == u'\0') return {std::u16string_view(P, I), false};
  // A backslash: only the NUL is looked for from here on.
  const std::size_t Nul = Text.find(u'\0', I);
  return {std::u16string_view(P, Nul == std::u16string::npos ? N : Nul), true};
}

bool IsEscapeLetter(char16_t U) noexcept { return U == u'n' || U == u'r' || U == u't'; }

// With woUnescapeAuto a text is taken to hold software escapes only when one of them is directly
// followed by another backslash or by an uppercase letter ("a\nB", "a\n\tb"); "C:\new" is a path.
bool ShowsEscapes(std::u16string_view T) noexcept {
  for (std::size_t I = 0; I + 2 < T.size(); ++I) {
    if (T[I] == u'\\' && IsEscapeLetter(T[I + 1]) &&
        (T[I + 2] == u'\\' || Platform::IsUpperLetter(T[I + 2]))) {
      return true;
    }
  }
  return false;
}

// "\n", "\r" and "\t" become two blanks; an escaped backslash ("\\n") stays.
void ReplaceEscapes(std::u16string& Work) noexcept {
  for (std::size_t I = 0; I + 1 < Work.size(); ++I) {
    if (Work[I] == u'\\' && (I == 0 || Work[I - 1] != u'\\') && IsEscapeLetter(Work[I + 1])) {
      Work[I] = u' ';
      Work[I + 1] = u' ';
      ++I;
    }
  }
}

bool StartsAt(std::u16string_view S, std::size_t P, std::u16string_view What) noexcept {
  return S.size() - P >= What.size() && S.compare(P, What.size(), What) == 0;
}

// Whether the "<" at P may open inline code ("<ut>") or a tag: a name or "/" must follow it.
bool MayOpenMarkup(std::u16string_view S, std::size_t P) noexcept {
  if (P + 1 >= S.size()) return false;
  const char16_t V = S[P + 1];
  return V >= 0x80 || CharClass::IsAsciiLetter(V) || V == u'/' || V == u':' || V == u'_';
}

// "<ut>" at P, whose "<" may open markup.
bool OpensCode(std::u16string_view S, std::size_t P) noexcept {
  return P + 3 < S.size() && S[P + 1] == u'u' && S[P + 2] == u't' && S[P + 3] == u'>';
}

// Where plain text stops: at white space, or at a "<" that may open markup.
bool EndsPlainText(std::u16string_view S, std::size_t P) noexcept {
  const char16_t U = S[P];
  if (U < 64) {
    constexpr std::uint64_t Stops =
        (std::uint64_t{1} << u' ') | (std::uint64_t{0x1F} << 0x09) | (std::uint64_t{1} << u'<');
    if (((Stops >> U) & 1) == 0) return false;
    return U != u'<' || MayOpenMarkup(S, P);
  }
  return U >= 0x80 && CharClass::IsSpaceUnit(U);
}

}  // namespace

TNvLWordList::TNvLWordList(const std::u16string& Text, TNvLWordListOptions AOptions,
                           const TNvLSpecialWordList* SpecialWords)
    : Options(AOptions) {
  if (!Text.empty()) Tokenize(Text, AOptions, SpecialWords);
}

TNvLWordList::TNvLWordList(TNvLWordListOptions AOptions) : Options(AOptions) {}

TNvLWordList::~TNvLWordList() = default;

void TNvLWordList::AddRun(std::u16string_view Text, std::int32_t A, std::int32_t B,
                          TNvLWordKind Kind) {
  TNvLWord Entry{this, A, B - A, Kind, 0, 0};
  if (Kind == wkWord) {
    InsertWord(Text, Entry, -1);
    return;
  }
  // White space and markup are classified only: nothing cuts them.
  Classify(Entry, Text);
  Words.push_back(Entry);
}

void TNvLWordList::Tokenize(const std::u16string& Input, TNvLWordListOptions AOptions,
                            const TNvLSpecialWordList* SpecialWords) {
  Words.clear();
  Options = AOptions;
  // Summaries of a run of an earlier text answer for no part of this one, even at its address.
  if (FRunStorage) FRunStorage->Forget();
  const TTextStart Start = UpToFirstNul(Input);
  const std::u16string_view T = Start.Text;
  if (T.empty()) return;

  // Stage 1: the working copy has the same length, so positions stay those of the input.
  std::u16string Work;
  FScan = T;
  const bool HasBackslash = Start.HasBackslash;
  if (HasBackslash &&
      ((Options & woUnescape) != 0 || ((Options & woUnescapeAuto) != 0 && ShowsEscapes(T)))) {
    Work.assign(T);
    ReplaceEscapes(Work);
    FScan = Work;
  }
  const std::u16string_view S = FScan;
  Words.reserve(T.size() / 4 + 4);

  // Stage 2: white-space runs, text runs and markup.
  enum class TState { Blank, Text, Code };
  const auto N = static_cast<std::int32_t>(S.size());
  std::int32_t Begin = 0;
  std::int32_t P = 0;
  TState State = CharClass::IsSpaceUnit(S[0]) ? TState::Blank
                 : StartsAt(S, 0, u"<ut>")    ? TState::Code
                                              : TState::Text;

  // Ends the text run [Begin, P). Returns where scanning goes on when a special word reached
  // past P; then nothing more is added for the current code unit.
  auto EndTextRun = [&]() -> std::optional<std::int32_t> {
    const TNvLSplitResult R = SplitAtSpecialWord(*this, SpecialWords, T, Begin, P);
    if (!R.Taken) {
      AddRun(T, R.Resume, P, wkWord);
      return std::nullopt;
    }
    if (R.Resume > P) return R.Resume;
    return std::nullopt;
  };
  auto GoOnAt = [&](std::int32_t R) {
    Begin = P = R;
    State = (R < N && CharClass::IsSpaceUnit(S[R])) ? TState::Blank : TState::Text;
  };

  while (P < N) {
    switch (State) {
      case TState::Blank:
        if (CharClass::IsSpaceUnit(S[P])) {
          do {
            ++P;
          } while (P < N && CharClass::IsSpaceUnit(S[P]));
        } else {
          if (P != Begin) {
            AddRun(T, Begin, P, wkSpace);
            Begin = P;
          }
          State = TState::Text;
        }
        break;
      case TState::Text:
        if (S[P] == u'<' && OpensCode(S, static_cast<std::size_t>(P))) {
          if (P != Begin) {
            if (auto R = EndTextRun()) {
              GoOnAt(*R);
              break;
            }
            Begin = P;
          }
          P += 4;
          State = TState::Code;
        } else if (std::int32_t E; S[P] == u'<' && MayOpenMarkup(S, P) && (E = ScanTag(P)) != P) {
          if (P != Begin) {
            if (auto R = EndTextRun()) {
              GoOnAt(*R);
              break;
            }
          }
          AddRun(T, P, E, wkMarkup);
          Begin = P = E;
        } else if (CharClass::IsSpaceUnit(S[P])) {
          if (P != Begin) {
            if (auto R = EndTextRun()) {
              GoOnAt(*R);
              break;
            }
            Begin = P;
          }
          State = TState::Blank;
        } else {
          // Plain text up to white space or a "<" that may open markup.
          do {
            ++P;
          } while (P < N && !EndsPlainText(S, static_cast<std::size_t>(P)));
        }
        break;
      case TState::Code:
        if (S[P] == u'<' && StartsAt(S, P, u"</ut>")) {
          P += 5;
          AddRun(T, Begin, P, wkMarkup);
          Begin = P;
          State = TState::Text;
        } else {
          ++P;
        }
        break;
    }
  }
  if (P != Begin) {
    switch (State) {
      case TState::Blank:
        AddRun(T, Begin, P, wkSpace);
        break;
      case TState::Text:
        EndTextRun();
        break;
      case TState::Code:
        AddRun(T, Begin, P, wkMarkup);
        break;
    }
  }
  FScan = {};
  PostProcess(T, SpecialWords);
}

std::int32_t TNvLWordList::ScanTag(std::int32_t P) const noexcept {
  return ScanMarkupTag(FScan, P);
}

void TNvLWordList::DeleteWord(std::int32_t Index) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Words.size()) return;
  Words.erase(Words.begin() + Index);
}

}  // namespace Norvik::Lang
