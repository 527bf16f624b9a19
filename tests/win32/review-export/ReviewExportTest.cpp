// The review dialog's export and About commands in the real plug-in, as a user gives them: the
// keyboard focus in one of the lists, Ctrl+C, Ctrl+W or Ctrl+E from the keyboard; the About
// button. Word and Excel are the test automation server.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "about/win32/UBaseAboutDialogIds.h"
#include "review/win32/UReviewWindowIds.h"
#include "tests/win32/ReviewAutoConfirm.h"
#include "tests/win32/automation/ExpectedCalls.h"
#include "tests/win32/automation/TestServerClient.h"

namespace {

namespace fs = std::filesystem;
namespace Ids = ReviewWindowIds;
namespace AboutIds = AboutDialogIds;
using ReviewAutoConfirm::FindControl;
using TestAutomation::ClipboardText;
using TestAutomation::SetClipboardMarker;
using TestAutomation::TMessageBoxWatcher;
using TestAutomation::TServer;
using TWords = std::vector<std::wstring>;

using TProcessBegin = void(__stdcall*)(std::int32_t, std::int32_t);
using TProcessSegment = std::int32_t(__stdcall*)(std::int32_t, const char*, const char*,
                                                 const char16_t*, const char16_t*, std::int32_t);
using TGetResult = void*(__stdcall*)(std::int32_t);
using TProcessEnd = void(__stdcall*)(std::int32_t);

const wchar_t Caption[] = L"Norvik Korvo Spell Checker (Slovenian)";

std::wstring WinePath(const char* Path) {
  std::wstring P(Path, Path + strlen(Path));
  if (!P.empty() && P[0] == L'/') P = L"Z:" + P;
  return P;
}

struct TPlugin {
  HMODULE Module = nullptr;
  TProcessBegin ProcessBegin = nullptr;
  TProcessSegment ProcessSegment = nullptr;
  TGetResult GetFirstResult = nullptr, GetNextResult = nullptr;
  TProcessEnd ProcessEnd = nullptr;

  bool Load() {
    Module = LoadLibraryW(WinePath(KORVO_PLUGIN_DLL).c_str());
    if (!Module) return false;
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
    if (Module) FreeLibrary(Module);
  }
};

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

std::wstring Text(HWND Window) {
  wchar_t Buffer[512] = {};
  GetWindowTextW(Window, Buffer, 512);
  return Buffer;
}

TWords LeftWords(HWND Form) {
  HWND List = FindControl(Form, Ids::WordListView);
  TWords Words;
  const int Count = static_cast<int>(SendMessageW(List, LVM_GETITEMCOUNT, 0, 0));
  for (int Row = 0; Row < Count; ++Row) {
    wchar_t Buffer[256] = {};
    LVITEMW Item{};
    Item.pszText = Buffer;
    Item.cchTextMax = 256;
    SendMessageW(List, LVM_GETITEMTEXTW, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Item));
    Words.push_back(Buffer);
  }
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

int CommandId(const wchar_t* Action) {
  for (int i = 0; i < Ids::ActionCount; ++i) {
    if (std::wstring(Ids::ActionNames[i]) == Action) return Ids::FirstAction + i;
  }
  return 0;
}

// The keyboard focus to a control of the dialog, as a click would put it there.
void FocusControl(HWND Control) {
  const DWORD Target = GetWindowThreadProcessId(Control, nullptr);
  const DWORD Self = GetCurrentThreadId();
  AttachThreadInput(Self, Target, TRUE);
  SetForegroundWindow(GetAncestor(Control, GA_ROOT));
  SetFocus(Control);
  AttachThreadInput(Self, Target, FALSE);
  Sleep(100);
}

// Ctrl and a letter from the keyboard, to whatever has the focus.
void PressControl(WORD Key) {
  INPUT Keys[4] = {};
  const WORD Sequence[4][2] = {
      {VK_CONTROL, 0}, {Key, 0}, {Key, KEYEVENTF_KEYUP}, {VK_CONTROL, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    Keys[i].type = INPUT_KEYBOARD;
    Keys[i].ki.wVk = Sequence[i][0];
    Keys[i].ki.dwFlags = Sequence[i][1];
  }
  SendInput(4, Keys, sizeof(INPUT));
}

std::wstring Lines(const TWords& Words, const std::vector<int>& Counts = {}) {
  std::wstring Text;
  for (std::size_t i = 0; i < Words.size(); ++i) {
    Text += Words[i];
    if (!Counts.empty()) Text += L"\t" + std::to_wstring(Counts[i]);
    Text += L"\r\n";
  }
  return Text;
}

std::wstring Joined(const std::vector<std::wstring>& Log) {
  std::wstring Text;
  for (const auto& Line : Log) Text += Line + L"\n";
  return Text;
}

// blorfik twice, qwerzx, zrkbl and QWXZ once each: words the dictionary does not know.
struct TSegment {
  std::u16string Source, Target;
};
const std::vector<TSegment> Job = {
    {u"a", u"blorfik qwerzx"},
    {u"b", u"zrkbl blorfik"},
    {u"c", u"QWXZ nekaj"},
};

class ReviewExport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Server = new TServer;
    ASSERT_TRUE(Server->Loaded());
    ASSERT_TRUE(Server->Register());
  }
  static void TearDownTestSuite() {
    Server->Unregister();
    delete Server;
    Server = nullptr;
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    ASSERT_NE(Server, nullptr);
    ASSERT_TRUE(Plugin.Load());
    wchar_t Temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, Temp);
    Scratch = fs::path(Temp) / ("review-export-" + std::to_string(GetCurrentProcessId()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Scratch);
    fs::create_directories(Scratch / "Korvo");
    SetEnvironmentVariableW(L"TMP", (Scratch.wstring() + L"\\").c_str());
    SetEnvironmentVariableW(L"TEMP", (Scratch.wstring() + L"\\").c_str());
    Server->Reset();
  }
  void TearDown() override { fs::remove_all(Scratch); }

