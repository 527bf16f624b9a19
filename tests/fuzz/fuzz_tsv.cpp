// The reference host's TSV reader on arbitrary bytes: it either reads segments or names a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/host/HostInput.h"
#include "tools/host/SegmentStore.h"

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
  // The host's one-pass reader reads the same segments, or refuses with the same message.
  KorvoHost::THostSegments store;
  KorvoHost::TInputError storeError;
  const bool stored = KorvoHost::ReadTsvTextInto(text, "fuzz.tsv", store, storeError);
  if (stored != error.Message.empty() || storeError.Message != error.Message) std::abort();
  if (stored) {
    if (store.Count() != segments.size()) std::abort();
    std::u16string source, target;
    for (std::size_t i = 0; i < store.Count(); ++i) {
      store.SourceUtf16(i, source);
      store.TargetUtf16(i, target);
      if (store.Id(i) != segments[i].Id || source != segments[i].Source ||
          target != segments[i].Target || store.Origin(i) != segments[i].Origin) {
        std::abort();
      }
    }
  }
  return 0;
}
