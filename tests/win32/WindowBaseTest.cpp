// The window base on its own: classes, the message barrier, controls from a table, the modal
// loop and the teardown at unload.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/win32/Window.h"

namespace {

using namespace Norvik::Platform::Win32;

// Numbers from WM_APP up are left to programs, so these two cannot be mistaken for a system
// message. A test sends or posts them to run code inside the window's own handler.
constexpr UINT WM_THROW = WM_APP + 1;
constexpr UINT WM_END = WM_APP + 2;
// Fits in 16 bits, as it must: an accelerator stores its command in a WORD, and HandleMessage
// takes only the low word of wParam.
constexpr int IdCommand = 40001;

const TWindowClassInfo TestClass{L"KorvoWindowBaseTest"};
const TWindowClassInfo OtherClass{L"KorvoWindowBaseTestOther"};

class TTestWindow : public TWindow {
 public:
  std::vector<UINT> Commands;
  int Thrown = 0;

  // The style lacks WS_VISIBLE, so the window stays hidden until ShowModal shows it. A second
  // class or an owner is passed only by the tests that need one.
  bool Make(const TWindowClassInfo& Class = TestClass, HWND Owner = nullptr) {
    return Create(Class, {L"Base", WS_POPUP | WS_CAPTION, 0, 10, 10, 200, 100, Owner});
  }

 protected:
  LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override {
    switch (Msg) {
      case WM_THROW:
        // Counted before the throw, so a test can tell that the handler ran although the exception
        // itself never reaches it.
        ++Thrown;
        throw std::runtime_error("thrown in a handler");
      case WM_END:
        // The sender chooses the modal result through wParam: WM_END with 7 makes ShowModal return
        // 7.
        EndModal(static_cast<int>(wParam));
        return 0;
      case WM_COMMAND:
        Commands.push_back(LOWORD(wParam));
        return 0;
      default:
        return TWindow::HandleMessage(Msg, wParam, lParam);
    }
  }
};

bool Registered(const wchar_t* Name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // Window classes belong to the module that registered them, hence the lookup under ThisModule().
  // A class that is not registered gives zero.
  return GetClassInfoExW(ThisModule(), Name, &wc) != 0;
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

}  // namespace

TEST(WindowBase, TheClassIsSharedAndGoesWithItsLastWindow) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  // The second round shows that the class can be registered again after its last window took it
  // away.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto first = std::make_unique<TTestWindow>();
    auto second = std::make_unique<TTestWindow>();
    ASSERT_TRUE(first->Make());
    ASSERT_TRUE(second->Make());
    EXPECT_EQ(WindowClassUsers(TestClass.Name), 2);
    // The window finds its object through this slot, so GWLP_USERDATA is not free for a derived
    // window's own data.
    EXPECT_EQ(GetWindowLongPtrW(first->Handle(), GWLP_USERDATA),
              reinterpret_cast<LONG_PTR>(first.get()));
    first.reset();
    EXPECT_TRUE(Registered(TestClass.Name));
    second.reset();
    EXPECT_EQ(WindowClassUsers(TestClass.Name), 0);
    EXPECT_FALSE(Registered(TestClass.Name));
  }
}

TEST(WindowBase, AWindowDestroyedFromOutsideLeavesTheObjectWithoutAHandle) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  TTestWindow window;
  ASSERT_TRUE(window.Make());
  // Taken after Make, so it includes this window; comparing with before - 1 keeps the test
  // independent of other live windows.
  const int before = LiveWindowCount();
  DestroyWindow(window.Handle());
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_EQ(LiveWindowCount(), before - 1);
  EXPECT_TRUE(Registered(TestClass.Name)) << "the object still holds its class";
  // There is still work to do with a null handle: Destroy gives up the object's hold on the class,
  // which was the last one.
  window.Destroy();
  EXPECT_FALSE(Registered(TestClass.Name));
}

TEST(WindowBase, NothingThrownInAHandlerReachesTheCaller) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  TTestWindow window;
  ASSERT_TRUE(window.Make());
  // Within one thread SendMessageW calls the window procedure directly, so an escaping exception
  // would unwind through system code. The barrier answers 0 instead.
  EXPECT_EQ(SendMessageW(window.Handle(), WM_THROW, 0, 0), 0);
  EXPECT_EQ(window.Thrown, 1);
  // The window still answers afterwards.
  SendMessageW(window.Handle(), WM_COMMAND, IdCommand, 0);
  // The braces make a list of one element, not a vector of 40001 zeros, so this also proves that
  // the command arrived exactly once.
  EXPECT_EQ(window.Commands, std::vector<UINT>{IdCommand});
}

