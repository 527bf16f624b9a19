// The library's entry point on Windows: what happens when the host unloads it.

#include <windows.h>

#include "platform/win32/Window.h"
#include "plugin/ULibraryLifetime.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE /*Instance*/, DWORD Reason, LPVOID Reserved) {
  // Reserved is null when the host calls FreeLibrary and set when the process is ending. At
  // process exit nothing is released: the loader lock is held, the libraries we would call may
  // be gone, and the system takes back windows, memory and modules anyway.
  if (Reason == DLL_PROCESS_DETACH && Reserved == nullptr) {
    UnloadLibrary();
    // Whatever window is still open has its procedure in code that is about to go.
    Norvik::Platform::Win32::DestroyAllWindows();
  }
  return TRUE;
}
