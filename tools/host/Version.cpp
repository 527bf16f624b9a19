#include "tools/host/Version.h"

#include "platform/System.h"
#include "platform/Text.h"
#include "tools/host/VersionText.h"

namespace KorvoHost {

std::string HostVersion() { return KORVO_VERSION; }

std::string VersionLines(const std::u16string& pluginPath) {
#ifdef _WIN32
  return VersionText(pluginPath);
#else
  // A shared library carries no version resource: say what is known of it instead.
  const std::string path = Norvik::Platform::Utf16ToUtf8(pluginPath);
  std::string text = "korvo-host " KORVO_VERSION "\n";
  if (!Norvik::Platform::FileExists(pluginPath)) return text + "plug-in " + path + ": not found\n";
  return text + "plug-in " + path +
         ": version " KORVO_VERSION
         " (built with this host; a shared library has no version resource)\n";
#endif
}

}  // namespace KorvoHost
