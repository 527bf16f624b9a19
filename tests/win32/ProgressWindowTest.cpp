// The progress window of the real plug-in, driven through its exports as a host drives it.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TProcessBegin = void(__stdcall*)(std::int32_t, std::int32_t);
using TProcessSegment = std::int32_t(__stdcall*)(std::int32_t, const char*, const char*,
                                                 const char16_t*, const char16_t*, std::int32_t);
using TGetResult = void*(__stdcall*)(std::int32_t);
using TProcessEnd = void(__stdcall*)(std::int32_t);

// Each char is converted on its own, without a code page, so the result is right for ASCII text
// only.
std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Unix paths from the build reach Wine through drive Z:.
std::wstring WinePath(const char* path) {
  std::wstring p = Widen(path);
  // "/build/out" becomes "Z:/build/out". A path that begins otherwise, with a drive letter for
  // instance, stays as it is.
  if (!p.empty() && p[0] == L'/') p = L"Z:" + p;
  return p;
}

// Holds the loaded DLL and its exports. The function pointers stay valid only as long as Module is
// loaded, so nothing may call them after the destructor has run.
struct TPlugin {
  HMODULE Module = nullptr;
  TProcessBegin ProcessBegin = nullptr;
  TProcessSegment ProcessSegment = nullptr;
  TGetResult GetFirstResult = nullptr;
  TProcessEnd ProcessEnd = nullptr;

  // False when the DLL or one of the four exports is not found. In the second case Module stays
  // set and the destructor still frees it.
  bool Load() {
    Module = LoadLibraryW(WinePath(KORVO_PLUGIN_DLL).c_str());
    if (Module == nullptr) return false;
    // The step through void* keeps compilers from warning about a cast between unlike function
    // types.
    ProcessBegin = reinterpret_cast<TProcessBegin>(
        reinterpret_cast<void*>(GetProcAddress(Module, "ProcessBegin")));
    ProcessSegment = reinterpret_cast<TProcessSegment>(
        reinterpret_cast<void*>(GetProcAddress(Module, "ProcessSegment")));
    GetFirstResult = reinterpret_cast<TGetResult>(
        reinterpret_cast<void*>(GetProcAddress(Module, "GetFirstResult")));
    ProcessEnd = reinterpret_cast<TProcessEnd>(
        reinterpret_cast<void*>(GetProcAddress(Module, "ProcessEnd")));
    return ProcessBegin && ProcessSegment && GetFirstResult && ProcessEnd;
  }
  ~TPlugin() {
    if (Module != nullptr) FreeLibrary(Module);
  }
};

// The progress window of this process (other tests may show theirs on the same desktop).
BOOL CALLBACK MatchProgressWindow(HWND hwnd, LPARAM lParam) {
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // The class name alone is not enough, because EnumWindows also delivers the windows of other
  // processes.
  if (pid == GetCurrentProcessId() && std::wstring(cls) == L"TProgressDialog") {
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    // FALSE ends the enumeration, so the first match is the one returned.
    return FALSE;
  }
  return TRUE;
}

