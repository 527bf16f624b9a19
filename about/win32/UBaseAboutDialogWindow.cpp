/*
 * Shows the About dialog as a Win32 window of child controls and runs it modally. ShowAbout stores
 * the module's file name, builds a TAboutWindow and enters its modal loop. Build makes the frame,
 * fonts and controls and lets the logic object fill its fields from the system facts; Mirror then
 * copies those fields into the controls. After that, messages flow the other way: HandleMessage
 * turns clicks and tab changes into calls on the logic or a new ActiveSheet, and ShowActiveSheet
 * shows the controls whose ids lie in that sheet's range.
 */
#include "about/win32/UBaseAboutDialogWindow.h"

#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include <memory>
#include <vector>

#include "about/UBaseAboutBox.h"
#include "about/UMakerInfo.h"
#include "about/win32/UAboutSystemServices.h"
#include "about/win32/UBaseAboutDialogIds.h"
#include "platform/win32/Window.h"

namespace Norvik::Common {

namespace {

namespace Ids = AboutDialogIds;
using Platform::Win32::TControlDef;
using Platform::Win32::TFont;
using Platform::Win32::TWindow;

constexpr int ClientWidth = 402;
constexpr int ClientHeight = 350;
constexpr DWORD FormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// SS_NOPREFIX keeps an ampersand in a text as it is instead of underlining the next letter.
constexpr DWORD Label = SS_LEFT | SS_NOPREFIX;
constexpr DWORD RightLabel = SS_RIGHT | SS_NOPREFIX;
// A static control reports clicks only with SS_NOTIFY; without it STN_CLICKED would never reach
// HandleMessage.
constexpr DWORD Link = SS_LEFT | SS_NOPREFIX | SS_NOTIFY;

// Pixels at 96 dpi. The page control comes first and stays at the bottom of the z-order, so the
// sheets' controls lie on it.
constexpr TControlDef Controls[] = {
    {Ids::InfoPageControl, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS, 0, 64, 132, 330, 170, L""},
    // Earlier siblings lie on top: the icon before its panel, the panel before the strip.
    {Ids::ProgramIcon, L"STATIC", SS_ICON | SS_CENTERIMAGE | SS_REALSIZECONTROL, 0, 12, 12, 32, 32,
     L""},
    {Ids::IconPanel, L"STATIC", SS_LEFT | WS_CLIPSIBLINGS, WS_EX_STATICEDGE, 8, 8, 40, 40, L""},
    {Ids::LeftPanel, L"STATIC", SS_LEFT | WS_CLIPSIBLINGS, 0, 0, 0, 56, 310, L""},
    {Ids::Logo, L"STATIC", Label, 0, 64, 2, 330, 46, L""},
    {Ids::ProductName, L"STATIC", Label | SS_ENDELLIPSIS, 0, 64, 50, 330, 34, L"Title"},
    {Ids::Version, L"STATIC", Label, 0, 64, 88, 330, 15, L""},
    {Ids::Copyright, L"STATIC", Label, 0, 64, 106, 330, 15, L""},
    {Ids::Bevel1, L"STATIC", SS_ETCHEDHORZ, 0, 64, 125, 330, 2, L""},

    // SystemSheet
    {Ids::ProcessorLabel, L"STATIC", Label, 0, 76, 164, 306, 15, L""},
    {Ids::WinVerLabel, L"STATIC", Label, 0, 76, 182, 306, 15, L""},
    {Ids::TotalHeading, L"STATIC", RightLabel, 0, 196, 206, 84, 15, L"Total"},
    {Ids::AvailableHeading, L"STATIC", RightLabel, 0, 290, 206, 84, 15, L"Available"},
    {Ids::PhysMemCaption, L"STATIC", Label, 0, 76, 226, 118, 15, L"Physical memory (Kb):"},
    {Ids::PagingFileCaption, L"STATIC", Label, 0, 76, 244, 118, 15, L"Paging file (Kb):"},
    {Ids::PhysMemLabel, L"STATIC", RightLabel, 0, 196, 226, 84, 15, L"888.888"},
    {Ids::PhysAvailLabel, L"STATIC", RightLabel, 0, 290, 226, 84, 15, L"888.888"},
    {Ids::PagingFileLabel, L"STATIC", RightLabel, 0, 196, 244, 84, 15, L"888.888"},
    {Ids::PagingAvailLabel, L"STATIC", RightLabel, 0, 290, 244, 84, 15, L"888.888"},
    {Ids::SystemInfoButton, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, 274, 268, 100, 25,
     L"&System Info..."},

    // NorvikSheet
    {Ids::EMailCaption, L"STATIC", Label, 0, 76, 166, 56, 15, L"e-mail:"},
    {Ids::WebCaption, L"STATIC", Label, 0, 76, 186, 56, 15, L"Web:"},
    {Ids::PhoneCaption, L"STATIC", Label, 0, 76, 206, 56, 15, L"Phone:"},
    {Ids::FaxCaption, L"STATIC", Label, 0, 76, 226, 56, 15, L"Fax:"},
    {Ids::AddressCaption, L"STATIC", Label, 0, 76, 246, 56, 15, L"Address:"},
    {Ids::EMailLabel, L"STATIC", Link, 0, 136, 166, 246, 15, L""},
    {Ids::WebPageLabel, L"STATIC", Link, 0, 136, 186, 246, 15, L""},
    {Ids::PhoneLabel, L"STATIC", Label, 0, 136, 206, 246, 15, L""},
    {Ids::FaxLabel, L"STATIC", Label, 0, 136, 226, 246, 15, L""},
    {Ids::Address1Label, L"STATIC", Link, 0, 136, 246, 246, 15, L""},
    {Ids::Address2Label, L"STATIC", Link, 0, 136, 264, 246, 15, L""},

    // CommentsSheet
    {Ids::DefCommentStatic, L"STATIC", Label, 0, 76, 166, 306, 126, L""},

    {Ids::ButtonsPanel, L"STATIC", SS_ETCHEDHORZ, 0, 0, 310, 402, 2, L""},
    {Ids::OkButton, L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 318, 318, 75, 25, L"OK"},
};

// wchar_t has 16 bits on Windows, so the cast changes no data. The pointer is valid only while
// Text lives unchanged.
const wchar_t* W(const std::u16string& Text) {
  return reinterpret_cast<const wchar_t*>(Text.c_str());
}

// A font by its height in pixels at 96 dpi (the character cell, as a form's font height).
TFont PixelFont(const wchar_t* Face, int Pixels, int Dpi, int Weight, bool Underline) {
  return TFont(CreateFontW(Platform::Win32::Scale(Pixels, Dpi), 0, 0, 0, Weight, FALSE,
                           Underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Face));
}

// First to Last is an inclusive id range, so the ids of a sheet must stay contiguous in
// AboutDialogIds, and a new control belongs inside its sheet's range.
struct TSheet {
  TAboutSheet Sheet;
  const wchar_t* Caption;
  int First, Last;
};

// The order here is the order of the tabs. The range 0 to -1 is empty, so the Author sheet has no
// controls to show or hide.
constexpr TSheet Sheets[] = {
    {TAboutSheet::SystemSheet, L"System Info", Ids::SystemSheetFirst, Ids::SystemSheetLast},
    {TAboutSheet::NorvikSheet, L"Contact Us", Ids::NorvikSheetFirst, Ids::NorvikSheetLast},
    {TAboutSheet::AuthorSheet, L"Author", 0, -1},
    {TAboutSheet::CommentsSheet, L"Comments", Ids::CommentsSheetFirst, Ids::CommentsSheetLast},
};

// Decides the blue text and the hand cursor. The underline is set in Build and the click is
// dispatched under WM_COMMAND, so a new link needs those places as well.
bool IsLink(int Id) {
  return Id == Ids::EMailLabel || Id == Ids::WebPageLabel || Id == Ids::Address1Label ||
         Id == Ids::Address2Label;
}

class TAboutWindow final : public TWindow {
 public:
  TBaseAboutDialog Logic;

