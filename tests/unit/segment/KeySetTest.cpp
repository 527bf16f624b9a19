// The refinement's pending sets against an ordered set: random insertions, removals and searches
// over sizes that need one, two and three levels, with a set reused at another size between rounds;
// whether the set is empty is asked after every step.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>

#include "segment/UKeySet.h"

namespace Norvik::Lang {
namespace {

std::int64_t NextIn(const std::set<std::size_t>& Keys, std::size_t Key) {
  const auto It = Keys.lower_bound(Key);
  return It == Keys.end() ? -1 : static_cast<std::int64_t>(*It);
}

TEST(KeySet, AgreesWithAnOrderedSet) {
  std::mt19937 Random(13);
  TNvLKeySet Set;
  for (const std::size_t Size : {1u, 63u, 64u, 65u, 4096u, 4097u, 300000u, 100u}) {
    Set.Reset(Size);
    std::set<std::size_t> Expected;
    EXPECT_EQ(Set.Next(0), -1) << "a reset set is empty, size " << Size;
    // Keys bunch in a window that wanders, as the cuts of one refinement do.
    std::size_t Window = 0;
    for (int Step = 0; Step < 20000; ++Step) {
      if (Step % 500 == 0) Window = Random() % Size;
      const std::size_t Key = (Window + Random() % 200) % Size;
      switch (Random() % 3) {
        case 0:
          Set.Insert(Key);
          Expected.insert(Key);
          break;
        case 1:
          Set.Erase(Key);
          Expected.erase(Key);
          break;
        default:
          break;
      }
      const std::size_t Probe = Random() % 2 == 0 ? Key : Random() % Size;
      ASSERT_EQ(Set.Next(Probe), NextIn(Expected, Probe))
          << "size " << Size << ", step " << Step << ", probe " << Probe;
      // Inserting a key twice or erasing an absent one must not miscount.
      ASSERT_EQ(Set.Empty(), Expected.empty()) << "size " << Size << ", step " << Step;
    }
    // Emptied key by key, the set answers -1 everywhere again.
    for (const std::size_t Key : std::set<std::size_t>(Expected)) Set.Erase(Key);
    EXPECT_EQ(Set.Next(0), -1) << "size " << Size;
    EXPECT_TRUE(Set.Empty()) << "size " << Size;
  }
}

}  // namespace
}  // namespace Norvik::Lang