  // One job; User works the dialog from a thread of its own and the dialog is closed with OK
  // afterwards. The number of results comes back.
  int RunJob(const std::function<void(HWND)>& User) {
    bool Shown = false;
    std::thread Worker([&] {
      HWND Form = WaitForDialog();
      Shown = Form != nullptr;
      if (!Form) return;
      User(Form);
      if (IsWindow(Form) && IsWindowVisible(Form)) {
        PostMessageW(Form, WM_COMMAND, MAKEWPARAM(Ids::CloseButton, BN_CLICKED), 0);
      }
    });
    Plugin.ProcessBegin(1, 0);
    std::int32_t Id = 1;
    for (const TSegment& S : Job) {
      Plugin.ProcessSegment(1, nullptr, nullptr, S.Source.c_str(), S.Target.c_str(), Id++);
    }
    int Results = 0;
    for (void* R = Plugin.GetFirstResult(1); R; R = Plugin.GetNextResult(1)) ++Results;
    Plugin.ProcessEnd(1);
    Worker.join();
    EXPECT_TRUE(Shown) << "the review dialog did not open";
    return Results;
  }

  static TServer* Server;
  TPlugin Plugin;
  fs::path Scratch;
};
TServer* ReviewExport::Server = nullptr;

// Ctrl+C in either list: that list's words, one a line; the right list alphabetical.
TEST_F(ReviewExport, CtrlCCopiesTheFocusedList) {
  RunJob([&](HWND Form) {
    EXPECT_EQ(Text(Form), Caption);
    const TWords Left = LeftWords(Form);
    ASSERT_EQ(Left.size(), 4u);
    SetClipboardMarker(L"before");
    FocusControl(FindControl(Form, Ids::WordListView));
    PressControl('C');
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == Lines(Left); })) << ClipboardText();

    // Every word to the right list, which keeps them in alphabetical order, not the left's.
    SendMessageW(Form, WM_COMMAND, MAKEWPARAM(CommandId(L"ActionDiscardAll"), 0), 0);
    const TWords Right = RightWords(Form);
    ASSERT_EQ(Right.size(), 4u);
    EXPECT_EQ(Right.front(), L"blorfik");
    EXPECT_EQ(Right.back(), L"zrkbl");
    FocusControl(FindControl(Form, Ids::ExcludedListBox));
    PressControl('C');
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == Lines(Right); })) << ClipboardText();
    EXPECT_TRUE(Server->Log().empty());
  });
}

// Ctrl+W in the left list drives Word with the export's calls; Ctrl+E in the right list drives
// Excel with the words and their counts.
TEST_F(ReviewExport, CtrlWAndCtrlEDriveTheApplications) {
  RunJob([&](HWND Form) {
    const TWords Left = LeftWords(Form);
    FocusControl(FindControl(Form, Ids::WordListView));
    PressControl('W');
    EXPECT_TRUE(
        WaitUntil([&] { return Server->Log().size() >= TestAutomation::WordCalls.size(); }));
    EXPECT_EQ(Joined(Server->Log()), Joined(TestAutomation::WordCalls));
    EXPECT_EQ(ClipboardText(), Lines(Left));
    EXPECT_EQ(Server->LiveObjects(), 0);

    Server->Reset();
    SendMessageW(Form, WM_COMMAND, MAKEWPARAM(CommandId(L"ActionDiscardAll"), 0), 0);
    ASSERT_EQ(RightWords(Form).size(), 4u);
    FocusControl(FindControl(Form, Ids::ExcludedListBox));
    PressControl('E');
    EXPECT_TRUE(
        WaitUntil([&] { return Server->Log().size() >= TestAutomation::ExcelCalls.size(); }));
    EXPECT_EQ(Joined(Server->Log()), Joined(TestAutomation::ExcelCalls));
    // The right list's order, each word with its number of occurrences.
    const TWords Right = RightWords(Form);
    std::vector<int> Counts;
    for (const auto& Word : Right) Counts.push_back(Word == L"blorfik" ? 2 : 1);
    EXPECT_EQ(ClipboardText(), Lines(Right, Counts));
    EXPECT_EQ(Server->LiveObjects(), 0);
  });
}