TEST(WindowBase, ControlsFromATableAreScaledAndCarryTheFont) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  TTestWindow window;
  ASSERT_TRUE(window.Make());
  const TControlDef controls[] = {
      {101, L"STATIC", SS_LEFT, 0, 8, 13, 51, 13, L"Label"},
      {102, L"EDIT", ES_READONLY, WS_EX_CLIENTEDGE, 96, 8, 65, 21, L"0"},
  };
  TFont font = TFont::Create(L"Tahoma", 8, 144);
  ASSERT_NE(font.Handle(), nullptr);
  // The table is laid out for 96 dpi, so at 144 every position and size is multiplied by 1.5.
  ASSERT_TRUE(CreateControls(window.Handle(), controls, 144, font.Handle()));
  HWND edit = GetDlgItem(window.Handle(), 102);
  ASSERT_NE(edit, nullptr);
  RECT r;
  GetWindowRect(edit, &r);
  // GetWindowRect answers in screen coordinates; both corners are moved into the parent's client
  // area, where the table's positions count.
  MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 144);  // 96 at 150 %
  EXPECT_EQ(r.top, 12);
  EXPECT_EQ(r.right - r.left, 98);  // 97.5, rounded
  // 21 * 1.5 = 31.5, and the half is rounded up.
  EXPECT_EQ(r.bottom - r.top, 32);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)), font.Handle());
  wchar_t text[16] = {};
  GetDlgItemTextW(window.Handle(), 101, text, 16);
  EXPECT_STREQ(text, L"Label");
  const TControlDef bad[] = {{103, L"NoSuchControlClass", 0, 0, 0, 0, 1, 1, L""}};
  EXPECT_FALSE(CreateControls(window.Handle(), bad, 96, nullptr));
}

TEST(WindowBase, TheModalLoopDisablesTheOwnerRunsIdleAndAcceleratorsAndReturnsTheResult) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  TTestWindow owner;
  ASSERT_TRUE(owner.Make(OtherClass));
  TTestWindow dialog;
  ASSERT_TRUE(dialog.Make(TestClass, owner.Handle()));
  ACCEL accel{FVIRTKEY, VK_F5, IdCommand};
  HACCEL table = CreateAcceleratorTableW(&accel, 1);
  ASSERT_NE(table, nullptr);

  int idle = 0;
  bool ownerDisabledInside = false;
  TModalOptions options;
  options.Accelerators = table;
  // Each idle call posts one step. The first posts F5, which the accelerator table turns into
  // WM_COMMAND with IdCommand; the second posts WM_END with 7, which ends the loop. They are
  // posted because accelerators are translated from messages taken off the queue, which a sent
  // message never enters.
  options.OnIdle = [&] {
    ++idle;
    if (idle == 1) {
      ownerDisabledInside = !IsWindowEnabled(owner.Handle());
      // F5 as the keyboard sends it, then the end.
      PostMessageW(dialog.Handle(), WM_KEYDOWN, VK_F5, 0);
    } else if (idle == 2) {
      PostMessageW(dialog.Handle(), WM_END, 7, 0);
    }
  };
  EXPECT_EQ(dialog.ShowModal(owner.Handle(), options), 7);
  EXPECT_TRUE(ownerDisabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_GE(idle, 2);
  EXPECT_EQ(dialog.Commands, std::vector<UINT>{IdCommand});
  EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
  EXPECT_FALSE(dialog.InModal());
  // The test made the table and frees it itself, once the loop no longer uses it.
  DestroyAcceleratorTable(table);
}

TEST(WindowBase, AThrowInsideTheModalLoopEndsItAsCancelled) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  TTestWindow dialog;
  ASSERT_TRUE(dialog.Make());
  TModalOptions options;
  options.OnIdle = [&] { PostMessageW(dialog.Handle(), WM_THROW, 0, 0); };
  // The barrier swallows the exception, but inside a modal loop it also ends the loop, with 2, the
  // value of IDCANCEL.
  EXPECT_EQ(dialog.ShowModal(nullptr, options), 2);
  EXPECT_EQ(dialog.Thrown, 1);

  int calls = 0;
  options.OnIdle = [&] {
    if (++calls == 1) throw std::runtime_error("thrown by the idle hook");
  };
  // This throw comes from the loop's own hook, outside any handler, and gives the same result. The
  // same window is shown a second time, so a cancelled loop leaves it usable.
  EXPECT_EQ(dialog.ShowModal(nullptr, options), 2);
  EXPECT_EQ(calls, 1);
}

TEST(WindowBase, AQuitMessageEndsTheLoopAndIsLeftForTheHost) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  TTestWindow dialog;
  ASSERT_TRUE(dialog.Make());
  TModalOptions options;
  options.OnIdle = [] { PostQuitMessage(5); };
  EXPECT_EQ(dialog.ShowModal(nullptr, options), 0);
  MSG msg;
  // The quit message must still be there for the outer loop, exit code included. Removing it here
  // also keeps it from ending the modal loop of a later test.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(WindowBase, DestroyAllWindowsTakesDownEveryWindowAndClass) {
  if (!HaveDisplay()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  TTestWindow a, b, c;
  ASSERT_TRUE(a.Make());
  ASSERT_TRUE(b.Make(OtherClass));
  ASSERT_TRUE(c.Make(TestClass, a.Handle()));  // goes with its owner
  // Copied beforehand, because the objects lose their handles in the teardown. Destroying a also
  // destroys c, which it owns, so the teardown has to cope with a window that vanishes along with
  // another.
  HWND handles[] = {a.Handle(), b.Handle(), c.Handle()};
  DestroyAllWindows();
  EXPECT_EQ(LiveWindowCount(), 0);
  for (HWND h : handles) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(a.Handle(), nullptr);
  EXPECT_EQ(c.Handle(), nullptr);
  EXPECT_FALSE(Registered(TestClass.Name));
  EXPECT_FALSE(Registered(OtherClass.Name));
  EXPECT_EQ(WindowClassUsers(TestClass.Name), 0);
  // The objects' own destruction afterwards finds nothing left to do.
}
