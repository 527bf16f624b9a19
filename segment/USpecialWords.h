#pragma once

// Fixed words (names and the like) that the tokenizer marks as wkSpecial with flags taken from a
// sorted list. The list belongs to its creator; the tokenizer only reads it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "segment/USegment.h"

namespace Norvik::Lang {

class TNvLSpecialWord {
 public:
  TNvLSpecialWord(std::u16string AText, std::uint16_t AFlags, std::uint16_t AData1 = 0,
                  std::uint16_t AData2 = 0)
      : Text(std::move(AText)), Flags(AFlags), Data1(AData1), Data2(AData2) {}

  std::u16string Text;
  std::uint16_t Flags;  // becomes the Flags of the entries that match
  std::uint16_t Data1;  // carried for the creator, never read by the tokenizer
  std::uint16_t Data2;
};

// Code-unit order; the order FindSpecialWordAt relies on.
int CompareCodeUnits(std::u16string_view A, std::u16string_view B) noexcept;

// Special words kept sorted by Text under a comparer.
class TNvLSpecialWordList {
 public:
  using TComparer = int (*)(std::u16string_view, std::u16string_view);

  explicit TNvLSpecialWordList(TComparer Comparer = CompareCodeUnits) : FComparer(Comparer) {}

  // Inserts in order; a word whose Text is already listed replaces nothing. Returns its index.
  int Add(TNvLSpecialWord Word);

  // Binary search: whether an item with this Text exists and, either way, where it is or would be
  // inserted.
  bool Find(std::u16string_view Text, int& Index) const;

  int Count() const noexcept { return static_cast<int>(FItems.size()); }

  // False when no listed word could be found by a text that begins with U: under code-unit order
  // only listed words that begin with U itself can.
  bool MayBeginWith(char16_t U) const noexcept {
    if (FComparer != CompareCodeUnits) return true;
    if (U >= 128) return FFirstWide;
    return ((FFirstAscii[U / 64] >> (U % 64)) & 1) != 0;
  }
  const TNvLSpecialWord& operator[](int Index) const { return FItems[Index]; }

 private:
  TComparer FComparer;
  std::vector<TNvLSpecialWord> FItems;
  // The first units of the listed words: those below U+0080 by bit, any other at all.
  std::array<std::uint64_t, 2> FFirstAscii{};
  bool FFirstWide = false;
};

// The longest listed word that begins at P of Text (the key is the rest of the text); its index.
std::optional<int> FindSpecialWordAt(const TNvLSpecialWordList& List, std::u16string_view Text,
                                     std::int32_t P);

struct TNvLSpecialWordMatch {
  std::int32_t End;
  std::uint16_t Flags;
};

// The listed word at P when it is not followed directly by a letter or decimal digit.
std::optional<TNvLSpecialWordMatch> SpecialWordAt(const TNvLSpecialWordList& List,
                                                  std::u16string_view Text, std::int32_t P);

struct TNvLSplitResult {
  bool Taken;           // the run is consumed: the scanner goes on at Resume
  std::int32_t Resume;  // where the scanner goes on (taken) or adds the rest itself (not taken)
};

// Tried by the run scanner before it adds the text run [Begin, End) as a word: adds the leading
// part and the special word that begins at the run's first letter.
TNvLSplitResult SplitAtSpecialWord(TNvLWordList& Owner, const TNvLSpecialWordList* List,
                                   std::u16string_view Text, std::int32_t Begin, std::int32_t End);

// Marks listed words (not the text's first entry) that hold an uppercase letter.
void MarkSpecialWords(TNvLWordList& Owner, std::u16string_view Text,
                      const TNvLSpecialWordList* List);

}  // namespace Norvik::Lang
