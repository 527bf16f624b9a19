// The review dialog of the real plug-in, shown by a job driven through the exports as a host
// drives it. A second thread finds the dialog and works it as a user would: window messages to
// its controls, clicks and key presses as synthesized input, OK and Cancel by their buttons.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "review/win32/UReviewWindowIds.h"
#include "tests/win32/ReviewAutoConfirm.h"

namespace {

namespace fs = std::filesystem;
namespace Ids = ReviewWindowIds;
using ReviewAutoConfirm::FindControl;
using TBytes = std::vector<unsigned char>;
using TWords = std::vector<std::wstring>;

using TProcessBegin = void(__stdcall*)(std::int32_t, std::int32_t);
using TProcessSegment = std::int32_t(__stdcall*)(std::int32_t, const char*, const char*,
                                                 const char16_t*, const char16_t*, std::int32_t);
using TGetResult = void*(__stdcall*)(std::int32_t);
using TProcessEnd = void(__stdcall*)(std::int32_t);

#pragma pack(push, 2)
struct TResultRecord {
  const char16_t* Word;
  std::int32_t SegmentId;
  const void* Detail;
  std::int16_t Detail0;
  std::int32_t Detail1, Detail2;
};
#pragma pack(pop)

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

std::wstring WinePath(const char* path) {
  std::wstring p = Widen(path);
  if (!p.empty() && p[0] == L'/') p = L"Z:" + p;
  return p;
}

struct TPlugin {
  HMODULE Module = nullptr;
  TProcessBegin ProcessBegin = nullptr;
  TProcessSegment ProcessSegment = nullptr;
  TGetResult GetFirstResult = nullptr, GetNextResult = nullptr;
  TProcessEnd ProcessEnd = nullptr;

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

struct TSegment {
  std::u16string Source, Target;
};

// The job of every test: unknown words QWXZ (also in its source), ZZKV, qwerzx (twice),
// blorfik, zrkbl, prbl. (an abbreviation), hisa (twice in one target), and abc123 once words
// with numbers are checked, and mizza (which has suggestions).
const std::vector<TSegment> Job = {
    {u"QWXZ report", u"QWXZ in ZZKV qwerzx blorfik"},
    {u"nothing here", u"qwerzx zrkbl prbl. nekaj"},
    {u"a", u"abc123 hisa in Hisa"},
    {u"b", u"mizza stoji"},
};

// Results as (word, segment id) in the order GetNextResult gives them.
using TResults = std::vector<std::pair<std::wstring, std::int32_t>>;

bool WaitUntil(const std::function<bool()>& Condition, int Milliseconds = 5000) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (std::chrono::steady_clock::now() < Deadline) {
    if (Condition()) return true;
    Sleep(10);
  }
  return Condition();
}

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

std::wstring Text(HWND Hwnd) {
  wchar_t Buffer[512] = {};
  GetWindowTextW(Hwnd, Buffer, 512);
  return Buffer;
}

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

int RowOf(HWND Form, const std::wstring& Word) {
  const TWords Words = LeftWords(Form);
  auto It = std::find(Words.begin(), Words.end(), Word);
  return It == Words.end() ? -1 : static_cast<int>(It - Words.begin());
}

// Selects exactly these rows of the left list, the first one focused, as a click and Ctrl+clicks
// leave them: at no moment is the focused row unselected.
void SelectLeft(HWND Form, const TWords& Words) {
  HWND List = FindControl(Form, Ids::WordListView);
  auto SetState = [List](int Row, UINT Mask, UINT State) {
    LVITEMW Item{};
    Item.stateMask = Mask;
    Item.state = State;
    SendMessageW(List, LVM_SETITEMSTATE, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Item));
  };
  std::vector<int> Rows;
  for (const auto& Word : Words) {
    const int Row = RowOf(Form, Word);
    ASSERT_GE(Row, 0) << "not in the left list";
    Rows.push_back(Row);
  }
  ASSERT_FALSE(Rows.empty());
  SetState(Rows[0], LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const int Count = static_cast<int>(SendMessageW(List, LVM_GETITEMCOUNT, 0, 0));
  for (int Row = 0; Row < Count; ++Row) {
    if (std::find(Rows.begin(), Rows.end(), Row) == Rows.end()) SetState(Row, LVIS_SELECTED, 0);
  }
  for (int Row : Rows) SetState(Row, LVIS_SELECTED, LVIS_SELECTED);
}

// A click on entry k of the right list (with Ctrl: added to the selection).
void ClickRight(HWND Form, int Entry, bool Control = false) {
  HWND Box = FindControl(Form, Ids::ExcludedListBox);
  RECT R{};
  SendMessageW(Box, LB_GETITEMRECT, static_cast<WPARAM>(Entry), reinterpret_cast<LPARAM>(&R));
  const LPARAM At = MAKELPARAM((R.left + R.right) / 2, (R.top + R.bottom) / 2);
  const WPARAM Keys = MK_LBUTTON | (Control ? MK_CONTROL : 0);
  SendMessageW(Box, WM_LBUTTONDOWN, Keys, At);
  SendMessageW(Box, WM_LBUTTONUP, Control ? MK_CONTROL : 0, At);
}

// A key press as the keyboard gives it, to the dialog in front.
void Press(HWND Form, WORD Key, bool Control = false, bool Shift = false) {
  SetForegroundWindow(Form);
  std::vector<INPUT> Keys;
  auto Add = [&Keys](WORD Vk, bool Up) {
    INPUT In{};
    In.type = INPUT_KEYBOARD;
    In.ki.wVk = Vk;
    In.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    if (Vk == VK_LEFT || Vk == VK_RIGHT || Vk == VK_UP || Vk == VK_DOWN)
      In.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    Keys.push_back(In);
  };
  if (Control) Add(VK_CONTROL, false);
  if (Shift) Add(VK_SHIFT, false);
  Add(Key, false);
  Add(Key, true);
  if (Shift) Add(VK_SHIFT, true);
  if (Control) Add(VK_CONTROL, true);
  SendInput(static_cast<UINT>(Keys.size()), Keys.data(), sizeof(INPUT));
}

void Command(HWND Form, const wchar_t* Action) {
  SendMessageW(Form, WM_COMMAND, MAKEWPARAM(Ids::Command(Action), 0), 0);
}

void Click(HWND Form, int Id) { SendMessageW(FindControl(Form, Id), BM_CLICK, 0, 0); }

// The window as it is on the screen, as a 24-bit BMP file (turned into PNG after the suite).
void SaveScreenshot(HWND Hwnd, const char* Name) {
  RedrawWindow(Hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(300);
  RECT R;
  GetWindowRect(Hwnd, &R);
  const int Wd = R.right - R.left, Ht = R.bottom - R.top;
  HDC Screen = GetDC(nullptr);
  HDC Memory = CreateCompatibleDC(Screen);
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  Info.bmiHeader.biWidth = Wd;
  Info.bmiHeader.biHeight = Ht;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 24;
  Info.bmiHeader.biCompression = BI_RGB;
  void* Bits = nullptr;
  HBITMAP Bitmap = CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ Old = SelectObject(Memory, Bitmap);
  BitBlt(Memory, 0, 0, Wd, Ht, Screen, R.left, R.top, SRCCOPY);
  GdiFlush();
  const DWORD Stride = ((static_cast<DWORD>(Wd) * 3 + 3) / 4) * 4;
  const DWORD ImageSize = Stride * static_cast<DWORD>(Ht);
  BITMAPFILEHEADER Header{};
  Header.bfType = 0x4D42;
  Header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  Header.bfSize = Header.bfOffBits + ImageSize;
  fs::path File = fs::path(WinePath(KORVO_TEST_OUTPUT_DIR)) / (std::string(Name) + ".bmp");
  fs::create_directories(File.parent_path());
  std::ofstream Out(File, std::ios::binary);
  Out.write(reinterpret_cast<const char*>(&Header), sizeof(Header));
  Out.write(reinterpret_cast<const char*>(&Info.bmiHeader), sizeof(BITMAPINFOHEADER));
  Out.write(static_cast<const char*>(Bits), ImageSize);
  SelectObject(Memory, Old);
  DeleteObject(Bitmap);
  DeleteDC(Memory);
  ReleaseDC(nullptr, Screen);
  EXPECT_TRUE(Out.good()) << Name;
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

class ReviewDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Plugin.Load());
    wchar_t Temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, Temp);
    Scratch = fs::path(Temp) / ("review-dialog-" + std::to_string(GetCurrentProcessId()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Scratch);
    fs::create_directories(Scratch / "Korvo");
    // The job's stored files live in the scratch folder.
    SetEnvironmentVariableW(L"TMP", (Scratch.wstring() + L"\\").c_str());
    SetEnvironmentVariableW(L"TEMP", (Scratch.wstring() + L"\\").c_str());
  }
  void TearDown() override { fs::remove_all(Scratch); }

