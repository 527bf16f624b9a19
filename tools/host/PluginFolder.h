#pragma once

// The files a plug-in needs beside itself: the spelling library and its language's dictionary.
// Without them the plug-in still runs and reports every word as unknown, so the host looks for
// them itself and says what is missing.

#include <string>
#include <vector>

namespace KorvoHost {

struct TCompanionFile {
  const char* What;  // "spelling library", "dictionary", "affix file"
  std::u16string Path;
  bool Found = false;
};

// The language a plug-in checks, from its file name (KorvoQASpellerH_sl_SI.so: sl_SI); this
// build's language when the name does not say.
std::u16string PluginLanguage(const std::u16string& pluginPath);

// The spelling library, the dictionary and the affix file the plug-in at PluginPath would load.
std::vector<TCompanionFile> PluginCompanions(const std::u16string& pluginPath);

}  // namespace KorvoHost
