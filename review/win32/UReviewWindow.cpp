// The review dialog on Win32: the form, the options frame, the owner-data word list view with
// custom drawing, the sorted right list, the instance panel, the status bar and the dialog's own
// modal loop. The logic (TSpellerConfirmDialog) owns every state; this binding turns control
// events into its operations and afterwards mirrors into the controls only what changed.

#include "review/win32/UReviewWindow.h"

#include <windows.h>

#include "review/USpellerConfirmDialog.h"
// commctrl.h and richedit.h need the declarations of windows.h.
#include <commctrl.h>
#include <richedit.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "about/UVersionInfo.h"
#include "about/win32/UBaseAboutDialogWindow.h"
#include "platform/win32/Window.h"
#include "review/win32/UInstanceExcerpt.h"
#include "review/win32/UMarkedRichText.h"
#include "review/win32/UReviewWindowIds.h"
#include "review/win32/UWordListAutomation.h"

namespace {

namespace Ids = ReviewWindowIds;
namespace Win = Norvik::Platform::Win32;
using Win::ThisModule;

// wchar_t has 16 bits on Windows, so the same code units can be handed to the W functions without
// a conversion. The pointer belongs to Text and lasts only as long as that string lives unchanged;
// a temporary string is fine within one call but not beyond it.
const wchar_t* W(const std::u16string& Text) {
  return reinterpret_cast<const wchar_t*>(Text.c_str());
}

// The opposite way to W: makes a copy of a zero-terminated text. A null pointer gives an empty
// string, so callers need no check of their own.
std::u16string U(const wchar_t* Text) {
  return Text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(Text)) : u"";
}

// System roles are looked up at the time of each call, so drawing follows a changed colour scheme
// without any cached value. Red and blue are fixed. A value outside the enumeration falls through
// to the window colour after the switch.
COLORREF Resolve(TColor Color) {
  switch (Color) {
    case TColor::clWindow:
      return GetSysColor(COLOR_WINDOW);
    case TColor::clWindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case TColor::clInfoBk:
      return GetSysColor(COLOR_INFOBK);
    case TColor::clHighlight:
      return GetSysColor(COLOR_HIGHLIGHT);
    case TColor::clBtnFace:
      return GetSysColor(COLOR_BTNFACE);
    case TColor::clGradientInactiveCaption:
      return GetSysColor(COLOR_GRADIENTINACTIVECAPTION);
    case TColor::clInactiveCaption:
      return GetSysColor(COLOR_INACTIVECAPTION);
    case TColor::clRed:
      return RGB(255, 0, 0);
    case TColor::clBlue:
      return RGB(0, 0, 255);
  }
  return GetSysColor(COLOR_WINDOW);
}

// The form's font: its face and size; widths and heights are measured in it.
class TFormFont final : public ITextMeasurer {
 public:
  // A memory device context for measuring that belongs to no window, so text can be measured
  // before the form exists. The methods below check it for null because its creation can fail.
  TFormFont() : Dc_(CreateCompatibleDC(nullptr)) {}
  ~TFormFont() override {
    // The context goes first: the font is still selected into it, and a GDI font must not be
    // deleted while a device context holds it.
    if (Dc_ != nullptr) DeleteDC(Dc_);
    if (Font_ != nullptr) DeleteObject(Font_);
  }
  // The object owns two GDI handles that its destructor frees, so a copy would free them twice.
  TFormFont(const TFormFont&) = delete;
  TFormFont& operator=(const TFormFont&) = delete;

  void SetFont(std::u16string_view Name, std::int32_t Points) override {
    // The same face and size again leaves the font and Generation alone; otherwise each call would
    // make the window set its fonts and lay itself out anew.
    if (Font_ != nullptr && Name == Name_ && Points == Points_) return;
    Name_ = std::u16string(Name);
    Points_ = Points;
    // A negative height asks for the height of the characters, not of the whole cell. Points
    // become pixels by the context's resolution: 8 points at 96 dpi give 8 * 96 / 72, rounded to
    // 11, so the height passed is -11. The face comes from Name_, which is zero-terminated, where
    // the view passed in need not be.
    HFONT Font = CreateFontW(-MulDiv(Points, Dpi(), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, W(Name_));
    if (Font == nullptr) return;
    // The new font is selected before the old one is deleted, because the old one is still in the
    // context until then. Font_ and Generation change only after the creation succeeded, so a
    // failed one keeps the font in use.
    if (Dc_ != nullptr) SelectObject(Dc_, Font);
    if (Font_ != nullptr) DeleteObject(Font_);
    Font_ = Font;
    ++Generation;
  }
  std::int32_t TextWidth(std::u16string_view Text) override {
    // Without a context or before the first SetFont there is nothing to measure with, and the
    // width is 0. The length is passed on explicitly, so the view may be a part of a longer text.
    if (Dc_ == nullptr || Font_ == nullptr || Text.empty()) return 0;
    SIZE Size{};
    GetTextExtentPoint32W(Dc_, reinterpret_cast<const wchar_t*>(Text.data()),
                          static_cast<int>(Text.size()), &Size);
    return Size.cx;
  }
  std::int32_t LineHeight() override {
    if (Dc_ == nullptr || Font_ == nullptr) return 0;
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Dc_, &Metrics);
    return Metrics.tmHeight;
  }
  int Dpi() const { return Dc_ != nullptr ? GetDeviceCaps(Dc_, LOGPIXELSY) : 96; }

  HFONT Font() const { return Font_; }
  const std::u16string& Name() const { return Name_; }
  std::int32_t Points() const { return Points_; }
  // TReviewWindow::AfterOp compares this number with the one it last applied; a difference makes
  // it set the font in the controls and lay them out again.
  int Generation = 0;  // counts font changes

 private:
  HDC Dc_;
  HFONT Font_ = nullptr;
  std::u16string Name_;
  std::int32_t Points_ = 0;
};

// Compares major before minor: for a wanted 6.0 a system that reports 6.1 passes by its minor
// number, 10.0 by its major number, and 5.2 fails. If the version can't be read the answer is
// false.
bool WindowsVersionAtLeast(DWORD Major, DWORD Minor) {
  OSVERSIONINFOW Info{};
  Info.dwOSVersionInfoSize = sizeof(Info);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  if (!GetVersionExW(&Info)) return false;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return Info.dwMajorVersion > Major ||
         (Info.dwMajorVersion == Major && Info.dwMinorVersion >= Minor);
}

// True for NT 5.0 alone: 5.1 and 5.2 share the major number and are told apart by the minor one.
bool IsWindows2000() {
  OSVERSIONINFOW Info{};
  Info.dwOSVersionInfoSize = sizeof(Info);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  if (!GetVersionExW(&Info)) return false;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return Info.dwPlatformId == VER_PLATFORM_WIN32_NT && Info.dwMajorVersion == 5 &&
         Info.dwMinorVersion == 0;
}

// The reading position of one EM_STREAMIN. StreamText moves Data forward and counts Left down, so
// the same object is passed to each call of the callback and must stay in place until the message
// returns.
struct TStreamSource {
  const unsigned char* Data;
  std::size_t Left;  // bytes
};

// The rich edit calls this repeatedly until it is given no more bytes. With 10000 bytes and a
// Wanted of 4096 the calls deliver 4096, 4096 and 1808 bytes, then 0, which ends the stream.
DWORD CALLBACK StreamText(DWORD_PTR Cookie, LPBYTE Buffer, LONG Wanted, LONG* Given) {
  auto* Source = reinterpret_cast<TStreamSource*>(Cookie);
  const std::size_t Bytes = std::min(Source->Left, static_cast<std::size_t>(Wanted));
  std::memcpy(Buffer, Source->Data, Bytes);
  Source->Data += Bytes;
  Source->Left -= Bytes;
  *Given = static_cast<LONG>(Bytes);
  // Zero means success to the rich edit; any other value would break off the reading as an error.
  return 0;
}

void StreamIn(HWND Edit, const void* Data, std::size_t Bytes, WPARAM Format) {
  // Source may live on the stack because SendMessageW returns only after the whole stream was
  // read. Bytes counts bytes, not characters, so callers with UTF-16 text multiply by the size of
  // a code unit.
  TStreamSource Source{static_cast<const unsigned char*>(Data), Bytes};
  EDITSTREAM Stream{};
  Stream.dwCookie = reinterpret_cast<DWORD_PTR>(&Source);
  Stream.pfnCallback = &StreamText;
  SendMessageW(Edit, EM_STREAMIN, Format, reinterpret_cast<LPARAM>(&Stream));
}

// Puts plain text into a rich edit: streamed in as text, so that a segment that starts like
// rich text is never read as rich text.
void SetRichText(HWND Edit, const std::u16string& Text) {
  // SF_UNICODE makes the control read the bytes as UTF-16; with SF_TEXT alone it would take them
  // as text in an 8-bit code page.
  StreamIn(Edit, Text.data(), Text.size() * sizeof(char16_t), SF_TEXT | SF_UNICODE);
}

class TReviewWindow;

// A child window of the dialog on the window base: a panel hands its children's notifications
// up to its parent; the options frame and the splitter hand their messages to the dialog.
class TChildWindow final : public Win::TWindow {
 public:
  // The role decides in HandleMessage where messages go: a Panel sends its children's
  // notifications to its parent window, Frame and Splitter go straight to the dialog's own
  // handlers.
  enum class TRole { Panel, Frame, Splitter };
  TChildWindow(TReviewWindow& Dialog, TRole Role) : Dialog_(Dialog), Role_(Role) {}

 protected:
  LRESULT HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam) override;
  void HandleException() noexcept override;

 private:
  TReviewWindow& Dialog_;
  TRole Role_;
};

LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);

// The OK, Cancel and About buttons are 65 pixels wide and start at 8, so 7 pixels remain at their
// right within this width.
constexpr int RightPanelWidth = 80;
constexpr int SplitterHeight = 4;
// Used for both sides of the splitter in Layout: the least height of the instance panel and the
// height kept for the word list where there is room.
constexpr int SplitterMinimum = 120;
constexpr int ExcludedListBoxWidth = 140;

// The window between the logic D_ and the controls. An event is read from a control, handed to D_,
// and AfterOp then writes back what D_ reports as changed. The Shown members hold what the
// controls display, so that unchanged parts get no message. RunModal creates the controls, runs
// the loop and tears everything down; D_ and Font_ are only referenced and must outlive the
// object.
class TReviewWindow final : public Win::TWindow, public IReviewView {
 public:
  TReviewWindow(TSpellerConfirmDialog& Dialog, TFormFont& Font) : D_(Dialog), Font_(Font) {}
  ~TReviewWindow() override { Teardown(); }
  TReviewWindow(const TReviewWindow&) = delete;
  TReviewWindow& operator=(const TReviewWindow&) = delete;

  // Returns 1 for OK and 2 for everything else, also when the window can't be created.
  std::int32_t RunModal(HWND Owner);

