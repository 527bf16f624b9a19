/*
 * Answers repeated classifications of entries of 2 to 8 units from a small table; a miss
 * classifies in full and overwrites the one slot its hash picks.
 */
#include "segment/UClassifyMemo.h"

#include <algorithm>

namespace Norvik::Lang {

namespace {

// A few units: a loop beats a call to memcmp.
bool SameUnits(std::u16string_view A, const char16_t* B) noexcept {
  for (std::size_t I = 0; I < A.size(); ++I) {
    if (A[I] != B[I]) return false;
  }
  return true;
}

}  // namespace

void TNvLClassifyMemo::Classify(TNvLWord& Entry, std::u16string_view Text) noexcept {
  if (Entry.Length < 2 || Entry.Length > MaxUnits) {
    Lang::Classify(Entry, Text);
    return;
  }
  const std::u16string_view Own =
      Text.substr(static_cast<std::size_t>(Entry.Start), static_cast<std::size_t>(Entry.Length));
  const std::size_t N = Own.size();
  const std::size_t H = N * 0x9E5u + Own[0] * 31u + Own[N - 1] * 7u + Own[N / 2] + Entry.Kind;
  TSlot& S = FSlots[(H ^ (H >> 5)) % SlotCount];
  // Different texts can share a slot, so length, incoming kind and every unit must match.
  if (S.Units == N && S.KindIn == Entry.Kind && SameUnits(Own, S.Text.data())) {
    Entry.Kind = S.Kind;
    Entry.Flags = S.Flags;
    return;
  }
  // Lang::Classify may change Entry.Kind, but the slot is keyed by the kind that came in.
  const TNvLWordKind KindIn = Entry.Kind;
  Lang::Classify(Entry, Text);
  std::copy(Own.begin(), Own.end(), S.Text.begin());
  S.Units = static_cast<std::uint8_t>(N);
  S.KindIn = KindIn;
  S.Kind = Entry.Kind;
  S.Flags = Entry.Flags;
}

}  // namespace Norvik::Lang
