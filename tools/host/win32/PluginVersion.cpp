// The plug-in's version resource as the Windows host reads it.

#include <windows.h>

#include <vector>

#include "tools/host/Version.h"

namespace KorvoHost {

// Probes the file in stages: existence, resource size, resource bytes, then the fixed block. The
// first stage to fail picks the returned text, so failures come back as strings like a version
// does.
std::string PluginVersion(const std::u16string& path) {
  const auto* name = reinterpret_cast<const wchar_t*>(path.c_str());
  if (GetFileAttributesW(name) == INVALID_FILE_ATTRIBUTES) return "not found";
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(name, &ignored);
  if (size == 0) return "no version resource";
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(name, 0, size, data.data())) return "no version resource";
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // On success fixed points into data, so it must not outlive that vector.
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO)) {
    return "no version resource";
  }
  return "version " + std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}

}  // namespace KorvoHost
