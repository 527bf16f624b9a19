/*
 * Collects the Windows figures that the About dialog shows and carries out what its buttons and
 * links ask for, through the Win32 API and Simple MAPI. GatherSystemFacts fills one TSystemFacts
 * in a single pass; where the memory or locale query fails, the structure's defaults stay. The
 * TWin32SystemServices methods stand alone, except that ComposeMail takes the folder of the mail
 * library from SystemDirectory. The shell, mail and message calls pass Dialog_ as the parent
 * window.
 */
#include "about/win32/UAboutSystemServices.h"

#include <windows.h>
// Simple MAPI's declarations need those of windows.h.
#include <mapi.h>
#include <shellapi.h>

#include <vector>

#include "platform/Text.h"
#include "platform/win32/Window.h"

namespace Norvik::Common {

namespace {

// Works because wchar_t has 16 bits on Windows. The pointer belongs to Text, so a temporary
// argument lasts just to the end of the full expression, which is enough for one API call.
const wchar_t* W(const std::u16string& Text) {
  return reinterpret_cast<const wchar_t*>(Text.c_str());
}

std::u16string U16(const wchar_t* Text) { return reinterpret_cast<const char16_t*>(Text); }

// RtlGetVersion tells the version as it is; GetVersionExW answers what the program's manifest
// claims to know.
OSVERSIONINFOEXW TrueVersion() {
  OSVERSIONINFOEXW Info{};
  // The size must be set before either call: it tells the system that the longer structure is
  // there, with room for the product type.
  Info.dwOSVersionInfoSize = sizeof(Info);
  using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
  if (HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll")) {
    auto Rtl = reinterpret_cast<TRtlGetVersion>(
        reinterpret_cast<void*>(GetProcAddress(Ntdll, "RtlGetVersion")));
    if (Rtl && Rtl(&Info) == 0) return Info;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&Info));
#pragma GCC diagnostic pop
  return Info;
}

}  // namespace

TSystemFacts GatherSystemFacts() {
  TSystemFacts Facts;
  SYSTEM_INFO System{};
  GetSystemInfo(&System);
  Facts.ProcessorLevel = System.wProcessorLevel;
  Facts.ProcessorRevision = System.wProcessorRevision;

  const OSVERSIONINFOEXW Version = TrueVersion();
  Facts.PlatformId = Version.dwPlatformId;
  Facts.MajorVersion = Version.dwMajorVersion;
  Facts.MinorVersion = Version.dwMinorVersion;
  Facts.BuildNumber = Version.dwBuildNumber;
  Facts.ServicePack = U16(Version.szCSDVersion);
  Facts.ProductType = Version.wProductType;

  MEMORYSTATUSEX Memory{};
  Memory.dwLength = sizeof(Memory);
  if (GlobalMemoryStatusEx(&Memory)) {
    Facts.TotalPhys = Memory.ullTotalPhys;
    Facts.AvailPhys = Memory.ullAvailPhys;
    Facts.TotalPageFile = Memory.ullTotalPageFile;
    Facts.AvailPageFile = Memory.ullAvailPageFile;
  }

  wchar_t Separator[8] = {};
  // The count includes the closing NUL, so a locale without a separator still returns 1.
  // ThousandSeparator then becomes 0 and KilobytesText leaves the digits ungrouped.
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, Separator, 8) > 0) {
    Facts.ThousandSeparator = static_cast<char16_t>(Separator[0]);
  }
  SYSTEMTIME Now{};
  GetLocalTime(&Now);
  Facts.CurrentYear = Now.wYear;

  // The library's own title: its file name without folder and extension.
  wchar_t Path[MAX_PATH] = {};
  GetModuleFileNameW(Platform::Win32::ThisModule(), Path, MAX_PATH);
  std::u16string Title = U16(Path);
  // The folder goes first, so a dot in a folder name is not taken for the extension. With no
  // delimiter, npos + 1 wraps to 0 and nothing is cut. "C:\Tools\My.Lib.dll" gives "My.Lib".
  Title.erase(0, Title.find_last_of(u"\\/") + 1);
  if (const auto Dot = Title.rfind(u'.'); Dot != std::u16string::npos) Title.erase(Dot);
  Facts.ApplicationTitle = Title;
  return Facts;
}

std::optional<std::u16string> TWin32SystemServices::ReadMachineString(const std::u16string& Key,
                                                                      const std::u16string& Value) {
  HKEY Handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(Key), 0, KEY_READ, &Handle) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::u16string> Result;
  DWORD Type = 0, Bytes = 0;
  if (RegQueryValueExW(Handle, W(Value), nullptr, &Type, nullptr, &Bytes) == ERROR_SUCCESS &&
      (Type == REG_SZ || Type == REG_EXPAND_SZ) && Bytes < 65536) {
    // The first query only asked for type and size. The buffer gets one zeroed unit more than the
    // data, because a registry string may be stored without its NUL: 10 bytes get 6 units.
    std::vector<wchar_t> Buffer(Bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(Handle, W(Value), nullptr, &Type, reinterpret_cast<BYTE*>(Buffer.data()),
                         &Bytes) == ERROR_SUCCESS) {
      Result = U16(Buffer.data());
    }
  }
  RegCloseKey(Handle);
  return Result;
}