  fs::path SettingsFile() const { return Scratch / "Korvo" / "KorvoQASpellerF1.cfg"; }
  fs::path ItemsFile() const { return Scratch / "Korvo" / "KorvoQASpellerF1.cfg.items"; }

  // Runs one job; User works the dialog on a thread of its own while GetFirstResult waits.
  TResults RunJob(const std::function<void(HWND)>& User, bool& Shown) {
    Shown = false;
    std::thread Worker([&] {
      HWND Form = WaitForDialog();
      Shown = Form != nullptr;
      if (Form == nullptr) return;
      User(Form);
      // Whatever happened, the dialog does not stay open.
      if (IsWindow(Form) && IsWindowVisible(Form)) {
        Sleep(50);
        if (IsWindow(Form) && IsWindowVisible(Form)) SendMessageW(Form, WM_CLOSE, 0, 0);
      }
    });
    Plugin.ProcessBegin(1, 0);
    std::int32_t Id = 1;
    for (const TSegment& S : Job)
      Plugin.ProcessSegment(1, nullptr, nullptr, S.Source.c_str(), S.Target.c_str(), Id++);
    TResults Results;
    for (auto* R = static_cast<TResultRecord*>(Plugin.GetFirstResult(1)); R != nullptr;
         R = static_cast<TResultRecord*>(Plugin.GetNextResult(1))) {
      Results.emplace_back(reinterpret_cast<const wchar_t*>(R->Word), R->SegmentId);
    }
    Plugin.ProcessEnd(1);
    Worker.join();
    return Results;
  }

