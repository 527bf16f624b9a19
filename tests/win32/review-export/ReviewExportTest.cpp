// The review dialog's export and About commands in the real plug-in, as a user gives them: the
// keyboard focus in one of the lists, Ctrl+C, Ctrl+W or Ctrl+E from the keyboard; the About
// button. Word and Excel are the test automation server.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "about/win32/UBaseAboutDialogIds.h"
#include "tests/win32/ReviewDialogDriver.h"
#include "tests/win32/automation/ExpectedCalls.h"
#include "tests/win32/automation/TestServerClient.h"

namespace {

using namespace ReviewDialogDriver;
namespace AboutIds = AboutDialogIds;
using TestAutomation::ClipboardText;
using TestAutomation::SetClipboardMarker;
using TestAutomation::TMessageBoxWatcher;
using TestAutomation::TServer;

const wchar_t Caption[] = L"Norvik Korvo Spell Checker (Slovenian)";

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
const std::vector<TSegment> ExportJob = {
    {u"a", u"blorfik qwerzx"},
    {u"b", u"zrkbl blorfik"},
    {u"c", u"QWXZ nekaj"},
};

// A job of the plug-in with the test automation server registered as Word and Excel.
class ReviewExport : public ReviewDialog {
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
    ReviewDialog::SetUp();
    Server->Reset();
  }

  static TServer* Server;
};
TServer* ReviewExport::Server = nullptr;

// Ctrl+C in either list: that list's words, one a line; the right list alphabetical.
TEST_F(ReviewExport, CtrlCCopiesTheFocusedList) {
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        EXPECT_EQ(Text(Form), Caption);
        const TWords Left = LeftWords(Form);
        ASSERT_EQ(Left.size(), 4u);
        SetClipboardMarker(L"before");
        FocusControl(FindControl(Form, Ids::WordListView));
        Press(Form, 'C', true);
        EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == Lines(Left); })) << ClipboardText();

        // Every word to the right list, which keeps them in alphabetical order, not the left's.
        Command(Form, L"ActionDiscardAll");
        const TWords Right = RightWords(Form);
        ASSERT_EQ(Right.size(), 4u);
        EXPECT_EQ(Right.front(), L"blorfik");
        EXPECT_EQ(Right.back(), L"zrkbl");
        FocusControl(FindControl(Form, Ids::ExcludedListBox));
        Press(Form, 'C', true);
        EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == Lines(Right); })) << ClipboardText();
        EXPECT_TRUE(Server->Log().empty());
      },
      Shown, ExportJob);
  ASSERT_TRUE(Shown);
}

// Ctrl+W in the left list drives Word with the export's calls; Ctrl+E in the right list drives
// Excel with the words and their counts.
TEST_F(ReviewExport, CtrlWAndCtrlEDriveTheApplications) {
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        const TWords Left = LeftWords(Form);
        FocusControl(FindControl(Form, Ids::WordListView));
        Press(Form, 'W', true);
        EXPECT_TRUE(
            WaitUntil([&] { return Server->Log().size() >= TestAutomation::WordCalls.size(); }));
        EXPECT_EQ(Joined(Server->Log()), Joined(TestAutomation::WordCalls));
        EXPECT_EQ(ClipboardText(), Lines(Left));
        EXPECT_EQ(Server->LiveObjects(), 0);

        Server->Reset();
        Command(Form, L"ActionDiscardAll");
        ASSERT_EQ(RightWords(Form).size(), 4u);
        FocusControl(FindControl(Form, Ids::ExcludedListBox));
        Press(Form, 'E', true);
        EXPECT_TRUE(
            WaitUntil([&] { return Server->Log().size() >= TestAutomation::ExcelCalls.size(); }));
        EXPECT_EQ(Joined(Server->Log()), Joined(TestAutomation::ExcelCalls));
        // The right list's order, each word with its number of occurrences.
        const TWords Right = RightWords(Form);
        std::vector<int> Counts;
        for (const auto& Word : Right) Counts.push_back(Word == L"blorfik" ? 2 : 1);
        EXPECT_EQ(ClipboardText(), Lines(Right, Counts));
        EXPECT_EQ(Server->LiveObjects(), 0);
      },
      Shown, ExportJob);
  ASSERT_TRUE(Shown);
}

