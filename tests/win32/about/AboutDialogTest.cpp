// The About dialog as a user meets it: opened modally over an owner, every field filled, the
// sheets switched through the page control's messages, closed with OK. A screenshot of each sheet
// goes to the test output folder.

#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "about/win32/UBaseAboutDialogIds.h"
#include "about/win32/UBaseAboutDialogWindow.h"
#include "tests/win32/AnsweringThread.h"
#include "tests/win32/about/Screenshot.h"

namespace {

namespace Ids = AboutDialogIds;

std::wstring Widen(const char* Text) {
  // One byte becomes one character, without decoding UTF-8, so this suits plain ASCII paths. The
  // cast through unsigned char keeps bytes above 127 from turning into large sign-extended values.
  std::wstring Out;
  while (*Text) Out += static_cast<wchar_t>(static_cast<unsigned char>(*Text++));
  return Out;
}

std::wstring WinePath(const char* Path) {
  std::wstring P = Widen(Path);
  // Wine shows the Unix root as drive Z:, so /out/a.dll becomes Z:/out/a.dll. Other paths pass
  // unchanged.
  if (!P.empty() && P[0] == L'/') P = L"Z:" + P;
  return P;
}

// wchar_t has 16 bits on Windows, so copying unit by unit loses nothing, surrogate pairs included.
std::u16string U16(const std::wstring& Text) { return {Text.begin(), Text.end()}; }

std::wstring Text(HWND Dialog, int Id) {
  // Zeroed, so a control that does not exist reads as empty text; longer text is cut at 511
  // characters.
  wchar_t Buffer[512] = {};
  GetDlgItemTextW(Dialog, Id, Buffer, 512);
  return Buffer;
}

bool Shown(HWND Dialog, int Id) {
  // Reads the control's own style bit. IsWindowVisible would also depend on every parent being
  // visible. A missing control counts as not shown.
  return (GetWindowLongW(GetDlgItem(Dialog, Id), GWL_STYLE) & WS_VISIBLE) != 0;
}

std::wstring TabCaption(HWND Pages, int Index) {
  wchar_t Buffer[64] = {};
  TCITEMW Item{};
  Item.mask = TCIF_TEXT;
  Item.pszText = Buffer;
  Item.cchTextMax = 64;
  // The control writes through the pointer in Item, which works because the dialog lives in this
  // same process.
  SendMessageW(Pages, TCM_GETITEMW, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&Item));
  return Buffer;
}

