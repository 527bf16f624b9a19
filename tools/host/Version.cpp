#include "tools/host/Version.h"

#include "platform/System.h"

namespace KorvoHost {

std::string HostVersion() { return KORVO_VERSION; }

#ifndef _WIN32
std::string PluginVersion(const std::u16string& path) {
  if (!Norvik::Platform::FileExists(path)) return "not found";
  // A shared library carries no version resource: it is the one built with this host.
  return "version " KORVO_VERSION " (built with this host; the library has no version resource)";
}
#endif

}  // namespace KorvoHost