  LRESULT FormMessage(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT FrameMessage(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT ListViewMessage(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT SplitterMessage(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam);

  // Ends the modal loop with Cancel when something inside went wrong: nothing is reported as
  // confirmed that the user did not confirm.
  void Fail() noexcept { EndModal(2); }

  // What the logic asks of its window.
  void Popup(const TPopupMenu& Menu) override;
  void ShowAbout() override { Norvik::Common::ShowAbout(Form_, 0, u""); }
  void Export(const std::u16string& Text, TExportTarget Target) override;
  void CheckProgress(const TProgressBarState& Bar) override { ShowProgress(Bar); }

 protected:
  LRESULT HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam) override {
    return FormMessage(Handle(), Msg, WParam, LParam);
  }

 private:
  bool Build(HWND Owner);
  void Teardown();
  HWND Panel(HWND Parent, TChildWindow::TRole Role, const wchar_t* Class, int Id, DWORD ExStyle);
  HWND Child(HWND Parent, const wchar_t* Class, const wchar_t* Text, DWORD Style, int Id,
             DWORD ExStyle = 0);
  void CreateFrame();
  void ApplyFont();
  void Layout();
  void LayoutFrame();
  void Idle();
  void AfterOp();
  void SyncLeft(const TReviewChanges& Changes);
  void SyncRight(const TReviewChanges& Changes);
  void SyncInstance();
  void SyncFrame();
  void SyncCaptions();
  void SyncButtons();
  void SyncAccelerators();
  void SyncFocus();
  void ReconcileFocus();
  void ReadLeftSelection();
  void ReadRightSelection();
  void ExecuteAction(int Command, bool ByShortcut = false);
  void ShowPopup(const TPopupMenu& Menu, POINT Screen);
  HMENU BuildMenu(const std::vector<TPopupItem>& Items);
  int CommandOf(const TAction* Action) const;
  LRESULT ListViewNotify(NMHDR* Header);
  LRESULT CustomDraw(NMLVCUSTOMDRAW* Draw);
  void DrawInstances(NMLVCUSTOMDRAW* Draw, int Row, const RECT& Bounds);
  void DrawSample(NMLVCUSTOMDRAW* Draw, int Row, const RECT& Bounds);
  void ShowProgress(const TProgressBarState& Bar);
  void ShowTip(bool Show);
  TFocus FocusOf(HWND Control) const;
  void Close(std::int32_t Result) { EndModal(Result); }

  TSpellerConfirmDialog& D_;
  TFormFont& Font_;
  // Indexed by command number minus Ids::FirstAction and filled once in RunModal. A null entry is
  // a command number for which the dialog has no action. The pointers refer to actions inside D_.
  std::vector<const TAction*> Actions_;
  HWND Form_ = nullptr, RightPanel_ = nullptr, CloseButton_ = nullptr, CancelButton_ = nullptr,
       AboutButton_ = nullptr, MainPanel_ = nullptr, WordListPanel_ = nullptr, Frame_ = nullptr,
       Label1_ = nullptr, ExcludedLabel_ = nullptr, WordListView_ = nullptr,
       DiscardButton_ = nullptr, DiscardMenuButton_ = nullptr, AcceptButton_ = nullptr,
       AcceptMenuButton_ = nullptr, ExcludedListBox_ = nullptr, MainSplitter_ = nullptr,
       SegmentPanel_ = nullptr, Label3_ = nullptr, CurrentSegmentEdit_ = nullptr,
       CurrentSegmentUpDown_ = nullptr, SegmentCountLabel_ = nullptr, SourceSegmentEdit_ = nullptr,
       TargetSegmentEdit_ = nullptr, MainStatusBar_ = nullptr, MainProgressBar_ = nullptr;
  // Inside the frame.
  HWND TopPanel_ = nullptr, ExpandButton_ = nullptr, SettingsLabel_ = nullptr,
       SettingsBevel_ = nullptr, FrameMainPanel_ = nullptr, ExcludeGroupBox_ = nullptr,
       ApplyButton_ = nullptr, DefaultsButton_ = nullptr;
  HWND CheckBoxes_[6] = {};
  HFONT ArrowFont_ = nullptr, MenuArrowFont_ = nullptr;
  HMODULE RichEdit_ = nullptr;
  // Owned by the form's window, so it is destroyed together with the form and Teardown has no line
  // for it.
  HWND Tip_ = nullptr;
  bool TipShown_ = false;
  std::u16string TipText_;
  // The list view's own procedure, to which ListViewMessage passes messages on. Null until the
  // list is wrapped, which tells Teardown whether there is anything to put back.
  WNDPROC ListViewDefault_ = nullptr;
  // RunModal gives the loop the address of this member, not its value, since SyncAccelerators
  // replaces the table while the loop runs.
  HACCEL Accel_ = nullptr;
  // The keys Accel_ was built from; the table is rebuilt only when a new set differs from these.
  std::vector<ACCEL> AccelKeys_;
  // Just the windows this dialog disabled itself, so that one that was already disabled before
  // stays so afterwards.
  std::vector<HWND> Disabled_;

  // The window objects behind the panels, the frame and the splitter. They must live until their
  // windows are destroyed, since messages still arrive during the destruction.
  std::vector<std::unique_ptr<TChildWindow>> Children_;
  bool Shown_ = false;
  bool Mirroring_ = false;  // control notifications caused by mirroring are no user events
  // The height the user chose with the splitter. Layout writes the value back after limiting it,
  // so it is also the height on the screen.
  int SegmentPanelHeight_ = 139;
  // The mouse position at the start of a splitter drag, in MainPanel_ coordinates, and the panel's
  // height at that moment. A DragStart_ of -1 means that no drag is going on.
  int DragStart_ = -1, DragHeight_ = 0;

  // What the controls show now.
  int FontGeneration_ = -1;
  // Starts at -1, which no row count equals, so the first SyncLeft sets the count even for an
  // empty list.
  int ShownRows_ = -1;
  std::vector<bool> ShownSelection_;
  int ShownFocused_ = -1;
  std::int16_t ShownPosition_ = -1;
  std::int32_t ShownRefits_ = -1;
  std::vector<std::u16string> ShownRight_;
  std::vector<TUnknownWord*> ShownRightWords_;
  // A check run ran inside the dialog: every word is a new object, whatever its address.
  bool Rechecked_ = false;
  // Runs parallel to the entries of the right list: each insertion or deletion in the control is
  // repeated here, or the comparison in SyncRight would select the wrong entries.
  std::vector<bool> ShownRightSelection_;
  // -2 stands for unknown. -1 would not do, because it is a real value of the logic's index: an
  // empty list.
  int ShownCaret_ = -2;
  std::u16string ShownSource_, ShownTarget_, ShownCount_, ShownStatus_, ShownExcludedLabel_;
  std::vector<std::pair<std::int32_t, std::int32_t>> ShownMarks_;
  TUpDownState ShownUpDown_{-1, -1, -1};
  // False forces the next SyncInstance to fill both rich edits even if their texts are the same;
  // ApplyFont uses this after it changed their character format.
  bool InstanceShown_ = false;
  TFocus Focus_ = TFocus::Other;  // the focus as logic and controls last agreed on
  std::vector<std::u16string> ShownFrameTexts_;
};

// Notifications climb from panel to panel until a window handles them. A click in the options goes
// from its panel to Frame_ and ends in FrameMessage, while one beside the word list passes
// WordListPanel_ and MainPanel_ and ends in FormMessage. The result of the parent travels back the
// same way, which custom drawing and text requests depend on.
LRESULT TChildWindow::HandleMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Role_ == TRole::Frame) return Dialog_.FrameMessage(Handle(), Msg, WParam, LParam);
  if (Role_ == TRole::Splitter) return Dialog_.SplitterMessage(Handle(), Msg, WParam, LParam);
  switch (Msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_VSCROLL:
    case WM_CONTEXTMENU:
      return SendMessageW(GetParent(Handle()), Msg, WParam, LParam);
    default:
      return Win::TWindow::HandleMessage(Msg, WParam, LParam);
  }
}

// An exception in a child's handler ends the whole review as cancelled, the same as one in the
// list view's procedure.
void TChildWindow::HandleException() noexcept { Dialog_.Fail(); }

// The list view's procedure, wrapped: the dialog sees the mouse and its header's notifications.
LRESULT CALLBACK ListViewProc(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Build stores the window pointer in the list's user data before it installs this procedure.
  // Without a pointer the message gets the default treatment.
  auto* Window = reinterpret_cast<TReviewWindow*>(GetWindowLongPtrW(Hwnd, GWLP_USERDATA));
  if (Window == nullptr) return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  try {
    return Window->ListViewMessage(Hwnd, Msg, WParam, LParam);
  } catch (...) {
    // Nothing thrown reaches user32; the review ends as cancelled.
    Window->Fail();
    // After Fail the message counts as handled; the modal loop ends by the result that Fail set.
    return 0;
  }
}

// ---- Creation ------------------------------------------------------------------------------

HWND TReviewWindow::Child(HWND Parent, const wchar_t* Class, const wchar_t* Text, DWORD Style,
                          int Id, DWORD ExStyle) {
  // Siblings never paint over each other: the unfolded options frame lies over the lists.
  HWND Hwnd = CreateWindowExW(
      ExStyle, Class, Text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, 0, 0, 10, 10, Parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), ThisModule(), nullptr);
  // Each control starts at 0, 0 with 10 by 10 pixels; the real places come from Layout, which
  // RunModal calls once the font is known.
  return Hwnd;
}

// Creates a child window with an object of its own behind it. Unlike Child it needs that object
// because its messages are handled here, by the role. Gives null if the creation fails, and the
// object is then freed on return.
HWND TReviewWindow::Panel(HWND Parent, TChildWindow::TRole Role, const wchar_t* Class, int Id,
                          DWORD ExStyle) {
  auto Window = std::make_unique<TChildWindow>(*this, Role);
  const DWORD Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!Window->Create(Win::TWindowClassInfo{Class}, {L"", Style, ExStyle, 0, 0, 10, 10, Parent}))
    return nullptr;
  HWND Hwnd = Window->Handle();
  // The identifier is set afterwards because the creation data passed above has no field for it.
  SetWindowLongPtrW(Hwnd, GWLP_ID, Id);
  // Children_ takes ownership; without this the object would be gone at the return while its
  // window still sends it messages.
  Children_.push_back(std::move(Window));
  return Hwnd;
}

