/*
 * Loads a plug-in library and looks up the function pointers a host calls it through. Load comes
 * first, and the pointers are fit for use only after it returned true, since a failed Load can
 * leave some or all of them null. The destructor hands handle_ back to the platform, so no pointer
 * may be called once the object is gone.
 */
#include "tools/host/PluginLibrary.h"

#include "KorvoLanguage.h"
#include "platform/DynamicLibrary.h"
#include "platform/System.h"
#include "platform/Text.h"

namespace KorvoHost {

TPluginLibrary::~TPluginLibrary() { Norvik::Platform::FreeDynamicLibrary(handle_); }

bool TPluginLibrary::Load(const std::u16string& path, std::string& error) {
  handle_ = Norvik::Platform::LoadDynamicLibrary(path);
  if (handle_ == nullptr) {
    error = Norvik::Platform::Utf16ToUtf8(path) + ": cannot load the plug-in library";
    return false;
  }
  bool ok = true;
  auto bind = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
        Norvik::Platform::GetLibrarySymbol(handle_, name));
    // ok turns false at the first miss, so the message names the first missing export although the
    // later ones are still looked up.
    if (slot == nullptr && ok) {
      error = Norvik::Platform::Utf16ToUtf8(path) + ": the plug-in does not export " + name;
      ok = false;
    }
  };
  bind(GetDeclareName, "GetDeclareName");
  bind(GetDeclareInfo, "GetDeclareInfo");
  bind(GetFirstFunction, "GetFirstFunction");
  bind(GetNextFunction, "GetNextFunction");
  bind(GetFunctionName, "GetFunctionName");
  bind(SetConfigFile, "SetConfigFile");
  bind(ProcessBegin, "ProcessBegin");
  bind(ProcessSegment, "ProcessSegment");
  bind(GetFirstResult, "GetFirstResult");
  bind(GetNextResult, "GetNextResult");
  bind(ProcessEnd, "ProcessEnd");
  return ok;
}

std::u16string DefaultPluginPath() {
  std::u16string folder =
      Norvik::Platform::ExtractFilePath(Norvik::Platform::GetModuleFileName16());
#ifdef _WIN32
  return folder + KorvoLanguage::LibraryName + u".dll";
#else
  return folder + KorvoLanguage::LibraryName + u".so";
#endif
}

}  // namespace KorvoHost