// EnumWindows visits hidden top-level windows too, so this finds the window before it is shown.
// Null means that the process has no such window.
HWND FindProgressWindow() {
  HWND found = nullptr;
  EnumWindows(&MatchProgressWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Text beyond 255 characters is cut. The zeroed buffer makes the result empty when the call fails.
std::wstring WindowText(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buffer[64] = {};
  GetClassNameW(hwnd, buffer, 64);
  return buffer;
}

// The host's own message loop between calls, so that the window paints.
void PumpMessages(DWORD ms) {
  DWORD start = GetTickCount();
  do {
    MSG msg;
    // The null window handle takes the messages of every window of this thread, not just those of
    // the progress window.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  } while (GetTickCount() - start < ms);
}

// A number as the edit shows it, thousands separators dropped.
long long EditNumber(HWND edit) {
  // Both "1,234" and "1.234" give 1234, whatever separator the locale uses.
  std::wstring digits;
  for (wchar_t c : WindowText(edit)) {
    if (c >= L'0' && c <= L'9') digits += c;
  }
  // -1 keeps an edit without digits apart from one that shows 0.
  return digits.empty() ? -1 : std::stoll(digits);
}

// The window as it is on the screen, as a 24-bit BMP file.
bool SaveScreenshot(HWND hwnd, const fs::path& file) {
  RECT r;
  GetWindowRect(hwnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The pixels come from the screen and not from the window, so whatever covers the window lands
  // in the picture. The caller therefore makes it topmost first.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A positive height means rows from bottom to top, the usual order of a BMP file, so the bits
  // can be written out unchanged.
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BOOL copied = BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // GDI may batch its drawing. The flush makes sure that the copy has reached the bitmap before
  // its memory is read directly.
  GdiFlush();
  // Each row is padded to a multiple of 4 bytes: a width of 250 needs 750 bytes and takes 752.
  const DWORD stride = ((static_cast<DWORD>(w) * 3 + 3) / 4) * 4;
  const DWORD imageSize = stride * static_cast<DWORD>(h);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + imageSize;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), sizeof(header));
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
  out.write(static_cast<const char*>(bits), imageSize);
  // A bitmap cannot be deleted properly while it is selected into a device context, so the old one
  // goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return copied && out.good();
}

// Gives each test a temporary folder and a freshly loaded plug-in. The plug-in is a member, so it
// is unloaded after TearDown, when the fixture is destroyed.
class ProgressWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body does not run. TearDown still does, with
    // temp_ empty.
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run)";
    // The job's stored settings go to a folder of this test's own.
    temp_ = fs::path(WinePath(KORVO_TEST_OUTPUT_DIR)) /
            ("progress-window-tmp-" + std::to_string(GetCurrentProcessId()));
    // Process identifiers are reused, so a folder left by an earlier run may have the same name.
    fs::remove_all(temp_);
    fs::create_directories(temp_ / "Korvo");
    // Set before the DLL is loaded, so that its code finds these values from the start.
    SetEnvironmentVariableW(L"TMP", (temp_.wstring() + L"\\").c_str());
    SetEnvironmentVariableW(L"TEMP", (temp_.wstring() + L"\\").c_str());
    ASSERT_TRUE(plugin_.Load()) << "cannot load " << KORVO_PLUGIN_DLL;
  }
  void TearDown() override {
    // With an error code remove_all reports a failure there instead of throwing, so a file still
    // in use does not fail the test.
    std::error_code ec;
    fs::remove_all(temp_, ec);
  }

  // Sends the same pair of texts to job 1 each time; only the segment identifier differs. The
  // result is the plug-in's own return value.
  std::int32_t Segment(std::int32_t id) {
    return plugin_.ProcessSegment(1, nullptr, nullptr, u"Source text", u"Ciljno besedilo", id);
  }

  fs::path temp_;
  TPlugin plugin_;
};

// A missing file gives an empty vector, so comparing it with the expected content fails instead of
// throwing.
std::vector<char> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One row of the expected form. The position is in client coordinates of the window, in pixels.
struct TExpectedControl {
  int Id;
  const wchar_t* Class;
  const wchar_t* Text;
  int Left, Top, Width, Height;
};

// Control identifiers as the window numbers them, in the order of the form.
const TExpectedControl ExpectedControls[] = {
    {1001, L"Static", L"Segments:", 8, 13, 51, 13},
    {1002, L"Edit", L"", 96, 8, 65, 21},
    {1003, L"Button", L"Cancel", 176, 8, 65, 25},
    {1004, L"Static", L"Correct:", 32, 35, 40, 13},
    {1005, L"Edit", L"0", 96, 32, 65, 21},
    {1006, L"Static", L"With Errors:", 32, 56, 58, 13},
    {1007, L"Edit", L"0", 96, 53, 65, 21},
    {1008, L"Static", L"Words:", 8, 80, 35, 13},
    {1009, L"Edit", L"0", 96, 75, 65, 21},
    {1010, L"Static", L"Unknown:", 32, 99, 48, 13},
    {1011, L"Edit", L"0", 96, 96, 65, 21},
    {1012, L"msctls_progress32", L"", 8, 123, 234, 17},
};

}  // namespace

