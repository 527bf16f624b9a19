#pragma once

// Test helpers for comparing the tokenizer with the straightforward version kept in reference/:
// an entry as a plain value, the entries of either version's list, the special-word lists both
// versions get, and the first difference between the two on a text.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "SegmentRender.h"
#include "reference/USegment.h"
#include "reference/USpecialWords.h"
#include "segment/USegment.h"
#include "segment/USpecialWords.h"

namespace Norvik::Lang::Testing {

struct TEntry {
  std::int32_t Start, Length;
  int Kind;
  std::uint16_t Flags, Breaks;
  bool operator==(const TEntry&) const = default;
};

// The entries of a list of either version.
template <typename TList>
std::vector<TEntry> Entries(const TList& L) {
  std::vector<TEntry> Out;
  for (const auto& W : L.Words) {
    Out.push_back({W.Start, W.Length, static_cast<int>(W.Kind), W.Flags, W.SentenceBreaks});
  }
  return Out;
}

// The same special words for both versions.
struct TLists {
  TNvLSpecialWordList NewList;
  LangReference::TNvLSpecialWordList OldList;
  TLists() {
    for (const char16_t* W : {u"Korvo", u"KORVO", u"iPhone", u"www", u"Ab", u"ca"}) {
      NewList.Add(TNvLSpecialWord(W, 0x31));
      OldList.Add(LangReference::TNvLSpecialWord(W, 0x31));
    }
  }
};

// The first entry where the two differ, with the text around it.
inline std::string FirstDifference(const std::vector<TEntry>& A, const std::vector<TEntry>& B,
                                   const std::u16string& Text) {
  std::size_t I = 0;
  while (I < A.size() && I < B.size() && A[I] == B[I]) ++I;
  auto Show = [&Text](const std::vector<TEntry>& E, std::size_t K) {
    if (K >= E.size()) return std::string("(none)");
    return "[" + ToUtf8(Text.substr(E[K].Start, E[K].Length)) + "|" + std::to_string(E[K].Start) +
           "|" + std::to_string(E[K].Kind) + "|" + std::to_string(E[K].Flags) + "|" +
           std::to_string(E[K].Breaks) + "]";
  };
  const std::size_t From = I > 0 && I - 1 < A.size() ? static_cast<std::size_t>(A[I - 1].Start) : 0;
  return "entry " + std::to_string(I) + " now " + Show(A, I) + " was " + Show(B, I) + " near \"" +
         ToUtf8(Text.substr(From, 40)) + "\"";
}

// Empty when both versions give the same entries for Text under each option set, with and
// without the special words; else the first difference.
inline std::string Difference(const std::u16string& Text, const TLists& Lists,
                              std::span<const int> OptionSets) {
  for (const int Options : OptionSets) {
    for (bool Special : {false, true}) {
      const auto O = static_cast<std::uint8_t>(Options);
      const TNvLWordList N(Text, O, Special ? &Lists.NewList : nullptr);
      const LangReference::TNvLWordList R(Text, O, Special ? &Lists.OldList : nullptr);
      const std::vector<TEntry> A = Entries(N), B = Entries(R);
      if (A != B) {
        return "options " + std::to_string(Options) + (Special ? " with" : " without") +
               " special words: " + FirstDifference(A, B, Text);
      }
    }
  }
  return {};
}

}  // namespace Norvik::Lang::Testing
