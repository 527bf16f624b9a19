/*
 * Ties Win32 windows to TWindow objects through one shared window procedure, which finds the
 * object in the window's user data and hands it the message. Two lists carry the shared state: the
 * use count of the registered classes, and the objects whose windows may still be alive. Create
 * takes a class use, lists the object and then makes the window; Destroy gives these back, window
 * first. ShowModal pumps messages itself until a handler sets a result, the window goes or a quit
 * message arrives.
 */
#include "platform/win32/Window.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Norvik::Platform::Win32 {

LRESULT CALLBACK BaseWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {

// One registered class. An entry starts with one user and is erased when the count reaches zero.
// Name is a copy, so the entry doesn't depend on the caller's string.
struct TClassUse {
  std::wstring Name;
  int Users = 0;
};

// Everything here runs on the host's one thread; no locks.
std::vector<TClassUse>& Classes() {
  static std::vector<TClassUse> classes;
  return classes;
}

// Pointers are not owned. An object enters in Create and leaves on WM_NCDESTROY, in Destroy or
// when creation fails.
std::vector<TWindow*>& LiveWindows() {
  static std::vector<TWindow*> windows;
  return windows;
}

// Compares the text, not the pointer. The result points into the vector, so adding or erasing an
// entry invalidates it.
TClassUse* FindClass(const wchar_t* Name) {
  if (Name == nullptr) return nullptr;
  for (TClassUse& use : Classes()) {
    if (use.Name == Name) return &use;
  }
  return nullptr;
}

// Does nothing if the window is not listed, which matters because WM_NCDESTROY and Destroy both
// call it for the same object.
void Forget(TWindow* Window) {
  auto& windows = LiveWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), Window), windows.end());
}

}  // namespace

