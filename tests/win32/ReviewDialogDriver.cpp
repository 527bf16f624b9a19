/*
 * Runs jobs of the plug-in and plays the user in its review dialog. RunJob feeds the segments on
 * the calling thread while a second thread waits for the dialog and hands it to the test's own
 * function. That function reads lists and menus with window messages and acts through messages or
 * real keyboard input. Sent messages are finished on return, whereas posted messages and injected
 * keys take effect later and have to be waited for with WaitUntil. The fixture gives each test its
 * own folder for stored files.
 */
#include "tests/win32/ReviewDialogDriver.h"

#include "tests/win32/AnsweringThread.h"
#include "tests/win32/about/Screenshot.h"

// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace ReviewDialogDriver {

namespace {

using TProcessBegin = void(__stdcall*)(std::int32_t, std::int32_t);
using TProcessSegment = std::int32_t(__stdcall*)(std::int32_t, const char*, const char*,
                                                 const char16_t*, const char16_t*, std::int32_t);
using TGetResult = void*(__stdcall*)(std::int32_t);
using TProcessEnd = void(__stdcall*)(std::int32_t);

#pragma pack(push, 2)
// Must match the record in the plug-in's memory, so order and packing count. With 4-byte pointers
// Detail0 lies at offset 12 and Detail1 directly after it at 14; default alignment would move
// Detail1 to 16.
struct TResultRecord {
  const char16_t* Word;
  std::int32_t SegmentId;
  const void* Detail;
  std::int16_t Detail0;
  std::int32_t Detail1, Detail2;
};
#pragma pack(pop)

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Waits up to 20 seconds for a visible dialog that is also enabled, since a disabled one takes no
// input. Null means that no dialog was ready in time.
HWND WaitForDialog() {
  HWND Found = nullptr;
  WaitUntil(
      [&] {
        auto Dialogs = ReviewAutoConfirm::FindReviewDialogs(GetCurrentProcessId());
        Found = Dialogs.empty() ? nullptr : Dialogs.front();
        return Found != nullptr && IsWindowEnabled(Found);
      },
      20000);
  return Found;
}

// Changes only the state bits named in Mask and leaves the others of the row as they are.
void SetState(HWND List, int Row, UINT Mask, UINT State) {
  LVITEMW Item{};
  Item.stateMask = Mask;
  Item.state = State;
  SendMessageW(List, LVM_SETITEMSTATE, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Item));
}

}  // namespace

// Some words occur more than once: qwerzx in two segments, and hisa also as Hisa. AllWords lists
// each of them once.
const std::vector<TSegment> Job = {
    {u"QWXZ report", u"QWXZ in ZZKV qwerzx blorfik"},
    {u"nothing here", u"qwerzx zrkbl prbl. nekaj"},
    {u"a", u"abc123 hisa in Hisa"},
    {u"b", u"mizza stoji"},
};

// In the order that Sorted produces, by character code: capitals come first, so ZZKV stands before
// blorfik.
const TWords AllWords = {L"QWXZ",  L"ZZKV",  L"blorfik", L"hisa",
                         L"mizza", L"prbl.", L"qwerzx",  L"zrkbl"};

struct ReviewDialog::TPlugin {
  HMODULE Module = nullptr;
  TProcessBegin ProcessBegin = nullptr;
  TProcessSegment ProcessSegment = nullptr;
  TGetResult GetFirstResult = nullptr, GetNextResult = nullptr;
  TProcessEnd ProcessEnd = nullptr;

  // Succeeds only when all five exports are there, so the tests can call them without checking
  // each one.
  bool Load() {
    Module = LoadLibraryW(WinePath(KORVO_PLUGIN_DLL).c_str());
    if (Module == nullptr) return false;
    auto Get = [this](const char* Name) {
      return reinterpret_cast<void*>(GetProcAddress(Module, Name));
    };
    ProcessBegin = reinterpret_cast<TProcessBegin>(Get("ProcessBegin"));
    ProcessSegment = reinterpret_cast<TProcessSegment>(Get("ProcessSegment"));
    GetFirstResult = reinterpret_cast<TGetResult>(Get("GetFirstResult"));
    GetNextResult = reinterpret_cast<TGetResult>(Get("GetNextResult"));
    ProcessEnd = reinterpret_cast<TProcessEnd>(Get("ProcessEnd"));
    return ProcessBegin && ProcessSegment && GetFirstResult && GetNextResult && ProcessEnd;
  }
  ~TPlugin() {
    if (Module != nullptr) FreeLibrary(Module);
  }
};

std::wstring WinePath(const char* path) {
  std::wstring p = Widen(path);
  if (!p.empty() && p[0] == L'/') p = L"Z:" + p;
  return p;
}

