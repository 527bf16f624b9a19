#include "tools/host/PluginFolder.h"

#include "platform/System.h"
#include "spelling/UHunSpellLib.h"

namespace KorvoHost {

std::u16string PluginLanguage(const std::u16string& pluginPath) {
  const std::u16string folder = Norvik::Platform::ExtractFilePath(pluginPath);
  std::u16string name = pluginPath.substr(folder.size());
  const std::size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  static constexpr std::u16string_view prefix = u"KorvoQASpellerH_";
  if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
    return name.substr(prefix.size());
  }
  return u"sl_SI";
}

std::vector<TCompanionFile> PluginCompanions(const std::u16string& pluginPath) {
  const std::u16string folder = Norvik::Platform::ExtractFilePath(pluginPath);
  const std::u16string language = PluginLanguage(pluginPath);
  std::vector<TCompanionFile> files = {
      {"spelling library", folder + DefaultHunspellLibraryName},
      {"dictionary", folder + language + u".dic"},
      {"affix file", folder + language + u".aff"},
  };
  for (TCompanionFile& f : files) f.Found = Norvik::Platform::FileExists(f.Path);
  return files;
}

}  // namespace KorvoHost
