#pragma once

// Loading a library at run time and looking up entry points by name.

#include <string>

namespace Norvik::Platform {

using LibraryHandle = void*;

// Loads by the given name, unchanged. Callers resolve bare names themselves (see UHunSpellLib).
LibraryHandle LoadDynamicLibrary(const std::u16string& fileName);
void* GetLibrarySymbol(LibraryHandle library, const char* name);
void FreeDynamicLibrary(LibraryHandle library);

}  // namespace Norvik::Platform