  TPlugin Plugin;
  fs::path Scratch;
};

const TWords AllWords = {L"QWXZ",  L"ZZKV",  L"blorfik", L"hisa",
                         L"mizza", L"prbl.", L"qwerzx",  L"zrkbl"};

// Working mode 0 from the stored settings: moves by rule, by selection and back, the swap of the
// working modes, a new check and new options keep the decisions; OK reports every word of the
// left list and stores the discarded ones.
TEST_F(ReviewDialog, FalseAlarmsMovesSwapRecheckApplyAndOk) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 7));
  bool Shown = false;
  const TResults Results = RunJob(
      [&](HWND Form) {
        EXPECT_EQ(Text(Form), L"Norvik Korvo Spell Checker (Slovenian)")
            << "the version resource's";
        HWND Label = FindControl(Form, Ids::ExcludedLabel);
        EXPECT_EQ(Text(Label), L"&False Alarms");
        EXPECT_EQ(Sorted(LeftWords(Form)), Sorted(AllWords));
        EXPECT_TRUE(RightWords(Form).empty());
        // Most frequent first in working mode 0.
        const TWords Start = LeftWords(Form);
        ASSERT_FALSE(Start.empty());
        EXPECT_TRUE(Start[0] == L"qwerzx" || Start[0] == L"hisa");

        // The three rules, from the menus' commands.
        struct TRule {
          const wchar_t* Action;
          TWords Moved;
        } Rules[] = {{L"ActionDiscardUpper", {L"QWXZ", L"ZZKV"}},
                     {L"ActionDiscardUpperInSource", {L"QWXZ"}},
                     {L"ActionDiscardAbbreviations", {L"prbl."}}};
        for (const TRule& Rule : Rules) {
          Command(Form, Rule.Action);
          EXPECT_EQ(RightWords(Form), Rule.Moved) << Rule.Moved.size();
          Command(Form, L"ActionAcceptAll");
          EXPECT_TRUE(RightWords(Form).empty());
        }

        // A selected word goes right with Ctrl+Right and back with Ctrl+Left.
        SelectLeft(Form, {L"qwerzx"});
        Press(Form, VK_RIGHT, true);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form) == TWords{L"qwerzx"}; }));
        EXPECT_EQ(RowOf(Form, L"qwerzx"), -1);
        ClickRight(Form, 0);
        Press(Form, VK_LEFT, true);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form).empty(); }));
        EXPECT_GE(RowOf(Form, L"qwerzx"), 0);

        SelectLeft(Form, {L"blorfik", L"zrkbl"});
        Press(Form, VK_RIGHT, true);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form) == TWords{L"blorfik", L"zrkbl"}; }));

        // F5 checks again and keeps the decisions.
        Press(Form, VK_F5);
        Sleep(300);
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"zrkbl"}));
        EXPECT_EQ(LeftWords(Form).size(), AllWords.size() - 2);

        // Ctrl+M exchanges the lists with the working mode, and back.
        Press(Form, 'M', true);
        EXPECT_TRUE(WaitUntil([&] { return Text(Label) == L"Real &Misspellings"; }));
        EXPECT_EQ(Sorted(LeftWords(Form)), (TWords{L"blorfik", L"zrkbl"}));
        EXPECT_EQ(RightWords(Form).size(), AllWords.size() - 2);
        Press(Form, 'M', true);
        EXPECT_TRUE(WaitUntil([&] { return Text(Label) == L"&False Alarms"; }));
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"zrkbl"}));

        // New options: words with numbers are checked too; the decisions stay.
        HWND Frame = FindControl(Form, Ids::OptionsFrame);
        RECT Folded{};
        GetWindowRect(Frame, &Folded);
        Click(Form, Ids::ExpandButton);
        EXPECT_TRUE(WaitUntil(
            [&] { return Text(FindControl(Form, Ids::SettingsLabel)) == L"Editing..."; }));
        RECT Unfolded{};
        GetWindowRect(Frame, &Unfolded);
        EXPECT_GT(Unfolded.bottom - Unfolded.top, Folded.bottom - Folded.top);
        EXPECT_EQ(Text(FindControl(Form, Ids::ExpandButton)), L"Exclusions \u25B2");
        Click(Form, Ids::CheckBox1);
        EXPECT_EQ(SendMessageW(FindControl(Form, Ids::CheckBox1), BM_GETCHECK, 0, 0),
                  BST_UNCHECKED);
        SaveScreenshot(Form, "review-options-frame");
        Click(Form, Ids::ApplyButton);
        EXPECT_TRUE(WaitUntil([&] { return RowOf(Form, L"abc123") >= 0; }));
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"zrkbl"}));
        EXPECT_EQ(Text(FindControl(Form, Ids::SettingsLabel)),
                  L"Currently Excluding: Mixed case words in source, Segments with source=target");
        SelectLeft(Form, {L"hisa"});
        EXPECT_TRUE(
            WaitUntil([&] { return Text(FindControl(Form, Ids::SegmentCountLabel)) == L"of 2"; }));
        SaveScreenshot(Form, "review-false-alarms");
        Click(Form, Ids::CloseButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
  // Every word left on the left, once per occurrence, in key order.
  const TResults Expected = {{L"abc123", 3}, {L"hisa", 3},  {L"hisa", 3},
                             {L"mizza", 4},  {L"prbl.", 2}, {L"qwerzx", 1},
                             {L"qwerzx", 2}, {L"QWXZ", 1},  {L"ZZKV", 1}};
  EXPECT_EQ(Results, Expected);
  EXPECT_EQ(ReadBytes(SettingsFile()), SettingsRecord(0, 6));
  EXPECT_EQ(ReadBytes(ItemsFile()), WordFile({L"blorfik", L"zrkbl"}));
}

