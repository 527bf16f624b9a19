// Memory written ahead (glibc's heap; the sanitizers bring their own): a table taken from the
// heap afterwards and read before it is written costs no page faults, where without it every page
// faults once to be read and once more to be written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/WrittenHeap.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/resource.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

constexpr std::size_t TableBytes = std::size_t{4} << 20;
constexpr std::size_t Page = 4096;

// Page faults of a thread that takes a zeroed table, reads it through and then fills it, as a
// hash table is filled; with WrittenAhead it writes its heap ahead first.
long FaultsOfATable(bool WrittenAhead) {
  long faults = -1;
  std::thread([&] {
    std::unique_ptr<Norvik::Platform::TWrittenHeap> written;
    if (WrittenAhead) written = std::make_unique<Norvik::Platform::TWrittenHeap>(2 * TableBytes);
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    auto* table = static_cast<volatile char*>(std::calloc(1, TableBytes));
    ASSERT_NE(table, nullptr);
    int sum = 0;
    for (std::size_t at = 0; at < TableBytes; at += Page) sum += table[at];
    for (std::size_t at = 0; at < TableBytes; at += Page) table[at] = static_cast<char>(sum + 1);
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    EXPECT_EQ(sum, 0);  // calloc's memory reads as zeros either way
    faults = after.ru_minflt - before.ru_minflt;
    std::free(const_cast<char*>(table));
  }).join();
  return faults;
}

TEST(WrittenHeap, ATableTakenAfterwardsFaultsNoPage) {
  constexpr long pages = static_cast<long>(TableBytes / Page);
  EXPECT_GT(FaultsOfATable(false), pages / 2);
  EXPECT_LT(FaultsOfATable(true), pages / 16);
}

#endif

}  // namespace
