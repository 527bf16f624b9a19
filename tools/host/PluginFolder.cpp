/*
 * Works out from a plug-in's path which language it checks and which files should lie beside it,
 * then tests whether each of those exists. The file name without its folder and extension decides
 * both.
 */
#include "tools/host/PluginFolder.h"

#include "KorvoLanguage.h"
#include "platform/System.h"
#include "spelling/UHunSpellLib.h"

namespace KorvoHost {
namespace {

std::u16string BaseName(const std::u16string& pluginPath) {
  std::u16string name = pluginPath.substr(Norvik::Platform::ExtractFilePath(pluginPath).size());
  const std::size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return name;
}

}  // namespace

std::u16string PluginLanguage(const std::u16string& pluginPath) {
  const std::u16string name = BaseName(pluginPath);
  static constexpr std::u16string_view prefix = u"KorvoQASpellerH_";
  // The name must be longer than the prefix, so a bare prefix falls back to this build's language
  // instead of giving an empty code.
  if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
    return name.substr(prefix.size());
  }
  return KorvoLanguage::Code;
}

std::vector<TCompanionFile> PluginCompanions(const std::u16string& pluginPath) {
  const std::u16string folder = Norvik::Platform::ExtractFilePath(pluginPath);
  // This build's plug-in names its dictionary in the language table; another language's build
  // uses its language code.
  const std::u16string dictionary = BaseName(pluginPath) == KorvoLanguage::LibraryName
                                        ? std::u16string(KorvoLanguage::Dictionary)
                                        : PluginLanguage(pluginPath);
  // Folder and file name are joined with nothing between them, so this relies on ExtractFilePath
  // keeping the closing separator.
  std::vector<TCompanionFile> files = {
      {"spelling library", folder + DefaultHunspellLibraryName},
      {"dictionary", folder + dictionary + u".dic"},
      {"affix file", folder + dictionary + u".aff"},
  };
  for (TCompanionFile& f : files) f.Found = Norvik::Platform::FileExists(f.Path);
  return files;
}

}  // namespace KorvoHost
