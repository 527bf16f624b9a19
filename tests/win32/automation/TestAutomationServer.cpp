// An in-process automation server for the Wine suite only. Registered for the current user
// under the ProgIDs "Word.Application" and "Excel.Application", it answers every member by name
// and writes one log line per call: the object, the member, the dispatch kind and each argument
// with its VARIANT type and value. The test reads the log through the exports below and can make
// call N fail as an application would, with an exception description.

#include <windows.h>
// The automation declarations need those of windows.h.
#include <ole2.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// {6F1A2C30-5B7E-4C1D-9A40-2E8B9D3C7A11} and {6F1A2C31-...}: our own, for the test prefix only.
constexpr CLSID WordClsid = {
    0x6f1a2c30, 0x5b7e, 0x4c1d, {0x9a, 0x40, 0x2e, 0x8b, 0x9d, 0x3c, 0x7a, 0x11}};
constexpr CLSID ExcelClsid = {
    0x6f1a2c31, 0x5b7e, 0x4c1d, {0x9a, 0x40, 0x2e, 0x8b, 0x9d, 0x3c, 0x7a, 0x11}};
constexpr wchar_t WordClsidText[] = L"{6F1A2C30-5B7E-4C1D-9A40-2E8B9D3C7A11}";
constexpr wchar_t ExcelClsidText[] = L"{6F1A2C31-5B7E-4C1D-9A40-2E8B9D3C7A11}";

HMODULE Module = nullptr;
// The test reads the log from its own thread while the dialog's thread makes the calls.
std::mutex LogLock;
std::vector<std::wstring> Log;

void AddToLog(std::wstring Line) {
  std::lock_guard<std::mutex> Guard(LogLock);
  Log.push_back(std::move(Line));
}
std::atomic<LONG> LiveObjects{0};
LONG ServerLocks = 0;
std::atomic<int> CallNumber{0};
std::atomic<int> FailAtCall{0};  // 0: never
std::atomic<HWND> AppWindow{nullptr};
std::atomic<HWND> WatchedWindow{
    nullptr};  // the exporting dialog, whose input must be off during calls
std::atomic<int> CallsWhileWatchedEnabled{0};

// Members that give back an object; every other one gives nothing, HWnd an integer.
bool GivesObject(const std::wstring& Name) {
  static const wchar_t* const Names[] = {L"Documents",  L"Add",   L"Content", L"WorkBooks",
                                         L"WorkSheets", L"Cells", L"Font",    L"Columns"};
  return std::any_of(std::begin(Names), std::end(Names),
                     [&](const wchar_t* N) { return _wcsicmp(N, Name.c_str()) == 0; });
}

// DISPIDs by name, shared by all objects, so the same name always has the same id.
std::map<std::wstring, DISPID> Ids;
std::vector<std::wstring> Names;

DISPID IdOf(const std::wstring& Name) {
  std::wstring Key = Name;
  for (wchar_t& C : Key) C = static_cast<wchar_t>(std::towlower(C));
  auto It = Ids.find(Key);
  if (It != Ids.end()) return It->second;
  const auto Id = static_cast<DISPID>(Names.size() + 1);
  Ids.emplace(Key, Id);
  Names.push_back(Name);
  return Id;
}

std::wstring Describe(const VARIANT& V) {
  wchar_t Buffer[64];
  switch (V.vt) {
    case VT_I4:
      wsprintfW(Buffer, L"I4:%ld", V.lVal);
      return Buffer;
    case VT_BOOL:
      wsprintfW(Buffer, L"BOOL:%d", static_cast<int>(V.boolVal));
      return Buffer;
    case VT_BSTR:
      return std::wstring(L"BSTR:") + (V.bstrVal ? V.bstrVal : L"");
    default:
      wsprintfW(Buffer, L"VT%u", static_cast<unsigned>(V.vt));
      return Buffer;
  }
}

std::wstring KindOf(WORD Flags) {
  switch (Flags) {
    case DISPATCH_METHOD:
      return L"method";
    case DISPATCH_METHOD | DISPATCH_PROPERTYGET:
      return L"method|get";
    case DISPATCH_PROPERTYGET:
      return L"get";
    case DISPATCH_PROPERTYPUT:
      return L"put";
    default: {
      wchar_t Buffer[16];
      wsprintfW(Buffer, L"flags%u", static_cast<unsigned>(Flags));
      return Buffer;
    }
  }
}

