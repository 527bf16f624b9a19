/*
 * Puts the progress dialog into a small fixed-size window and turns its Cancel button into a call
 * on the dialog. CreateProgressWindow builds the window hidden with its controls; the dialog then
 * pushes texts, a percentage and visibility into it. In the other direction, ProcessMessages
 * dispatches queued messages on the caller's thread, HandleMessage sees the click and calls
 * CancelButtonClick, which hides the window and asks for messages again before the first dispatch
 * has returned.
 */
#include "progress/win32/ProgressWindow.h"

#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include "platform/win32/Window.h"
#include "progress/win32/ProgressWindowIds.h"

namespace {

namespace Ids = ProgressWindowIds;
using namespace Norvik::Platform::Win32;

constexpr int ClientWidth = 250;
constexpr int ClientHeight = 149;
// No WS_SYSMENU, so the caption carries no close box, and no WS_VISIBLE, so the window waits for
// Show. FrameSize and Create must get the same styles, or the client area comes out at another
// size than the layout expects.
constexpr DWORD FormStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

constexpr DWORD LabelStyle = SS_LEFT | SS_NOPREFIX;
constexpr DWORD EditStyle = ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL;

// Pixels at 96 dpi.
constexpr TControlDef Controls[] = {
    {Ids::Label1, L"STATIC", LabelStyle, 0, 8, 13, 51, 13, L"Segments:"},
    {Ids::SegmentCountEdit, L"EDIT", EditStyle, WS_EX_CLIENTEDGE, 96, 8, 65, 21, L"0"},
    {Ids::CancelButton, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 176, 8, 65, 25, L"Cancel"},
    {Ids::Label5, L"STATIC", LabelStyle, 0, 32, 35, 40, 13, L"Correct:"},
    {Ids::CorrectEdit, L"EDIT", EditStyle, WS_EX_CLIENTEDGE, 96, 32, 65, 21, L"0"},
    {Ids::Label2, L"STATIC", LabelStyle, 0, 32, 56, 58, 13, L"With Errors:"},
    {Ids::WithErrorsEdit, L"EDIT", EditStyle, WS_EX_CLIENTEDGE, 96, 53, 65, 21, L"0"},
    {Ids::Label3, L"STATIC", LabelStyle, 0, 8, 80, 35, 13, L"Words:"},
    {Ids::WordCountEdit, L"EDIT", EditStyle, WS_EX_CLIENTEDGE, 96, 75, 65, 21, L"0"},
    {Ids::Label4, L"STATIC", LabelStyle, 0, 32, 99, 48, 13, L"Unknown:"},
    {Ids::WordErrorEdit, L"EDIT", EditStyle, WS_EX_CLIENTEDGE, 96, 96, 65, 21, L"0"},
    {Ids::MainProgressBar, PROGRESS_CLASSW, 0, 0, 8, 123, 234, 17, L""},
};

const TWindowClassInfo ProgressClass{Ids::ClassName};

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

class TProgressWindow final : public TWindow, public IProgressView {
 public:
  explicit TProgressWindow(TProgressDialog& Dialog) : Dialog_(Dialog) {}
  // The window goes before its font.
  ~TProgressWindow() override { Destroy(); }

  bool Build();

  void Show() override {
    ShowWindow(Handle(), SW_SHOW);
    // Paints at once; the thread is busy with segments and may not return to its message queue
    // soon.
    UpdateWindow(Handle());
  }
  void Hide() override { ShowWindow(Handle(), SW_HIDE); }
  void BringToFront() override {
    // The check run calls this at its start, when the dialog may not be due yet; a hidden window
    // is left alone.
    if (IsWindowVisible(Handle())) BringWindowToTop(Handle());
  }
  void SetEditText(TEdit Edit, const std::u16string& Text) override {
    SetDlgItemTextW(Handle(), EditId(Edit), reinterpret_cast<const wchar_t*>(Text.c_str()));
  }
  void SetProgress(std::int32_t Position) override {
    SendDlgItemMessageW(Handle(), Ids::MainProgressBar, PBM_SETPOS, static_cast<WPARAM>(Position),
                        0);
  }
  void ProcessMessages() override;

 protected:
  LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override;

 private:
  TProgressDialog& Dialog_;
  TFont Font_;
  bool Pumped_ = false;
  DWORD LastPump_ = 0;
};

bool TProgressWindow::Build() {
  // Registers the progress bar's class, which has to exist before CreateControls makes one.
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);

  // Laid out in pixels at 96 dpi; a screen of another density scales the form as a whole.
  const int dpi = ScreenDpi();
  const SIZE size =
      FrameSize(Scale(ClientWidth, dpi), Scale(ClientHeight, dpi), FormStyle, FormExStyle);
  const POINT at = CentredOnScreen(size);
  FixFrameSize(size);
  if (!Create(ProgressClass, {L"Norvik Korvo Spell Checker", FormStyle, FormExStyle, at.x, at.y,
                              size.cx, size.cy, nullptr})) {
    return false;
  }
  // Comes after Create, so that Dpi() is asked of an existing window, and before the controls,
  // which are given the font's handle.
  Font_ = TFont::Create(L"Tahoma", 8, Dpi());
  if (!CreateControls(Handle(), Controls, Dpi(), Font_.Handle())) return false;
  SendDlgItemMessageW(Handle(), Ids::MainProgressBar, PBM_SETRANGE32, 0, 100);
  return true;
}

void TProgressWindow::ProcessMessages() {
  // Called for nearly every segment: looking at the queue once per clock tick (10 to 16 ms)
  // keeps Cancel and repaints prompt without a round trip to the window system per segment.
  const DWORD now = GetTickCount();
  // Pumped_ lets the first call through even if the tick happens to equal the initial LastPump_.
  // Both are set before dispatching, so the nested call from CancelButtonClick returns here while
  // the tick is unchanged.
  if (Pumped_ && now == LastPump_) return;
  Pumped_ = true;
  LastPump_ = now;
  ProcessPendingMessages();
}

LRESULT TProgressWindow::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_COMMAND:
      // Edit controls send WM_COMMAND as well, so both the identifier and the notification code
      // are checked.
      if (LOWORD(wParam) == Ids::CancelButton && HIWORD(wParam) == BN_CLICKED) {
        Dialog_.CancelButtonClick();
        return 0;
      }
      break;
    case WM_CLOSE:
      // Only Cancel ends the dialog's part in the job.
      return 0;
    default:
      break;
  }
  return TWindow::HandleMessage(Msg, wParam, lParam);
}

}  // namespace

std::unique_ptr<IProgressView> CreateProgressWindow(TProgressDialog& Dialog) {
  auto window = std::make_unique<TProgressWindow>(Dialog);
  // On failure the half-built window is destroyed with the pointer, and the dialog goes on without
  // a view.
  if (!window->Build()) return nullptr;
  return window;
}