// With no Word installed: the message box with the dialog's caption and the ProgID; afterwards
// the dialog still works and ends with its results.
TEST_F(ReviewExport, MissingWordShowsTheMessageAndTheDialogStaysUsable) {
  Server->Unregister();
  struct TReregister {
    ~TReregister() { ReviewExport::Server->Register(); }
  } Reregister;
  const int Results = RunJob([&](HWND Form) {
    {
      TMessageBoxWatcher Watcher(Caption);
      FocusControl(FindControl(Form, Ids::WordListView));
      PressControl('W');
      EXPECT_TRUE(WaitUntil([&] { return !Watcher.Seen().empty(); }));
      ASSERT_EQ(Watcher.Seen().size(), 1u);
      EXPECT_NE(Watcher.Seen()[0].Text.find(L"Word.Application"), std::wstring::npos)
          << Watcher.Seen()[0].Text;
      EXPECT_TRUE(Watcher.Seen()[0].ErrorIcon);
      EXPECT_EQ(Watcher.Seen()[0].Owner, Form);
    }
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Form) != FALSE; }));
    SetClipboardMarker(L"before");
    FocusControl(FindControl(Form, Ids::WordListView));
    PressControl('C');
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == Lines(LeftWords(Form)); }));
    // In working mode 1 the right list holds the words to report: all of them go there.
    SendMessageW(Form, WM_COMMAND, MAKEWPARAM(CommandId(L"ActionDiscardAll"), 0), 0);
  });
  // One result per occurrence: blorfik twice, the other three once.
  EXPECT_EQ(Results, 5);
  EXPECT_TRUE(Server->Log().empty());
}

// The About button opens the About box over the review dialog; its sheets change by the page
// control's messages and OK closes it, the review dialog taking input again.
TEST_F(ReviewExport, AboutOpensOverTheReviewDialog) {
  RunJob([&](HWND Form) {
    PostMessageW(Form, WM_COMMAND, MAKEWPARAM(CommandId(L"ActionHelpAbout"), 0), 0);
    HWND About = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      About = FindWindowW(AboutIds::ClassName, L"About");
      DWORD Process = 0;
      if (About) GetWindowThreadProcessId(About, &Process);
      return About && Process == GetCurrentProcessId() && IsWindowVisible(About);
    }));
    EXPECT_EQ(GetWindow(About, GW_OWNER), Form);
    EXPECT_FALSE(IsWindowEnabled(Form));
    EXPECT_EQ(Text(GetDlgItem(About, AboutIds::ProductName)), L"Korvo Spell Checker (Slovenian)");
    EXPECT_EQ(Text(GetDlgItem(About, AboutIds::Version)).rfind(L"Version 1.", 0), 0u);
    EXPECT_NE(SendDlgItemMessageW(About, AboutIds::ProgramIcon, STM_GETICON, 0, 0), 0);
    HWND Pages = GetDlgItem(About, AboutIds::InfoPageControl);
    ASSERT_EQ(SendMessageW(Pages, TCM_GETITEMCOUNT, 0, 0), 3);
    for (int Tab : {0, 2, 1}) {
      SendMessageW(Pages, TCM_SETCURSEL, static_cast<WPARAM>(Tab), 0);
      NMHDR Header{Pages, static_cast<UINT_PTR>(AboutIds::InfoPageControl),
                   static_cast<UINT>(TCN_SELCHANGE)};
      SendMessageW(About, WM_NOTIFY, AboutIds::InfoPageControl, reinterpret_cast<LPARAM>(&Header));
      const int Shown = Tab == 0   ? AboutIds::SystemInfoButton
                        : Tab == 1 ? AboutIds::EMailLabel
                                   : AboutIds::DefCommentStatic;
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(About, Shown))) << Tab;
    }
    PostMessageW(About, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(About); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Form) != FALSE; }));
  });
}

}  // namespace