class TRecorder final : public IDispatch {
 public:
  explicit TRecorder(std::wstring Label) : Label_(std::move(Label)) { ++LiveObjects; }
  ~TRecorder() { --LiveObjects; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Out) override {
    if (!Out) return E_POINTER;
    if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IDispatch)) {
      *Out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *Out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++Refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG Left = --Refs_;
    if (Left == 0) delete this;
    return static_cast<ULONG>(Left);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
    if (Count) *Count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* NamesIn, UINT Count, LCID,
                                          DISPID* IdsOut) override {
    for (UINT i = 0; i < Count; ++i) IdsOut[i] = IdOf(NamesIn[i]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID, LCID, WORD Flags, DISPPARAMS* Params,
                                   VARIANT* Result, EXCEPINFO* Exception, UINT*) override {
    if (Id < 1 || static_cast<std::size_t>(Id) > Names.size()) return DISP_E_MEMBERNOTFOUND;
    const std::wstring& Name = Names[static_cast<std::size_t>(Id - 1)];
    std::wstring Line = Label_ + L"." + Name + L" " + KindOf(Flags) + L" (";
    if (Params) {
      // Invoke has the arguments last to first.
      for (UINT i = Params->cArgs; i > 0; --i) {
        Line += Describe(Params->rgvarg[i - 1]);
        if (i > 1) Line += L", ";
      }
      if (Params->cNamedArgs > 0 && Params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
        Line += L" named";
      }
    }
    Line += L")";
    if (WatchedWindow && IsWindowEnabled(WatchedWindow)) ++CallsWhileWatchedEnabled;
    if (++CallNumber == FailAtCall) {
      AddToLog(Line + L" failed");
      if (Exception) {
        *Exception = EXCEPINFO{};
        wchar_t Text[96];
        wsprintfW(Text, L"The test server refused call %d (%s).", CallNumber.load(), Name.c_str());
        Exception->bstrDescription = SysAllocString(Text);
        Exception->bstrSource = SysAllocString(Label_.c_str());
        Exception->scode = E_FAIL;
      }
      return DISP_E_EXCEPTION;
    }
    AddToLog(Line);
    if (Result) {
      VariantInit(Result);
      if (GivesObject(Name)) {
        Result->vt = VT_DISPATCH;
        Result->pdispVal = new TRecorder(Name);
        Result->pdispVal->AddRef();
      } else if (_wcsicmp(Name.c_str(), L"HWnd") == 0) {
        if (!AppWindow) {
          AppWindow =
              CreateWindowExW(0, L"STATIC", L"Test automation application", WS_POPUP | WS_VISIBLE,
                              0, 0, 40, 40, nullptr, nullptr, Module, nullptr);
        }
        Result->vt = VT_I4;
        Result->lVal = static_cast<LONG>(reinterpret_cast<INT_PTR>(AppWindow.load()));
      }
    }
    return S_OK;
  }

 private:
  std::wstring Label_;
  LONG Refs_ = 0;
};

class TFactory final : public IClassFactory {
 public:
  explicit TFactory(const wchar_t* ProgId) : ProgId_(ProgId) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Out) override {
    if (!Out) return E_POINTER;
    if (IsEqualIID(Iid, IID_IUnknown) || IsEqualIID(Iid, IID_IClassFactory)) {
      *Out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *Out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* Outer, REFIID Iid, void** Out) override {
    if (Outer) return CLASS_E_NOAGGREGATION;
    AddToLog(std::wstring(L"create ") + ProgId_);
    auto* App = new TRecorder(ProgId_);
    App->AddRef();
    const HRESULT Hr = App->QueryInterface(Iid, Out);
    App->Release();
    return Hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL Lock) override {
    ServerLocks += Lock ? 1 : -1;
    return S_OK;
  }

 private:
  const wchar_t* ProgId_;
};

TFactory WordFactory(L"Word.Application");
TFactory ExcelFactory(L"Excel.Application");

