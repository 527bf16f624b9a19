#include "progress/win32/ProgressWindow.h"

#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include "progress/win32/ProgressWindowIds.h"

namespace {

namespace Ids = ProgressWindowIds;

constexpr int ClientWidth = 250;
constexpr int ClientHeight = 149;
constexpr DWORD FormStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

enum class TKind { Label, Edit, Button, ProgressBar };

struct TControlDef {
  int Id;
  TKind Kind;
  int Left, Top, Width, Height;
  const wchar_t* Caption;
};

// Pixels at 96 dpi.
constexpr TControlDef Controls[] = {
    {Ids::Label1, TKind::Label, 8, 13, 51, 13, L"Segments:"},
    {Ids::SegmentCountEdit, TKind::Edit, 96, 8, 65, 21, L"0"},
    {Ids::CancelButton, TKind::Button, 176, 8, 65, 25, L"Cancel"},
    {Ids::Label5, TKind::Label, 32, 35, 40, 13, L"Correct:"},
    {Ids::CorrectEdit, TKind::Edit, 96, 32, 65, 21, L"0"},
    {Ids::Label2, TKind::Label, 32, 56, 58, 13, L"With Errors:"},
    {Ids::WithErrorsEdit, TKind::Edit, 96, 53, 65, 21, L"0"},
    {Ids::Label3, TKind::Label, 8, 80, 35, 13, L"Words:"},
    {Ids::WordCountEdit, TKind::Edit, 96, 75, 65, 21, L"0"},
    {Ids::Label4, TKind::Label, 32, 99, 48, 13, L"Unknown:"},
    {Ids::WordErrorEdit, TKind::Edit, 96, 96, 65, 21, L"0"},
    {Ids::MainProgressBar, TKind::ProgressBar, 8, 123, 234, 17, L""},
};

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

int EditId(IProgressView::TEdit Edit) {
  switch (Edit) {
    case IProgressView::TEdit::SegmentCountEdit:
      return Ids::SegmentCountEdit;
    case IProgressView::TEdit::CorrectEdit:
      return Ids::CorrectEdit;
    case IProgressView::TEdit::WithErrorsEdit:
      return Ids::WithErrorsEdit;
    case IProgressView::TEdit::WordCountEdit:
      return Ids::WordCountEdit;
    case IProgressView::TEdit::WordErrorEdit:
      return Ids::WordErrorEdit;
  }
  return 0;
}

LRESULT CALLBACK ProgressWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The window class is shared by the windows of this library and unregistered with the last one:
// the class points into this library, and a later load may sit at another address.
int ClassUsers = 0;

bool AcquireWindowClass(HINSTANCE instance) {
  if (ClassUsers > 0) {
    ++ClassUsers;
    return true;
  }
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(instance, Ids::ClassName, &existing) &&
      existing.lpfnWndProc != &ProgressWindowProc) {
    // Left behind by an earlier load of this library.
    UnregisterClassW(Ids::ClassName, instance);
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &ProgressWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = Ids::ClassName;
  if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  ++ClassUsers;
  return true;
}

void ReleaseWindowClass(HINSTANCE instance) {
  if (--ClassUsers == 0) UnregisterClassW(Ids::ClassName, instance);
}

class TProgressWindow final : public IProgressView {
 public:
  explicit TProgressWindow(TProgressDialog& Dialog) : Dialog_(Dialog) {}
  ~TProgressWindow() override;

  bool Create();

  void Show() override {
    ShowWindow(Handle_, SW_SHOW);
    UpdateWindow(Handle_);
  }
  void Hide() override { ShowWindow(Handle_, SW_HIDE); }
  void BringToFront() override {
    if (IsWindowVisible(Handle_)) BringWindowToTop(Handle_);
  }
  void SetEditText(TEdit Edit, const std::u16string& Text) override {
    SetDlgItemTextW(Handle_, EditId(Edit), reinterpret_cast<const wchar_t*>(Text.c_str()));
  }
  void SetProgress(std::int32_t Position) override {
    SendDlgItemMessageW(Handle_, Ids::MainProgressBar, PBM_SETPOS, static_cast<WPARAM>(Position),
                        0);
  }
  void ProcessMessages() override;

