// The reference host's PO reader (libgettextpo reads from a file) on arbitrary bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/host/HostInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/korvo-fuzz-po-" + std::to_string(getpid()) + ".po";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::vector<KorvoHost::THostSegment> segments;
  KorvoHost::TInputError error;
  if (!KorvoHost::ReadPo(path, segments, error)) {
    if (!segments.empty() || error.Message.empty()) std::abort();
    // Whatever the library accepts, the layout scan must place: a disagreement is a fault here.
    if (error.Message.find("cannot place") != std::string::npos) std::abort();
  }
  for (const KorvoHost::THostSegment& s : segments) {
    if (s.Line == 0 || s.TargetPlaces.empty()) std::abort();
  }
  return 0;
}
