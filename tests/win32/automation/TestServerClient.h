#pragma once

// The test's side of the test automation server, and a watcher that answers message boxes.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace TestAutomation {

// An entry point by name, as the type it has.
template <class TFunction>
TFunction EntryPoint(HMODULE Module, const char* Name) {
  return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(Module, Name)));
}

class TServer {
 public:
  TServer() {
    Module_ = LoadLibraryW(KORVO_TEST_SERVER_DLL_W);
    if (!Module_) return;
    Reset_ = EntryPoint<void(__stdcall*)(int)>(Module_, "TestServerReset");
    Log_ = EntryPoint<int(__stdcall*)(wchar_t*, int)>(Module_, "TestServerLog");
    Live_ = EntryPoint<int(__stdcall*)()>(Module_, "TestServerLiveObjects");
    Window_ = EntryPoint<HWND(__stdcall*)()>(Module_, "TestServerWindow");
    Register_ = EntryPoint<HRESULT(__stdcall*)()>(Module_, "DllRegisterServer");
    Watch_ = EntryPoint<void(__stdcall*)(HWND)>(Module_, "TestServerWatch");
    CallsWhileWatchedEnabled_ =
        EntryPoint<int(__stdcall*)()>(Module_, "TestServerCallsWhileWatchedEnabled");
    Unregister_ = EntryPoint<HRESULT(__stdcall*)()>(Module_, "DllUnregisterServer");
  }
  ~TServer() {
    if (Module_) FreeLibrary(Module_);
  }
  TServer(const TServer&) = delete;
  TServer& operator=(const TServer&) = delete;

  bool Loaded() const {
    return Module_ && Reset_ && Log_ && Live_ && Window_ && Register_ && Unregister_ && Watch_ &&
           CallsWhileWatchedEnabled_;
  }
  bool Register() const { return Register_() == S_OK; }
  void Unregister() const { Unregister_(); }
  void Reset(int FailAt = 0) const { Reset_(FailAt); }
  int LiveObjects() const { return Live_(); }
  HWND Window() const { return Window_(); }
  // Counts the calls made while Window takes input.
  void Watch(HWND Window) const { Watch_(Window); }
  int CallsWhileWatchedEnabled() const { return CallsWhileWatchedEnabled_(); }

  std::vector<std::wstring> Log() const {
    std::wstring Text(static_cast<std::size_t>(Log_(nullptr, 0)), L'\0');
    Log_(Text.data(), static_cast<int>(Text.size()));
    std::vector<std::wstring> Lines;
    std::wstringstream Stream(Text.c_str());
    for (std::wstring Line; std::getline(Stream, Line);) Lines.push_back(Line);
    return Lines;
  }

 private:
  HMODULE Module_ = nullptr;
  void(__stdcall* Reset_)(int) = nullptr;
  int(__stdcall* Log_)(wchar_t*, int) = nullptr;
  int(__stdcall* Live_)() = nullptr;
  HWND(__stdcall* Window_)() = nullptr;
  HRESULT(__stdcall* Register_)() = nullptr;
  HRESULT(__stdcall* Unregister_)() = nullptr;
  void(__stdcall* Watch_)(HWND) = nullptr;
  int(__stdcall* CallsWhileWatchedEnabled_)() = nullptr;
};

// What a message box showed before the watcher closed it.
struct TMessageBox {
  std::wstring Title;
  std::wstring Text;
  bool ErrorIcon = false;
  HWND Owner = nullptr;
};

// Watches this process's windows for message boxes titled Title and closes each one with its OK
// button, as a user would, keeping what it showed.
class TMessageBoxWatcher {
 public:
  explicit TMessageBoxWatcher(std::wstring Title) : Title_(std::move(Title)) {
    Thread_ = std::thread([this] { Run(); });
  }
  ~TMessageBoxWatcher() {
    Stop_ = true;
    Thread_.join();
  }
  TMessageBoxWatcher(const TMessageBoxWatcher&) = delete;
  TMessageBoxWatcher& operator=(const TMessageBoxWatcher&) = delete;

  // Only after the call that showed them has returned (it waits for the box to close).
  const std::vector<TMessageBox>& Seen() const { return Seen_; }

 private:
  // This program's box of that title (another suite's may be open at the same time).
  HWND OwnBox() const {
    for (HWND Box = FindWindowW(L"#32770", Title_.c_str()); Box;
         Box = FindWindowExW(nullptr, Box, L"#32770", Title_.c_str())) {
      DWORD Process = 0;
      GetWindowThreadProcessId(Box, &Process);
      if (Process == GetCurrentProcessId()) return Box;
    }
    return nullptr;
  }

  void Run() {
    while (!Stop_) {
      HWND Box = OwnBox();
      if (Box && IsWindowVisible(Box)) {
        TMessageBox Info;
        Info.Title = Title_;
        wchar_t Text[1024] = {};
        GetDlgItemTextW(Box, 0xFFFF, Text, 1024);
        Info.Text = Text;
        // The icon is the one static control that shows an icon.
        for (HWND Child = GetWindow(Box, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
          if ((GetWindowLongW(Child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            const auto Icon = reinterpret_cast<HICON>(SendMessageW(Child, STM_GETICON, 0, 0));
            Info.ErrorIcon = Icon != nullptr && Icon == LoadIconW(nullptr, IDI_ERROR);
          }
        }
        Info.Owner = GetWindow(Box, GW_OWNER);
        Seen_.push_back(Info);
        SendMessageW(Box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Until it has gone, so it is not counted twice.
        for (int i = 0; i < 200 && IsWindow(Box); ++i) Sleep(10);
      }
      Sleep(20);
    }
  }

  std::wstring Title_;
  std::vector<TMessageBox> Seen_;
  std::atomic<bool> Stop_{false};
  std::thread Thread_;
};

// The clipboard's Unicode text (empty when it has none).
inline std::wstring ClipboardText() {
  std::wstring Text;
  for (int Attempt = 0; Attempt < 50 && !OpenClipboard(nullptr); ++Attempt) Sleep(10);
  if (HANDLE Data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* P = static_cast<const wchar_t*>(GlobalLock(Data))) {
      Text = P;
      GlobalUnlock(Data);
    }
  }
  CloseClipboard();
  return Text;
}

// Something else on the clipboard, so a test sees whether the export replaced it.
inline void SetClipboardMarker(const wchar_t* Marker) {
  const std::size_t Bytes = (wcslen(Marker) + 1) * sizeof(wchar_t);
  HGLOBAL Memory = GlobalAlloc(GMEM_MOVEABLE, Bytes);
  memcpy(GlobalLock(Memory), Marker, Bytes);
  GlobalUnlock(Memory);
  for (int Attempt = 0; Attempt < 50 && !OpenClipboard(nullptr); ++Attempt) Sleep(10);
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, Memory);
  CloseClipboard();
}

}  // namespace TestAutomation