std::u16string TWin32SystemServices::SystemDirectory() {
  wchar_t Path[MAX_PATH] = {};
  const UINT Length = GetSystemDirectoryW(Path, MAX_PATH);
  // When the buffer is too small the call returns the size it needs, so MAX_PATH or more is a
  // failure just as 0 is. Callers see an empty string.
  if (Length == 0 || Length >= MAX_PATH) return u"";
  return U16(Path);
}

bool TWin32SystemServices::FileExists(const std::u16string& Path) {
  const DWORD Attributes = GetFileAttributesW(W(Path));
  return Attributes != INVALID_FILE_ATTRIBUTES && !(Attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void TWin32SystemServices::StartProcess(const std::u16string& Path) {
  // The program by its full name, and quoted on the command line: a path with blanks is never
  // split into another program's name.
  std::wstring CommandLine = L"\"" + std::wstring(W(Path)) + L"\"";
  STARTUPINFOW Startup{};
  Startup.cb = sizeof(Startup);
  Startup.dwFlags = STARTF_USESHOWWINDOW;
  Startup.wShowWindow = SW_SHOWDEFAULT;
  PROCESS_INFORMATION Process{};
  // CreateProcessW may write to its command line, hence the modifiable string. Closing the two
  // handles does not end the new process; it only gives up the references held here.
  if (CreateProcessW(W(Path), CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &Startup, &Process)) {
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
  }
}

void TWin32SystemServices::ShellOpen(const std::u16string& Target) {
  // Shown normally: a browser asked to open hidden would leave the user with nothing to see.
  ShellExecuteW(Dialog_, nullptr, W(Target), nullptr, nullptr, SW_SHOWNORMAL);
}

ISystemServices::TMailResult TWin32SystemServices::ComposeMail(const std::u16string& Recipient) {
  // From the system folder only: a MAPI32.DLL beside the host must not be picked up instead.
  const std::u16string Folder = SystemDirectory();
  if (Folder.empty()) return TMailResult::NoMailSystem;
  HMODULE Mapi = LoadLibraryW(W(Folder + u"\\MAPI32.DLL"));
  if (!Mapi) return TMailResult::NoMailSystem;
  auto Entry = [&](const char* Name) {
    return reinterpret_cast<void*>(GetProcAddress(Mapi, Name));
  };
  auto Logon = reinterpret_cast<LPMAPILOGON>(Entry("MAPILogon"));
  auto Send = reinterpret_cast<LPMAPISENDMAIL>(Entry("MAPISendMail"));
  auto Logoff = reinterpret_cast<LPMAPILOGOFF>(Entry("MAPILogoff"));
  // The result moves on with each stage: NoMailSystem until the three entry points are found,
  // Failed until the message has gone through, then Composed.
  TMailResult Result = TMailResult::NoMailSystem;
  if (Logon && Send && Logoff) {
    const auto Parent = reinterpret_cast<ULONG_PTR>(Dialog_);
    LHANDLE Session = 0;
    Result = TMailResult::Failed;
    if (Logon(Parent, nullptr, nullptr, MAPI_LOGON_UI, 0, &Session) == SUCCESS_SUCCESS) {
      // The recipient structure holds only pointers, so both strings must live until Send returns.
      // Simple MAPI takes them as ANSI text.
      std::string Name = Platform::Utf16ToAnsi(Recipient);
      std::string Address = "SMTP:" + Name;
      MapiRecipDesc To{};
      To.ulRecipClass = MAPI_TO;
      To.lpszName = Name.data();
      To.lpszAddress = Address.data();
      MapiMessage Message{};
      Message.nRecipCount = 1;
      Message.lpRecips = &To;
      if (Send(Session, Parent, &Message, MAPI_DIALOG, 0) == SUCCESS_SUCCESS) {
        Result = TMailResult::Composed;
      }
      // A session that was opened is closed whether or not the message went through, and before
      // FreeLibrary unloads the code that Logoff points to.
      Logoff(Session, Parent, 0, 0);
    }
  }
  FreeLibrary(Mapi);
  return Result;
}

// Returns only after the user has closed the box.
void TWin32SystemServices::ShowMessage(const std::u16string& Text) {
  MessageBoxW(Dialog_, W(Text), L"About", MB_OK | MB_ICONINFORMATION);
}

}  // namespace Norvik::Common
