#pragma once

// The window base every window of this library builds on: the progress window, the review
// dialog, the options frame and the About box.
//
// How a dialog uses it:
//
//   const TWindowClassInfo ReviewClass{L"TSpellerConfirmDialog"};
//   constexpr TControlDef ReviewControls[] = {
//       {IdOk, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 500, 400, 75, 25, L"OK"}, ...};
//
//   class TReviewWindow : public TWindow {
//     LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override {
//       if (Msg == WM_COMMAND && LOWORD(wParam) == IdOk) { EndModal(1); return 0; }
//       return TWindow::HandleMessage(Msg, wParam, lParam);  // everything else
//     }
//   };
//
//   TReviewWindow window;
//   window.Create(ReviewClass, {L"Caption", WS_POPUP | WS_CAPTION, 0, x, y, w, h, owner});
//   TFont font = TFont::Create(L"Tahoma", 8, window.Dpi());
//   CreateControls(window.Handle(), ReviewControls, window.Dpi(), font.Handle());
//   int result = window.ShowModal(owner, {accelerators, [&] { UpdateActions(); }});
//
// The class is registered by the first window that uses it and unregistered with the last one.
// Create stores the object in GWLP_USERDATA; from then on every message reaches HandleMessage,
// and anything it throws is caught before it can reach user32 (HandleException decides what
// follows). ShowModal disables the owner while the window is open, translates the accelerators
// and calls the idle hook whenever the queue is empty; EndModal from any handler ends it.
// At the library's unload DestroyAllWindows takes down whatever is still open: a window whose
// procedure lies in unloaded code crashes the host with its next message.

#include <windows.h>

#include <functional>
#include <span>

namespace Norvik::Platform::Win32 {

// The module (DLL or program) that holds this code; windows and classes are registered to it.
HINSTANCE ThisModule() noexcept;

// ---- Window classes ---------------------------------------------------------------------------

struct TWindowClassInfo {
  const wchar_t* Name = nullptr;
  UINT Style = 0;
  HBRUSH Background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  HICON Icon = nullptr;
};

// Registers the class with the base's window procedure on first use and counts its users. A
// class of that name left behind by an earlier load of this library is replaced.
bool AcquireWindowClass(const TWindowClassInfo& Info);
// One user less; the last one unregisters the class.
void ReleaseWindowClass(const wchar_t* Name) noexcept;
// Users of the class at the moment (0 when it is not registered by the base).
int WindowClassUsers(const wchar_t* Name) noexcept;

// ---- Fonts and DPI ----------------------------------------------------------------------------

// Dots per inch of the screen (96 at 100 %).
int ScreenDpi() noexcept;
// A length given at 96 dpi, at Dpi.
inline int Scale(int Value, int Dpi) noexcept { return MulDiv(Value, Dpi, 96); }

// An owned font handle.
class TFont {
 public:
  TFont() = default;
  explicit TFont(HFONT Handle) noexcept : Handle_(Handle) {}
  ~TFont();
  TFont(TFont&& Other) noexcept : Handle_(Other.Handle_) { Other.Handle_ = nullptr; }
  TFont& operator=(TFont&& Other) noexcept;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  // A font of Points points at Dpi; null handle when the system has none to give.
  static TFont Create(const wchar_t* Face, int Points, int Dpi, bool Bold = false);
  HFONT Handle() const noexcept { return Handle_; }

