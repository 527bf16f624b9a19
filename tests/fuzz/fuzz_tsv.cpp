// The reference host's TSV reader on arbitrary bytes: it either reads segments or names a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/host/HostInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<KorvoHost::THostSegment> segments;
  KorvoHost::TInputError error;
  if (KorvoHost::ReadTsvText(text, "fuzz.tsv", segments, error)) {
    for (const auto& s : segments) {
      if (s.Id.empty() || s.Origin.rfind("fuzz.tsv:", 0) != 0) std::abort();
    }
  } else if (!segments.empty() || error.Message.rfind("fuzz.tsv:", 0) != 0) {
    std::abort();  // a refused file adds nothing and says where
  }
  return 0;
}
