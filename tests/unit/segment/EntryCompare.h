#pragma once

// Test helpers for comparing the tokenizer with the straightforward version kept in reference/:
// an entry as a plain value, the entries of either version's list, and the special-word lists
// both versions get.

#include <cstdint>
#include <vector>

#include "reference/USpecialWords.h"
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

}  // namespace Norvik::Lang::Testing
