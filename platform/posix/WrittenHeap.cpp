#include "platform/WrittenHeap.h"

#include <cstdlib>

namespace Norvik::Platform {

TWrittenHeap::TWrittenHeap(std::size_t Bytes) noexcept {
#ifdef __GLIBC__
  // Pieces below the mapping threshold come from the thread's arena, one after the other. A small
  // block behind them keeps them, freed and joined into one free chunk, from joining the top of
  // the arena, which would go back to the system; a later request of any size takes that chunk
  // before the arena asks the system for more.
  constexpr std::size_t Piece = 60 * 1024;
  constexpr std::size_t Page = 4096;
  const std::size_t count = Bytes / Piece;
  if (count == 0) return;
  auto** pieces = static_cast<char**>(std::malloc(count * sizeof(char*)));
  if (pieces == nullptr) return;
  std::size_t made = 0;
  for (; made < count; ++made) {
    auto* piece = static_cast<char*>(std::malloc(Piece));
    if (piece == nullptr) break;
    // One write per page is enough to make it the process's own.
    volatile char* written = piece;
    for (std::size_t at = 0; at < Piece; at += Page) written[at] = 0;
    pieces[made] = piece;
  }
  Fence_ = std::malloc(1);
  for (std::size_t k = 0; k < made; ++k) std::free(pieces[k]);
  std::free(pieces);
#else
  (void)Bytes;
#endif
}

TWrittenHeap::~TWrittenHeap() { std::free(Fence_); }

}  // namespace Norvik::Platform
