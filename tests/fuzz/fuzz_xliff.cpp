// The reference host's XLIFF reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/host/HostInput.h"

// Feeds arbitrary bytes to ReadXliffText and aborts when a failed read leaves segments behind or
// gives a message that does not start with the file name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<KorvoHost::THostSegment> segments;
  KorvoHost::TInputError error;
  if (!KorvoHost::ReadXliffText(text, "fuzz.xlf", segments, error)) {
    if (!segments.empty() || error.Message.rfind("fuzz.xlf", 0) != 0) std::abort();
  }
  return 0;
}
