/*
 * Answers short runs and short entries from fixed tables keyed by their text. A hash of the length
 * and a few units picks the one slot a text can use; the whole text is then compared, so a
 * collision is only a miss, and a newer result overwrites the slot. The options are not part of
 * the key, so a memo holds for one set of them.
 */
#include "segment/URunMemo.h"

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

// Run must not be empty, as SlotOf reads its first and last units.
bool TNvLRunMemo::Recall(std::u16string_view Run, std::int32_t Start, TNvLWordList& Owner) const {
  const TSlot& S = FSlots[SlotOf(Run)];
  if (S.Units != Run.size() || !SameUnits(Run, S.Text.data())) return false;
  for (std::size_t I = 0; I < S.Count; ++I) {
    const TEntry& E = S.Entries[I];
    Owner.Words.push_back(
        TNvLWord{&Owner, Start + E.Offset, E.Length, E.Kind, E.Flags, E.SentenceBreaks});
  }
  return true;
}

void TNvLRunMemo::Remember(std::u16string_view Run, std::int32_t Start, const TNvLWord* First,
                           const TNvLWord* Last) noexcept {
  const auto Count = Last - First;
  if (Count <= 0 || Count > MaxEntries) return;
  const auto Units = static_cast<std::int32_t>(Run.size());
  for (const TNvLWord* W = First; W < Last; ++W) {
    // Entries are kept relative to Start: one at 42 in a run from 40 has offset 2, and comes back
    // at 92 for a run at 90.
    if (W->Start < Start || W->Length <= 0 || W->Start + W->Length > Start + Units) return;
  }
  TSlot& S = FSlots[SlotOf(Run)];
  for (std::size_t I = 0; I < static_cast<std::size_t>(Count); ++I) {
    const TNvLWord& W = First[I];
    S.Entries[I] = TEntry{static_cast<std::uint8_t>(W.Start - Start),
                          static_cast<std::uint8_t>(W.Length), W.Kind, W.Flags, W.SentenceBreaks};
  }
  std::copy(Run.begin(), Run.end(), S.Text.begin());
  S.Units = static_cast<std::uint8_t>(Run.size());
  S.Count = static_cast<std::uint8_t>(Count);
}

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
  if (S.Units == N && S.KindIn == Entry.Kind && SameUnits(Own, S.Text.data())) {
    Entry.Kind = S.Kind;
    Entry.Flags = S.Flags;
    return;
  }
  // Classifying may change Entry.Kind, but the slot is matched by the incoming kind.
  const TNvLWordKind KindIn = Entry.Kind;
  Lang::Classify(Entry, Text);
  std::copy(Own.begin(), Own.end(), S.Text.begin());
  S.Units = static_cast<std::uint8_t>(N);
  S.KindIn = KindIn;
  S.Kind = Entry.Kind;
  S.Flags = Entry.Flags;
}

}  // namespace Norvik::Lang
