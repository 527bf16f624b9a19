#include "about/UVersionInfo.h"

namespace Norvik::Common {

// Shared objects carry no version resource: the version strings of a library here are always
// missing, as the Windows build sees them for a module without one.
std::optional<std::vector<std::uint8_t>> ReadVersionResource(const std::u16string&) {
  return std::nullopt;
}

}  // namespace Norvik::Common