 private:
  friend LRESULT CALLBACK ProgressWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  TProgressDialog& Dialog_;
  HWND Handle_ = nullptr;
  HFONT Font_ = nullptr;
  SIZE FixedSize_{};
  bool ClassAcquired_ = false;
  bool Pumped_ = false;
  DWORD LastPump_ = 0;
};

bool TProgressWindow::Create() {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);

  HINSTANCE instance = ThisModule();
  if (!AcquireWindowClass(instance)) return false;
  ClassAcquired_ = true;

  // Laid out in pixels at 96 dpi; a screen of another density scales the form as a whole.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  auto scale = [dpi](int value) { return MulDiv(value, dpi, 96); };

  RECT frame{0, 0, scale(ClientWidth), scale(ClientHeight)};
  AdjustWindowRectEx(&frame, FormStyle, FALSE, FormExStyle);
  FixedSize_ = {frame.right - frame.left, frame.bottom - frame.top};
  int left = (GetSystemMetrics(SM_CXSCREEN) - FixedSize_.cx) / 2;
  int top = (GetSystemMetrics(SM_CYSCREEN) - FixedSize_.cy) / 2;

  Handle_ =
      CreateWindowExW(FormExStyle, Ids::ClassName, L"Norvik Korvo Spell Checker", FormStyle, left,
                      top, FixedSize_.cx, FixedSize_.cy, nullptr, nullptr, instance, this);
  if (Handle_ == nullptr) return false;

  Font_ = CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");

  for (const TControlDef& c : Controls) {
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (c.Kind) {
      case TKind::Label:
        style |= SS_LEFT | SS_NOPREFIX;
        break;
      case TKind::Edit:
        cls = L"EDIT";
        style |= ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case TKind::Button:
        cls = L"BUTTON";
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
      case TKind::ProgressBar:
        cls = PROGRESS_CLASSW;
        break;
    }
    HWND control =
        CreateWindowExW(exStyle, cls, c.Caption, style, scale(c.Left), scale(c.Top), scale(c.Width),
                        scale(c.Height), Handle_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.Id)), instance, nullptr);
    if (control == nullptr) return false;
    if (Font_ != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font_), 0);
  }
  SendDlgItemMessageW(Handle_, Ids::MainProgressBar, PBM_SETRANGE32, 0, 100);
  return true;
}

TProgressWindow::~TProgressWindow() {
  if (Handle_ != nullptr) DestroyWindow(Handle_);
  if (Font_ != nullptr) DeleteObject(Font_);
  // The class points into this library; a later load may sit at another address.
  if (ClassAcquired_) ReleaseWindowClass(ThisModule());
}

void TProgressWindow::ProcessMessages() {
  // Called for nearly every segment: looking at the queue once per clock tick (10 to 16 ms)
  // keeps Cancel and repaints prompt without a round trip to the window system per segment.
  const DWORD now = GetTickCount();
  if (Pumped_ && now == LastPump_) return;
  Pumped_ = true;
  LastPump_ = now;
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

LRESULT CALLBACK ProgressWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<TProgressWindow*>(create->lpCreateParams);
    self->Handle_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TProgressWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->Handle(hwnd, msg, wParam, lParam);
}

LRESULT TProgressWindow::Handle(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wParam) == Ids::CancelButton && HIWORD(wParam) == BN_CLICKED) {
        Dialog_.CancelButtonClick();
        return 0;
      }
      break;
    case WM_GETMINMAXINFO: {
      // A fixed-size form: the least and the most it may be are what it is.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (FixedSize_.cx > 0) {
        info->ptMinTrackSize = {FixedSize_.cx, FixedSize_.cy};
        info->ptMaxTrackSize = {FixedSize_.cx, FixedSize_.cy};
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      // Nor may anyone else resize it.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (FixedSize_.cx > 0 && (pos->flags & SWP_NOSIZE) == 0) {
        pos->cx = FixedSize_.cx;
        pos->cy = FixedSize_.cy;
      }
      break;
    }
    case WM_CLOSE:
      // Only Cancel ends the dialog's part in the job.
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      Handle_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

std::unique_ptr<IProgressView> CreateProgressWindow(TProgressDialog& Dialog) {
  auto window = std::make_unique<TProgressWindow>(Dialog);
  if (!window->Create()) return nullptr;
  return window;
}