// The condition is tried at least once, even with a time of 0. The steady clock keeps the deadline
// right when the system time changes.
bool WaitUntil(const std::function<bool()>& Condition, int Milliseconds) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (std::chrono::steady_clock::now() < Deadline) {
    if (Condition()) return true;
    Sleep(10);
  }
  // One last look, for a condition that came true during the final sleep.
  return Condition();
}

std::wstring Text(HWND Hwnd) {
  wchar_t Buffer[512] = {};
  GetWindowTextW(Hwnd, Buffer, 512);
  return Buffer;
}

// Reads the first column from top to bottom, so an index in the result is also the row number in
// the list.
TWords LeftWords(HWND Form) {
  HWND List = FindControl(Form, Ids::WordListView);
  TWords Words;
  const int Count = static_cast<int>(SendMessageW(List, LVM_GETITEMCOUNT, 0, 0));
  for (int Row = 0; Row < Count; ++Row) {
    wchar_t Buffer[256] = {};
    LVITEMW Item{};
    Item.iSubItem = 0;
    Item.pszText = Buffer;
    Item.cchTextMax = 256;
    SendMessageW(List, LVM_GETITEMTEXTW, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Item));
    Words.push_back(Buffer);
  }
  return Words;
}

// Takes a copy, so the caller's list keeps the order shown on the screen.
TWords Sorted(TWords Words) {
  std::sort(Words.begin(), Words.end());
  return Words;
}

TWords RightWords(HWND Form) {
  HWND Box = FindControl(Form, Ids::ExcludedListBox);
  TWords Words;
  const int Count = static_cast<int>(SendMessageW(Box, LB_GETCOUNT, 0, 0));
  for (int k = 0; k < Count; ++k) {
    wchar_t Buffer[256] = {};
    SendMessageW(Box, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(Buffer));
    Words.push_back(Buffer);
  }
  return Words;
}

// The comparison is exact, including case. The row holds only until the list changes, and -1 means
// that the word is not there.
int RowOf(HWND Form, const std::wstring& Word) {
  const TWords Words = LeftWords(Form);
  auto It = std::find(Words.begin(), Words.end(), Word);
  return It == Words.end() ? -1 : static_cast<int>(It - Words.begin());
}