// The page control's tab Index chosen as a click would choose it.
void SelectTab(HWND Dialog, int Index) {
  HWND Pages = GetDlgItem(Dialog, Ids::InfoPageControl);
  SendMessageW(Pages, TCM_SETCURSEL, static_cast<WPARAM>(Index), 0);
  // TCM_SETCURSEL moves the tab without telling the parent, so the notification that makes the
  // dialog switch its sheet is sent by hand.
  NMHDR Header{Pages, static_cast<UINT_PTR>(Ids::InfoPageControl),
               static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(Dialog, WM_NOTIFY, Ids::InfoPageControl, reinterpret_cast<LPARAM>(&Header));
}

// This program's About box (other suites may show theirs at the same time).
HWND OwnAbout() {
  // Each search continues behind the previous match, so another process's About box in front does
  // not hide this one's.
  for (HWND Window = FindWindowW(Ids::ClassName, nullptr); Window;
       Window = FindWindowExW(nullptr, Window, Ids::ClassName, nullptr)) {
    DWORD Process = 0;
    GetWindowThreadProcessId(Window, &Process);
    if (Process == GetCurrentProcessId()) return Window;
  }
  return nullptr;
}

HWND FindAbout() {
  // Up to 500 tries, 10 ms apart, give the dialog about five seconds. It must be visible, not just
  // created, before a test looks at it.
  for (int i = 0; i < 500; ++i) {
    HWND Window = OwnAbout();
    if (Window && IsWindowVisible(Window)) return Window;
    Sleep(10);
  }
  return nullptr;
}

// Runs ShowAbout on this thread while Inspect looks at the dialog from another; Inspect must
// close it. The modal result comes back.
int ShowAndInspect(HWND Owner, unsigned char Options, const std::u16string& FileName,
                   const std::function<void(HWND)>& Inspect) {
  // Started before ShowAbout, which blocks this thread in its modal loop until the dialog is
  // closed.
  TAnsweringThread Watcher([&] {
    HWND Dialog = FindAbout();
    if (!Dialog) {
      ADD_FAILURE() << "the About dialog did not open";
      return;
    }
    Inspect(Dialog);
    // A failed ASSERT leaves only Inspect, so the dialog is still closed here and ShowAbout can
    // return. The check covers an Inspect that has closed it already.
    if (IsWindow(Dialog)) PostMessageW(Dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  const int Result = Norvik::Common::ShowAbout(Owner, Options, FileName);
  // The watcher uses this function's arguments by reference, so it must finish before they go out
  // of scope.
  Watcher.Join();
  return Result;
}

class AboutDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (xvfb-run)";
    Owner_ = CreateWindowExW(0, L"STATIC", L"About owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                             80, 700, 560, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Owner_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when there is no owner.
    if (Owner_) DestroyWindow(Owner_);
  }
  HWND Owner_ = nullptr;
};

TEST_F(AboutDialog, ShowsThePluginsVersionAndTheSystemsFiguresOnEverySheet) {
  const std::u16string Plugin = U16(WinePath(KORVO_PLUGIN_DLL));
  const std::wstring Output = WinePath(KORVO_TEST_OUTPUT_DIR);
  CreateDirectoryW(Output.c_str(), nullptr);
  // Written on the watcher's thread and read on this one.
  std::atomic<bool> OwnerDisabled{false};
  const int Result = ShowAndInspect(Owner_, 0, Plugin, [&](HWND Dialog) {
    OwnerDisabled = !IsWindowEnabled(Owner_);
    EXPECT_EQ(GetWindow(Dialog, GW_OWNER), Owner_);
    RECT Client{};
    GetClientRect(Dialog, &Client);
    EXPECT_EQ(Client.right, 402);
    EXPECT_EQ(Client.bottom, 350);
    // Centred on the owner.
    RECT O{}, D{};
    GetWindowRect(Owner_, &O);
    GetWindowRect(Dialog, &D);
    // Centres are compared, not corners, since the two windows differ in size; halving whole
    // numbers can put them one pixel apart.
    EXPECT_NEAR((D.left + D.right) / 2, (O.left + O.right) / 2, 1);
    EXPECT_NEAR((D.top + D.bottom) / 2, (O.top + O.bottom) / 2, 1);

    EXPECT_EQ(Text(Dialog, Ids::Logo), L"Norvik");
    // The module's MAINICON.
    EXPECT_NE(SendDlgItemMessageW(Dialog, Ids::ProgramIcon, STM_GETICON, 0, 0), 0);
    EXPECT_EQ(Text(Dialog, Ids::ProductName), L"Korvo Spell Checker (Slovenian)");
    EXPECT_EQ(Text(Dialog, Ids::Version), L"Version " + std::to_wstring(KORVO_VERSION_MAJOR) +
                                              L"." + std::to_wstring(KORVO_VERSION_MINOR) +
                                              L" Build (" + std::to_wstring(KORVO_VERSION_PATCH) +
                                              L"." + std::to_wstring(KORVO_VERSION_TWEAK) + L")");
    EXPECT_EQ(Text(Dialog, Ids::Copyright), L"Copyright \u00A9 2026 Norvik");
    // rfind with position 0 tests only the start of the text; the rest depends on the machine.
    EXPECT_EQ(Text(Dialog, Ids::ProcessorLabel).rfind(L"INTEL ", 0), 0u);
    EXPECT_EQ(Text(Dialog, Ids::WinVerLabel).rfind(L"Windows", 0), 0u);
    for (int Id :
         {static_cast<int>(Ids::PhysMemLabel), static_cast<int>(Ids::PhysAvailLabel),
          static_cast<int>(Ids::PagingFileLabel), static_cast<int>(Ids::PagingAvailLabel)}) {
      const std::wstring Figure = Text(Dialog, Id);
      // This text would pass the character check below, so it has to be ruled out by itself.
      EXPECT_NE(Figure, L"888.888");
      EXPECT_FALSE(Figure.empty());
      // Only digits and separators may occur, with several separators allowed because they depend
      // on the locale.
      EXPECT_EQ(Figure.find_first_not_of(L"0123456789,.\u00A0 "), std::wstring::npos) << Figure;
    }
    EXPECT_EQ(Text(Dialog, Ids::EMailLabel), L"support@norvik.example");
    EXPECT_EQ(Text(Dialog, Ids::DefCommentStatic).rfind(L"Finds the words", 0), 0u);

    // The contact sheet first; no Author tab; Comments shown, since the resource has comments.
    HWND Pages = GetDlgItem(Dialog, Ids::InfoPageControl);
    // The tab indexes below rely on this count, so a different one ends the inspection here.
    ASSERT_EQ(SendMessageW(Pages, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(TabCaption(Pages, 0), L"System Info");
    EXPECT_EQ(TabCaption(Pages, 1), L"Contact Us");
    EXPECT_EQ(TabCaption(Pages, 2), L"Comments");
    EXPECT_EQ(SendMessageW(Pages, TCM_GETCURSEL, 0, 0), 1);

    // Each step names a control that must appear and one that must not. From the second step on,
    // the hidden one belongs to the sheet shown just before, which proves that the old sheet was
    // put away.
    struct TStep {
      int Tab;
      int ShownId, HiddenId;
      const wchar_t* File;
    } Steps[] = {
        {1, Ids::EMailLabel, Ids::ProcessorLabel, L"about-contact.bmp"},
        {0, Ids::SystemInfoButton, Ids::EMailLabel, L"about-system.bmp"},
        {2, Ids::DefCommentStatic, Ids::SystemInfoButton, L"about-comments.bmp"},
    };
    for (const TStep& Step : Steps) {
      SelectTab(Dialog, Step.Tab);
      EXPECT_TRUE(Shown(Dialog, Step.ShownId)) << Step.Tab;
      EXPECT_FALSE(Shown(Dialog, Step.HiddenId)) << Step.Tab;
      RedrawWindow(Dialog, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      // The picture is copied from the screen, so the display gets time to show what was just
      // painted.
      Sleep(300);
      EXPECT_TRUE(AboutTest::SaveScreenshot(Dialog, Output + L"\\" + Step.File));
    }
  });
  EXPECT_EQ(Result, 1);
  EXPECT_TRUE(OwnerDisabled);
  EXPECT_TRUE(IsWindowEnabled(Owner_));
  // The dialog is gone once ShowAbout returns, not merely hidden.
  EXPECT_EQ(OwnAbout(), nullptr);
}

// A module without version information: the library's title, 1.0 (0.0), the template's
// copyright with this year, no Comments tab. Centred on the desktop with option 0x1.
TEST_F(AboutDialog, ModuleWithoutVersionResourceAndCentredOnTheDesktop) {
  SYSTEMTIME Now{};
  GetLocalTime(&Now);
  const int Result = ShowAndInspect(Owner_, 0x1, u"", [&](HWND Dialog) {
    EXPECT_EQ(Text(Dialog, Ids::ProductName), L"about_dialog_tests");
    EXPECT_EQ(Text(Dialog, Ids::Version), L"Version 1.0 Build (0.0)");
    EXPECT_EQ(Text(Dialog, Ids::Copyright),
              L"Copyright \u00A9 " + std::to_wstring(Now.wYear) + L" Norvik");
    HWND Pages = GetDlgItem(Dialog, Ids::InfoPageControl);
    EXPECT_EQ(SendMessageW(Pages, TCM_GETITEMCOUNT, 0, 0), 2);
    RECT D{};
    GetWindowRect(Dialog, &D);
    // The owner is centred near (450, 360), so on a screen of another size a dialog centred on its
    // owner would fail here.
    EXPECT_NEAR((D.left + D.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((D.top + D.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  });
  EXPECT_EQ(Result, 1);
}

// Enter, Esc and the close box all end it with OK's result.
TEST_F(AboutDialog, EscapeAndCloseEndItAsOk) {
  // The WM_COMMAND round stands for Esc, which reaches a dialog as the command IDCANCEL.
  for (UINT Message : {UINT{WM_CLOSE}, UINT{WM_COMMAND}}) {
    const int Result = ShowAndInspect(Owner_, 0, u"", [&](HWND Dialog) {
      if (Message == WM_CLOSE) {
        PostMessageW(Dialog, WM_CLOSE, 0, 0);
      } else {
        PostMessageW(Dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      }
      // The closing message is only posted, so up to 200 * 10 ms = 2 s are allowed for the dialog
      // to go before ShowAndInspect decides whether to post OK.
      for (int i = 0; i < 200 && IsWindowVisible(Dialog); ++i) Sleep(10);
    });
    EXPECT_EQ(Result, 1);
  }
}

}  // namespace
