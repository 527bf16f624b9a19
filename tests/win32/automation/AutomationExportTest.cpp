// The Word and Excel export against the test automation server: the exact calls, the clean-up
// after a failure at each of them, the message box, the clipboard, and COM on a thread the host
// has already initialised.

#include <windows.h>
// COM needs the declarations of windows.h.
#include <gtest/gtest.h>
#include <ole2.h>

#include <string>
#include <thread>
#include <vector>

#include "review/win32/UWordListAutomation.h"
#include "tests/win32/automation/ExpectedCalls.h"
#include "tests/win32/automation/TestServerClient.h"

namespace {

using namespace Norvik::Review::Win32;
using TestAutomation::ClipboardText;
using TestAutomation::SetClipboardMarker;
using TestAutomation::TMessageBoxWatcher;
using TestAutomation::TServer;

using TestAutomation::ExcelCalls;
using TestAutomation::TLines;
using TestAutomation::WordCalls;

const std::u16string Caption = u"Export test caption";
const wchar_t CaptionW[] = L"Export test caption";
const std::u16string WordText = u"hi\u0161a\r\nmiza\r\nstol\r\n";
const std::u16string ExcelText = u"hi\u0161a\t3\r\nmiza\t1\r\n";

std::wstring Joined(const TLines& Lines) {
  std::wstring Text;
  for (const std::wstring& L : Lines) Text += L + L"\n";
  return Text;
}

std::wstring Wide(const std::u16string& Text) { return {Text.begin(), Text.end()}; }

class AutomationExport : public ::testing::Test {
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
    ASSERT_NE(Server, nullptr);
    Server->Reset();
  }
  static TServer* Server;
};
TServer* AutomationExport::Server = nullptr;

TEST_F(AutomationExport, ClipboardHoldsTheTextExactly) {
  SetClipboardMarker(L"before");
  ASSERT_TRUE(ExportWordsToClipboard(nullptr, WordText));
  EXPECT_EQ(ClipboardText(), Wide(WordText));
  EXPECT_TRUE(Server->Log().empty());
}

TEST_F(AutomationExport, WordGetsTheCallsInOrderAndEveryObjectIsReleased) {
  SetClipboardMarker(L"before");
  TMessageBoxWatcher Watcher(CaptionW);
  ExportWordsToWord(nullptr, Caption, WordText);
  EXPECT_EQ(Joined(Server->Log()), Joined(WordCalls));
  EXPECT_EQ(Server->LiveObjects(), 0);
  EXPECT_EQ(ClipboardText(), Wide(WordText));
  EXPECT_TRUE(Watcher.Seen().empty());
}

TEST_F(AutomationExport, ExcelGetsTheCallsInOrderAndComesToTheFront) {
  TMessageBoxWatcher Watcher(CaptionW);
  ExportWordsToExcel(nullptr, Caption, ExcelText);
  EXPECT_EQ(Joined(Server->Log()), Joined(ExcelCalls));
  EXPECT_EQ(Server->LiveObjects(), 0);
  EXPECT_EQ(ClipboardText(), Wide(ExcelText));
  ASSERT_NE(Server->Window(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), Server->Window());
  EXPECT_TRUE(Watcher.Seen().empty());
}

TEST_F(AutomationExport, EmptyTextStartsNothingAndLeavesTheClipboard) {
  SetClipboardMarker(L"before");
  ExportWordsToWord(nullptr, Caption, u"");
  ExportWordsToExcel(nullptr, Caption, u"");
  EXPECT_TRUE(Server->Log().empty());
  EXPECT_EQ(ClipboardText(), L"before");
}

// A failure at call N (the application's own calls are 1..N, counted without "create"): the
// calls up to it, a message box with the caption, the error icon and the application's message,
// then Word's Quit(false); no object is left behind.
TEST_F(AutomationExport, WordFailureAtEachCallQuitsWithoutSaving) {
  const int Calls = static_cast<int>(WordCalls.size()) - 1;
  for (int FailAt = 1; FailAt <= Calls; ++FailAt) {
    SCOPED_TRACE(FailAt);
    Server->Reset(FailAt);
    {
      TMessageBoxWatcher Watcher(CaptionW);
      ExportWordsToWord(nullptr, Caption, WordText);
      ASSERT_EQ(Watcher.Seen().size(), 1u);
      EXPECT_TRUE(Watcher.Seen()[0].ErrorIcon);
      EXPECT_NE(Watcher.Seen()[0].Text.find(L"refused call " + std::to_wstring(FailAt)),
                std::wstring::npos)
          << Watcher.Seen()[0].Text;
    }
    TLines Expected(WordCalls.begin(), WordCalls.begin() + FailAt + 1);
    Expected.back() += L" failed";
    Expected.push_back(L"Word.Application.Quit method (BOOL:0)");
    EXPECT_EQ(Joined(Server->Log()), Joined(Expected));
    EXPECT_EQ(Server->LiveObjects(), 0);
    EXPECT_EQ(ClipboardText(), Wide(WordText));
  }
}