// Ten calls without a pause should end long before the 2000 ms that the slow job below takes as
// the earliest moment for showing the window.
TEST_F(ProgressWindowTest, AFastJobNeverShowsIt) {
  plugin_.ProcessBegin(1, 0);
  HWND window = FindProgressWindow();
  ASSERT_NE(window, nullptr) << "the job creates its progress window hidden";
  for (std::int32_t i = 0; i < 10; ++i) {
    Segment(i);
    EXPECT_FALSE(IsWindowVisible(window));
  }
  plugin_.ProcessEnd(1);
  EXPECT_EQ(FindProgressWindow(), nullptr) << "ProcessEnd releases the window";
}

// Sends segments until the window appears, checks its form and counters, then clicks Cancel and
// goes on sending as a host would. The last checks cover the results, the window and the stored
// files.
TEST_F(ProgressWindowTest, ASlowJobShowsItAndAClickOnCancelEndsTheJobWithoutResults) {
  // The files of an earlier job, which a cancelled job must leave as they are.
  std::vector<char> settings(256, 0);
  // The same layout as SettingsRecord in ReviewDialogDriver.cpp: signature bytes A5 5A, mode 0 at
  // offset 4, version 6 at offset 8, options at offset 12.
  settings[0] = static_cast<char>(0xA5);
  settings[1] = 0x5A;
  settings[8] = 6;
  settings[12] = 0x2A;
  const fs::path settingsFile = temp_ / "Korvo" / "KorvoQASpellerF1.cfg";
  const fs::path wordsFile = temp_ / "Korvo" / "KorvoQASpellerF1.cfg.items";
  {
    // The unnamed streams close at the end of their statements, so both files are complete before
    // the job begins.
    std::ofstream(settingsFile, std::ios::binary).write(settings.data(), 256);
    // The length is given because the text contains zero bytes: "beseda" with CR and LF is 8
    // UTF-16 units, 16 bytes.
    std::ofstream(wordsFile, std::ios::binary).write("b\0e\0s\0e\0d\0a\0\r\0\n\0", 16);
  }
  const std::vector<char> wordsBefore = FileBytes(wordsFile);

  const DWORD begin = GetTickCount();
  plugin_.ProcessBegin(1, 0);
  HWND window = FindProgressWindow();
  ASSERT_NE(window, nullptr);
  std::int32_t sent = 0;
  DWORD shownAfter = 0;
  // This loop pumps no messages itself, so the window has to come up without the host's help.
  while (GetTickCount() - begin < 8000) {
    EXPECT_EQ(Segment(sent++), 0);
    if (IsWindowVisible(window)) {
      shownAfter = GetTickCount() - begin;
      break;
    }
    Sleep(5);
  }
  ASSERT_TRUE(IsWindowVisible(window)) << "not shown within 8 seconds";
  EXPECT_GE(shownAfter, 2000u);
  EXPECT_LT(shownAfter, 3500u);

  // The form: fixed size, no system menu, centred, its caption.
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_EQ(WindowText(window), L"Norvik Korvo Spell Checker");
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 250);
  EXPECT_EQ(client.bottom, 149);
  RECT frame;
  GetWindowRect(window, &frame);
  // Halving whole numbers can lose half a pixel on either side, hence the tolerance of 1.
  EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  // A resize attempt keeps the size.
  SetWindowPos(window, nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT after;
  GetWindowRect(window, &after);
  EXPECT_EQ(after.right - after.left, frame.right - frame.left);
  EXPECT_EQ(after.bottom - after.top, frame.bottom - frame.top);

  for (const TExpectedControl& c : ExpectedControls) {
    SCOPED_TRACE(c.Id);
    HWND control = GetDlgItem(window, c.Id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), c.Class);
    // The segment counter is already running at this point, so its text is checked separately
    // below.
    if (c.Id != 1002) {
      EXPECT_EQ(WindowText(control), c.Text);
    }
    RECT r;
    GetWindowRect(control, &r);
    // The two corners of the rectangle are converted as two points, from screen to client
    // coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, c.Left);
    EXPECT_EQ(r.top, c.Top);
    EXPECT_EQ(r.right - r.left, c.Width);
    EXPECT_EQ(r.bottom - r.top, c.Height);
    const LONG controlStyle = GetWindowLongW(control, GWL_STYLE);
    if (std::wstring(c.Class) == L"Edit") {
      EXPECT_TRUE(controlStyle & ES_RIGHT);
      EXPECT_TRUE(controlStyle & ES_READONLY);
      EXPECT_FALSE(controlStyle & WS_TABSTOP);
    }
    if (std::wstring(c.Class) != L"msctls_progress32") {
      LOGFONTW font{};
      HFONT handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
      ASSERT_NE(handle, nullptr);
      GetObjectW(handle, sizeof(font), &font);
      EXPECT_STREQ(font.lfFaceName, L"Tahoma");
      // 8 points at 96 dpi are 10.67 pixels, which MulDiv rounds to 11. The negative sign asks for
      // character height rather than cell height, so -11 is expected.
      EXPECT_EQ(font.lfHeight, -MulDiv(8, 96, 72));
    }
  }
  // The segment count is shown at once, with the segments received so far.
  HWND segmentEdit = GetDlgItem(window, 1002);
  EXPECT_GT(EditNumber(segmentEdit), 0);
  // The display may lag behind the calls, so it can show fewer segments than were sent, but not
  // more.
  EXPECT_LE(EditNumber(segmentEdit), sent);
  EXPECT_EQ(SendDlgItemMessageW(window, 1012, PBM_GETPOS, 0, 0), 0);

  // Keep sending for a while: the numbers follow, about once a second.
  const long long firstShown = EditNumber(segmentEdit);
  DWORD more = GetTickCount();
  // 1300 ms spans at least one refresh when the numbers change about once a second.
  while (GetTickCount() - more < 1300) {
    Segment(sent++);
    Sleep(5);
  }
  EXPECT_GT(EditNumber(segmentEdit), firstShown);

  PumpMessages(300);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Parts that were covered until now need time to repaint before the picture is taken.
  PumpMessages(200);
  fs::create_directories(fs::path(WinePath(KORVO_TEST_OUTPUT_DIR)));
  EXPECT_TRUE(
      SaveScreenshot(window, fs::path(WinePath(KORVO_TEST_OUTPUT_DIR)) / "progress-window.bmp"));

  // A real click on Cancel, delivered through the queue that the plug-in pumps while the host
  // is inside its calls.
  HWND cancel = GetDlgItem(window, 1003);
  ASSERT_TRUE(PostMessageW(cancel, BM_CLICK, 0, 0));
  DWORD clicked = GetTickCount();
  while (IsWindowVisible(window) && GetTickCount() - clicked < 3000) {
    Segment(sent++);
    Sleep(5);
  }
  EXPECT_FALSE(IsWindowVisible(window)) << "Cancel hides the window";
  // Cancel only hides the window. Its controls live on until ProcessEnd, so the edit can still be
  // read.
  const long long frozen = EditNumber(segmentEdit);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(Segment(sent++), 0);
    if (i % 50 == 0) Sleep(20);
  }
  // Longer than the one-second refresh, so an update still pending would show up in the comparison
  // below.
  PumpMessages(1100);
  for (int i = 0; i < 20; ++i) Segment(sent++);
  EXPECT_EQ(EditNumber(segmentEdit), frozen) << "the counters stop after Cancel";
  EXPECT_FALSE(IsWindowVisible(window));

  EXPECT_EQ(plugin_.GetFirstResult(1), nullptr);
  plugin_.ProcessEnd(1);
  EXPECT_EQ(FindProgressWindow(), nullptr);
  // Compared only after ProcessEnd, so that a write during the end of the job would be noticed
  // too.
  EXPECT_EQ(FileBytes(settingsFile), settings);
  EXPECT_EQ(FileBytes(wordsFile), wordsBefore);
}
