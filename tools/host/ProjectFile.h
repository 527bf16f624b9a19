#pragma once

// The project file: the same check settings as the command line, kept beside a project's
// catalogues (.korvo.toml, found in the current folder or the nearest folder above it).

#include <filesystem>
#include <optional>
#include <string>

#include "tools/host/HostOptions.h"

namespace KorvoHost {

// File names are UTF-8 in the host on every platform.
inline std::filesystem::path PathFromUtf8(const std::string& s) {
  return std::filesystem::path(std::u8string(s.begin(), s.end()));
}
inline std::string Utf8FromPath(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

constexpr const char* ProjectFileName = ".korvo.toml";

// The nearest .korvo.toml from Folder upward, if any.
std::optional<std::string> FindProjectFile(const std::string& folder);

// Reads a project file. Word files are taken relative to the project file's folder. False with
// Error naming the file (and line) on anything malformed or unknown.
bool ReadProjectFile(const std::string& path, TCheckSettings& settings, std::string& error);
bool ReadProjectText(const std::string& text, const std::string& path, TCheckSettings& settings,
                     std::string& error);

}  // namespace KorvoHost
