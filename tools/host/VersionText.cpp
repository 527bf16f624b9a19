/*
 * Builds a two-line report whose host line comes from the build and whose plug-in line depends on
 * what GetVersionStrings finds.
 */
#include "tools/host/VersionText.h"

#include "about/UVersionInfo.h"
#include "platform/Text.h"

namespace KorvoHost {

std::string VersionText(const std::u16string& PluginPath) {
  using Norvik::Platform::Utf16ToUtf8;
  std::string Text = "korvo-host " KORVO_VERSION "\n";
  Norvik::Common::TVersionStrings Strings;
  const std::string Path = Utf16ToUtf8(PluginPath);
  // An empty file version counts as none; the description is not tested and may be blank.
  if (Norvik::Common::GetVersionStrings(PluginPath, Strings) && !Strings.FileVersion.empty()) {
    Text += "plug-in " + Path + ": " + Utf16ToUtf8(Strings.FileDescription) + " " +
            Utf16ToUtf8(Strings.FileVersion) + "\n";
  } else {
    Text += "plug-in " + Path + ": no version information\n";
  }
  return Text;
}

}  // namespace KorvoHost
