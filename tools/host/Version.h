#pragma once

// The versions --version prints: the host's own and the plug-in library's.

#include <string>

namespace KorvoHost {

std::string HostVersion();

// "korvo-host 1.0.0" and a line on the plug-in: its version resource on Windows; elsewhere what
// is known of the library file.
std::string VersionLines(const std::u16string& pluginPath);

}  // namespace KorvoHost
