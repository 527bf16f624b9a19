// The progress window built directly from the library, without the job.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "progress/UProgressDialog.h"
#include "progress/win32/ProgressWindow.h"
#include "progress/win32/ProgressWindowIds.h"

namespace {

// Windows of this process only: other tests may have theirs on the same desktop.
struct TSearch {
  int Count = 0;
  HWND Last = nullptr;
};

BOOL CALLBACK MatchProgressWindow(HWND hwnd, LPARAM lParam) {
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId() && std::wstring(cls) == ProgressWindowIds::ClassName) {
    auto* search = reinterpret_cast<TSearch*>(lParam);
    ++search->Count;
    search->Last = hwnd;
  }
  // TRUE keeps EnumWindows going after a match, so that a second window is counted too.
  return TRUE;
}

TSearch FindProgressWindows() {
  TSearch search;
  EnumWindows(&MatchProgressWindow, reinterpret_cast<LPARAM>(&search));
  return search;
}

int ProgressWindows() { return FindProgressWindows().Count; }

std::unique_ptr<TProgressDialog> WindowedDialog() {
  // The lambda supplies a real window for the dialog it is given; the tests look for that window
  // as soon as the dialog is built.
  return std::make_unique<TProgressDialog>(
      TProgressDialog::TTickSource{},
      [](TProgressDialog& Dialog) { return CreateProgressWindow(Dialog); });
}

bool ClassRegistered() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // Zero means that the class is not registered for the program's own module.
  return GetClassInfoExW(GetModuleHandleW(nullptr), ProgressWindowIds::ClassName, &wc) != 0;
}

}  // namespace

// Destroys the two dialogs one at a time: the class must outlive the first window, since the
// second still uses it, and be gone after the last.
TEST(ProgressWindowClass, TwoWindowsAtOnceAndTheClassGoesWithTheLast) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run)";
  // The second round shows that the class can be registered again once it has gone.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto first = WindowedDialog();
    auto second = WindowedDialog();
    EXPECT_EQ(ProgressWindows(), 2);
    EXPECT_TRUE(ClassRegistered());
    first.reset();
    EXPECT_EQ(ProgressWindows(), 1);
    EXPECT_TRUE(ClassRegistered());
    second.reset();
    EXPECT_EQ(ProgressWindows(), 0);
    EXPECT_FALSE(ClassRegistered());
  }
}

TEST(ProgressWindowClass, ShowHideAndCancelReachTheWindow) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run)";
  auto dialog = WindowedDialog();
  TSearch found = FindProgressWindows();
  ASSERT_EQ(found.Count, 1);
  HWND window = found.Last;
  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  EXPECT_STREQ(caption, L"Norvik Korvo Spell Checker");
  EXPECT_FALSE(IsWindowVisible(window));
  dialog->Show();
  EXPECT_TRUE(IsWindowVisible(window));
  for (int i = 0; i < 7; ++i) dialog->SegmentAdded();
  // The word figures passed are 0, 10 and 20, and the window must show 20, not the sum of 30, so
  // each call gives a running total. The flag is true for i == 1 alone, hence one segment with
  // errors, while CorrectEdit must show 3, the number of calls.
  for (int i = 0; i < 3; ++i) dialog->SegmentChecked(i == 1, 10 * i, i);
  dialog->UpdateDisplay();
  wchar_t text[32] = {};
  GetDlgItemTextW(window, ProgressWindowIds::SegmentCountEdit, text, 32);
  EXPECT_STREQ(text, L"7");
  GetDlgItemTextW(window, ProgressWindowIds::CorrectEdit, text, 32);
  EXPECT_STREQ(text, L"3");
  GetDlgItemTextW(window, ProgressWindowIds::WithErrorsEdit, text, 32);
  EXPECT_STREQ(text, L"1");
  GetDlgItemTextW(window, ProgressWindowIds::WordCountEdit, text, 32);
  EXPECT_STREQ(text, L"20");
  // 3 * 100 / 7 is about 42.86, and the fraction is dropped.
  EXPECT_EQ(SendDlgItemMessageW(window, ProgressWindowIds::MainProgressBar, PBM_GETPOS, 0, 0),
            42);  // 3 of 7
  // The click as the button itself sends it.
  SendMessageW(GetDlgItem(window, ProgressWindowIds::CancelButton), BM_CLICK, 0, 0);
  // SendMessageW returns only after the click has been handled, so the outcome can be checked
  // without running a message loop.
  EXPECT_TRUE(dialog->Cancelled());
  EXPECT_FALSE(IsWindowVisible(window));
}