 private:
  HFONT Handle_ = nullptr;
};

// ---- Controls from a table --------------------------------------------------------------------

// One child control, laid out in pixels at 96 dpi. WS_CHILD | WS_VISIBLE are always added.
struct TControlDef {
  int Id;
  const wchar_t* ClassName;  // L"STATIC", L"EDIT", PROGRESS_CLASSW, ...
  DWORD Style;
  DWORD ExStyle;
  int Left, Top, Width, Height;
  const wchar_t* Caption;
};

// Creates every control of the table on Parent, scaled to Dpi and set in Font (when not null).
// False as soon as one cannot be created.
bool CreateControls(HWND Parent, std::span<const TControlDef> Controls, int Dpi, HFONT Font);

// ---- Geometry ---------------------------------------------------------------------------------

// The outer size of a window of that style whose client area is Width x Height.
SIZE FrameSize(int Width, int Height, DWORD Style, DWORD ExStyle) noexcept;
// The top-left corner that centres a window of Size on the primary screen.
POINT CentredOnScreen(SIZE Size) noexcept;

// ---- Messages ---------------------------------------------------------------------------------

// Dispatches the thread's pending messages. A WM_QUIT found among them is put back for the
// host's own loop and ends the dispatch.
void ProcessPendingMessages();

// Runs Handler; whatever it throws is swallowed and Fallback is returned. For window and
// subclass procedures that are not TWindow's: nothing thrown may cross into user32.
template <class THandler>
LRESULT CallGuarded(THandler&& Handler, LRESULT Fallback) noexcept {
  try {
    return Handler();
  } catch (...) {
    return Fallback;
  }
}

// ---- The window -------------------------------------------------------------------------------

struct TCreateParams {
  const wchar_t* Caption = L"";
  DWORD Style = WS_OVERLAPPEDWINDOW;
  DWORD ExStyle = 0;
  int Left = CW_USEDEFAULT, Top = CW_USEDEFAULT, Width = CW_USEDEFAULT, Height = CW_USEDEFAULT;
  HWND Owner = nullptr;
};

struct TModalOptions {
  HACCEL Accelerators = nullptr;  // translated for this window before anything else
  // Read before every message instead of Accelerators, for a table that changes while the
  // window is open.
  const HACCEL* AcceleratorSource = nullptr;
  std::function<void()> OnIdle;  // whenever the queue is empty
  bool DialogKeys = true;        // Tab, arrows, Enter and Esc as in a dialog box
};

class TWindow {
 public:
  TWindow() = default;
  // Destroys the window if it is still there and lets go of its class.
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  // Registers (or shares) the class and creates the window, hidden unless Params.Style says
  // WS_VISIBLE. False when either fails; the object is then as before.
  bool Create(const TWindowClassInfo& Class, const TCreateParams& Params);
  void Destroy() noexcept;
  HWND Handle() const noexcept { return Handle_; }
  // The screen's dots per inch when the window was created.
  int Dpi() const noexcept { return Dpi_; }

  // Keeps the outer size at Size whatever the user or anyone else asks for.
  void FixFrameSize(SIZE Size) noexcept { FixedSize_ = Size; }

  // Shows the window and runs a modal loop on this thread until EndModal, the window's
  // destruction or a WM_QUIT (which is put back for the host's loop). Owner is disabled while
  // the loop runs and enabled again before the window hides. Returns the result given to
  // EndModal, or 0 when the loop ended otherwise.
  int ShowModal(HWND Owner, const TModalOptions& Options);
  // Ends the modal loop with Result (0, which would keep it running, counts as 2: cancelled).
  void EndModal(int Result) noexcept { ModalResult_ = Result == 0 ? 2 : Result; }
  bool InModal() const noexcept { return InModal_; }

 protected:
  // Every message of the window. The base handles the fixed frame size and leaves the rest to
  // DefWindowProcW; a derived window calls it for what it does not handle itself.
  virtual LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam);
  // HandleMessage or the idle hook threw. The message is answered as DefWindowProcW answers it;
  // by default a running modal loop ends as cancelled, so no half-done state is confirmed.
  virtual void HandleException() noexcept;

 private:
  friend LRESULT CALLBACK BaseWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend void DestroyAllWindows() noexcept;

  HWND Handle_ = nullptr;
  const wchar_t* ClassName_ = nullptr;
  int Dpi_ = 96;
  SIZE FixedSize_{};
  int ModalResult_ = 0;
  bool InModal_ = false;
};

// Destroys every window of the base that is still there and unregisters every class it
// registered. For the library's unload; the objects stay valid and see no handle afterwards.
void DestroyAllWindows() noexcept;
// Windows of the base that exist at the moment.
int LiveWindowCount() noexcept;

}  // namespace Norvik::Platform::Win32
