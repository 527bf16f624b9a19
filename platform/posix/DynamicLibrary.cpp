/*
 * Wraps dlopen, dlsym and dlclose behind a handle whose null value means no library.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include "platform/System.h"

namespace Norvik::Platform {

LibraryHandle LoadDynamicLibrary(const std::u16string& fileName) {
  if (fileName.empty()) return nullptr;
  // RTLD_NOW makes an unresolved symbol fail the load here, not at a later call.
  return dlopen(NativePath(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* GetLibrarySymbol(LibraryHandle library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return dlsym(library, name);
}

void FreeDynamicLibrary(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

}  // namespace Norvik::Platform
