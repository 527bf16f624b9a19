#pragma once

#include <string>

namespace KorvoHost {

// The lines korvo-host --version prints: the host's own version (from the build) and the
// plug-in's, read from the version resource of the library file at PluginPath.
std::string VersionText(const std::u16string& PluginPath);

}  // namespace KorvoHost
