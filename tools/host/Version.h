#pragma once

// The versions --version prints: the host's own and the plug-in library's.

#include <string>

namespace KorvoHost {

std::string HostVersion();

// The plug-in's version resource (Windows); elsewhere what is known about the library file.
std::string PluginVersion(const std::u16string& path);

}  // namespace KorvoHost
