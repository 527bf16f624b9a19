/*
 * Wraps LoadLibraryW, GetProcAddress and FreeLibrary behind a handle whose null value means no
 * library.
 */
#include "platform/DynamicLibrary.h"

#include <windows.h>

namespace Norvik::Platform {

LibraryHandle LoadDynamicLibrary(const std::u16string& fileName) {
  if (fileName.empty()) return nullptr;
  // wchar_t is a 16-bit unit on Windows, so the UTF-16 name passes without conversion.
  return LoadLibraryW(reinterpret_cast<const wchar_t*>(fileName.c_str()));
}

void* GetLibrarySymbol(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeDynamicLibrary(LibraryHandle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace Norvik::Platform