HINSTANCE ThisModule() noexcept {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

bool AcquireWindowClass(const TWindowClassInfo& Info) {
  if (Info.Name == nullptr) return false;
  // Later users only raise the count; the style, icon and background they pass are ignored in
  // favour of the first registration.
  if (TClassUse* use = FindClass(Info.Name)) {
    ++use->Users;
    return true;
  }
  HINSTANCE instance = ThisModule();
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(instance, Info.Name, &existing) && existing.lpfnWndProc != &BaseWindowProc) {
    // Left behind by an earlier load of this library, pointing into code that is gone.
    UnregisterClassW(Info.Name, instance);
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = Info.Style;
  wc.lpfnWndProc = &BaseWindowProc;
  wc.hInstance = instance;
  wc.hIcon = Info.Icon;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = Info.Background;
  wc.lpszClassName = Info.Name;
  if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  Classes().push_back({Info.Name, 1});
  return true;
}

void ReleaseWindowClass(const wchar_t* Name) noexcept {
  TClassUse* use = FindClass(Name);
  if (use == nullptr || --use->Users > 0) return;
  UnregisterClassW(Name, ThisModule());
  auto& classes = Classes();
  // The pointer's distance from the start of the vector is the entry's index.
  classes.erase(classes.begin() + (use - classes.data()));
}

int WindowClassUsers(const wchar_t* Name) noexcept {
  const TClassUse* use = FindClass(Name);
  return use != nullptr ? use->Users : 0;
}

int ScreenDpi() noexcept {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 96;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

TFont::~TFont() {
  if (Handle_ != nullptr) DeleteObject(Handle_);
}

TFont& TFont::operator=(TFont&& Other) noexcept {
  if (this != &Other) {
    if (Handle_ != nullptr) DeleteObject(Handle_);
    Handle_ = Other.Handle_;
    Other.Handle_ = nullptr;
  }
  return *this;
}

TFont TFont::Create(const wchar_t* Face, int Points, int Dpi, bool Bold) {
  // A negative height asks for character height without internal leading. 8 points at 96 dpi is
  // 10.67 pixels, which MulDiv rounds to 11, so -11 is passed.
  return TFont(CreateFontW(-MulDiv(Points, Dpi, 72), 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, FALSE,
                           FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Face));
}

bool CreateControls(HWND Parent, std::span<const TControlDef> Controls, int Dpi, HFONT Font) {
  HINSTANCE instance = ThisModule();
  for (const TControlDef& c : Controls) {
    HWND control =
        CreateWindowExW(c.ExStyle, c.ClassName, c.Caption != nullptr ? c.Caption : L"",
                        WS_CHILD | WS_VISIBLE | c.Style, Scale(c.Left, Dpi), Scale(c.Top, Dpi),
                        Scale(c.Width, Dpi), Scale(c.Height, Dpi), Parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.Id)), instance, nullptr);
    // Controls made before the failure stay on Parent and go when it is destroyed.
    if (control == nullptr) return false;
    // WM_SETFONT doesn't hand over ownership, so the font has to outlive the controls that use it.
    if (Font != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
  }
  return true;
}

SIZE FrameSize(int Width, int Height, DWORD Style, DWORD ExStyle) noexcept {
  // The rectangle grows outwards from the client area, so left and top turn negative. With 8 pixel
  // borders and 31 on top, 300 x 200 becomes -8, -31, 308, 208, which is 316 x 239.
  RECT frame{0, 0, Width, Height};
  AdjustWindowRectEx(&frame, Style, FALSE, ExStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

POINT CentredOnScreen(SIZE Size) noexcept {
  return {(GetSystemMetrics(SM_CXSCREEN) - Size.cx) / 2,
          (GetSystemMetrics(SM_CYSCREEN) - Size.cy) / 2};
}

void ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The host's own loop must still see it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The derived part is already gone here, so messages sent during this Destroy reach
// TWindow::HandleMessage and not an override. A derived class that must see them has to call
// Destroy in its own destructor.
TWindow::~TWindow() { Destroy(); }

bool TWindow::Create(const TWindowClassInfo& Class, const TCreateParams& Params) {
  // The handle is tested first, so a second Create on a live window doesn't take another class
  // use.
  if (Handle_ != nullptr || !AcquireWindowClass(Class)) return false;
  Dpi_ = ScreenDpi();
  ClassName_ = Class.Name;
  LiveWindows().push_back(this);
  // WM_NCCREATE puts this object into the window and sets Handle_.
  HWND hwnd = CreateWindowExW(Params.ExStyle, Class.Name, Params.Caption, Params.Style, Params.Left,
                              Params.Top, Params.Width, Params.Height, Params.Owner, nullptr,
                              ThisModule(), this);
  if (hwnd == nullptr) {
    Forget(this);
    ReleaseWindowClass(ClassName_);
    ClassName_ = nullptr;
    Handle_ = nullptr;
    return false;
  }
  return true;
}

void TWindow::Destroy() noexcept {
  if (Handle_ != nullptr) DestroyWindow(Handle_);  // WM_NCDESTROY clears Handle_
  Handle_ = nullptr;
  Forget(this);
  // Runs after the window is gone, because a class can't be unregistered while one of its windows
  // exists. It also applies when the window was closed earlier and only the class use is left.
  if (ClassName_ != nullptr) {
    ReleaseWindowClass(ClassName_);
    ClassName_ = nullptr;
  }
}

// Handlers may destroy the window but must not delete this object during the loop, since its
// members are read after each dispatch.
int TWindow::ShowModal(HWND Owner, const TModalOptions& Options) {
  if (Handle_ == nullptr || InModal_) return 0;
  ModalResult_ = 0;
  InModal_ = true;
  // An owner that is already disabled, for instance by an outer modal window, is left alone and so
  // isn't enabled too early at the end.
  const bool disableOwner = Owner != nullptr && IsWindowEnabled(Owner);
  if (disableOwner) EnableWindow(Owner, FALSE);
  ShowWindow(Handle_, SW_SHOW);
  UpdateWindow(Handle_);
  bool quit = false;
  WPARAM quitCode = 0;
  while (ModalResult_ == 0 && Handle_ != nullptr) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (Options.OnIdle) {
        try {
          Options.OnIdle();
        } catch (...) {
          HandleException();
        }
      }
      // The idle hook may have ended the loop or destroyed the window; without this test
      // WaitMessage would sleep until some unrelated message came.
      if (ModalResult_ != 0 || Handle_ == nullptr) break;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      quit = true;
      quitCode = msg.wParam;
      break;
    }
    const HACCEL accelerators =
        Options.AcceleratorSource != nullptr ? *Options.AcceleratorSource : Options.Accelerators;
    // Accelerators go before the dialog keys, otherwise IsDialogMessageW could consume a key such
    // as Esc or Enter that the table assigns.
    if (accelerators != nullptr && TranslateAcceleratorW(Handle_, accelerators, &msg) != 0) {
      continue;
    }
    if (Options.DialogKeys && IsDialogMessageW(Handle_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The owner first, so that it gets the activation back when this window goes.
  if (disableOwner) EnableWindow(Owner, TRUE);
  if (Handle_ != nullptr) ShowWindow(Handle_, SW_HIDE);
  InModal_ = false;
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return ModalResult_;
}

LRESULT TWindow::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_GETMINMAXINFO:
      if (FixedSize_.cx > 0) {
        // A fixed-size form: the least and the most it may be are what it is.
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {FixedSize_.cx, FixedSize_.cy};
        info->ptMaxTrackSize = {FixedSize_.cx, FixedSize_.cy};
        return 0;
      }
      break;
    case WM_WINDOWPOSCHANGING:
      if (FixedSize_.cx > 0) {
        // Nor may anyone else resize it.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // With SWP_NOSIZE set, cx and cy are ignored, so a pure move needs no correction.
        if ((pos->flags & SWP_NOSIZE) == 0) {
          pos->cx = FixedSize_.cx;
          pos->cy = FixedSize_.cy;
        }
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(Handle_, Msg, wParam, lParam);
}

void TWindow::HandleException() noexcept {
  if (InModal_) EndModal(2);
}

LRESULT CALLBACK BaseWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<TWindow*>(create->lpCreateParams);
    if (self != nullptr) {
      // Set before the message is handled, because HandleMessage passes Handle_ to DefWindowProcW
      // even for WM_NCCREATE.
      self->Handle_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
  // attached yet.
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  LRESULT result = 0;
  try {
    result = self->HandleMessage(msg, wParam, lParam);
  } catch (...) {
    self->HandleException();
    result = DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  // The object is still written to after its handler returns, so a handler must not delete it
  // during WM_NCDESTROY.
  if (msg == WM_NCDESTROY) {
    // Nothing of the object is reached through the window after this; the object keeps its
    // class until it is destroyed itself.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->Handle_ = nullptr;
    Forget(self);
  }
  return result;
}

void DestroyAllWindows() noexcept {
  // Destroy takes the window off the list; a window destroyed along with its owner is gone
  // from the list by then too.
  while (!LiveWindows().empty()) LiveWindows().back()->Destroy();
  // Entries left here belong to objects whose windows went earlier. When those objects are
  // destroyed later, ReleaseWindowClass finds no entry and does nothing.
  for (const TClassUse& use : Classes()) UnregisterClassW(use.Name.c_str(), ThisModule());
  Classes().clear();
}

int LiveWindowCount() noexcept { return static_cast<int>(LiveWindows().size()); }

}  // namespace Norvik::Platform::Win32