// With no Word installed: the message box with the dialog's caption and the ProgID; afterwards
// the dialog still works and ends with its results.
TEST_F(ReviewExport, MissingWordShowsTheMessageAndTheDialogStaysUsable) {
  Server->Unregister();
  struct TReregister {
    ~TReregister() { ReviewExport::Server->Register(); }
  } Reregister;
  bool Shown = false;
  const TResults Results = RunJob(
      [&](HWND Form) {
        {
          TMessageBoxWatcher Watcher(Caption);
          FocusControl(FindControl(Form, Ids::WordListView));
          Press(Form, 'W', true);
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
        Press(Form, 'C', true);
        EXPECT_TRUE(WaitUntil([&] { return ClipboardText() == Lines(LeftWords(Form)); }));
        // In working mode 1 the right list holds the words to report: all of them go there.
        Command(Form, L"ActionDiscardAll");
        Click(Form, Ids::CloseButton);
      },
      Shown, ExportJob);
  ASSERT_TRUE(Shown);
  // One result per occurrence: blorfik twice, the other three once.
  EXPECT_EQ(Results.size(), 5u);
  EXPECT_TRUE(Server->Log().empty());
}

// The About button opens the About box over the review dialog; its sheets change by the page
// control's messages and OK closes it, the review dialog taking input again.
TEST_F(ReviewExport, AboutOpensOverTheReviewDialog) {
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        PostMessageW(Form, WM_COMMAND, MAKEWPARAM(Ids::Command(L"ActionHelpAbout"), 0), 0);
        HWND About = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
          About = FindWindowW(AboutIds::ClassName, L"About");
          DWORD Process = 0;
          if (About) GetWindowThreadProcessId(About, &Process);
          return About && Process == GetCurrentProcessId() && IsWindowVisible(About);
        }));
        EXPECT_EQ(GetWindow(About, GW_OWNER), Form);
        EXPECT_FALSE(IsWindowEnabled(Form));
        EXPECT_EQ(Text(GetDlgItem(About, AboutIds::ProductName)),
                  L"Korvo Spell Checker (Slovenian)");
        EXPECT_EQ(Text(GetDlgItem(About, AboutIds::Version)).rfind(L"Version 1.", 0), 0u);
        EXPECT_NE(SendDlgItemMessageW(About, AboutIds::ProgramIcon, STM_GETICON, 0, 0), 0);
        HWND Pages = GetDlgItem(About, AboutIds::InfoPageControl);
        ASSERT_EQ(SendMessageW(Pages, TCM_GETITEMCOUNT, 0, 0), 3);
        for (int Tab : {0, 2, 1}) {
          SendMessageW(Pages, TCM_SETCURSEL, static_cast<WPARAM>(Tab), 0);
          NMHDR Header{Pages, static_cast<UINT_PTR>(AboutIds::InfoPageControl),
                       static_cast<UINT>(TCN_SELCHANGE)};
          SendMessageW(About, WM_NOTIFY, AboutIds::InfoPageControl,
                       reinterpret_cast<LPARAM>(&Header));
          const int OnSheet = Tab == 0   ? AboutIds::SystemInfoButton
                              : Tab == 1 ? AboutIds::EMailLabel
                                         : AboutIds::DefCommentStatic;
          EXPECT_TRUE(IsWindowVisible(GetDlgItem(About, OnSheet))) << Tab;
        }
        PostMessageW(About, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(About); }));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Form) != FALSE; }));
      },
      Shown, ExportJob);
  ASSERT_TRUE(Shown);
}

}  // namespace