// Creates the form and all controls, without sizes or the form's font. The order counts: the rich
// edit library before its controls, a parent before its children, and a label directly before the
// control it names. False means that the form itself could not be created; RunModal then calls
// Teardown.
bool TReviewWindow::Build(HWND Owner) {
  INITCOMMONCONTROLSEX Controls{sizeof(Controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                      ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&Controls);
  // The rich edit library from the system folder, never by bare name.
  wchar_t System[MAX_PATH] = {};
  // The limit leaves room for the file name: the longest folder accepted has 243 characters, and
  // with the 13 of the appended name the path has 256, still below MAX_PATH. Zero means that the
  // folder could not be read.
  const UINT Length = GetSystemDirectoryW(System, MAX_PATH);
  if (Length > 0 && Length < MAX_PATH - 16) {
    std::wstring Path = std::wstring(System) + L"\\riched20.dll";
    // Loading the library registers the class RichEdit20W, which the two segment edits below are
    // created from. The handle is kept so that Teardown can free it once those windows are gone.
    RichEdit_ = LoadLibraryW(Path.c_str());
  }
  const auto& G = D_.InstancePanel().Geometry();
  if (!Create(
          Win::TWindowClassInfo{Ids::FormClass, CS_DBLCLKS},
          {W(D_.Caption()),
           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN,
           WS_EX_CONTROLPARENT, CW_USEDEFAULT, CW_USEDEFAULT, G.FormWidth, G.FormHeight, Owner})) {
    return false;
  }
  // Set only now: WM_SIZE and WM_ACTIVATE already arrive while Create runs, and their handlers do
  // nothing as long as Form_ is null, since the controls they would use don't exist yet.
  Form_ = Handle();

  RightPanel_ = Panel(Form_, TChildWindow::TRole::Panel, Ids::PanelClass, Ids::RightPanel,
                      WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE);
  // IDOK and IDCANCEL are also the commands the dialog keys Enter and Esc produce, so the keys and
  // the buttons share one path in FormMessage.
  CloseButton_ = Child(RightPanel_, WC_BUTTONW, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
  CancelButton_ = Child(RightPanel_, WC_BUTTONW, L"Cancel", WS_TABSTOP, IDCANCEL);
  AboutButton_ = Child(RightPanel_, WC_BUTTONW, W(D_.MainActionList().ActionHelpAbout.Caption),
                       WS_TABSTOP, CommandOf(&D_.MainActionList().ActionHelpAbout));

  MainPanel_ = Panel(Form_, TChildWindow::TRole::Panel, Ids::PanelClass, Ids::MainPanel,
                     WS_EX_CONTROLPARENT);
  WordListPanel_ = Panel(MainPanel_, TChildWindow::TRole::Panel, Ids::PanelClass,
                         Ids::WordListPanel, WS_EX_CONTROLPARENT);
  CreateFrame();
  // A label's accelerator moves the focus to the next control in the creation order that can take
  // it. The word list must therefore follow directly, as the number field follows Label3_ further
  // down.
  Label1_ = Child(WordListPanel_, WC_STATICW, L"&Unknown Words", SS_LEFT, Ids::Label1);
  // With LVS_OWNERDATA the control stores no rows: it knows their number and asks for texts
  // through LVN_GETDISPINFOW when it draws. That keeps long lists quick, but after a change of
  // order it must be repainted explicitly.
  WordListView_ = Child(WordListPanel_, WC_LISTVIEWW, L"",
                        WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS,
                        Ids::WordListView, WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(WordListView_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  // The suggestion tip: a tooltip of our own, asked when the mouse rests on a marked word, the
  // same on every system (not every list view control shows info tips).
  Tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                         WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, Form_, nullptr, ThisModule(), nullptr);
  if (Tip_ != nullptr) {
    // The pair of hwnd and uId names this tool in the tooltip control; ShowTip has to fill in the
    // same pair. TTF_TRACK leaves showing, hiding and placing to ShowTip instead of the control's
    // own mouse logic.
    TTTOOLINFOW Tool{};
    Tool.cbSize = sizeof(Tool);
    Tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
    Tool.hwnd = Form_;
    Tool.uId = reinterpret_cast<UINT_PTR>(WordListView_);
    Tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(Tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
    // A maximum width also turns on line breaks in the tip; without it the text would stand in a
    // single line.
    SendMessageW(Tip_, TTM_SETMAXTIPWIDTH, 0, 600);
  }
  struct TColumn {
    const wchar_t* Caption;
    int Format, Width;
  } Columns[] = {
      {L"Word", LVCFMT_LEFT, 100}, {L"Instances", LVCFMT_RIGHT, 68}, {L"Sample", LVCFMT_LEFT, 200}};
  // iSubItem equals the column's index, and the handlers rely on it: 0 is the word, 1 the
  // instances, 2 the sample. The third width is only a start value, since the column is later
  // fitted to the rest of the list.
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNW Column{};
    Column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    Column.fmt = Columns[i].Format;
    Column.cx = Columns[i].Width;
    Column.pszText = const_cast<wchar_t*>(Columns[i].Caption);
    Column.iSubItem = i;
    ListView_InsertColumn(WordListView_, i, &Column);
  }
  // The header's notifications reach the list view, not the form: wrap its procedure.
  SetWindowLongPtrW(WordListView_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The user data is set in the statement before this one, so the first message through the new
  // procedure already finds the window. The old procedure is kept for passing messages on.
  ListViewDefault_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(WordListView_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListViewProc)));

  // The control identifier is the command number of the action, so a click arrives in FormMessage
  // as that command and runs through ExecuteAction like a menu entry or a shortcut.
  DiscardButton_ = Child(WordListPanel_, WC_BUTTONW, L"\u25BA", 0,
                         CommandOf(&D_.MainActionList().ActionDiscardSelection));
  DiscardMenuButton_ = Child(WordListPanel_, WC_BUTTONW, L"\u25BC", 0,
                             CommandOf(&D_.MainActionList().ActionDiscardMenu));
  AcceptButton_ = Child(WordListPanel_, WC_BUTTONW, L"\u25C4", 0,
                        CommandOf(&D_.MainActionList().ActionAcceptSelection));
  AcceptMenuButton_ = Child(WordListPanel_, WC_BUTTONW, L"\u25BC", 0,
                            CommandOf(&D_.MainActionList().ActionAcceptMenu));
  ExcludedLabel_ =
      Child(WordListPanel_, WC_STATICW, W(D_.ExcludedLabel()), SS_LEFT, Ids::ExcludedLabel);
  ExcludedListBox_ = Child(WordListPanel_, WC_LISTBOXW, L"",
                           WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL |
                               LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                           Ids::ExcludedListBox, WS_EX_CLIENTEDGE);
  SendMessageW(ExcludedListBox_, LB_SETITEMHEIGHT, 0, 13);

  MainSplitter_ =
      Panel(MainPanel_, TChildWindow::TRole::Splitter, Ids::SplitterClass, Ids::MainSplitter, 0);
  SegmentPanel_ = Panel(MainPanel_, TChildWindow::TRole::Panel, Ids::PanelClass, Ids::SegmentPanel,
                        WS_EX_CONTROLPARENT);
  Label3_ = Child(SegmentPanel_, WC_STATICW, L"&Instance", SS_LEFT, Ids::Label3);
  CurrentSegmentEdit_ = Child(SegmentPanel_, WC_EDITW, L"0", WS_TABSTOP | ES_RIGHT | ES_NUMBER,
                              Ids::CurrentSegmentEdit, WS_EX_CLIENTEDGE);
  // UDS_SETBUDDYINT writes the position into the number field whenever it changes. That sends
  // EN_CHANGE, which FormMessage ignores while Mirroring_ is set and otherwise takes as typed
  // input.
  CurrentSegmentUpDown_ =
      Child(SegmentPanel_, UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
            Ids::CurrentSegmentUpDown);
  SendMessageW(CurrentSegmentUpDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(CurrentSegmentEdit_),
               0);
  SendMessageW(CurrentSegmentUpDown_, UDM_SETRANGE32, 0, 0);
  SegmentCountLabel_ = Child(SegmentPanel_, WC_STATICW, L"of 0", SS_LEFT, Ids::SegmentCountLabel);
  const DWORD RichStyle = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
  SourceSegmentEdit_ = Child(SegmentPanel_, L"RichEdit20W", L"", RichStyle, Ids::SourceSegmentEdit,
                             WS_EX_CLIENTEDGE);
  TargetSegmentEdit_ = Child(SegmentPanel_, L"RichEdit20W", L"", RichStyle, Ids::TargetSegmentEdit,
                             WS_EX_CLIENTEDGE);

  MainStatusBar_ = Child(Form_, STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP, Ids::MainStatusBar);
  int Parts[] = {-1};
  SendMessageW(MainStatusBar_, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(Parts));
  // Created directly and not through Child, because it must start hidden: Child adds WS_VISIBLE.
  // ShowProgress shows it for the length of a run.
  MainProgressBar_ = CreateWindowExW(
      0, PROGRESS_CLASSW, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, Form_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(Ids::MainProgressBar)), ThisModule(), nullptr);
  // The status bar is a sibling that covers the same place, so the progress bar has to lie above
  // it.
  SetWindowPos(MainProgressBar_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  // The arrow buttons have fonts of their own in fixed pixel sizes, matching their fixed sizes in
  // Layout; ApplyFont leaves them out for that reason.
  ArrowFont_ =
      CreateFontW(-19, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial");
  MenuArrowFont_ =
      CreateFontW(-8, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial");
  for (HWND Button : {DiscardButton_, AcceptButton_})
    SendMessageW(Button, WM_SETFONT, reinterpret_cast<WPARAM>(ArrowFont_), FALSE);
  for (HWND Button : {DiscardMenuButton_, AcceptMenuButton_})
    SendMessageW(Button, WM_SETFONT, reinterpret_cast<WPARAM>(MenuArrowFont_), FALSE);

  // The logic learns of its view only when all controls exist, because from here on it may ask for
  // a menu, an export or the progress bar.
  D_.SetView(this);
  return true;
}

void TReviewWindow::Popup(const TPopupMenu& Menu) {
  // The buttons open theirs just below them; the other menus at the mouse.
  POINT At{};
  // The menus are recognised by their addresses, so Menu must be the object inside the action
  // list; a copy would open at the mouse.
  const TReviewActions& List = D_.MainActionList();
  HWND Button = &Menu == &List.DiscardPopup  ? DiscardButton_
                : &Menu == &List.AcceptPopup ? AcceptButton_
                                             : nullptr;
  if (Button != nullptr) {
    RECT R{};
    GetWindowRect(Button, &R);
    // The button's place is turned into panel coordinates, moved by one pixel and turned back. A
    // button that ends at panel position 95 opens its menu at 96, one pixel right of its left
    // edge.
    MapWindowPoints(HWND_DESKTOP, WordListPanel_, reinterpret_cast<POINT*>(&R), 2);
    At = {R.left + 1, R.bottom + 1};
    ClientToScreen(WordListPanel_, &At);
  } else {
    GetCursorPos(&At);
  }
  ShowPopup(Menu, At);
}

// Form_ is passed as the window the export works for, and the dialog's caption goes with the
// exports to Word and Excel; the clipboard export needs no title.
void TReviewWindow::Export(const std::u16string& Text, TExportTarget Target) {
  namespace Export = Norvik::Review::Win32;
  switch (Target) {
    case TExportTarget::Clipboard:
      Export::ExportWordsToClipboard(Form_, Text);
      break;
    case TExportTarget::Word:
      Export::ExportWordsToWord(Form_, D_.Caption(), Text);
      break;
    case TExportTarget::Excel:
      Export::ExportWordsToExcel(Form_, D_.Caption(), Text);
      break;
  }
}

void TReviewWindow::CreateFrame() {
  Frame_ = Panel(WordListPanel_, TChildWindow::TRole::Frame, Ids::FrameClass, Ids::OptionsFrame,
                 WS_EX_CONTROLPARENT);
  const auto& F = D_.OptionsFrame();
  TopPanel_ = Panel(Frame_, TChildWindow::TRole::Panel, Ids::PanelClass, Ids::TopPanel,
                    WS_EX_CONTROLPARENT);
  // The controls sit in two panels, the top one with the button and the label and the main one
  // below it. FrameMessage receives the clicks of both because the panels pass them up.
  ExpandButton_ = Child(TopPanel_, WC_BUTTONW, W(F.ActionSettings().Caption), 0, Ids::ExpandButton);
  SettingsBevel_ = Child(TopPanel_, WC_STATICW, L"", SS_ETCHEDFRAME, Ids::SettingsBevel);
  SettingsLabel_ =
      Child(TopPanel_, WC_STATICW, W(F.SettingsLabel().Caption),
            SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | SS_ENDELLIPSIS, Ids::SettingsLabel);
  FrameMainPanel_ = Panel(Frame_, TChildWindow::TRole::Panel, Ids::PanelClass, Ids::FrameMainPanel,
                          WS_EX_CONTROLPARENT | WS_EX_STATICEDGE);
  ExcludeGroupBox_ = Child(FrameMainPanel_, WC_BUTTONW, W(F.ExcludeGroupBox().Caption), BS_GROUPBOX,
                           Ids::ExcludeGroupBox);
  // The identifiers run on from CheckBox1 without a gap, which FrameMessage uses to get back from
  // a command to the index. The boxes are siblings of the group box, not its children, so
  // LayoutFrame has to add the group box's position to theirs.
  for (int i = 0; i < 6; ++i) {
    CheckBoxes_[i] =
        Child(FrameMainPanel_, WC_BUTTONW, W(F.CheckBoxes()[static_cast<std::size_t>(i)].Caption),
              WS_TABSTOP | BS_AUTOCHECKBOX, Ids::CheckBox1 + i);
  }
  ApplyButton_ =
      Child(FrameMainPanel_, WC_BUTTONW, W(F.ActionApply().Caption), WS_TABSTOP, Ids::ApplyButton);
  DefaultsButton_ = Child(FrameMainPanel_, WC_BUTTONW, W(F.ActionSetDefaults().Caption), WS_TABSTOP,
                          Ids::DefaultsButton);
}

// Takes everything down in the order of dependence: windows first, then their objects, then the
// fonts, the accelerator table and the library they used. It runs after the loop, after a failed
// Build and once more from the destructor; cleared handles make the repetition harmless.
void TReviewWindow::Teardown() {
  if (Form_ != nullptr) {
    // The list gets its own procedure back before it is destroyed, so its last messages no longer
    // pass through this object.
    if (ListViewDefault_ != nullptr && IsWindow(WordListView_)) {
      SetWindowLongPtrW(WordListView_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListViewDefault_));
    }
    // Cleared before Destroy, because destroying the form sends further messages: Layout and
    // AfterOp return at once when Form_ is null and touch no half-destroyed controls.
    Form_ = nullptr;
    Destroy();
  }
  Children_.clear();
  D_.SetView(nullptr);
  if (Accel_ != nullptr) DestroyAcceleratorTable(Accel_);
  Accel_ = nullptr;
  if (ArrowFont_ != nullptr) DeleteObject(ArrowFont_);
  if (MenuArrowFont_ != nullptr) DeleteObject(MenuArrowFont_);
  ArrowFont_ = MenuArrowFont_ = nullptr;
  // The rich edits are destroyed by now. Freeing the library earlier would take away the code of
  // their window procedure while they still exist.
  if (RichEdit_ != nullptr) FreeLibrary(RichEdit_);
  RichEdit_ = nullptr;
}

int TReviewWindow::CommandOf(const TAction* Action) const {
  // 0 is also what TrackPopupMenu returns when nothing was chosen, so an entry without an action
  // leads to no command.
  return Action != nullptr ? Ids::Command(W(Action->Name)) : 0;
}

// ---- Layout --------------------------------------------------------------------------------

void TReviewWindow::ApplyFont() {
  // Recorded first, so that AfterOp doesn't take the same font for a new one again.
  FontGeneration_ = Font_.Generation;
  HFONT Font = Font_.Font();
  auto Set = [Font](HWND Hwnd) {
    // The last parameter suppresses an immediate repaint; a layout follows each call of ApplyFont
    // and moves the controls with repainting.
    if (Hwnd != nullptr) SendMessageW(Hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
  };
  for (HWND Hwnd :
       {CloseButton_, CancelButton_, AboutButton_, Label1_, ExcludedLabel_, WordListView_,
        ExcludedListBox_, Label3_, CurrentSegmentEdit_, SegmentCountLabel_, ExpandButton_,
        SettingsLabel_, ExcludeGroupBox_, ApplyButton_, DefaultsButton_}) {
    Set(Hwnd);
  }
  for (HWND Box : CheckBoxes_) Set(Box);
  // The status bar keeps the system's status font: a bar that grew with the form's font would
  // move the lists' bottoms at every font change.
  // The rich edits: the form's font and default attributes of its name and size.
  CHARFORMAT2W Format{};
  // A rich edit measures character heights in twentieths of a point: 8 points are 160. The mask
  // limits the change to face and size, and other attributes stay as they are.
  Format.cbSize = sizeof(Format);
  Format.dwMask = CFM_FACE | CFM_SIZE;
  Format.yHeight = Font_.Points() * 20;
  lstrcpynW(Format.szFaceName, W(Font_.Name()), LF_FACESIZE);
  for (HWND Edit : {SourceSegmentEdit_, TargetSegmentEdit_}) {
    Set(Edit);
    // The default format applies to text that comes in later, the second message to the text
    // already there; each alone would leave one of the two in the old font.
    SendMessageW(Edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&Format));
    SendMessageW(Edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&Format));
  }
  InstanceShown_ = false;  // the marks go with the old attributes
}

void TReviewWindow::Layout() {
  if (Form_ == nullptr) return;
  RECT Client{};
  GetClientRect(Form_, &Client);
  const int Cw = Client.right, Ch = Client.bottom;
  // On WM_SIZE the status bar moves itself to the bottom edge and picks its own height. Only then
  // can the height be measured, and all the heights below are derived from it.
  SendMessageW(MainStatusBar_, WM_SIZE, 0, 0);
  RECT Bar{};
  GetWindowRect(MainStatusBar_, &Bar);
  const int BarHeight = Bar.bottom - Bar.top;
  // The logic needs the bar's place because the progress bar's position comes from it in
  // TProgressBarState and ShowProgress uses those numbers unchanged.
  D_.SetStatusBarBounds(0, Ch - BarHeight, Cw, BarHeight);

  const int Mh = std::max(0, Ch - BarHeight);
  const int Mw = std::max(0, Cw - RightPanelWidth);
  MoveWindow(RightPanel_, Mw, 0, RightPanelWidth, Mh, TRUE);
  MoveWindow(CloseButton_, 8, 8, 65, 25, TRUE);
  MoveWindow(CancelButton_, 8, 40, 65, 25, TRUE);
  MoveWindow(AboutButton_, 8, 72, 65, 25, TRUE);
  MoveWindow(MainPanel_, 0, 0, Mw, Mh, TRUE);

  // The splitter keeps 120 pixels on each side where the panel is tall enough.
  int SegmentHeight = std::max(SegmentPanelHeight_, SplitterMinimum);
  // With a main height of 400 and a wanted 300 the limit is 400 - 4 - 120 = 276, which leaves the
  // list 120. With a height of 200 the limit would be 76, so the instance panel gets its minimum
  // of 120 and the list the remaining 76.
  SegmentHeight =
      std::min(SegmentHeight, std::max(SplitterMinimum, Mh - SplitterHeight - SplitterMinimum));
  // Written back so that the next drag starts from the height on the screen and not from one that
  // was cut down.
  SegmentPanelHeight_ = SegmentHeight;
  const int ListHeight = std::max(0, Mh - SegmentHeight - SplitterHeight);
  MoveWindow(WordListPanel_, 0, 0, Mw, ListHeight, TRUE);
  MoveWindow(MainSplitter_, 0, ListHeight, Mw, SplitterHeight, TRUE);
  MoveWindow(SegmentPanel_, 0, ListHeight + SplitterHeight, Mw, SegmentHeight, TRUE);

  const auto& G = D_.InstancePanel().Geometry();
  const int Pw = Mw;
  // The places are computed from the right edge inwards. At a width of 600 the right list starts
  // at 454, the menu buttons at 431 and the arrow buttons at 406; the word list then reaches from
  // 5 to 400, six pixels short of the buttons.
  const int ListBoxLeft = Pw - 6 - ExcludedListBoxWidth;
  const int MenuButtonLeft = ListBoxLeft - 6 - 17;
  const int ButtonLeft = MenuButtonLeft - 25;
  // Keeps both lists at a positive height when the panel is very low: the word list is at least 20
  // pixels high, even if its end then lies outside the panel.
  const int Bottom = std::max(G.WordListViewTop + 20, ListHeight - 4);
  MoveWindow(Label1_, 5, G.Label1Top, std::max(10, ButtonLeft - 11), G.Label1Height, TRUE);
  MoveWindow(ExcludedLabel_, ListBoxLeft, G.ExcludedLabelTop, G.ExcludedLabelWidth + 2,
             G.Label1Height, TRUE);
  MoveWindow(WordListView_, 5, G.WordListViewTop, std::max(20, ButtonLeft - 6 - 5),
             Bottom - G.WordListViewTop, TRUE);
  MoveWindow(DiscardButton_, ButtonLeft, G.DiscardButtonTop, 25, 25, TRUE);
  MoveWindow(DiscardMenuButton_, MenuButtonLeft, G.DiscardButtonTop, 17, 25, TRUE);
  MoveWindow(AcceptButton_, ButtonLeft, G.AcceptButtonTop, 25, 25, TRUE);
  MoveWindow(AcceptMenuButton_, MenuButtonLeft, G.AcceptButtonTop, 17, 25, TRUE);
  MoveWindow(ExcludedListBox_, ListBoxLeft, G.ExcludedListBoxTop, ExcludedListBoxWidth,
             Bottom - G.ExcludedListBoxTop, TRUE);
  D_.InstancePanel().SetExcludedListBoxWidth(ExcludedListBoxWidth);
  LayoutFrame();

  // The instance panel.
  D_.InstancePanel().SetSegmentPanelHeight(SegmentHeight);
  // The logic gets the new height and does its own resize before the segment edits below are
  // placed by its geometry.
  D_.InstancePanel().SegmentPanelResize();
  MoveWindow(Label3_, G.Label3Left, 8, G.Label3Width + 2, G.Label1Height, TRUE);
  MoveWindow(CurrentSegmentEdit_, G.CurrentSegmentEditLeft, G.CurrentSegmentEditTop,
             G.CurrentSegmentEditWidth, G.CurrentSegmentEditHeight, TRUE);
  // The up-down stands directly at the right edge of its number field by the geometry's numbers;
  // it was created without an alignment style that would place it there by itself.
  MoveWindow(CurrentSegmentUpDown_, G.CurrentSegmentEditLeft + G.CurrentSegmentEditWidth,
             G.CurrentSegmentEditTop, G.UpDownWidth, G.CurrentSegmentEditHeight, TRUE);
  MoveWindow(SegmentCountLabel_, G.SegmentCountLabelLeft, 8, 120, G.Label1Height, TRUE);
  MoveWindow(SourceSegmentEdit_, 8, G.SourceSegmentEditTop, std::max(10, Pw - 16),
             std::max(0, G.SourceSegmentEditHeight), TRUE);
  MoveWindow(TargetSegmentEdit_, 8, G.TargetSegmentEditTop, std::max(10, Pw - 16),
             std::max(0, G.TargetSegmentEditHeight), TRUE);

  // Measured only after the list was moved, and as the client area, so the border and a vertical
  // scroll bar are already taken off. The Sample column is fitted to this width.
  RECT ListClient{};
  GetClientRect(WordListView_, &ListClient);
  D_.Lists().SetClientWidth(ListClient.right);
}

void TReviewWindow::LayoutFrame() {
  auto& F = D_.OptionsFrame();
  RECT Panel{};
  GetClientRect(WordListPanel_, &Panel);
  // Folded, the frame is anchored left and right; unfolded it has the width of its own layout.
  if (!F.Expanded()) F.SetWidth(std::max(100, static_cast<int>(Panel.right) - 5 - 6));
  // Read after the width was set for the folded state, since that call changes what the frame
  // reports.
  const int Fw = F.Width(), Fh = F.Height();
  // The frame goes above its siblings each time, because unfolded it covers parts of the lists;
  // below them it would be hidden.
  SetWindowPos(Frame_, HWND_TOP, 5, D_.InstancePanel().Geometry().OptionsFrameTop, Fw, Fh, 0);
  MoveWindow(TopPanel_, 0, 0, Fw, F.TopPanel().Height, TRUE);
  MoveWindow(ExpandButton_, F.ExpandButton().Left, F.ExpandButton().Top, F.ExpandButton().Width,
             F.ExpandButton().Height, TRUE);
  // The label takes what remains to the right of its start with a margin of 4 pixels, and the
  // bevel behind it is 4 pixels wider. A very narrow frame gives width 0, not a negative one.
  const int LabelWidth = std::max(0, Fw - F.SettingsLabel().Left - 4);
  MoveWindow(SettingsLabel_, F.SettingsLabel().Left, F.ExpandButton().Top, LabelWidth,
             F.SettingsLabel().Height, TRUE);
  // The bevel frames the label from below it.
  SetWindowPos(SettingsBevel_, HWND_BOTTOM, F.SettingsBevel().Left, F.SettingsBevel().Top,
               LabelWidth + 4, F.SettingsBevel().Height, 0);
  MoveWindow(FrameMainPanel_, 0, F.TopPanel().Height, Fw, std::max(0, Fh - F.TopPanel().Height),
             TRUE);
  const auto& Box = F.ExcludeGroupBox();
  // Below the check boxes it frames, or it would hide them.
  SetWindowPos(ExcludeGroupBox_, HWND_BOTTOM, Box.Left, Box.Top, Box.Width, Box.Height, 0);
  for (int i = 0; i < 6; ++i) {
    // The check boxes' positions are relative to the group box. A box at 12 within a group box at
    // 8 is placed at 20 in the panel that holds both.
    const auto& C = F.CheckBoxes()[static_cast<std::size_t>(i)];
    MoveWindow(CheckBoxes_[i], Box.Left + C.Left, Box.Top + C.Top,
               std::max(10, Box.Width - C.Left - 8), C.Height, TRUE);
  }
  MoveWindow(ApplyButton_, F.ApplyButton().Left, F.ApplyButton().Top, F.ApplyButton().Width,
             F.ApplyButton().Height, TRUE);
  MoveWindow(DefaultsButton_, F.DefaultsButton().Left, F.DefaultsButton().Top,
             F.DefaultsButton().Width, F.DefaultsButton().Height, TRUE);
}

// ---- Mirroring -----------------------------------------------------------------------------

void TReviewWindow::AfterOp() {
  // Called at the end of each operation and in each idle moment. It can also be reached while the
  // form is being taken down, when there is nothing left to mirror.
  if (Form_ == nullptr) return;
  // While this is set, the notifications that the messages below cause are not taken as user
  // input. Without it a selection set here would be read back, handed to the logic and mirrored
  // again. The small object resets the flag on each way out, also when something throws.
  Mirroring_ = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } Reset{Mirroring_};
  // Only what the logic changed since the last time is mirrored.
  const TReviewChanges Changes = D_.TakeChanges();
  // A new font moves everything that is placed by text sizes, so it includes a layout; otherwise
  // only a change that the logic reports leads to one.
  if (Font_.Generation != FontGeneration_) {
    ApplyFont();
    Layout();
  } else if (Changes.Layout) {
    Layout();
  }
  if (Changes.Captions) SyncCaptions();
  if (Changes.Actions) SyncButtons();
  // The frame is compared every time, without a change flag, because SyncFrame finds the
  // differences by itself.
  SyncFrame();
  // The lists are filled before the focus is set further down, so a control that receives the
  // focus already shows its current rows.
  SyncLeft(Changes);
  SyncRight(Changes);
  if (Changes.Instance || Rechecked_ || !InstanceShown_) SyncInstance();
  if (Changes.ShortCuts) SyncAccelerators();
  if (Changes.Focus) SyncFocus();
  // Reset only at the end: SyncLeft, SyncRight and the test for SyncInstance all read it in this
  // same pass.
  Rechecked_ = false;
}

void TReviewWindow::SyncCaptions() {
  if (D_.ExcludedLabel() != ShownExcludedLabel_) {
    ShownExcludedLabel_ = D_.ExcludedLabel();
    SetWindowTextW(ExcludedLabel_, W(ShownExcludedLabel_));
    // The width of the label comes from the geometry and follows its text, so a new caption needs
    // a new layout.
    Layout();
  }
  if (D_.MainStatusBar().Panel0 != ShownStatus_) {
    ShownStatus_ = D_.MainStatusBar().Panel0;
    SendMessageW(MainStatusBar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(W(ShownStatus_)));
  }
}

void TReviewWindow::SyncButtons() {
  auto Enable = [](HWND Hwnd, const TAction& Action) {
    // The control is asked for its state and gets a message only when that differs, since enabling
    // or showing it again each time would repaint the button.
    if ((IsWindowEnabled(Hwnd) != FALSE) != Action.Enabled) EnableWindow(Hwnd, Action.Enabled);
    if ((IsWindowVisible(Hwnd) != FALSE) != Action.Visible)
      ShowWindow(Hwnd, Action.Visible ? SW_SHOWNA : SW_HIDE);
  };
  const TReviewActions& List = D_.MainActionList();
  Enable(DiscardButton_, List.ActionDiscardSelection);
  Enable(DiscardMenuButton_, List.ActionDiscardMenu);
  Enable(AcceptButton_, List.ActionAcceptSelection);
  Enable(AcceptMenuButton_, List.ActionAcceptMenu);
  Enable(AboutButton_, List.ActionHelpAbout);
}

void TReviewWindow::SyncFrame() {
  auto& F = D_.OptionsFrame();
  // A summary of what the frame shows, compared as a whole with the last one. Entries 2, 4 and 5
  // are the folding state, the height and the width; the two sizes are packed into one character
  // each just for the comparison.
  std::vector<std::u16string> Texts{F.ActionSettings().Caption,
                                    F.SettingsLabel().Caption,
                                    F.Expanded() ? u"1" : u"0",
                                    F.MainPanel().Enabled ? u"1" : u"0",
                                    std::u16string(1, static_cast<char16_t>(F.Height())),
                                    std::u16string(1, static_cast<char16_t>(F.Width()))};
  if (Texts != ShownFrameTexts_) {
    // On the first call the stored list is empty, so the size test comes first and keeps the index
    // accesses from reaching into it. A changed caption alone needs no new layout.
    const bool Resized = ShownFrameTexts_.size() != Texts.size() ||
                         Texts[4] != ShownFrameTexts_[4] || Texts[5] != ShownFrameTexts_[5] ||
                         Texts[2] != ShownFrameTexts_[2];
    ShownFrameTexts_ = Texts;
    SetWindowTextW(ExpandButton_, W(F.ActionSettings().Caption));
    SetWindowTextW(SettingsLabel_, W(F.SettingsLabel().Caption));
    EnableWindow(FrameMainPanel_, F.MainPanel().Enabled);
    if (Resized) LayoutFrame();
  }
  for (int i = 0; i < 6; ++i) {
    const auto& C = F.CheckBoxes()[static_cast<std::size_t>(i)];
    // The control itself is asked, not a stored value: an automatic check box has already toggled
    // when its click arrives. If the logic did not accept the click, this puts the old state back.
    const bool Checked = SendMessageW(CheckBoxes_[i], BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (Checked != C.Checked)
      SendMessageW(CheckBoxes_[i], BM_SETCHECK, C.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // A disabled panel blocks the input of its children but does not grey them, so each control is
    // disabled as well and looks as it behaves.
    const bool Enabled = C.Enabled && F.MainPanel().Enabled;
    if ((IsWindowEnabled(CheckBoxes_[i]) != FALSE) != Enabled)
      EnableWindow(CheckBoxes_[i], Enabled);
  }
  const bool DefaultsEnabled = F.ActionSetDefaults().Enabled && F.MainPanel().Enabled;
  if ((IsWindowEnabled(DefaultsButton_) != FALSE) != DefaultsEnabled)
    EnableWindow(DefaultsButton_, DefaultsEnabled);
  const bool ApplyEnabled = F.MainPanel().Enabled;
  if ((IsWindowEnabled(ApplyButton_) != FALSE) != ApplyEnabled)
    EnableWindow(ApplyButton_, ApplyEnabled);
  // Taking the request also clears it, so the focus moves to the first check box once and is not
  // pulled back there at each later pass.
  if (F.TakeFocusRequest() != TFocus::Other) {
    SetFocus(CheckBoxes_[0]);
  }
}

void TReviewWindow::SyncLeft(const TReviewChanges& Changes) {
  // V is the logic's picture of the list. The method brings row count, selection, focus, scroll
  // position and column width in line with it, in this order, since a row can be selected only
  // once it exists.
  const auto& V = D_.Lists().WordListView();
  bool Repaint = Changes.LeftRows || Changes.LeftRepaint;
  bool FullSelection = false;
  if (V.RowCount != ShownRows_ || Rechecked_ || Changes.LeftRows) {
    if (V.RowCount != ShownRows_ || Rechecked_) {
      ShownRows_ = V.RowCount;
      // LVSICF_NOSCROLL keeps the scroll position when the count changes; a wanted scroll comes as
      // a separate request below.
      SendMessageW(WordListView_, LVM_SETITEMCOUNT, static_cast<WPARAM>(V.RowCount),
                   LVSICF_NOSCROLL);
    }
    FullSelection = true;
    Repaint = true;
  }
  // The selection: every row after the rows changed, else only the rows the logic touched.
  std::size_t From = 0, To = 0;
  if (FullSelection) {
    // Index -1 addresses all rows in one message. With everything cleared in the control and in
    // ShownSelection_, the loop below has to send messages only for the selected rows.
    LVITEMW Clear{};
    Clear.stateMask = LVIS_SELECTED;
    SendMessageW(WordListView_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&Clear));
    ShownSelection_.assign(static_cast<std::size_t>(V.RowCount), false);
    To = V.Selected.size();
  } else if (!Changes.LeftSelection.Empty()) {
    // The touched rows as a half-open range: First 3 and Last 5 become From 3 and To 6, so rows 3,
    // 4 and 5 are compared.
    From = static_cast<std::size_t>(std::max(Changes.LeftSelection.First, 0));
    To = static_cast<std::size_t>(Changes.LeftSelection.Last) + 1;
  }
  ShownSelection_.resize(static_cast<std::size_t>(V.RowCount), false);
  // The three counts can differ for a moment after rows were removed; the smallest keeps the loop
  // inside both selection vectors.
  To = std::min({To, V.Selected.size(), ShownSelection_.size()});
  for (std::size_t Row = From; Row < To; ++Row) {
    // In a list with its own data the control keeps the selection by row number. A row that
    // already has the wanted state is left out, which saves a message and a repaint.
    if (V.Selected[Row] == ShownSelection_[Row]) continue;
    LVITEMW Item{};
    Item.stateMask = LVIS_SELECTED;
    Item.state = V.Selected[Row] ? LVIS_SELECTED : 0;
    SendMessageW(WordListView_, LVM_SETITEMSTATE, Row, reinterpret_cast<LPARAM>(&Item));
    ShownSelection_[Row] = V.Selected[Row];
  }
  // After a full selection pass the focus is set again even if the row number is the same, because
  // the row can now hold another word.
  if (V.FocusedRow != ShownFocused_ || FullSelection) {
    if (V.FocusedRow >= 0 && V.FocusedRow < V.RowCount) {
      LVITEMW Item{};
      Item.stateMask = LVIS_FOCUSED;
      Item.state = LVIS_FOCUSED;
      SendMessageW(WordListView_, LVM_SETITEMSTATE, static_cast<WPARAM>(V.FocusedRow),
                   reinterpret_cast<LPARAM>(&Item));
    } else {
      // The logic has no focused row, so the row that the control still marks is looked up and its
      // mark removed.
      const int Focused = static_cast<int>(
          SendMessageW(WordListView_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
      if (Focused >= 0) {
        LVITEMW Item{};
        Item.stateMask = LVIS_FOCUSED;
        SendMessageW(WordListView_, LVM_SETITEMSTATE, static_cast<WPARAM>(Focused),
                     reinterpret_cast<LPARAM>(&Item));
      }
    }
    ShownFocused_ = V.FocusedRow;
    Repaint = true;
  }
  // Taking the request clears it, so the list jumps to the row once and the user can scroll away
  // afterwards. A negative number means that there is none.
  const std::int32_t ScrollTo = D_.Lists().TakeScrollRequest();
  if (ScrollTo >= 0)
    SendMessageW(WordListView_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(ScrollTo), FALSE);
  // The focused row shows the instance number in its Instances cell.
  const std::int16_t Position = D_.InstancePanel().CurrentSegmentUpDown().Position;
  // Stepping through the instances changes only this number and no row, so the repaint has to be
  // asked for here.
  if (Position != ShownPosition_) {
    ShownPosition_ = Position;
    Repaint = true;
  }
  if (Changes.Refit || D_.ListView().RefitCount() != ShownRefits_) {
    // The count of refits is remembered, so one refit leads to one width message, whether it was
    // reported in the changes or only by the counter.
    ShownRefits_ = D_.ListView().RefitCount();
    // The last column takes the rest of the client width.
    SendMessageW(WordListView_, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
  }
  // One repaint for all changes above. The background isn't erased first, which together with the
  // double-buffered style avoids flicker.
  if (Repaint) InvalidateRect(WordListView_, nullptr, FALSE);
  // The page count covers only rows that are fully visible, so one more is added for a row cut off
  // at the bottom edge.
  D_.Lists().SetViewport(
      static_cast<std::int32_t>(SendMessageW(WordListView_, LVM_GETTOPINDEX, 0, 0)),
      static_cast<std::int32_t>(SendMessageW(WordListView_, LVM_GETCOUNTPERPAGE, 0, 0)) + 1);
}

void TReviewWindow::SyncRight(const TReviewChanges& Changes) {
  const auto& Box = D_.Lists().ExcludedListBox();
  const auto& Entries = Box.Entries;
  // Entries are told apart by their texts, which the list keeps unique: a word of a new check
  // run may sit at the address of a freed word of the last one.
  const bool Compare = Changes.RightEntries || Rechecked_ || Entries.size() != ShownRight_.size();
  // The texts and the word pointers both have to match. An entry with the same text but another
  // word object needs its item data renewed, so it counts as a difference too.
  bool Same = !Rechecked_ && Entries.size() == ShownRight_.size();
  for (std::size_t k = 0; Compare && Same && k < Entries.size(); ++k) {
    Same = Entries[k].Text == ShownRight_[k] && Entries[k].Word == ShownRightWords_[k];
  }
  if (!Same) {
    // Without this the list box would draw and move its scroll bar after each single insertion.
    SendMessageW(ExcludedListBox_, WM_SETREDRAW, FALSE, 0);
    std::unordered_set<std::u16string_view> InNow, InShown;
    for (const auto& E : Entries) InNow.insert(E.Text);
    for (const auto& Text : ShownRight_) InShown.insert(Text);
    // The entries that stay, once in the shown and once in the new order. Shown a, c, d and new a,
    // b, d give a, d in both, so c is deleted at index 1 and b inserted at index 1. If the two
    // orders differ, entries have moved and the box is filled again.
    std::vector<std::u16string_view> KeptShown, KeptNow;
    for (const auto& Text : ShownRight_)
      if (InNow.count(Text) != 0) KeptShown.push_back(Text);
    for (const auto& E : Entries)
      if (InShown.count(E.Text) != 0) KeptNow.push_back(E.Text);
    if (!Rechecked_ && KeptShown == KeptNow && KeptNow.size() * 2 >= Entries.size()) {
      // A few words came or went: delete and insert only those.
      for (std::size_t k = ShownRight_.size(); k-- > 0;) {
        // Deleting runs from the end to the start, so the indexes of the entries still to be
        // checked don't shift.
        if (InNow.count(ShownRight_[k]) == 0) {
          SendMessageW(ExcludedListBox_, LB_DELETESTRING, k, 0);
          ShownRightSelection_.erase(ShownRightSelection_.begin() + static_cast<std::ptrdiff_t>(k));
        }
      }
      for (std::size_t j = 0; j < Entries.size(); ++j) {
        // Inserting runs upwards: all entries before j are in place by then, so j is already the
        // final position.
        if (InShown.count(Entries[j].Text) != 0) continue;
        SendMessageW(ExcludedListBox_, LB_INSERTSTRING, j,
                     reinterpret_cast<LPARAM>(W(Entries[j].Text)));
        ShownRightSelection_.insert(ShownRightSelection_.begin() + static_cast<std::ptrdiff_t>(j),
                                    false);
      }
    } else {
      // The way for a new order, a repeated check or many changes. The storage is reserved with 16
      // characters for each entry, 32000 bytes for a thousand, so that the box need not grow step
      // by step.
      SendMessageW(ExcludedListBox_, LB_RESETCONTENT, 0, 0);
      SendMessageW(ExcludedListBox_, LB_INITSTORAGE, Entries.size(),
                   Entries.size() * 16 * sizeof(wchar_t));
      for (const auto& E : Entries) {
        SendMessageW(ExcludedListBox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(E.Text)));
      }
      ShownRightSelection_.assign(Entries.size(), false);
    }
    // Item data: the entry's word.
    ShownRightWords_.resize(Entries.size(), nullptr);
    for (std::size_t j = 0; j < Entries.size(); ++j) {
      // Set for all entries, not only for new ones, since an entry that stayed can have another
      // word object now.
      SendMessageW(ExcludedListBox_, LB_SETITEMDATA, j, reinterpret_cast<LPARAM>(Entries[j].Word));
      ShownRightWords_[j] = Entries[j].Word;
    }
    // Replaced only here: the sets and the two kept lists above hold views into the strings of
    // ShownRight_, which end with this line.
    ShownRight_.clear();
    for (const auto& E : Entries) ShownRight_.push_back(E.Text);
    // Filling or changing the box can move its caret, so the stored index is made invalid and the
    // caret is set again below.
    ShownCaret_ = -2;
    SendMessageW(ExcludedListBox_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(ExcludedListBox_, nullptr, TRUE);
  }
  if (!Changes.RightSelection && Same) return;
  // Changed selection in runs: one message per run of entries, not one per entry (a Discard All
  // of a hundred thousand words selects them all).
  const std::size_t Shown = std::min(Entries.size(), ShownRightSelection_.size());
  for (std::size_t k = 0; k < Shown;) {
    if (Entries[k].Selected == ShownRightSelection_[k]) {
      ++k;
      continue;
    }
    const bool Select = Entries[k].Selected;
    std::size_t End = k;
    // A run ends where the wanted state changes or where the control already has it. If entries 0
    // to 4 are to be selected and 2 is selected already, two messages go out, for 0 to 1 and for 3
    // to 4.
    while (End < Shown && Entries[End].Selected == Select && ShownRightSelection_[End] != Select) {
      ShownRightSelection_[End] = Select;
      ++End;
    }
    // A range from the higher to the lower index clears the selection.
    const WPARAM First = Select ? k : End - 1;
    const LPARAM Last = static_cast<LPARAM>(Select ? End - 1 : k);
    SendMessageW(ExcludedListBox_, LB_SELITEMRANGEEX, First, Last);
    k = End;
  }
  if (Box.ItemIndex != ShownCaret_) {
    // An index of -1 or one past the end is remembered but not sent, as there is no entry to put
    // the caret on.
    if (Box.ItemIndex >= 0 && Box.ItemIndex < Box.Count())
      SendMessageW(ExcludedListBox_, LB_SETCARETINDEX, static_cast<WPARAM>(Box.ItemIndex), FALSE);
    ShownCaret_ = Box.ItemIndex;
  }
}

void TReviewWindow::SyncInstance() {
  const TInstancePanel& Panel = D_.InstancePanel();
  const auto& U = Panel.CurrentSegmentUpDown();
  // The range goes before the position: the control cuts a position down to the range it has. From
  // 3 instances to 12, position 10 set first would end up as 3.
  if (U.Min != ShownUpDown_.Min || U.Max != ShownUpDown_.Max) {
    SendMessageW(CurrentSegmentUpDown_, UDM_SETRANGE32, static_cast<WPARAM>(U.Min), U.Max);
  }
  if (U.Position != ShownUpDown_.Position || U.Min != ShownUpDown_.Min ||
      U.Max != ShownUpDown_.Max) {
    // This also writes the number into the buddy field and so raises EN_CHANGE, which is ignored
    // because AfterOp has set Mirroring_.
    SendMessageW(CurrentSegmentUpDown_, UDM_SETPOS32, 0, U.Position);
    ShownUpDown_ = U;
  }
  if (Panel.SegmentCountLabel() != ShownCount_) {
    ShownCount_ = Panel.SegmentCountLabel();
    SetWindowTextW(SegmentCountLabel_, W(ShownCount_));
  }
  // Loading a rich edit is slow and moves its scroll position to the start, so it is left out when
  // texts and marks are the same and the format has not been reset.
  if (InstanceShown_ && Panel.SourceSegmentText() == ShownSource_ &&
      Panel.TargetSegmentText() == ShownTarget_ && Panel.TargetMarks() == ShownMarks_) {
    return;
  }
  InstanceShown_ = true;
  ShownSource_ = Panel.SourceSegmentText();
  ShownTarget_ = Panel.TargetSegmentText();
  ShownMarks_ = Panel.TargetMarks();
  // A very long segment as an excerpt around its first occurrence.
  namespace Excerpts = Norvik::Review::Win32;
  // The source has no marks, so a long one is cut from its beginning and shown as plain text.
  SetRichText(SourceSegmentEdit_, Excerpts::InstanceExcerpt(ShownSource_, {}).Text);
  // In a target of 20000 characters with the first occurrence at 10000 the excerpt starts near
  // 9000 and ends near 13000, with both cuts moved to a space if one is close. The marks come back
  // moved to their places in the excerpt.
  const Excerpts::TInstanceExcerpt Target = Excerpts::InstanceExcerpt(ShownTarget_, ShownMarks_);
  // The occurrences bold and red, read in one go as rich text the dialog writes itself.
  const std::string Marked =
      Excerpts::MarkedRichText(Target.Text, Target.Marks, Font_.Name(), Font_.Points());
  // Rich text is plain ASCII here, so its length in characters is its length in bytes, unlike the
  // UTF-16 text in SetRichText.
  StreamIn(TargetSegmentEdit_, Marked.data(), Marked.size(), SF_RTF);
}

void TReviewWindow::SyncAccelerators() {
  // Collects the shortcuts that are in force now. An action whose shortcut is currently None
  // leaves its key free for the focused control.
  std::vector<ACCEL> Keys;
  for (std::size_t i = 0; i < Actions_.size(); ++i) {
    if (Actions_[i] == nullptr) continue;
    const TShortCut Code = Actions_[i]->ShortCut;
    if (Code == ShortCuts::None) continue;
    ACCEL Key{};
    Key.fVirt = FVIRTKEY;
    // The upper bits of the code are the modifier keys and the low byte is the virtual key: 0x4041
    // is Ctrl with key 0x41, the letter A.
    if ((Code & 0x4000) != 0) Key.fVirt |= FCONTROL;
    if ((Code & 0x2000) != 0) Key.fVirt |= FSHIFT;
    if ((Code & 0x8000) != 0) Key.fVirt |= FALT;
    Key.key = static_cast<WORD>(Code & 0xFF);
    // The index in Actions_ turned back into the command number, so ExecuteAction finds the same
    // action again.
    Key.cmd = static_cast<WORD>(Ids::FirstAction + static_cast<int>(i));
    Keys.push_back(Key);
  }
  auto Same = [](const ACCEL& A, const ACCEL& B) {
    return A.fVirt == B.fVirt && A.key == B.key && A.cmd == B.cmd;
  };
  if (Keys.size() == AccelKeys_.size() &&
      std::equal(Keys.begin(), Keys.end(), AccelKeys_.begin(), Same))
    return;
  AccelKeys_ = Keys;
  if (Accel_ != nullptr) DestroyAcceleratorTable(Accel_);
  // Windows makes no accelerator table without entries, so an empty set is represented by null.
  Accel_ =
      Keys.empty() ? nullptr : CreateAcceleratorTableW(Keys.data(), static_cast<int>(Keys.size()));
}

TFocus TReviewWindow::FocusOf(HWND Control) const {
  // Controls outside the two lists, the options frame and the segment edits count as Other, among
  // them the buttons at the right and the number field. The frame includes everything inside it.
  if (Control == WordListView_) return TFocus::WordListView;
  if (Control == ExcludedListBox_) return TFocus::ExcludedListBox;
  if (Control == Frame_ || IsChild(Frame_, Control)) return TFocus::OptionsFrame;
  if (Control == SourceSegmentEdit_ || Control == TargetSegmentEdit_) return TFocus::SegmentEdits;
  return TFocus::Other;
}

void TReviewWindow::SyncFocus() {
  // A focus the logic asked for.
  if (D_.Focus() == Focus_) return;
  // Recorded before the focus moves, and also when no control is moved to: only the two lists can
  // be asked for here, and the other values just bring the two sides into agreement.
  Focus_ = D_.Focus();
  HWND Target = Focus_ == TFocus::WordListView      ? WordListView_
                : Focus_ == TFocus::ExcludedListBox ? ExcludedListBox_
                                                    : nullptr;
  if (Target != nullptr && IsWindowVisible(Target) && GetFocus() != Target) SetFocus(Target);
}

void TReviewWindow::ReconcileFocus() {
  // The way from the controls to the logic, opposite to SyncFocus. It compares the real focus with
  // the state both sides last agreed on, so a focus change is noticed however it came about.
  HWND Focused = GetFocus();
  // An inactive dialog keeps its active control.
  if (Focused == nullptr || (Focused != Form_ && !IsChild(Form_, Focused))) return;
  const TFocus Now = FocusOf(Focused);
  // Both must match: Focus_ is what this window last reported, D_.Focus() what the logic believes,
  // and either can have moved alone.
  if (Now == Focus_ && Now == D_.Focus()) return;
  // The right list's current entry is the one the instance panel shows once it is entered.
  if (Now == TFocus::ExcludedListBox) ReadRightSelection();
  D_.ControlFocused(Now);
  // Set before AfterOp. If the logic answers by asking for another focus, the difference from
  // Focus_ makes SyncFocus carry it out.
  Focus_ = Now;
  AfterOp();
}

void TReviewWindow::ReadLeftSelection() {
  const auto& V = D_.Lists().WordListView();
  std::vector<std::int32_t> Rows;
  // Walks from selected row to selected row: each search starts after the row found last, the
  // first one at -1, and ends when the control returns -1. Unselected rows cost no message of
  // their own.
  for (int Row = static_cast<int>(
           SendMessageW(WordListView_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
       Row >= 0; Row = static_cast<int>(SendMessageW(WordListView_, LVM_GETNEXTITEM,
                                                     static_cast<WPARAM>(Row), LVNI_SELECTED))) {
    // A row past the logic's count is left out; the control can still have its old, larger count
    // before the next mirroring.
    if (Row < V.RowCount) Rows.push_back(Row);
  }
  D_.Lists().SetLeftSelection(
      Rows, static_cast<std::int32_t>(SendMessageW(WordListView_, LVM_GETNEXTITEM,
                                                   static_cast<WPARAM>(-1), LVNI_FOCUSED)));
  // The logic's state after the call is taken as shown, so the next SyncLeft finds no difference
  // and sends nothing back for a selection that came from the control.
  ShownSelection_ = V.Selected;
  ShownFocused_ = V.FocusedRow;
}

void TReviewWindow::ReadRightSelection() {
  const auto& Box = D_.Lists().ExcludedListBox();
  // If the numbers of entries differ, the indexes of the control don't belong to the logic's
  // entries, and reading them would select other words.
  const int Count = static_cast<int>(SendMessageW(ExcludedListBox_, LB_GETCOUNT, 0, 0));
  if (Count != Box.Count()) return;  // not yet mirrored
  std::vector<bool> Selected(static_cast<std::size_t>(Count), false);
  for (int k = 0; k < Count; ++k) {
    // Only a value above zero means selected; the message returns a negative number on an error,
    // which must not count as true.
    Selected[static_cast<std::size_t>(k)] =
        SendMessageW(ExcludedListBox_, LB_GETSEL, static_cast<WPARAM>(k), 0) > 0;
  }
  // Recorded before the logic gets it, so this array describes the control. Whatever the logic
  // changes in the selection then shows up as a difference in SyncRight.
  ShownRightSelection_ = Selected;
  D_.Lists().SetRightSelection(Selected, Count > 0 ? static_cast<std::int32_t>(SendMessageW(
                                                         ExcludedListBox_, LB_GETCARETINDEX, 0, 0))
                                                   : -1);
  ShownCaret_ = Box.ItemIndex;
}

// ---- Actions and menus ---------------------------------------------------------------------

void TReviewWindow::ExecuteAction(int Command, bool ByShortcut) {
  const int Index = Command - Ids::FirstAction;
  // The command can be any number from FirstAction upwards, so it is checked against the table,
  // and after that against entries without an action.
  if (Index < 0 || Index >= static_cast<int>(Actions_.size())) return;
  if (Actions_[static_cast<std::size_t>(Index)] == nullptr) return;
  const TAction& Action = *Actions_[static_cast<std::size_t>(Index)];
  // An action brings its state up to date before it runs: a command that arrives before the
  // next idle moment finds the state of now, not of the last idle moment.
  ReconcileFocus();
  // Updates the actions after the focus was reconciled, because which of them are enabled and
  // which shortcuts they have depends on the focused list.
  D_.MainActionListUpdate();
  // Disabled and hidden actions do nothing, whichever way they are reached; a key that was a
  // list's shortcut only until the focus just left the list is none any more.
  if (!Action.Enabled || !Action.Visible || !Action.Execute) return;
  if (ByShortcut && Action.ShortCut == ShortCuts::None) return;
  // Action stays a reference into the logic's action list, so the tests above saw the values just
  // updated, not older copies.
  Action.Execute();
  AfterOp();
}

HMENU TReviewWindow::BuildMenu(const std::vector<TPopupItem>& Items) {
  HMENU Menu = CreatePopupMenu();
  // A separator stands only between visible entries: hidden rule entries leave none at the end.
  bool Separate = false;
  for (const TPopupItem& Item : Items) {
    if (Item.IsSeparator()) {
      // A separator is only noted here and drawn before the next visible entry. Entry, separator,
      // hidden entry, entry gives one line between the two; entry, separator, hidden entry gives
      // none. At the start the menu is still empty, so a leading separator is dropped.
      Separate = GetMenuItemCount(Menu) > 0;
      continue;
    }
    if (!Item.Visible()) continue;
    if (Separate) AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
    Separate = false;
    std::u16string Caption = Item.Caption();
    const UINT State = Item.Enabled() ? MF_ENABLED : MF_GRAYED;
    if (!Item.Items.empty()) {
      // The submenu is built by the same method and belongs to this menu from here on: DestroyMenu
      // on the outermost menu in ShowPopup frees them all.
      AppendMenuW(Menu, MF_POPUP | MF_STRING | State,
                  reinterpret_cast<UINT_PTR>(BuildMenu(Item.Items)), W(Caption));
      continue;
    }
    if (Item.Action != nullptr && Item.Action->ShortCut != ShortCuts::None) {
      // The shortcut's text after a tab, as menus show it.
      const TShortCut Code = Item.Action->ShortCut;
      std::u16string Keys;
      if ((Code & 0x4000) != 0) Keys += u"Ctrl+";
      if ((Code & 0x2000) != 0) Keys += u"Shift+";
      wchar_t Name[32] = {};
      const UINT Scan = MapVirtualKeyW(Code & 0xFF, MAPVK_VK_TO_VSC);
      // GetKeyNameTextW expects the scan code from bit 16 upwards, in the layout of a key
      // message's parameter.
      LONG Param = static_cast<LONG>(Scan << 16);
      const UINT Key = Code & 0xFF;
      // Bit 24 marks an extended key. The arrow keys share their scan codes with keys of the
      // number pad, and without the bit the pad's names would appear in the menu.
      if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) Param |= 1 << 24;
      if (GetKeyNameTextW(Param, Name, 32) > 0) Keys += U(Name);
      Caption += u"\t" + Keys;
    }
    AppendMenuW(Menu, MF_STRING | State, static_cast<UINT_PTR>(CommandOf(Item.Action)), W(Caption));
  }
  return Menu;
}

void TReviewWindow::ShowPopup(const TPopupMenu& Menu, POINT Screen) {
  // The entries and their shortcuts as of now: the focus may have moved since the last idle.
  ReconcileFocus();
  D_.MainActionListUpdate();
  HMENU Popup = BuildMenu(Menu.Items);
  // TPM_RETURNCMD gives the chosen command back as the result instead of sending WM_COMMAND, so
  // the menu can be destroyed before the action runs. 0 means that the menu was closed without a
  // choice.
  const int Command = static_cast<int>(TrackPopupMenu(
      Popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
      Screen.x, Screen.y, 0, Form_, nullptr));
  DestroyMenu(Popup);
  // ExecuteAction checks the action once more, since the state can have changed while the menu was
  // open.
  if (Command != 0) ExecuteAction(Command);
}

void TReviewWindow::ShowProgress(const TProgressBarState& Bar) {
  // The logic can report progress through the view; without a bar there is nothing to show.
  if (MainProgressBar_ == nullptr) return;
  if (!Bar.Visible) {
    ShowWindow(MainProgressBar_, SW_HIDE);
    // Hiding the bar marks the end of a check run. The next AfterOp then sets the rows, the right
    // list and the instance again even where counts and texts look the same.
    Rechecked_ = true;
    return;
  }
  SetWindowPos(MainProgressBar_, HWND_TOP, Bar.Left, Bar.Top, Bar.Width, Bar.Height,
               SWP_SHOWWINDOW);
  // The upper end is at least 1, so a run with nothing to count still has a valid range.
  SendMessageW(MainProgressBar_, PBM_SETRANGE32, 0, std::max(1, Bar.Max));
  SendMessageW(MainProgressBar_, PBM_SETPOS, static_cast<WPARAM>(Bar.Position), 0);
  // A repeated run takes no input: the bar is painted, and so is whatever the run leaves
  // uncovered meanwhile (paint messages only).
  UpdateWindow(MainProgressBar_);
  MSG Msg;
  while (PeekMessageW(&Msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&Msg);
}

// ---- The list view -------------------------------------------------------------------------

void TReviewWindow::ShowTip(bool Show) {
  // Shows the tip for the row under the resting mouse, or hides it. TipShown_ follows the tooltip,
  // and ListViewMessage starts the timer for hiding only when it is set.
  if (Tip_ == nullptr) return;
  TTTOOLINFOW Tool{};
  Tool.cbSize = sizeof(Tool);
  // These two values must be the same as at TTM_ADDTOOLW in Build, or the tooltip control doesn't
  // find the tool.
  Tool.hwnd = Form_;
  Tool.uId = reinterpret_cast<UINT_PTR>(WordListView_);
  if (!Show) {
    SendMessageW(Tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&Tool));
    TipShown_ = false;
    return;
  }
  // Where the mouse rests, as the list last saw it.
  LVHITTESTINFO Hit{};
  Hit.pt = {D_.ListView().LastMouseX(), D_.ListView().LastMouseY()};
  POINT At = Hit.pt;
  ClientToScreen(WordListView_, &At);
  // The hit test takes coordinates of the list's client area, while the tooltip needs the screen
  // position; that is why the point is kept twice.
  const int Row =
      static_cast<int>(SendMessageW(WordListView_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&Hit)));
  const std::u16string Text = Row >= 0 ? D_.ListView().WordListViewInfoTip(Row) : std::u16string();
  // No row under the mouse or no text for it: an older tip is hidden instead of being left with
  // its old text.
  if (Text.empty()) {
    ShowTip(false);
    return;
  }
  TipText_ = Text;
  Tool.lpszText = const_cast<wchar_t*>(W(TipText_));
  SendMessageW(Tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&Tool));
  // The offset puts the tip to the right of and below the mouse. Text and position are set before
  // the tip is activated, so it doesn't appear with old content at an old place.
  SendMessageW(Tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(At.x + 12, At.y + 20));
  SendMessageW(Tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&Tool));
  TipShown_ = true;
}

LRESULT TReviewWindow::ListViewMessage(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Timer numbers the list view does not use itself.
  constexpr UINT_PTR RestTimer = 0x4B01, HideTimer = 0x4B02;
  // A message of our own: WM_APP and above are free in a control's class.
  constexpr UINT KeepMinimumWidths = WM_APP + 0x4B;
  if (Msg == WM_MOUSEMOVE) {
    // The coordinates are read as signed numbers, since they are negative while the mouse is left
    // of or above the client area.
    const std::int32_t X = GET_X_LPARAM(LParam), Y = GET_Y_LPARAM(LParam);
    // Windows also sends this message when the mouse has not moved, and such a message must not
    // restart the waiting time. The comparison has to come before the next line, which stores the
    // new position.
    const bool Moved = X != D_.ListView().LastMouseX() || Y != D_.ListView().LastMouseY();
    D_.ListView().WordListViewMouseMove(X, Y);
    if (Moved) {
      // The tip waits until the mouse rests on a mark.
      KillTimer(Hwnd, RestTimer);
      if (D_.ListView().TipState() == TTipState::Armed) {
        // Half a second of rest. Each real movement stops the timer first and starts it again only
        // over a marked word.
        SetTimer(Hwnd, RestTimer, 500, nullptr);
      } else if (TipShown_) {
        ShowTip(false);
      }
    }
  } else if (Msg == WM_TIMER && (WParam == RestTimer || WParam == HideTimer)) {
    // A window timer repeats until it is stopped, so it is stopped at its first tick and works as
    // a single delay.
    KillTimer(Hwnd, WParam);
    if (WParam == RestTimer) {
      ShowTip(true);
      // The tip disappears after three seconds, but the timer for that starts only if there was a
      // text to show.
      if (TipShown_) SetTimer(Hwnd, HideTimer, 3000, nullptr);
    } else {
      ShowTip(false);
    }
    return 0;
  } else if (Msg == WM_MOUSELEAVE || Msg == WM_KILLFOCUS) {
    if (TipShown_) ShowTip(false);
  } else if (Msg == KeepMinimumWidths) {
    // The two fixed columns keep their minimum widths; the Sample column takes the rest again.
    const int Minimum[] = {60, 40};
    bool Changed = false;
    for (int Column = 0; Column < 2; ++Column) {
      // Below its minimum a column is set back to it: 60 pixels for the word, 40 for the
      // instances. The header's drag is over at this point, so the width set here stays.
      if (ListView_GetColumnWidth(Hwnd, Column) < Minimum[Column]) {
        ListView_SetColumnWidth(Hwnd, Column, Minimum[Column]);
        Changed = true;
      }
    }
    // Reported like the end of a drag by the user, so the logic fits the Sample column to the new
    // rest in the next idle moment.
    if (Changed) D_.ListView().WordListViewHeaderNotify(static_cast<std::int32_t>(HDN_ENDTRACKW));
    return 0;
  }
  // The control handles the message first. For a header notification this means that the list has
  // done its own work before the logic is told.
  const LRESULT Result = CallWindowProcW(ListViewDefault_, Hwnd, Msg, WParam, LParam);
  if (Msg == WM_NOTIFY) {
    const auto* Header = reinterpret_cast<const NMHDR*>(LParam);
    HWND HeaderControl = reinterpret_cast<HWND>(SendMessageW(Hwnd, LVM_GETHEADER, 0, 0));
    // The list view receives notifications from other windows as well, so only those of its own
    // header are passed on.
    if (Header != nullptr && Header->hwndFrom == HeaderControl) {
      // The header's codes are negative numbers stored in an unsigned field; the cast gives the
      // signed form the logic takes and the comparisons below use.
      const auto Code = static_cast<std::int32_t>(Header->code);
      D_.ListView().WordListViewHeaderNotify(Code);
      // The header sets the dragged width only after telling of it: the minimum widths are
      // kept once it has.
      if (Code == static_cast<std::int32_t>(HDN_ENDTRACKW) ||
          Code == static_cast<std::int32_t>(HDN_DIVIDERDBLCLICKW))
        PostMessageW(Hwnd, KeepMinimumWidths, 0, 0);
    }
  }
  return Result;
}

LRESULT TReviewWindow::ListViewNotify(NMHDR* Header) {
  switch (Header->code) {
    case LVN_GETDISPINFOW: {
      auto* Info = reinterpret_cast<NMLVDISPINFOW*>(Header);
      LVITEMW& Item = Info->item;
      // The control also asks for images or states with this notification; only a text request
      // with a usable buffer is answered.
      if ((Item.mask & LVIF_TEXT) == 0 || Item.pszText == nullptr || Item.cchTextMax <= 0) return 0;
      const auto& Words = D_.Lists().UnknownWords();
      // The control can ask for a row that the word list no longer has until its row count is
      // mirrored. It gets an empty text then.
      if (Item.iItem < 0 || Item.iItem >= Words.Count()) {
        Item.pszText[0] = 0;
        return 0;
      }
      const TUnknownWord* Word = Words.Items(Item.iItem);
      if (Item.iSubItem == 0) {
        // Copies at most cchTextMax - 1 characters and ends the text with a zero, so a long word
        // is cut to the control's buffer.
        lstrcpynW(Item.pszText, W(std::u16string(Word->Text)), Item.cchTextMax);
      } else if (Item.iSubItem == 1) {
        wsprintfW(Item.pszText, L"%d", static_cast<int>(Word->Instances.Count()));
      } else {
        // The Sample column has no text here because DrawSample paints it; the word and the number
        // are drawn by the control itself, except for the number in the focused row.
        Item.pszText[0] = 0;
      }
      return 0;
    }
    case NM_CUSTOMDRAW:
      return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(Header));
    case LVN_ODFINDITEMW: {
      auto* Find = reinterpret_cast<NMLVFINDITEMW*>(Header);
      // -1 tells the list that nothing was found; a search that isn't by text is answered with it
      // as well.
      if ((Find->lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || Find->lvfi.psz == nullptr)
        return -1;
      // All is the direction of ordinary typing. The arrow keys count only if the request says
      // that it looks for the nearest item.
      TSearchDirection Direction = TSearchDirection::All;
      if ((Find->lvfi.flags & LVFI_NEARESTXY) != 0) {
        switch (Find->lvfi.vkDirection) {
          case VK_LEFT:
            Direction = TSearchDirection::Left;
            break;
          case VK_RIGHT:
            Direction = TSearchDirection::Right;
            break;
          case VK_UP:
            Direction = TSearchDirection::Above;
            break;
          case VK_DOWN:
            Direction = TSearchDirection::Below;
            break;
          default:
            break;
        }
      }
      return D_.ListView().WordListViewDataFind(Direction, U(Find->lvfi.psz));
    }
    case LVN_GETINFOTIPW: {
      auto* Tip = reinterpret_cast<NMLVGETINFOTIPW*>(Header);
      const std::u16string Text = D_.ListView().WordListViewInfoTip(Tip->iItem);
      if (Tip->pszText != nullptr && Tip->cchTextMax > 0)
        lstrcpynW(Tip->pszText, W(Text), Tip->cchTextMax);
      return 0;
    }
    case NM_SETFOCUS:
    case NM_KILLFOCUS:
      // Entering and leaving a list take effect at once: its shortcuts follow the focus before
      // the next key arrives, not at the next idle moment.
      if (!Mirroring_) ReconcileFocus();
      return 0;
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      // User changes of selection and focus arrive here, one row or a range at a time. The whole
      // selection is read again each time, so the logic needs no bookkeeping of single changes.
      if (!Mirroring_) {
        ReadLeftSelection();
        AfterOp();
      }
      return 0;
    case LVN_COLUMNCLICK:
      // The logic sorts and reports the changed rows; AfterOp then restores selection and focus by
      // the new row numbers.
      D_.ListView().WordListViewColumnClick(reinterpret_cast<NMLISTVIEW*>(Header)->iSubItem);
      AfterOp();
      return 0;
    case NM_DBLCLK:
      // The selection is read first, so the double click acts on the row that was hit even if its
      // change has not been read yet.
      ReadLeftSelection();
      D_.WordListViewDblClick();
      AfterOp();
      return 0;
    default:
      return 0;
  }
}

LRESULT TReviewWindow::CustomDraw(NMLVCUSTOMDRAW* Draw) {
  switch (Draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // The drawing goes in stages: this answer asks for a call before each row, the next one for
      // a call before each cell, and only the cell stage picks colours or draws.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const int Row = static_cast<int>(Draw->nmcd.dwItemSpec);
      // The state comes from the list itself, since the highlight bits in the drawing data are
      // removed below.
      const bool Selected =
          (SendMessageW(WordListView_, LVM_GETITEMSTATE, static_cast<WPARAM>(Row), LVIS_SELECTED) &
           LVIS_SELECTED) != 0;
      const bool HasFocus = GetFocus() == WordListView_;
      // Our colours, not the control's selection highlight.
      Draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
      RECT Bounds{};
      // For this message the rectangle is input as well: top holds the column and left the kind of
      // rectangle. For column 0 the bounds would cover the whole row, so the label part is asked
      // for.
      Bounds.top = Draw->iSubItem;
      Bounds.left = Draw->iSubItem == 0 ? LVIR_LABEL : LVIR_BOUNDS;
      SendMessageW(WordListView_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(Row),
                   reinterpret_cast<LPARAM>(&Bounds));
      if (Draw->iSubItem == 0) {
        const TRowColors Colors = D_.ListView().WordColumnColors(Row, Selected, HasFocus);
        Draw->clrText = Resolve(Colors.Text);
        Draw->clrTextBk = Resolve(Colors.Background);
        // The colours take effect with this answer, and the control then draws the text it gets
        // through LVN_GETDISPINFOW.
        return CDRF_NEWFONT;
      }
      // Only the focused row shows which instance is selected, such as 3 of 12, and is painted in
      // DrawInstances; the other rows show the plain number the control draws.
      if (Draw->iSubItem == 1 && Row != D_.Lists().WordListView().FocusedRow) {
        Draw->clrTextBk = Resolve(D_.ListView().SubItemBackground(1));
        Draw->clrText =
            Resolve(D_.ListView().SubItemTextBlue(1) ? TColor::clBlue : TColor::clWindowText);
        return CDRF_NEWFONT;
      }
      if (Draw->iSubItem == 1) {
        DrawInstances(Draw, Row, Bounds);
      } else {
        DrawSample(Draw, Row, Bounds);
      }
      // The cell is painted completely, background included, so the control must not draw its own
      // text over it.
      return CDRF_SKIPDEFAULT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

void TReviewWindow::DrawInstances(NMLVCUSTOMDRAW* Draw, int Row, const RECT& Bounds) {
  HDC Dc = Draw->nmcd.hdc;
  const bool Selected =
      (SendMessageW(WordListView_, LVM_GETITEMSTATE, static_cast<WPARAM>(Row), LVIS_SELECTED) &
       LVIS_SELECTED) != 0;
  const TRowColors Colors = D_.ListView().RowColors(Row, Selected, GetFocus() == WordListView_);
  RECT R = Bounds;
  // The brush is made for this one fill and deleted at once; one kept for each drawn cell would
  // use up the process's GDI objects.
  HBRUSH Brush = CreateSolidBrush(Resolve(Colors.Background));
  FillRect(Dc, &R, Brush);
  DeleteObject(Brush);
  SetBkColor(Dc, Resolve(Colors.Background));
  SetTextColor(Dc, Resolve(Colors.Text));
  const std::u16string Text = D_.ListView().InstancesCellText(Row);
  // Leaves six pixels at the right. The width test below uses the reduced cell, so the text is
  // measured against the room it really gets.
  R.right -= 6;
  HFONT Old = static_cast<HFONT>(SelectObject(Dc, Font_.Font()));
  SIZE Size{};
  GetTextExtentPoint32W(Dc, W(Text), static_cast<int>(Text.size()), &Size);
  HFONT Smaller = nullptr;
  // A text too wide for the cell is drawn two points smaller, at least at 1 point: 8 points become
  // 6, which is 8 pixels at 96 dpi. If it is still too wide it ends in an ellipsis.
  if (Size.cx > R.right - R.left) {
    Smaller =
        CreateFontW(-MulDiv(std::max(1, Font_.Points() - 2), Font_.Dpi(), 72), 0, 0, 0, FW_NORMAL,
                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, W(Font_.Name()));
    if (Smaller != nullptr) SelectObject(Dc, Smaller);
    R.top += 2;
  }
  DrawTextW(Dc, W(Text), static_cast<int>(Text.size()), &R,
            DT_RIGHT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER);
  // The old font is selected before the smaller one is deleted, since a selected font must not be
  // deleted. The list goes on using this context for other cells.
  SelectObject(Dc, Old);
  if (Smaller != nullptr) DeleteObject(Smaller);
}

void TReviewWindow::DrawSample(NMLVCUSTOMDRAW* Draw, int Row, const RECT& Bounds) {
  HDC Dc = Draw->nmcd.hdc;
  const bool Selected =
      (SendMessageW(WordListView_, LVM_GETITEMSTATE, static_cast<WPARAM>(Row), LVIS_SELECTED) &
       LVIS_SELECTED) != 0;
  const TRowColors Colors = D_.ListView().RowColors(Row, Selected, GetFocus() == WordListView_);
  RECT R = Bounds;
  HBRUSH Brush = CreateSolidBrush(Resolve(Colors.Background));
  FillRect(Dc, &R, Brush);
  DeleteObject(Brush);
  SetBkColor(Dc, Resolve(Colors.Background));
  SetTextColor(Dc, Resolve(Colors.Text));
  R.left += 2;
  HFONT Old = static_cast<HFONT>(SelectObject(Dc, Font_.Font()));
  const TSegmentData* Instance = D_.ListView().SampleInstance(Row);
  const auto& Words = D_.Lists().UnknownWords();
  // Without an instance, or for a row past the end of the words, the cell stays an empty
  // background.
  if (Instance != nullptr && Row >= 0 && Row < Words.Count()) {
    const TShortSample Sample = D_.ListView().ShortenSample(
        std::u16string(Instance->Target), std::u16string(Words.Items(Row)->Text),
        TRect{R.left, R.top, R.right, R.bottom});
    const UINT Flags = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;
    const wchar_t* Text = W(Sample.Text);
    // With a length of 0 there is no word to mark, so the text is drawn in one piece and cut with
    // an ellipsis where the cell ends.
    if (Sample.Length == 0) {
      DrawTextW(Dc, Text, static_cast<int>(Sample.Text.size()), &R, Flags | DT_END_ELLIPSIS);
    } else {
      // The three parts at the places the font's widths give them, each character where the
      // measurement put it: drawn part by part, a renderer whose glyphs run narrower than their
      // measured widths leaves gaps around the mark.
      const int Count = static_cast<int>(Sample.Text.size());
      // Ends[i] is the width of the first i characters, so the vector has one entry more than the
      // text and starts with 0. Characters 6, 6 and 3 pixels wide give 0, 6, 12, 15, and the
      // advances are the differences 6, 6, 3.
      std::vector<int> Ends(static_cast<std::size_t>(Count) + 1, 0);
      SIZE Whole{};
      GetTextExtentExPointW(Dc, Text, Count, 0, nullptr, Ends.data() + 1, &Whole);
      std::vector<int> Advances(static_cast<std::size_t>(Count), 0);
      for (int i = 0; i < Count; ++i)
        Advances[static_cast<std::size_t>(i)] =
            Ends[static_cast<std::size_t>(i) + 1] - Ends[static_cast<std::size_t>(i)];
      TEXTMETRICW Metrics{};
      GetTextMetricsW(Dc, &Metrics);
      const int Y = R.top + (R.bottom - R.top - Metrics.tmHeight) / 2;
      // The position counts from 1, the array from 0: position 5 and length 4 give the range from
      // 4 up to but not including 8. Both ends are limited to the text, so a range past its end
      // reads nothing outside Ends.
      const int Before = std::clamp(Sample.Position - 1, 0, Count);
      const int After = std::clamp(Before + Sample.Length, Before, Count);
      const int Left = R.left;
      // Draws the characters From to To at their measured place, clipped to the cell. An empty
      // part, such as the one before a word at the very start, draws nothing.
      auto DrawPart = [&](int From, int To) {
        if (To > From)
          ExtTextOutW(Dc, Left + Ends[static_cast<std::size_t>(From)], Y, ETO_CLIPPED, &R,
                      Text + From, static_cast<UINT>(To - From), Advances.data() + From);
      };
      DrawPart(0, Before);
      // The word: mark colours and underlined.
      LOGFONTW Logical{};
      GetObjectW(Font_.Font(), sizeof(Logical), &Logical);
      // A copy of the form's font with only the underline added. Its characters are placed by the
      // advances measured above, so the text after the word doesn't move.
      Logical.lfUnderline = TRUE;
      HFONT Underlined = CreateFontIndirectW(&Logical);
      if (Underlined != nullptr) SelectObject(Dc, Underlined);
      SetTextColor(Dc, Resolve(Colors.MarkText));
      SetBkColor(Dc, Resolve(Colors.MarkBackground));
      // Opaque mode fills the background behind the word with the mark's colour; in transparent
      // mode only its letters would change.
      SetBkMode(Dc, OPAQUE);
      DrawPart(Before, After);
      const int WordLeft = Left + Ends[static_cast<std::size_t>(Before)];
      const int WordWidth =
          Ends[static_cast<std::size_t>(After)] - Ends[static_cast<std::size_t>(Before)];
      // Tells the model where the word stands, in the list's client coordinates. The right edge
      // passed is the cell's, and the width of the word goes separately.
      D_.ListView().RecordWordRect(Row, TRect{WordLeft, R.top, R.right, R.bottom}, WordWidth);
      // Back to the form's font first, so the underlined one is no longer selected when it is
      // deleted.
      SelectObject(Dc, Font_.Font());
      if (Underlined != nullptr) DeleteObject(Underlined);
      SetTextColor(Dc, Resolve(Colors.Text));
      SetBkColor(Dc, Resolve(Colors.Background));
      DrawPart(After, Count);
    }
  }
  SelectObject(Dc, Old);
  // The context is the control's own, so it gets ordinary colours back and the next thing drawn
  // with it doesn't take over those of this row.
  SetTextColor(Dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(Dc, GetSysColor(COLOR_WINDOW));
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT TReviewWindow::FormMessage(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_GETMINMAXINFO: {
      auto* Info = reinterpret_cast<MINMAXINFO*>(LParam);
      // The smallest size the user can drag the window to, borders included; Layout's fixed widths
      // and minimum heights still leave both lists some room at it.
      Info->ptMinTrackSize = {540, 360};
      return 0;
    }
    case WM_SIZE:
      // The first WM_SIZE comes during the creation, before the controls exist, and is ignored by
      // this test.
      if (Form_ != nullptr) {
        Layout();
        AfterOp();
      }
      return 0;
    case WM_ACTIVATE: {
      // The default handling comes first because it sets the focus; the steps after it then work
      // with the window as it is once active. They are left out when the window is being
      // deactivated.
      const LRESULT Result = DefWindowProcW(Hwnd, Msg, WParam, LParam);
      if (LOWORD(WParam) != WA_INACTIVE && Form_ != nullptr) {
        D_.FormActivate();
        ReadRightSelection();
        AfterOp();
      }
      return Result;
    }
    case WM_CLOSE:
      Close(2);
      return 0;
    case WM_NEXTDLGCTL: {
      // Tab and the labels' accelerators move the focus through this message, which only a
      // dialog box procedure would otherwise carry out.
      HWND Target = LOWORD(LParam) != 0
                        ? reinterpret_cast<HWND>(WParam)
                        : GetNextDlgTabItem(Form_, GetFocus(), WParam != 0 ? TRUE : FALSE);
      // Only the form and windows inside it can receive the focus this way; a target elsewhere is
      // ignored.
      if (Target != nullptr && (Target == Form_ || IsChild(Form_, Target))) SetFocus(Target);
      return 0;
    }
    case WM_COMMAND: {
      const int Id = LOWORD(WParam);
      const int Code = HIWORD(WParam);
      HWND From = reinterpret_cast<HWND>(LParam);
      // Enter and Esc arrive with these numbers too, possibly without a control. With a control
      // the code must be a click, so that a button's other notifications don't close the dialog.
      if (Id == IDOK && (From == nullptr || Code == BN_CLICKED)) {
        Close(1);
        return 0;
      }
      if (Id == IDCANCEL && (From == nullptr || Code == BN_CLICKED)) {
        Close(2);
        return 0;
      }
      if (From == ExcludedListBox_) {
        if (Code == LBN_SELCHANGE && !Mirroring_) {
          ReadRightSelection();
          AfterOp();
        } else if (Code == LBN_DBLCLK) {
          // As with the left list, the selection is read before the double click is carried out,
          // so the logic works on the entry that was hit.
          ReadRightSelection();
          D_.ExcludedListBoxDblClick();
          AfterOp();
        } else if ((Code == LBN_SETFOCUS || Code == LBN_KILLFOCUS) && !Mirroring_) {
          ReconcileFocus();
        }
        return 0;
      }
      if (From == CurrentSegmentEdit_ && Code == EN_CHANGE && !Mirroring_) {
        // The number as typed, also beyond the selector's range: the refresh cuts it down to the
        // word's instances (the up-down reports a number outside its range as an error).
        wchar_t Typed[16] = {};
        GetWindowTextW(CurrentSegmentEdit_, Typed, 16);
        // Builds the number digit by digit and stops growing at 32767: typing 40000 gives 4, 40,
        // 400, 4000 and then 32767. The limit at each step also keeps the multiplication from
        // overflowing. Another character ends the reading, and the whole input is then ignored.
        int Position = 0;
        bool Digits = Typed[0] != 0;
        for (const wchar_t* C = Typed; *C != 0 && Digits; ++C) {
          Digits = *C >= L'0' && *C <= L'9';
          if (Digits) Position = std::min(Position * 10 + (*C - L'0'), 32767);
        }
        // An empty field is ignored as well, so a user can delete the number and type a new one
        // without the selector jumping in between.
        if (Digits) {
          D_.InstancePanel().SetSelectorPosition(Position);
          AfterOp();
        }
        return 0;
      }
      if (Id >= Ids::FirstAction && (From == nullptr || Code == BN_CLICKED)) {
        ExecuteAction(Id, From == nullptr && Code == 1);  // 1: from the accelerator table
        return 0;
      }
      return 0;
    }
    case WM_VSCROLL:
      // The arrows of the up-down arrive as a scroll message. Its full position is asked for and
      // limited to 16 bits, the size in which the logic stores it.
      if (reinterpret_cast<HWND>(LParam) == CurrentSegmentUpDown_ && !Mirroring_) {
        D_.InstancePanel().SetSelectorPosition(
            std::clamp(static_cast<int>(SendMessageW(CurrentSegmentUpDown_, UDM_GETPOS32, 0, 0)),
                       -32768, 32767));
        AfterOp();
      }
      return 0;
    case WM_NOTIFY: {
      auto* Header = reinterpret_cast<NMHDR*>(LParam);
      if (Header->hwndFrom == WordListView_) return ListViewNotify(Header);
      return 0;
    }
    case WM_CONTEXTMENU: {
      HWND From = reinterpret_cast<HWND>(WParam);
      POINT At{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
      // Both coordinates are -1 when the menu was called with the keyboard. There is no mouse
      // position then, so the menu opens just inside the upper left corner of the control.
      if (At.x == -1 && At.y == -1) {
        RECT R{};
        GetWindowRect(From, &R);
        At = {R.left + 8, R.top + 8};
      }
      const TReviewActions& List = D_.MainActionList();
      // Each list has a menu of its own; a request from anywhere else in the dialog opens the main
      // one.
      const TPopupMenu& Menu = From == WordListView_      ? List.WordListPopup
                               : From == ExcludedListBox_ ? List.ExcludedPopup
                                                          : List.MainPopup;
      ShowPopup(Menu, At);
      return 0;
    }
    default:
      return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  }
}

LRESULT TReviewWindow::FrameMessage(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg != WM_COMMAND) {
    if (Msg == WM_CTLCOLORSTATIC || Msg == WM_CTLCOLORBTN)
      return DefWindowProcW(Hwnd, Msg, WParam, LParam);
    return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  }
  auto& F = D_.OptionsFrame();
  const int Id = LOWORD(WParam);
  // Buttons send other codes too, such as those for focus changes, and these must not run an
  // action.
  if (HIWORD(WParam) != BN_CLICKED) return 0;
  if (Id == Ids::ExpandButton) {
    F.ActionSettings().Execute();
  } else if (Id == Ids::ApplyButton) {
    F.ActionApply().Execute();
  } else if (Id == Ids::DefaultsButton) {
    // The click is checked against the logic's state, which can be newer than the button's.
    if (F.ActionSetDefaults().Enabled) F.ActionSetDefaults().Execute();
  } else if (Id >= Ids::CheckBox1 && Id < Ids::CheckBox1 + 6) {
    const int i = Id - Ids::CheckBox1;
    // The box has toggled itself before the click arrives, so the state read here is the new one.
    // SyncFrame corrects it afterwards if the logic decides otherwise.
    F.ClickCheckBox(i, SendMessageW(CheckBoxes_[i], BM_GETCHECK, 0, 0) == BST_CHECKED);
  }
  // The frame's actions are brought up to date before mirroring, so a click shows its effect on
  // the other buttons at once instead of at the next idle moment.
  F.FrameActionListUpdate();
  AfterOp();
  return 0;
}

LRESULT TReviewWindow::SplitterMessage(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZENS)));
      return TRUE;
    case WM_LBUTTONDOWN: {
      // With the mouse captured the drag goes on when the pointer leaves the splitter, which is
      // only four pixels high.
      SetCapture(Hwnd);
      POINT At{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
      // The position is measured in the panel that holds the splitter. In the splitter's own
      // coordinates it would change with each layout, since the splitter moves along with the
      // mouse.
      MapWindowPoints(Hwnd, MainPanel_, &At, 1);
      DragStart_ = At.y;
      DragHeight_ = SegmentPanelHeight_;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (DragStart_ >= 0 && GetCapture() == Hwnd) {
        POINT At{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
        MapWindowPoints(Hwnd, MainPanel_, &At, 1);
        // Moving up makes the instance panel higher: from a height of 139 at position 300, the
        // position 280 gives 139 - (280 - 300) = 159. It is computed from the start of the drag,
        // so rounding or limits don't add up; Layout limits the result.
        SegmentPanelHeight_ = DragHeight_ - (At.y - DragStart_);
        Layout();
        AfterOp();
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      // Releasing the capture sends WM_CAPTURECHANGED, which comes through here again; the mouse
      // is no longer captured then, so it isn't released twice. A capture taken away by another
      // window ends the drag as well.
      if (GetCapture() == Hwnd) ReleaseCapture();
      DragStart_ = -1;
      return 0;
    default:
      return DefWindowProcW(Hwnd, Msg, WParam, LParam);
  }
}

// ---- The modal loop ------------------------------------------------------------------------

void TReviewWindow::Idle() {
  // The modal loop calls this when no messages are waiting. The focus comes first, because the
  // actions depend on it, and the mirroring last, because it shows the result of both updates.
  if (!Shown_) {
    // The first idle moment comes once the window is on the screen.
    Shown_ = true;
    SetForegroundWindow(Form_);
  }
  ReconcileFocus();
  D_.MainActionListUpdate();
  D_.OptionsFrame().FrameActionListUpdate();
  AfterOp();
}

BOOL CALLBACK DisableOther(HWND Hwnd, LPARAM LParam) {
  // Every other window of the host's thread that takes input now.
  auto* List = reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(LParam);
  // Windows that are already disabled are not recorded, so they aren't enabled by mistake when the
  // review ends.
  if (Hwnd != List->first && IsWindowVisible(Hwnd) && IsWindowEnabled(Hwnd)) {
    EnableWindow(Hwnd, FALSE);
    List->second->push_back(Hwnd);
  }
  // TRUE goes on to the thread's next window.
  return TRUE;
}

std::int32_t TReviewWindow::RunModal(HWND Owner) {
  // Each action under the command its name has in the table the tests share.
  const std::vector<const TAction*> All = D_.MainActionList().Actions();
  // Starts with all entries null, then each action with a known name goes to the place of its
  // command number. This must be done before Build, whose controls and later messages use these
  // numbers.
  Actions_.assign(Ids::ActionCount, nullptr);
  for (const TAction* Action : All) {
    const int Command = Ids::Command(W(Action->Name));
    if (Command != 0) Actions_[static_cast<std::size_t>(Command - Ids::FirstAction)] = Action;
  }
  // Without a given owner the active window of this thread is used, so the dialog still stands
  // above the window the user came from; it can be null.
  if (Owner == nullptr) Owner = GetActiveWindow();
  if (!Build(Owner)) {
    Teardown();
    return 2;
  }
  // The font has to be set before the layout, and the layout gives the list its width before the
  // Sample column is fitted to it. AfterOp fills the controls before the window is first shown.
  ApplyFont();
  Layout();
  D_.ListView().RefitSampleColumn();
  AfterOp();

  // Centred on the owner, or on the screen's work area without one.
  RECT Window{}, Around{};
  GetWindowRect(Form_, &Window);
  if (Owner != nullptr && IsWindowVisible(Owner)) {
    GetWindowRect(Owner, &Around);
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &Around, 0);
  }
  const int Width = Window.right - Window.left, Height = Window.bottom - Window.top;
  // Half of the spare width goes to each side: an owner at 100 with a width of 1000 and a dialog
  // 600 wide give 100 + 200 = 300. Size, stacking order and activation stay as they are.
  SetWindowPos(Form_, nullptr, Around.left + (Around.right - Around.left - Width) / 2,
               Around.top + (Around.bottom - Around.top - Height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // The host's windows take no input while the review is open (the owner the base disables).
  std::pair<HWND, std::vector<HWND>*> Disable{Form_, &Disabled_};
  EnumThreadWindows(GetCurrentThreadId(), &DisableOther, reinterpret_cast<LPARAM>(&Disable));
  // The owner is taken out of the list and enabled again, because ShowModal handles it itself;
  // kept in the list it would be dealt with twice.
  Disabled_.erase(std::remove(Disabled_.begin(), Disabled_.end(), Owner), Disabled_.end());
  if (Owner != nullptr && !IsWindowEnabled(Owner)) EnableWindow(Owner, TRUE);

  Win::TModalOptions Modal;
  Modal.AcceleratorSource = &Accel_;  // the list shortcuts follow the focus
  // The lambda refers to this object, which stays alive because ShowModal returns only when the
  // loop has ended.
  Modal.OnIdle = [this] { Idle(); };
  std::int32_t Result = ShowModal(Owner, Modal);
  if (Result != 1) Result = 2;  // Cancel, Esc, the close box, or a loop ended otherwise

  // The host's windows are enabled before the dialog is destroyed. If they were still disabled,
  // Windows would have none of them to activate and could bring another program to the front. A
  // window closed in the meantime is skipped.
  for (HWND Hwnd : Disabled_) {
    if (IsWindow(Hwnd)) EnableWindow(Hwnd, TRUE);
  }
  Teardown();
  // The result is handed over after Teardown, when the logic no longer has a view and no message
  // of the window can interfere.
  D_.SetModalResult(Result);
  return Result;
}

// Environment comes first: it creates the font whose measurements the dialog logic uses, and
// RunModal shows the window with that same font. A RunModal without it ends as cancelled.
class TWin32ReviewRunner final : public IReviewRunner {
 public:
  TReviewEnvironment Environment() override {
    TReviewEnvironment E;
    E.Windows2000 = IsWindows2000();
    E.Windows6OrLater = WindowsVersionAtLeast(6, 0);
    HDC Screen = GetDC(nullptr);
    // Bits for each pixel times the number of planes, 32 times 1 on a usual screen. If the
    // screen's context isn't available, 32 is assumed.
    E.ColorDepth =
        Screen != nullptr ? GetDeviceCaps(Screen, BITSPIXEL) * GetDeviceCaps(Screen, PLANES) : 32;
    if (Screen != nullptr) ReleaseDC(nullptr, Screen);
    E.DesktopWidth = GetSystemMetrics(SM_CXSCREEN);
    E.DesktopHeight = GetSystemMetrics(SM_CYSCREEN);
    if (const auto* Version = Norvik::Common::ModuleVersionStrings())
      E.FileDescription = Version->FileDescription;
    Font_ = std::make_unique<TFormFont>();
    // A plain pointer: the runner keeps the font, so the runner must live as long as anything that
    // measures with it. A further call of Environment replaces the font and ends the earlier
    // pointer.
    E.Measurer = Font_.get();
    return E;
  }
  std::int32_t RunModal(TSpellerConfirmDialog& Dialog, void* Owner) override {
    if (!Font_) return 2;
    // The window lives for one review only, and its destructor takes down whatever is left if
    // RunModal is left by an exception.
    TReviewWindow Window(Dialog, *Font_);
    return Window.RunModal(static_cast<HWND>(Owner));
  }
  bool StoresDecisions() const override { return true; }

 private:
  std::unique_ptr<TFormFont> Font_;
};

}  // namespace

// The caller gets only the interface; the window, its font and the Windows types stay within this
// unit.
IReviewRunnerRef CreateReviewWindowRunner() { return std::make_shared<TWin32ReviewRunner>(); }