// Working mode 1 (nothing stored): only the confirmed words are reported and remembered, and the
// next job starts with them confirmed.
TEST_F(ReviewDialog, RealMisspellingsReportsOnlyTheConfirmedWords) {
  bool Shown = false;
  TResults Results = RunJob(
      [&](HWND Form) {
        EXPECT_EQ(Text(FindControl(Form, Ids::ExcludedLabel)), L"Real &Misspellings");
        // Rarest first in working mode 1.
        const TWords Start = LeftWords(Form);
        ASSERT_EQ(Start.size(), AllWords.size());
        EXPECT_TRUE(Start.back() == L"qwerzx" || Start.back() == L"hisa");
        SelectLeft(Form, {L"qwerzx", L"blorfik"});
        Command(Form, L"ActionDiscardSelection");
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"qwerzx"}));
        // Rules cannot confirm: hidden in working mode 1, so their commands do nothing.
        Command(Form, L"ActionDiscardUpper");
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"qwerzx"}));
        SaveScreenshot(Form, "review-real-misspellings");
        Click(Form, Ids::CloseButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
  EXPECT_EQ(Results, (TResults{{L"blorfik", 1}, {L"qwerzx", 1}, {L"qwerzx", 2}}));
  EXPECT_EQ(ReadBytes(SettingsFile()), SettingsRecord(1, 7));
  EXPECT_EQ(ReadBytes(ItemsFile()), WordFile({L"blorfik", L"qwerzx"}));

  Results = RunJob(
      [&](HWND Form) {
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"qwerzx"})) << "remembered";
        Press(Form, VK_RETURN);  // the default button
      },
      Shown);
  ASSERT_TRUE(Shown);
  EXPECT_EQ(Results, (TResults{{L"blorfik", 1}, {L"qwerzx", 1}, {L"qwerzx", 2}}));
}

