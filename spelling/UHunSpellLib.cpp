/*
 * Turns a library file name into a path, loads that module and looks up its entry points, which
 * other code then calls through global function pointers. The slots, the module handle and the
 * bound flag are plain process-wide variables without a lock, so loading and unloading must not
 * overlap each other or a call through a slot.
 */
#include "spelling/UHunSpellLib.h"

#include "platform/DynamicLibrary.h"
#include "platform/System.h"

namespace Platform = Norvik::Platform;

THunspellInitialize hunspell_initialize = nullptr;
THunspellUninitialize hunspell_uninitialize = nullptr;
THunspellSpell hunspell_spell = nullptr;
THunspellSuggest hunspell_suggest = nullptr;
THunspellSuggestAuto hunspell_suggest_auto = nullptr;
THunspellSuggestFree hunspell_suggest_free = nullptr;
THunspellGetDicEncoding hunspell_get_dic_encoding = nullptr;
THunspellPutWord hunspell_put_word = nullptr;

namespace {

Platform::LibraryHandle HunspellModule = nullptr;
bool HunspellBound = false;

// Leaves the module loaded; callers clear the slots before freeing it, so no slot is left pointing
// into unmapped code.
void ClearSlots() {
  hunspell_initialize = nullptr;
  hunspell_uninitialize = nullptr;
  hunspell_spell = nullptr;
  hunspell_suggest = nullptr;
  hunspell_suggest_auto = nullptr;
  hunspell_suggest_free = nullptr;
  hunspell_get_dic_encoding = nullptr;
  hunspell_put_word = nullptr;
}

bool HasFolder(const std::u16string& name) {
  for (char16_t c : name) {
    if (c == u'/' || c == Platform::PathDelim) return true;
#if defined(_WIN32)
    if (c == u':') return true;  // drive-relative names such as C:x.dll
#endif
  }
  return false;
}

// A template because each slot has its own function pointer type. HunspellModule must be set
// first; a failed lookup stores null in the slot.
template <typename TSlot>
bool Bind(TSlot& slot, const char* name) {
  slot = reinterpret_cast<TSlot>(Platform::GetLibrarySymbol(HunspellModule, name));
  return slot != nullptr;
}

}  // namespace

std::u16string ResolveHunspellLibraryPath(const std::u16string& FileName) {
  std::u16string name = FileName.empty() ? std::u16string(DefaultHunspellLibraryName) : FileName;
  // Any folder part, even a relative one as in "lib/x.so", leaves the name unchanged.
  if (HasFolder(name)) return name;
  // A bare name resolved by the loader's search order could pick up a planted copy from the
  // current directory; only the one beside the plug-in is ours.
  return Platform::ExtractFilePath(Platform::GetModuleFileName16()) + name;
}

bool LoadHunspellLibrary(const std::u16string& FileName) {
  // FileName is ignored once bound: another library can be loaded only after
  // UnloadHunspellLibrary.
  if (HunspellBound) return true;
  const std::u16string path = ResolveHunspellLibraryPath(FileName);
  HunspellModule = Platform::LoadDynamicLibrary(path);
  if (HunspellModule == nullptr) return false;
  // && stops at the first missing name: if the third fails, two slots are already filled, which is
  // why the failure branch clears them all.
  const bool all = Bind(hunspell_initialize, "hunspell_initialize") &&
                   Bind(hunspell_uninitialize, "hunspell_uninitialize") &&
                   Bind(hunspell_spell, "hunspell_spell") &&
                   Bind(hunspell_suggest, "hunspell_suggest") &&
                   Bind(hunspell_suggest_auto, "hunspell_suggest_auto") &&
                   Bind(hunspell_suggest_free, "hunspell_suggest_free") &&
                   Bind(hunspell_get_dic_encoding, "hunspell_get_dic_encoding") &&
                   Bind(hunspell_put_word, "hunspell_put_word");
  if (!all) {
    ClearSlots();
    Platform::FreeDynamicLibrary(HunspellModule);
    HunspellModule = nullptr;
    return false;
  }
  HunspellBound = true;
  return true;
}

// Does no harm when nothing is loaded or when called twice.
void UnloadHunspellLibrary() {
  ClearSlots();
  HunspellBound = false;
  if (HunspellModule != nullptr) {
    Platform::FreeDynamicLibrary(HunspellModule);
    HunspellModule = nullptr;
  }
}

bool IsHunspellLibraryBound() noexcept { return HunspellBound; }
