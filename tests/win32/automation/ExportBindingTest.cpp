// The review dialog's export and About requests as the Windows binding carries them out.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "about/win32/UBaseAboutDialogIds.h"
#include "review/USpellerConfirmDialog.h"
#include "review/win32/UReviewExportBinding.h"
#include "tests/win32/automation/ExpectedCalls.h"
#include "tests/win32/automation/TestServerClient.h"

namespace {

using TestAutomation::ClipboardText;
using TestAutomation::TMessageBoxWatcher;
using TestAutomation::TServer;

// One string for the whole log, so a mismatch prints both call sequences in full.
std::wstring Joined(const TestAutomation::TLines& Lines) {
  std::wstring Text;
  for (const auto& L : Lines) Text += L + L"\n";
  return Text;
}

class ExportBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Server.Loaded());
    ASSERT_TRUE(Server.Register());
    // The log and call counter are globals of the server DLL, not of this TServer object.
    Server.Reset();
    Form = CreateWindowExW(0, L"STATIC", L"review", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(Form, nullptr);
    Dialog.Caption = u"Binding test caption";
    Norvik::Review::Win32::BindExportAndAbout(Dialog, Form);
  }
  void TearDown() override {
    Server.Unregister();
    // Form is still null when SetUp stopped before creating the window.
    if (Form) DestroyWindow(Form);
  }
  TServer Server;
  TSpellerConfirmDialog Dialog;
  HWND Form = nullptr;
};

TEST_F(ExportBinding, EachTargetGoesWhereItNames) {
  ASSERT_TRUE(Dialog.OnExport);
  Dialog.OnExport(u"a\r\n", TExportTarget::Clipboard);
  EXPECT_EQ(ClipboardText(), L"a\r\n");
  EXPECT_TRUE(Server.Log().empty());
  Dialog.OnExport(u"b\r\n", TExportTarget::Word);
  EXPECT_EQ(Joined(Server.Log()), Joined(TestAutomation::WordCalls));
  EXPECT_EQ(ClipboardText(), L"b\r\n");
  // Without this the log would still begin with Word's lines and could not equal ExcelCalls.
  Server.Reset();
  Dialog.OnExport(u"c\t1\r\n", TExportTarget::Excel);
  EXPECT_EQ(Joined(Server.Log()), Joined(TestAutomation::ExcelCalls));
  EXPECT_EQ(ClipboardText(), L"c\t1\r\n");
}

TEST_F(ExportBinding, ErrorsAreTitledWithTheDialogsCaption) {
  // Call 1 is Word's Documents: the object is created first, then the call fails with an exception
  // description.
  Server.Reset(1);
  // Started before the export, which returns only once the box is closed. The watcher finds boxes
  // by title, so seeing one also proves the caption.
  TMessageBoxWatcher Watcher(L"Binding test caption");
  Dialog.OnExport(u"b\r\n", TExportTarget::Word);
  ASSERT_EQ(Watcher.Seen().size(), 1u);
  EXPECT_EQ(Watcher.Seen()[0].Owner, Form);
}

TEST_F(ExportBinding, AboutOpensOwnedByTheDialogsWindow) {
  ASSERT_TRUE(Dialog.OnAbout);
  HWND Owner = nullptr;
  // OnAbout does not return while the box is open, so a second thread has to find and close it.
  std::thread Closer([&] {
    // At most 500 tries, 10 ms apart: about 5 seconds of waiting, after which Owner stays null and
    // the last check fails.
    for (int i = 0; i < 500; ++i) {
      HWND About = FindWindowW(AboutDialogIds::ClassName, L"About");
      if (About && IsWindowVisible(About)) {
        Owner = GetWindow(About, GW_OWNER);
        PostMessageW(About, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
      }
      Sleep(10);
    }
  });
  Dialog.OnAbout();
  // Owner is written by the other thread, so it may be read only after the join.
  Closer.join();
  EXPECT_EQ(Owner, Form);
}

}  // namespace
