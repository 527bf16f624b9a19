#include "platform/WrittenHeap.h"

namespace Norvik::Platform {

// The Windows heap is left to itself.
TWrittenHeap::TWrittenHeap(std::size_t) noexcept {}

TWrittenHeap::~TWrittenHeap() = default;

}  // namespace Norvik::Platform