// The search starts before the first row; the result is -1 when no row has the focus.
int FocusedRow(HWND Form) {
  return static_cast<int>(SendMessageW(FindControl(Form, Ids::WordListView), LVM_GETNEXTITEM,
                                       static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

TWords SelectedLeftWords(HWND Form) {
  HWND List = FindControl(Form, Ids::WordListView);
  const TWords Words = LeftWords(Form);
  TWords Selected;
  // Each search continues after the row found last and gives -1 at the end. The upper bound keeps
  // the index within the words read before.
  for (int Row = static_cast<int>(
           SendMessageW(List, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
       Row >= 0 && Row < static_cast<int>(Words.size());
       Row = static_cast<int>(
           SendMessageW(List, LVM_GETNEXTITEM, static_cast<WPARAM>(Row), LVNI_SELECTED))) {
    Selected.push_back(Words[static_cast<std::size_t>(Row)]);
  }
  return Selected;
}

void SelectLeft(HWND Form, const TWords& Words) {
  HWND List = FindControl(Form, Ids::WordListView);
  std::vector<int> Rows;
  for (const auto& Word : Words) {
    const int Row = RowOf(Form, Word);
    // A failed assertion leaves only this function. The test goes on, with the selection unchanged
    // because all rows are looked up first.
    ASSERT_GE(Row, 0) << "not in the left list";
    Rows.push_back(Row);
  }
  ASSERT_FALSE(Rows.empty());
  // Selecting the first row before clearing the others means that the list is at no moment without
  // a selection.
  SetState(List, Rows[0], LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const int Count = static_cast<int>(SendMessageW(List, LVM_GETITEMCOUNT, 0, 0));
  for (int Row = 0; Row < Count; ++Row) {
    if (std::find(Rows.begin(), Rows.end(), Row) == Rows.end())
      SetState(List, Row, LVIS_SELECTED, 0);
  }
  for (int Row : Rows) SetState(List, Row, LVIS_SELECTED, LVIS_SELECTED);
}

// Clicks the middle of the entry, in client coordinates of the list box: a rectangle from (0, 26)
// to (100, 39) gives the point (50, 32). Control travels as a flag in the messages; no key is
// really pressed.
void ClickRight(HWND Form, int Entry, bool Control) {
  HWND Box = FindControl(Form, Ids::ExcludedListBox);
  RECT R{};
  SendMessageW(Box, LB_GETITEMRECT, static_cast<WPARAM>(Entry), reinterpret_cast<LPARAM>(&R));
  const LPARAM At = MAKELPARAM((R.left + R.right) / 2, (R.top + R.bottom) / 2);
  const WPARAM Keys = MK_LBUTTON | (Control ? MK_CONTROL : 0);
  SendMessageW(Box, WM_LBUTTONDOWN, Keys, At);
  SendMessageW(Box, WM_LBUTTONUP, Control ? MK_CONTROL : 0, At);
}

// Injected keys go to whichever window is in front, not to Form as such. Front is false where an
// open menu must keep its place, as in CloseMenus.
void Press(HWND Form, WORD Key, bool Control, bool Shift, bool Front) {
  if (Front) SetForegroundWindow(Form);
  std::vector<INPUT> Keys;
  auto Add = [&Keys](WORD Vk, bool Up) {
    INPUT In{};
    In.type = INPUT_KEYBOARD;
    In.ki.wVk = Vk;
    In.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    // Without the extended flag these codes mean the arrows of the numeric keypad, which behave
    // differently together with Shift.
    if (Vk == VK_LEFT || Vk == VK_RIGHT || Vk == VK_UP || Vk == VK_DOWN)
      In.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    Keys.push_back(In);
  };
  if (Control) Add(VK_CONTROL, false);
  if (Shift) Add(VK_SHIFT, false);
  Add(Key, false);
  Add(Key, true);
  // Released in reverse order: Control and Shift with a key give Control, Shift, key down, then
  // key, Shift, Control up.
  if (Shift) Add(VK_SHIFT, true);
  if (Control) Add(VK_CONTROL, true);
  // One call for the whole sequence, so that no other input gets in between. It returns before the
  // window has handled the keys.
  SendInput(static_cast<UINT>(Keys.size()), Keys.data(), sizeof(INPUT));
}

void PressAlt(HWND Form, WORD Key) {
  SetForegroundWindow(Form);
  INPUT Keys[4] = {};
  const WORD Order[4] = {VK_MENU, Key, Key, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    Keys[i].type = INPUT_KEYBOARD;
    Keys[i].ki.wVk = Order[i];
    // The first two events press Alt and the key, the last two release the key and then Alt.
    Keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
  }
  SendInput(4, Keys, sizeof(INPUT));
}

void PressKeys(HWND Form, std::initializer_list<int> Keys) {
  for (int Key : Keys) Press(Form, static_cast<WORD>(Key), false, false, false);
}

// GetFocus would see only the windows of the calling thread, but RunJob calls the test's function
// on a thread other than the dialog's. The result is also null when no control has the focus.
HWND FocusedControl(HWND Form) {
  GUITHREADINFO Info{};
  Info.cbSize = sizeof(Info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(Form, nullptr), &Info)) return nullptr;
  return Info.hwndFocus;
}

void Type(HWND Form, const std::wstring& Characters) {
  SetForegroundWindow(Form);
  std::vector<INPUT> Keys;
  for (wchar_t C : Characters) {
    for (bool Up : {false, true}) {
      INPUT In{};
      In.type = INPUT_KEYBOARD;
      // With KEYEVENTF_UNICODE the scan code field carries the character itself, so the text does
      // not depend on the keyboard layout.
      In.ki.wScan = C;
      In.ki.dwFlags = KEYEVENTF_UNICODE | (Up ? KEYEVENTF_KEYUP : 0);
      Keys.push_back(In);
    }
  }
  SendInput(static_cast<UINT>(Keys.size()), Keys.data(), sizeof(INPUT));
}

void Command(HWND Form, const wchar_t* Action) {
  SendMessageW(Form, WM_COMMAND, MAKEWPARAM(Ids::Command(Action), 0), 0);
}

// Returns only after the button's handler has finished. For a button whose handler opens a menu,
// PostClick does not block.
void Click(HWND Form, int Id) { SendMessageW(FindControl(Form, Id), BM_CLICK, 0, 0); }

namespace {

// "#32768" is the window class of Windows menus. Each open submenu has a window of its own, and
// those of other processes are passed over.
std::vector<HWND> MenuWindows() {
  std::vector<HWND> Windows;
  for (HWND H = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); H != nullptr;
       H = FindWindowExW(nullptr, H, L"#32768", nullptr)) {
    DWORD Pid = 0;
    GetWindowThreadProcessId(H, &Pid);
    if (Pid == GetCurrentProcessId() && IsWindowVisible(H)) Windows.push_back(H);
  }
  return Windows;
}

// Calls itself for submenus, so the result mirrors the whole tree and not only the part on the
// screen.
TMenu EntriesOf(HMENU Menu) {
  TMenu Entries;
  const int Count = GetMenuItemCount(Menu);
  for (int i = 0; i < Count; ++i) {
    TMenuEntry Entry;
    const UINT State = GetMenuState(Menu, static_cast<UINT>(i), MF_BYPOSITION);
    if ((State & MF_SEPARATOR) != 0) {
      Entry.Caption = L"-";
    } else {
      wchar_t Caption[256] = {};
      GetMenuStringW(Menu, static_cast<UINT>(i), Caption, 256, MF_BYPOSITION);
      Entry.Caption = Caption;
      Entry.Enabled = (State & (MF_GRAYED | MF_DISABLED)) == 0;
      if (HMENU Sub = GetSubMenu(Menu, i)) Entry.Items = EntriesOf(Sub);
    }
    Entries.push_back(Entry);
  }
  return Entries;
}

}  // namespace

// For messages of failed tests, as in "Copy | Add (disabled) | Sort { Up | Down }".
std::wstring ToString(const TMenu& Menu) {
  std::wstring Out;
  for (const TMenuEntry& Entry : Menu) {
    if (!Out.empty()) Out += L" | ";
    Out += Entry.Caption;
    if (!Entry.Enabled) Out += L" (disabled)";
    if (!Entry.Items.empty()) Out += L" { " + ToString(Entry.Items) + L" }";
  }
  return Out;
}

// GoogleTest finds this function by its name and uses it to print entries. Characters outside
// ASCII become question marks, as the stream is a narrow one.
void PrintTo(const TMenuEntry& Entry, std::ostream* Out) {
  for (wchar_t C : ToString({Entry})) *Out << (C < 128 ? static_cast<char>(C) : '?');
}

TMenu WithoutShortcuts(TMenu Menu) {
  for (TMenuEntry& Entry : Menu) {
    // "Copy", a tab and "Ctrl+C" become "Copy". Without a tab find returns npos and substr keeps
    // the whole caption.
    Entry.Caption = Entry.Caption.substr(0, Entry.Caption.find(L'\t'));
    Entry.Items = WithoutShortcuts(Entry.Items);
  }
  return Menu;
}

HWND WaitForMenu(int Milliseconds) {
  HWND Found = nullptr;
  WaitUntil(
      [&] {
        const std::vector<HWND> Windows = MenuWindows();
        Found = Windows.empty() ? nullptr : Windows.front();
        return Found != nullptr;
      },
      Milliseconds);
  return Found;
}

TMenu MenuEntries(HWND MenuWindow) {
  auto Menu = reinterpret_cast<HMENU>(SendMessageW(MenuWindow, MN_GETHMENU, 0, 0));
  // A window that does not answer with a menu handle gives an empty menu.
  return Menu != nullptr ? EntriesOf(Menu) : TMenu{};
}

// Escape closes one level at a time, so up to four levels are handled. While a level remains open,
// the wait after a key runs its full second. Escape is sent only when a menu is open, since
// otherwise it would reach the form.
bool CloseMenus(HWND Form) {
  for (int i = 0; i < 4 && !MenuWindows().empty(); ++i) {
    Press(Form, VK_ESCAPE, false, false, false);
    WaitUntil([] { return MenuWindows().empty(); }, 1000);
  }
  return MenuWindows().empty();
}

HWND ActionButton(HWND Form, const wchar_t* Action) {
  return FindControl(Form, Ids::Command(Action));
}

// Posts the button's notification to its parent and returns at once, so the caller can go on even
// if the handler runs a menu or another dialog.
void PostClick(HWND Button) {
  PostMessageW(GetParent(Button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Button), BN_CLICKED),
               reinterpret_cast<LPARAM>(Button));
}

RECT RectIn(HWND Control, HWND Reference) {
  RECT R{};
  GetWindowRect(Control, &R);
  MapWindowPoints(HWND_DESKTOP, Reference, reinterpret_cast<POINT*>(&R), 2);
  return R;
}

void SaveScreenshot(HWND Hwnd, const char* Name) {
  // Repaints the window with its controls right away; the pause then lets the result reach the
  // screen.
  RedrawWindow(Hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(300);
  fs::path File = fs::path(WinePath(KORVO_TEST_OUTPUT_DIR)) / (std::string(Name) + ".bmp");
  // Name may contain a subfolder, which has to exist before the file is written.
  fs::create_directories(File.parent_path());
  EXPECT_TRUE(AboutTest::SaveScreenshot(Hwnd, File.wstring())) << Name;
}

TBytes ReadBytes(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& File, const TBytes& Bytes) {
  std::ofstream Out(File, std::ios::binary);
  Out.write(reinterpret_cast<const char*>(Bytes.data()),
            static_cast<std::streamsize>(Bytes.size()));
}

// The 256-byte settings record: signature, working mode, version 6, options.
TBytes SettingsRecord(std::uint32_t Mode, std::uint32_t Options) {
  TBytes Record(256, 0);
  // Writes the lowest byte first: 0x5AA5 with size 2 becomes A5 at offset 0 and 5A at offset 1.
  // Bytes that no call covers stay zero.
  auto Put = [&Record](std::size_t At, std::uint32_t Value, int Size) {
    for (int i = 0; i < Size; ++i)
      Record[At + static_cast<std::size_t>(i)] = (Value >> (8 * i)) & 0xFF;
  };
  Put(0, 0x5AA5, 2);
  Put(4, Mode, 4);
  Put(8, 6, 4);
  Put(12, Options, 4);
  return Record;
}

// Each word is stored as UTF-16, low byte first, and ends with CR and LF: "hi" gives 68 00 69 00
// 0D 00 0A 00. There is no byte order mark.
TBytes WordFile(const TWords& Words) {
  TBytes Bytes;
  for (const auto& Word : Words) {
    for (wchar_t C : Word + L"\r\n") {
      Bytes.push_back(static_cast<unsigned char>(C & 0xFF));
      Bytes.push_back(static_cast<unsigned char>(C >> 8));
    }
  }
  return Bytes;
}

void ReviewDialog::SetUp() {
  Plugin = std::make_shared<TPlugin>();
  ASSERT_TRUE(Plugin->Load());
  // The temporary folder of the process, not the scratch folder of the test before.
  static const fs::path Temp = [] {
    // Runs only in the first SetUp. GetTempPathW reads TMP, which SetUp changes below, so asking
    // again would nest each folder in the previous one.
    wchar_t Path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, Path);
    return fs::path(Path);
  }();
  Scratch = Temp / ("review-dialog-" + std::to_string(GetCurrentProcessId()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::error_code Ignored;
  fs::remove_all(Scratch, Ignored);
  fs::create_directories(Scratch / "Korvo");
  // The job's stored files live in the scratch folder.
  SetEnvironmentVariableW(L"TMP", (Scratch.wstring() + L"\\").c_str());
  SetEnvironmentVariableW(L"TEMP", (Scratch.wstring() + L"\\").c_str());
}
void ReviewDialog::TearDown() {
  std::error_code Ignored;
  fs::remove_all(Scratch, Ignored);
}

// Shown and the results are complete only when this returns. User runs on the worker thread, so it
// must reach the dialog through messages or input.
TResults ReviewDialog::RunJob(const std::function<void(HWND)>& User, bool& Shown,
                              const std::vector<TSegment>& Segments) {
  Shown = false;
  TAnsweringThread Worker([&] {
    HWND Form = WaitForDialog();
    Shown = Form != nullptr;
    if (Form == nullptr) return;
    // Keys go to the window in front: the dialog comes there at its first idle moment, and its
    // activation puts the focus into a list.
    WaitUntil([Form] { return GetForegroundWindow() == Form && FocusedControl(Form) != nullptr; });
    User(Form);
    // Whatever happened, the dialog does not stay open.
    if (IsWindow(Form) && IsWindowVisible(Form)) {
      // The last action of User may still be closing the dialog. After this short wait the check
      // is repeated, and only a dialog still open gets WM_CLOSE.
      Sleep(50);
      if (IsWindow(Form) && IsWindowVisible(Form)) SendMessageW(Form, WM_CLOSE, 0, 0);
    }
  });
  Plugin->ProcessBegin(1, 0);
  // Segments are numbered from 1 in the order given, and the results refer to these numbers.
  std::int32_t Id = 1;
  for (const TSegment& S : Segments)
    Plugin->ProcessSegment(1, nullptr, nullptr, S.Source.c_str(), S.Target.c_str(), Id++);
  TResults Results;
  for (auto* R = static_cast<TResultRecord*>(Plugin->GetFirstResult(1)); R != nullptr;
       R = static_cast<TResultRecord*>(Plugin->GetNextResult(1))) {
    // On Windows wchar_t and char16_t are both 16 bits wide, so the cast reads the same
    // characters.
    Results.emplace_back(reinterpret_cast<const wchar_t*>(R->Word), R->SegmentId);
  }
  Plugin->ProcessEnd(1);
  // The worker uses User and Shown by reference, so it has to end before this function returns.
  Worker.Join();
  return Results;
}

}  // namespace ReviewDialogDriver