// Excel: the new workbook is closed without saving once there is one (from the call after
// WorkBooks.Add on), then Excel quits.
TEST_F(AutomationExport, ExcelFailureAtEachCallClosesTheBookAndQuits) {
  const int Calls = static_cast<int>(ExcelCalls.size()) - 1;
  for (int FailAt = 1; FailAt <= Calls; ++FailAt) {
    SCOPED_TRACE(FailAt);
    Server->Reset(FailAt);
    {
      TMessageBoxWatcher Watcher(CaptionW);
      ExportWordsToExcel(nullptr, Caption, ExcelText);
      ASSERT_EQ(Watcher.Seen().size(), 1u);
      EXPECT_TRUE(Watcher.Seen()[0].ErrorIcon);
    }
    TLines Expected(ExcelCalls.begin(), ExcelCalls.begin() + FailAt + 1);
    Expected.back() += L" failed";
    if (FailAt > 2) Expected.push_back(L"Add.Close method (BOOL:0)");
    Expected.push_back(L"Excel.Application.Quit method ()");
    EXPECT_EQ(Joined(Server->Log()), Joined(Expected));
    EXPECT_EQ(Server->LiveObjects(), 0);
  }
}

TEST_F(AutomationExport, MissingServerShowsTheProgIdAndKeepsTheClipboard) {
  Server->Unregister();
  struct TReregister {
    ~TReregister() { AutomationExport::Server->Register(); }
  } Reregister;
  for (const auto& [ProgId, Export] : {std::pair{L"Word.Application", &ExportWordsToWord},
                                       std::pair{L"Excel.Application", &ExportWordsToExcel}}) {
    SCOPED_TRACE(ProgId);
    TMessageBoxWatcher Watcher(CaptionW);
    Export(nullptr, Caption, WordText);
    ASSERT_EQ(Watcher.Seen().size(), 1u);
    EXPECT_TRUE(Watcher.Seen()[0].ErrorIcon);
    EXPECT_NE(Watcher.Seen()[0].Text.find(ProgId), std::wstring::npos) << Watcher.Seen()[0].Text;
    EXPECT_EQ(ClipboardText(), Wide(WordText));
  }
  EXPECT_TRUE(Server->Log().empty());
}

// The box belongs to the exporting window, which takes no input while the application is driven
// and all of it again afterwards.
TEST_F(AutomationExport, OwnerOwnsTheBoxAndIsOffWhileTheApplicationIsDriven) {
  HWND Owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(Owner, nullptr);
  Server->Watch(Owner);
  for (int FailAt : {0, 1, 3}) {
    SCOPED_TRACE(FailAt);
    Server->Reset(FailAt);
    TMessageBoxWatcher Watcher(CaptionW);
    ExportWordsToExcel(Owner, Caption, ExcelText);
    EXPECT_EQ(Server->CallsWhileWatchedEnabled(), 0);
    EXPECT_TRUE(IsWindowEnabled(Owner));
    ASSERT_EQ(Watcher.Seen().size(), FailAt ? 1u : 0u);
    if (FailAt) {
      EXPECT_EQ(Watcher.Seen()[0].Owner, Owner);
    }
  }
  Server->Watch(nullptr);
  DestroyWindow(Owner);
}

// A host thread already in COM, in either mode: the export works and leaves COM as it was.
TEST_F(AutomationExport, HostsApartmentIsLeftAsItWas) {
  for (DWORD Mode : {DWORD{COINIT_MULTITHREADED}, DWORD{COINIT_APARTMENTTHREADED}}) {
    SCOPED_TRACE(Mode);
    std::wstring Log;
    HRESULT After = E_FAIL;
    std::thread Host([&] {
      if (FAILED(CoInitializeEx(nullptr, Mode))) return;
      Server->Reset();
      ExportWordsToWord(nullptr, Caption, WordText);
      Log = Joined(Server->Log());
      // Still initialised in the host's own mode: a second call only counts.
      After = CoInitializeEx(nullptr, Mode);
      CoUninitialize();
      CoUninitialize();
    });
    Host.join();
    EXPECT_EQ(Log, Joined(WordCalls));
    EXPECT_EQ(After, S_FALSE);
    EXPECT_EQ(Server->LiveObjects(), 0);
  }
}

}  // namespace