bool SetKey(HKEY Root, const std::wstring& Path, const wchar_t* ValueName,
            const std::wstring& Value) {
  HKEY Key = nullptr;
  if (RegCreateKeyExW(Root, Path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &Key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const LONG Status =
      RegSetValueExW(Key, ValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                     static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(Key);
  return Status == ERROR_SUCCESS;
}

const struct {
  const wchar_t* ProgId;
  const wchar_t* Clsid;
} Servers[] = {{L"Word.Application", WordClsidText}, {L"Excel.Application", ExcelClsidText}};

// The classes under Root (a "Software\\Classes" key, or the merged classes root itself).
bool RegisterUnder(HKEY Root, const std::wstring& Prefix, const std::wstring& Path) {
  for (const auto& S : Servers) {
    const std::wstring Class = Prefix + L"CLSID\\" + S.Clsid;
    if (!SetKey(Root, Prefix + S.ProgId + L"\\CLSID", nullptr, S.Clsid) ||
        !SetKey(Root, Class, nullptr, std::wstring(L"Test ") + S.ProgId) ||
        !SetKey(Root, Class + L"\\ProgID", nullptr, S.ProgId) ||
        !SetKey(Root, Class + L"\\InprocServer32", nullptr, Path) ||
        !SetKey(Root, Class + L"\\InprocServer32", L"ThreadingModel", L"Both")) {
      return false;
    }
  }
  return true;
}

// A ProgID key is taken away only while it names our class: an installed application keeps its
// own.
void UnregisterUnder(HKEY Root, const std::wstring& Prefix) {
  for (const auto& S : Servers) {
    wchar_t Clsid[64] = {};
    DWORD Bytes = sizeof(Clsid) - sizeof(wchar_t);
    if (RegGetValueW(Root, (Prefix + S.ProgId + L"\\CLSID").c_str(), nullptr, RRF_RT_REG_SZ,
                     nullptr, Clsid, &Bytes) == ERROR_SUCCESS &&
        _wcsicmp(Clsid, S.Clsid) == 0) {
      RegDeleteTreeW(Root, (Prefix + S.ProgId).c_str());
    }
    RegDeleteTreeW(Root, (Prefix + L"CLSID\\" + S.Clsid).c_str());
  }
}

bool VisibleInClassesRoot() {
  HKEY Key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"Word.Application\\CLSID", 0, KEY_READ, &Key) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(Key);
  return true;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE Instance, DWORD Reason, LPVOID) {
  if (Reason == DLL_PROCESS_ATTACH) Module = Instance;
  return TRUE;
}

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID Clsid, REFIID Iid, void** Out) {
  if (IsEqualCLSID(Clsid, WordClsid)) return WordFactory.QueryInterface(Iid, Out);
  if (IsEqualCLSID(Clsid, ExcelClsid)) return ExcelFactory.QueryInterface(Iid, Out);
  if (Out) *Out = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return LiveObjects == 0 && ServerLocks == 0 ? S_OK : S_FALSE;
}

// Per user, under HKCU\Software\Classes. Where the classes root does not show per-user classes
// (Wine 8 does not merge them), the classes go into the prefix's classes root as well.
HRESULT STDAPICALLTYPE DllRegisterServer() {
  wchar_t Path[MAX_PATH];
  const DWORD Length = GetModuleFileNameW(Module, Path, MAX_PATH);
  if (Length == 0 || Length >= MAX_PATH) return E_FAIL;
  if (!RegisterUnder(HKEY_CURRENT_USER, L"Software\\Classes\\", Path)) return E_FAIL;
  if (!VisibleInClassesRoot() && !RegisterUnder(HKEY_CLASSES_ROOT, L"", Path)) return E_FAIL;
  return S_OK;
}

HRESULT STDAPICALLTYPE DllUnregisterServer() {
  UnregisterUnder(HKEY_CURRENT_USER, L"Software\\Classes\\");
  UnregisterUnder(HKEY_CLASSES_ROOT, L"");
  return S_OK;
}

// ---- For the test ------------------------------------------------------------------------------

// Empties the log and makes call FailAt (1-based, counted over every Invoke) fail; 0 never.
void __stdcall TestServerReset(int FailAt) {
  std::lock_guard<std::mutex> Guard(LogLock);
  Log.clear();
  CallNumber = 0;
  FailAtCall = FailAt;
  CallsWhileWatchedEnabled = 0;
}

// Counts the calls made while Window takes input (null: watches nothing).
void __stdcall TestServerWatch(HWND Window) { WatchedWindow = Window; }
int __stdcall TestServerCallsWhileWatchedEnabled() { return CallsWhileWatchedEnabled; }

// The log, one line per entry, each ending with "\n"; the number of units the whole log needs
// (with its NUL). Copies as much as fits into Buffer.
int __stdcall TestServerLog(wchar_t* Buffer, int Capacity) {
  std::wstring Text;
  {
    std::lock_guard<std::mutex> Guard(LogLock);
    for (const std::wstring& Line : Log) Text += Line + L"\n";
  }
  if (Buffer && Capacity > 0) {
    const auto Units = std::min<std::size_t>(Text.size(), static_cast<std::size_t>(Capacity - 1));
    std::copy_n(Text.c_str(), Units, Buffer);
    Buffer[Units] = L'\0';
  }
  return static_cast<int>(Text.size() + 1);
}

// Objects handed out and not yet released.
int __stdcall TestServerLiveObjects() { return static_cast<int>(LiveObjects); }

// The window whose handle HWnd gave (null before the first read).
HWND __stdcall TestServerWindow() { return AppWindow; }

}  // extern "C"
