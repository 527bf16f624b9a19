// A host that lets go of the plug-in in the middle of a job: FreeLibrary after ProcessBegin,
// without ProcessEnd, or a process that ends while the job is open.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TProcessBegin = void(__stdcall*)(std::int32_t, std::int32_t);
using TProcessSegment = std::int32_t(__stdcall*)(std::int32_t, const char*, const char*,
                                                 const char16_t*, const char16_t*, std::int32_t);
using TGetResult = void*(__stdcall*)(std::int32_t);
using TProcessEnd = void(__stdcall*)(std::int32_t);

constexpr const wchar_t* ProgressClass = L"TProgressDialog";

std::wstring WinePath(const char* path) {
  std::wstring p(path, path + std::string(path).size());
  if (!p.empty() && p[0] == L'/') p = L"Z:" + p;
  return p;
}

template <class T>
T Entry(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A host is a windowed program: its thread has a window, and the system libraries the plug-in
// imports are loaded, long before it loads a plug-in. A bare test program would have the loader
// start them, and the display driver, under the loader lock inside its first LoadLibrary, where
// Wine's own start-up threads can deadlock against it.
void BehaveAsAHost() {
  static const bool ready = [] {
    HWND window = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    for (const wchar_t* name : {L"comctl32.dll", L"ole32.dll", L"oleaut32.dll", L"shell32.dll"}) {
      LoadLibraryW(name);
    }
    return window != nullptr;
  }();
  (void)ready;
}

// Begins a job of a few segments in a freshly loaded plug-in; null when it cannot be loaded.
HMODULE LoadAndBeginJob() {
  BehaveAsAHost();
  HMODULE module = LoadLibraryW(WinePath(KORVO_PLUGIN_DLL).c_str());
  if (module == nullptr) return nullptr;
  auto begin = Entry<TProcessBegin>(module, "ProcessBegin");
  auto segment = Entry<TProcessSegment>(module, "ProcessSegment");
  if (begin == nullptr || segment == nullptr) return nullptr;
  begin(1, 0);
  for (std::int32_t i = 0; i < 40; ++i) segment(1, nullptr, nullptr, u"source", u"qwzxq", i);
  return module;
}

struct TThreadWindows {
  std::vector<HWND> All;
  int Progress = 0;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lParam) {
  auto* found = reinterpret_cast<TThreadWindows*>(lParam);
  found->All.push_back(hwnd);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  if (std::wstring(cls) == ProgressClass) ++found->Progress;
  return TRUE;
}

TThreadWindows ThreadWindows() {
  TThreadWindows found;
  EnumThreadWindows(GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The job's stored settings stay in a folder of this process's own in the build tree.
class TScratchTemp {
 public:
  TScratchTemp()
      : Path_(fs::path(WinePath(KORVO_TEST_OUTPUT_DIR)) /
              ("unload-tmp-" + std::to_string(GetCurrentProcessId()))) {
    fs::create_directories(Path_ / "Korvo");
    SetEnvironmentVariableW(L"TMP", (Path_.wstring() + L"\\").c_str());
    SetEnvironmentVariableW(L"TEMP", (Path_.wstring() + L"\\").c_str());
  }
  ~TScratchTemp() {
    std::error_code ec;
    fs::remove_all(Path_, ec);
  }

 private:
  fs::path Path_;
};

}  // namespace

TEST(Unload, FreeLibraryInTheMiddleOfAJobTakesItsWindowsAndClassesAlong) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run)";
  TScratchTemp temp;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    HMODULE module = LoadAndBeginJob();
    ASSERT_NE(module, nullptr) << "cannot load " << KORVO_PLUGIN_DLL;
    ASSERT_EQ(ThreadWindows().Progress, 1) << "the job's progress window exists, hidden";
    ASSERT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(WinePath(KORVO_PLUGIN_DLL).c_str()), nullptr) << "unloaded";

    // Every window still on this thread gets a message: one whose procedure lay in the
    // unloaded code would crash this process here.
    const TThreadWindows left = ThreadWindows();
    EXPECT_EQ(left.Progress, 0);
    for (HWND hwnd : left.All) {
      SendMessageW(hwnd, WM_NULL, 0, 0);
      SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    EXPECT_FALSE(GetClassInfoExW(module, ProgressClass, &wc)) << "class unregistered";
  }

  // Loaded once more, a whole job runs as usual.
  HMODULE module = LoadAndBeginJob();
  ASSERT_NE(module, nullptr);
  auto first = Entry<TGetResult>(module, "GetFirstResult");
  auto end = Entry<TProcessEnd>(module, "ProcessEnd");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(end, nullptr);
  EXPECT_NE(first(1), nullptr) << "qwzxq is reported";
  end(1);
  EXPECT_EQ(ThreadWindows().Progress, 0);
  EXPECT_TRUE(FreeLibrary(module));
}

// Run in a child process: ends the process with a job open and the plug-in still loaded.
TEST(Unload, ChildEndsTheProcessDuringAJob) {
  if (std::getenv("KORVO_UNLOAD_CHILD") == nullptr) GTEST_SKIP() << "run by the parent test";
  ASSERT_NE(LoadAndBeginJob(), nullptr);
  // Ends here, without FreeLibrary; its scratch folder is the parent's to remove.
  std::exit(0);
}

TEST(Unload, AProcessThatEndsDuringAJobEndsCleanly) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run)";
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=Unload.ChildEndsTheProcessDuringAJob";
  TScratchTemp temp;  // inherited by the child
  SetEnvironmentVariableW(L"KORVO_UNLOAD_CHILD", L"1");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  SetEnvironmentVariableW(L"KORVO_UNLOAD_CHILD", nullptr);
  ASSERT_TRUE(started);
  const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 3);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the process hung at exit";
  EXPECT_EQ(code, 0u);
}