  // Returns false when the window or its controls cannot be created; the destructor then releases
  // whatever was made.
  bool Build(HWND Owner, bool CentreOnDesktop) {
    // The window does not exist yet, so the screen's dpi sizes the frame: at 144 dpi the 402 by
    // 350 client area becomes 603 by 525.
    const SIZE Frame = Platform::Win32::FrameSize(
        Platform::Win32::Scale(ClientWidth, Platform::Win32::ScreenDpi()),
        Platform::Win32::Scale(ClientHeight, Platform::Win32::ScreenDpi()), FormStyle, FormExStyle);
    POINT At = Platform::Win32::CentredOnScreen(Frame);
    RECT OwnerRect;
    // The screen centre computed above stays when the flag asks for it, when there is no owner, or
    // when the owner's rectangle cannot be read.
    if (!CentreOnDesktop && Owner && GetWindowRect(Owner, &OwnerRect)) {
      // An owner from 100 to 900 and a frame 410 wide give 100 + (800 - 410) / 2 = 295. A frame
      // wider than the owner sticks out evenly on both sides.
      At = {OwnerRect.left + (OwnerRect.right - OwnerRect.left - Frame.cx) / 2,
            OwnerRect.top + (OwnerRect.bottom - OwnerRect.top - Frame.cy) / 2};
    }
    if (!Create({Ids::ClassName}, {W(Logic.Caption), FormStyle, FormExStyle, At.x, At.y, Frame.cx,
                                   Frame.cy, Owner})) {
      return false;
    }
    FixFrameSize(Frame);
    const int Dpi = this->Dpi();
    Normal_ = TFont::Create(L"Tahoma", 8, Dpi);
    Bold_ = TFont::Create(L"Tahoma", 8, Dpi, true);
    Underlined_ = PixelFont(L"Tahoma", 13, Dpi, FW_NORMAL, true);
    LogoFont_ =
        PixelFont(MakerInfo::LogoFontFace, MakerInfo::LogoFontHeight, Dpi, FW_NORMAL, false);
    TitleFont_ = PixelFont(L"Tahoma", 29, Dpi, FW_NORMAL, false);
    if (!Platform::Win32::CreateControls(Handle(), Controls, Dpi, Normal_.Handle())) return false;
    // Earlier siblings lie above later ones, so the page control, created first, would otherwise
    // cover the controls of its sheets.
    SetWindowPos(Item(Ids::InfoPageControl), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetFont(Ids::Logo, LogoFont_);
    SetFont(Ids::ProductName, TitleFont_);
    SetFont(Ids::Version, Bold_);
    SetFont(Ids::Copyright, Bold_);
    for (int Id : {static_cast<int>(Ids::TotalHeading), static_cast<int>(Ids::AvailableHeading),
                   static_cast<int>(Ids::EMailLabel), static_cast<int>(Ids::WebPageLabel),
                   static_cast<int>(Ids::Address1Label), static_cast<int>(Ids::Address2Label)}) {
      SetFont(Id, Underlined_);
    }
    Icon_ = static_cast<HICON>(LoadImageW(Platform::Win32::ThisModule(), L"MAINICON", IMAGE_ICON,
                                          32, 32, LR_DEFAULTCOLOR));
    if (Icon_)
      SendMessageW(Item(Ids::ProgramIcon), STM_SETICON, reinterpret_cast<WPARAM>(Icon_), 0);

    // The order matters: FormCreate fills the fields that Mirror copies and FitProductName
    // measures. Until the sheet brush exists, the colour messages fall back on the default
    // handling.
    Logic.FormCreate(GatherSystemFacts());
    Mirror();
    FitProductName();
    SheetBrush_ = CreateSolidBrush(SheetColor());
    // A system colour brush belongs to the system, so the destructor leaves it alone, unlike
    // SheetBrush_.
    StripBrush_ = GetSysColorBrush(COLOR_BTNSHADOW);
    return true;
  }

  ~TAboutWindow() override {
    // The window goes first, while the icon, the brush and the font members its controls use still
    // exist.
    Destroy();
    if (Icon_) DestroyIcon(Icon_);
    if (SheetBrush_) DeleteObject(SheetBrush_);
  }

 protected:
  LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override {
    switch (Msg) {
      case WM_COMMAND: {
        const int Id = LOWORD(wParam);
        const int Code = HIWORD(wParam);
        TWin32SystemServices System(Handle());
        // IDOK has the same value as OkButton, so a click on the button arrives here; IDCANCEL has
        // no control of its own.
        if (Id == IDOK || Id == IDCANCEL) {
          // OK is the default and the cancel button alike.
          EndModal(1);
          return 0;
        }
        if (Id == Ids::SystemInfoButton && Code == BN_CLICKED) {
          Logic.SystemInfoButtonClick(System);
          return 0;
        }
        // STN_CLICKED and BN_CLICKED are both 0, so this test must follow the button's, or it
        // would swallow the System Info click.
        if (Code == STN_CLICKED) {
          if (Id == Ids::EMailLabel) Logic.EMailLabelClick(System);
          if (Id == Ids::WebPageLabel) Logic.WebPageLabelClick(System);
          if (Id == Ids::Address1Label || Id == Ids::Address2Label) Logic.AddressLabelClick(System);
          return 0;
        }
        break;
      }
      case WM_NOTIFY: {
        const auto* Header = reinterpret_cast<const NMHDR*>(lParam);
        // TCM_SETCURSEL sends no TCN_SELCHANGE, so the selection made in ShowActiveSheet does not
        // lead back here.
        if (Header && Header->idFrom == Ids::InfoPageControl && Header->code == TCN_SELCHANGE) {
          const auto Index =
              static_cast<int>(SendMessageW(Item(Ids::InfoPageControl), TCM_GETCURSEL, 0, 0));
          // The index counts tabs, not entries of Sheets. With the Author sheet hidden and the
          // Comments sheet shown, tab 2 is Comments, while Sheets[2] is Author. No selection gives
          // -1, which is ignored.
          if (Index >= 0 && Index < static_cast<int>(Tabs_.size())) {
            Logic.ActiveSheet = Tabs_[static_cast<std::size_t>(Index)];
            ShowActiveSheet();
          }
          return 0;
        }
        break;
      }
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN: {
        const int Id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        auto* Dc = reinterpret_cast<HDC>(wParam);
        if (Id == Ids::LeftPanel) return reinterpret_cast<LRESULT>(StripBrush_);
        // The range runs from 200 to 400 and so takes in the controls of every sheet, while the
        // header controls and the OK button lie below it.
        const bool OnSheet = Id >= Ids::SystemSheetFirst && Id <= Ids::CommentsSheetLast;
        if (Id == Ids::Logo) SetTextColor(Dc, MakerInfo::LogoColor);
        if (IsLink(Id)) SetTextColor(Dc, RGB(0, 0, 255));
        if (OnSheet && SheetBrush_) {
          // The returned brush fills the control, but the cells behind the letters take the
          // background colour of the DC; both must match or the text stands in blocks.
          SetBkColor(Dc, SheetColor_);
          return reinterpret_cast<LRESULT>(SheetBrush_);
        }
        if (Id == Ids::Logo) {
          SetBkColor(Dc, GetSysColor(COLOR_BTNFACE));
          return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
      }
      case WM_SETCURSOR:
        if (IsLink(GetDlgCtrlID(reinterpret_cast<HWND>(wParam)))) {
          SetCursor(LoadCursorW(nullptr, IDC_HAND));
          // TRUE ends the processing of the message, so default handling does not put the arrow
          // back.
          return TRUE;
        }
        break;
      case WM_CLOSE:
        EndModal(1);
        return 0;
      default:
        break;
    }
    return TWindow::HandleMessage(Msg, wParam, lParam);
  }

 private:
  HWND Item(int Id) const { return GetDlgItem(Handle(), Id); }

  void SetFont(int Id, const TFont& Font) {
    // Without a font of its own the control keeps the normal one it was created with.
    if (Font.Handle())
      SendMessageW(Item(Id), WM_SETFONT, reinterpret_cast<WPARAM>(Font.Handle()), TRUE);
  }

  void SetText(int Id, const std::u16string& Text) { SetWindowTextW(Item(Id), W(Text)); }

  // The logic's texts and visible states into the controls.
  void Mirror() {
    // The placeholder texts in Controls, such as 888.888, are replaced from here on.
    SetText(Ids::Logo, Logic.Logo);
    SetText(Ids::ProductName, Logic.ProductName);
    SetText(Ids::Version, Logic.Version);
    SetText(Ids::Copyright, Logic.Copyright);
    SetText(Ids::ProcessorLabel, Logic.ProcessorLabel);
    SetText(Ids::WinVerLabel, Logic.WinVerLabel);
    SetText(Ids::PhysMemLabel, Logic.PhysMemLabel);
    SetText(Ids::PhysAvailLabel, Logic.PhysAvailLabel);
    SetText(Ids::PagingFileLabel, Logic.PagingFileLabel);
    SetText(Ids::PagingAvailLabel, Logic.PagingAvailLabel);
    SetText(Ids::EMailLabel, Logic.EMailLabel);
    SetText(Ids::WebPageLabel, Logic.WebPageLabel);
    SetText(Ids::PhoneLabel, Logic.PhoneLabel);
    SetText(Ids::FaxLabel, Logic.FaxLabel);
    SetText(Ids::Address1Label, Logic.Address1Label);
    SetText(Ids::Address2Label, Logic.Address2Label);
    SetText(Ids::DefCommentStatic, Logic.DefCommentStatic);

    // One tab per sheet that is shown.
    HWND Pages = Item(Ids::InfoPageControl);
    // Tabs and Tabs_ are emptied together and refilled in step, so that tab i stands for Tabs_[i].
    SendMessageW(Pages, TCM_DELETEALLITEMS, 0, 0);
    Tabs_.clear();
    for (const TSheet& Sheet : Sheets) {
      if (Sheet.Sheet == TAboutSheet::AuthorSheet && !Logic.AuthorSheetVisible) continue;
      if (Sheet.Sheet == TAboutSheet::CommentsSheet && !Logic.CommentsSheetVisible) continue;
      TCITEMW Tab{};
      Tab.mask = TCIF_TEXT;
      Tab.pszText = const_cast<wchar_t*>(Sheet.Caption);
      SendMessageW(Pages, TCM_INSERTITEMW, Tabs_.size(), reinterpret_cast<LPARAM>(&Tab));
      Tabs_.push_back(Sheet.Sheet);
    }
    ShowActiveSheet();
  }

  // The sheets' controls are siblings of the page control, not its children, so changing the tab
  // does not switch them; this loop does.
  void ShowActiveSheet() {
    HWND Pages = Item(Ids::InfoPageControl);
    for (std::size_t i = 0; i < Tabs_.size(); ++i) {
      if (Tabs_[i] == Logic.ActiveSheet) SendMessageW(Pages, TCM_SETCURSEL, i, 0);
    }
    for (const TSheet& Sheet : Sheets) {
      const bool Shown = Sheet.Sheet == Logic.ActiveSheet;
      for (int Id = Sheet.First; Id <= Sheet.Last; ++Id) {
        bool Visible = Shown;
        // The comment text has a visibility of its own, which counts only while its sheet is the
        // active one.
        if (Id == Ids::DefCommentStatic) Visible = Shown && Logic.DefCommentStaticVisible;
        ShowWindow(Item(Id), Visible ? SW_SHOWNA : SW_HIDE);
      }
    }
    InvalidateRect(Handle(), nullptr, TRUE);
  }

  // The title in its 29-pixel font when it fits the width, else a little smaller until it does, so
  // a long product name is read whole.
  void FitProductName() {
    HWND Title = Item(Ids::ProductName);
    RECT Box{};
    GetClientRect(Title, &Box);
    HDC Dc = GetDC(Title);
    // A title that first fits at 24 pixels fails at 29 to 25 and takes 24. At 16 the font is taken
    // even if the text is too wide, and SS_ENDELLIPSIS shortens it.
    for (int Pixels = 29; Pixels >= 16; --Pixels) {
      TFont Font = PixelFont(L"Tahoma", Pixels, Dpi(), FW_NORMAL, false);
      if (!Font.Handle()) break;
      HGDIOBJ Old = SelectObject(Dc, Font.Handle());
      SIZE Extent{};
      const auto Length = static_cast<int>(Logic.ProductName.size());
      GetTextExtentPoint32W(Dc, W(Logic.ProductName), Length, &Extent);
      // A font must not be deleted while selected into a DC, and Font may go at the end of this
      // pass.
      SelectObject(Dc, Old);
      const bool Fits = Extent.cx <= Box.right;
      if (Fits || Pixels == 16) {
        TitleFont_ = std::move(Font);
        SetFont(Ids::ProductName, TitleFont_);
        break;
      }
    }
    ReleaseDC(Title, Dc);
  }

  // The colour the page control gives its sheets (a theme may make it other than the form's),
  // read from the control's own drawing, so the sheets' texts sit on it seamlessly.
  COLORREF SheetColor() {
    SheetColor_ = GetSysColor(COLOR_BTNFACE);
    HWND Pages = Item(Ids::InfoPageControl);
    RECT Client{};
    GetClientRect(Pages, &Client);
    // In a very small control the sample point, 6 pixels above the bottom, could fall outside; the
    // button face colour is used then.
    if (Client.right < 8 || Client.bottom < 8) return SheetColor_;
    HDC Screen = GetDC(Pages);
    HDC Memory = CreateCompatibleDC(Screen);
    // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and would yield
    // one without colours.
    HBITMAP Bitmap = CreateCompatibleBitmap(Screen, Client.right, Client.bottom);
    HGDIOBJ Old = SelectObject(Memory, Bitmap);
    SendMessageW(Pages, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Memory),
                 PRF_CLIENT | PRF_ERASEBKGND);
    // For a client area of 330 by 170 this reads the point (165, 164), low in the sheet and away
    // from the tabs at the top.
    const COLORREF Pixel = GetPixel(Memory, Client.right / 2, Client.bottom - 6);
    SelectObject(Memory, Old);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    ReleaseDC(Pages, Screen);
    if (Pixel != CLR_INVALID) SheetColor_ = Pixel;
    return SheetColor_;
  }

  // Controls do not own the fonts they are given, so these must live as long as the window.
  TFont Normal_, Bold_, Underlined_, LogoFont_, TitleFont_;
  HBRUSH SheetBrush_ = nullptr;
  HBRUSH StripBrush_ = nullptr;
  COLORREF SheetColor_ = 0;
  HICON Icon_ = nullptr;
  std::vector<TAboutSheet> Tabs_;
};

}  // namespace

int ShowAbout(HWND Owner, unsigned char Options, const std::u16string& FileName) {
  // Set ahead of Build, which is not given the file name.
  AboutModuleFileName() = FileName;
  // Registers the tab control's window class, which CreateControls needs for the page control.
  INITCOMMONCONTROLSEX Init{sizeof(Init), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&Init);
  // The dialog lives for the modal loop; it goes, with its window, before the owner continues.
  auto Window = std::make_unique<TAboutWindow>();
  if (!Window->Build(Owner, (Options & AboutCentreOnDesktop) != 0)) return 0;
  return Window->ShowModal(Owner, {});
}

}  // namespace Norvik::Common