// Cancel, Esc and the close box report nothing and leave the stored files as they were.
TEST_F(ReviewDialog, CancelEscAndCloseBoxStoreNothing) {
  const TBytes Settings = SettingsRecord(0, 5);
  const TBytes Items = WordFile({L"blorfik", L"stara"});
  WriteBytes(SettingsFile(), Settings);
  WriteBytes(ItemsFile(), Items);
  const std::function<void(HWND)> Ways[] = {
      [](HWND Form) {
        Command(Form, L"ActionDiscardAll");
        Click(Form, Ids::CancelButton);
      },
      [](HWND Form) {
        Command(Form, L"ActionLayoutSwapWorkingMode");
        Press(Form, VK_ESCAPE);
      },
      [](HWND Form) { SendMessageW(Form, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& Way : Ways) {
    bool Shown = false;
    const TResults Results = RunJob(
        [&](HWND Form) {
          EXPECT_EQ(RightWords(Form), TWords{L"blorfik"}) << "remembered false alarm";
          Way(Form);
        },
        Shown);
    ASSERT_TRUE(Shown);
    EXPECT_TRUE(Results.empty());
    EXPECT_EQ(ReadBytes(SettingsFile()), Settings);
    EXPECT_EQ(ReadBytes(ItemsFile()), Items);
  }
}

// The instance panel follows the focused word and marks it in the target; the suggestion tip
// names the word under the mouse; the action list holds every action under its command.
TEST_F(ReviewDialog, InstancePanelTipAndActions) {
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        SelectLeft(Form, {L"hisa"});
        HWND Target = FindControl(Form, Ids::TargetSegmentEdit);
        EXPECT_TRUE(WaitUntil([&] { return Text(Target) == L"abc123 hisa in Hisa"; }));
        EXPECT_EQ(Text(FindControl(Form, Ids::SourceSegmentEdit)), L"a");
        EXPECT_EQ(Text(FindControl(Form, Ids::SegmentCountLabel)), L"of 2");
        // Both occurrences bold and red; "in" is not marked.
        for (auto [Start, Marked] :
             {std::pair{7, true}, std::pair{12, false}, std::pair{15, true}}) {
          CHARRANGE Range{Start, Start + 2};
          SendMessageW(Target, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&Range));
          CHARFORMAT2W Format{};
          Format.cbSize = sizeof(Format);
          SendMessageW(Target, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&Format));
          EXPECT_EQ((Format.dwEffects & CFE_BOLD) != 0, Marked) << Start;
          EXPECT_EQ(Format.crTextColor == RGB(255, 0, 0), Marked) << Start;
        }
        SaveScreenshot(Form, "review-instance-panel");
        // The next instance, from the instance selector.
        HWND Edit = FindControl(Form, Ids::CurrentSegmentEdit);
        Command(Form, L"ActionInstanceNext");
        EXPECT_TRUE(WaitUntil([&] { return Text(Edit) == L"2"; }));
        Command(Form, L"ActionInstanceNext");
        EXPECT_EQ(Text(Edit), L"2") << "stops at the last instance";

        // The tip: the mouse on the marked word of a row's sample, then the list asks.
        HWND List = FindControl(Form, Ids::WordListView);
        const int Row = RowOf(Form, L"mizza");
        ASSERT_GE(Row, 0);
        RECT Cell{};
        Cell.top = 2;
        Cell.left = LVIR_BOUNDS;
        SendMessageW(List, LVM_SETCOLUMNWIDTH, 2, 600);
        SendMessageW(List, LVM_GETSUBITEMRECT, static_cast<WPARAM>(Row),
                     reinterpret_cast<LPARAM>(&Cell));
        RedrawWindow(List, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // The sample starts with the word: "mizza stoji".
        SendMessageW(List, WM_MOUSEMOVE, 0,
                     MAKELPARAM(Cell.left + 5, (Cell.top + Cell.bottom) / 2));
        wchar_t Tip[512] = {};
        NMLVGETINFOTIPW Ask{};
        Ask.hdr.hwndFrom = List;
        Ask.hdr.idFrom = Ids::WordListView;
        Ask.hdr.code = LVN_GETINFOTIPW;
        Ask.pszText = Tip;
        Ask.cchTextMax = 512;
        Ask.iItem = Row;
        SendMessageW(Form, WM_NOTIFY, Ids::WordListView, reinterpret_cast<LPARAM>(&Ask));
        const std::wstring TipText = Tip;
        // The speller's suggestions without those with a space ("m izza", "miz za").
        EXPECT_EQ(TipText.rfind(L"Suggestions for \"mizza\":\r\nmiza\r\n", 0), 0u)
            << std::string(TipText.begin(), TipText.end());
        EXPECT_EQ(std::count(TipText.begin(), TipText.end(), L' '), 2) << "the heading's two only";
        EXPECT_NE(TipText.find(L"\r\npizza"), std::wstring::npos);
        // Away from the mark: no tip.
        SendMessageW(List, WM_MOUSEMOVE, 0, MAKELPARAM(2, (Cell.top + Cell.bottom) / 2));
        Tip[0] = 0;
        SendMessageW(Form, WM_NOTIFY, Ids::WordListView, reinterpret_cast<LPARAM>(&Ask));
        EXPECT_STREQ(Tip, L"");
        // A tip as the user sees it: the mouse resting on the mark (moved there by a message:
        // the real pointer stays where it is, other tests' windows are placed by it).
        PostMessageW(List, WM_MOUSEMOVE, 0,
                     MAKELPARAM(Cell.left + 6, (Cell.top + Cell.bottom) / 2));
        HWND TipWindow = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
          TipWindow = nullptr;
          for (HWND H = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); H != nullptr;
               H = FindWindowExW(nullptr, H, TOOLTIPS_CLASSW, nullptr)) {
            if (GetWindow(H, GW_OWNER) == Form && IsWindowVisible(H)) TipWindow = H;
          }
          return TipWindow != nullptr;
        }));
        SaveScreenshot(Form, "review-suggestion-tip");

        Click(Form, Ids::CloseButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

}  // namespace
