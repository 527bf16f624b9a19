// The review dialog's layout: the font size that Ctrl+B and Ctrl+S change between 8 and 14 points
// and the layout that follows it, the splitter above the instance panel, and a very long segment
// in the instance panel.

#include <windows.h>
// commctrl.h and richedit.h need the declarations of windows.h.
#include <commctrl.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "tests/win32/ReviewDialogDriver.h"

namespace {

using namespace ReviewDialogDriver;

int ScreenDpi() {
  HDC Screen = GetDC(nullptr);
  const int Dpi = GetDeviceCaps(Screen, LOGPIXELSY);
  ReleaseDC(nullptr, Screen);
  return Dpi;
}

LOGFONTW FontOf(HWND Control) {
  LOGFONTW Font{};
  auto Handle = reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0));
  if (Handle != nullptr) GetObjectW(Handle, sizeof(Font), &Font);
  return Font;
}

// Width and height of a text in a control's font.
SIZE Measure(HWND Control, const std::wstring& Text) {
  HDC Dc = GetDC(Control);
  HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0)));
  SIZE Size{};
  GetTextExtentPoint32W(Dc, Text.c_str(), static_cast<int>(Text.size()), &Size);
  TEXTMETRICW Metrics{};
  GetTextMetricsW(Dc, &Metrics);
  Size.cy = Metrics.tmHeight;
  SelectObject(Dc, Old);
  ReleaseDC(Control, Dc);
  return Size;
}

// The layout that follows a font change, at Points.
void ExpectLayout(HWND Form, int Points, int ListBottom) {
  SCOPED_TRACE(Points);
  HWND Panel = FindControl(Form, Ids::WordListPanel);
  HWND List = FindControl(Form, Ids::WordListView);
  const LOGFONTW Font = FontOf(List);
  EXPECT_EQ(Font.lfHeight, -MulDiv(Points, ScreenDpi(), 72));

  // The options frame is as high as its top strip, the unfold button two lines of padding more
  // than the label's font.
  HWND Label1 = FindControl(Form, Ids::Label1);
  const RECT Frame = RectIn(FindControl(Form, Ids::OptionsFrame), Panel);
  const RECT Top = RectIn(FindControl(Form, Ids::TopPanel), Panel);
  const RECT Expand = RectIn(FindControl(Form, Ids::ExpandButton), Panel);
  const int Line = Measure(FindControl(Form, Ids::SettingsLabel), L"X").cy;
  EXPECT_EQ(Height(Expand), Line + 8);
  EXPECT_EQ(Height(Top), Height(Expand) + 1);
  EXPECT_EQ(Height(Frame), Height(Top));

  // Both lists start 3 pixels below the label, their bottoms stay; the arrow buttons follow.
  const RECT L1 = RectIn(Label1, Panel);
  EXPECT_EQ(L1.top, Frame.bottom + 8);
  EXPECT_EQ(Height(L1), Measure(Label1, L"X").cy);
  EXPECT_EQ(RectIn(FindControl(Form, Ids::ExcludedLabel), Panel).top, L1.top);
  const RECT Left = RectIn(List, Panel);
  const RECT Right = RectIn(FindControl(Form, Ids::ExcludedListBox), Panel);
  EXPECT_EQ(Left.top, L1.bottom + 3);
  EXPECT_EQ(Right.top, Left.top);
  EXPECT_EQ(Left.bottom, ListBottom);
  EXPECT_EQ(Right.bottom, ListBottom);
  const RECT Discard = RectIn(ActionButton(Form, L"ActionDiscardSelection"), Panel);
  const RECT DiscardMenu = RectIn(ActionButton(Form, L"ActionDiscardMenu"), Panel);
  const RECT Accept = RectIn(ActionButton(Form, L"ActionAcceptSelection"), Panel);
  const RECT AcceptMenu = RectIn(ActionButton(Form, L"ActionAcceptMenu"), Panel);
  EXPECT_EQ(Discard.top, Left.top);
  EXPECT_EQ(DiscardMenu.top, Left.top);
  EXPECT_EQ(Accept.top, Discard.top + 32);
  EXPECT_EQ(AcceptMenu.top, Accept.top);

  // The right list's caption: the short one when the long one is wider than the list.
  HWND ExcludedLabel = FindControl(Form, Ids::ExcludedLabel);
  const bool Wide = Measure(ExcludedLabel, L"Real Misspellings").cx > Width(Right);
  EXPECT_EQ(Text(ExcludedLabel), Wide ? L"&Misspellings" : L"Real &Misspellings");

  // The selector row: the edit 8 pixels right of its label, the up-down beside it, the count 8
  // further; the two rich edits share the rest of the panel, 10 pixels apart.
  HWND Segment = FindControl(Form, Ids::SegmentPanel);
  HWND Label3 = FindControl(Form, Ids::Label3);
  const RECT L3 = RectIn(Label3, Segment);
  const RECT Edit = RectIn(FindControl(Form, Ids::CurrentSegmentEdit), Segment);
  const RECT UpDown = RectIn(FindControl(Form, Ids::CurrentSegmentUpDown), Segment);
  const RECT Count = RectIn(FindControl(Form, Ids::SegmentCountLabel), Segment);
  EXPECT_EQ(Edit.left, L3.left + Measure(Label3, L"Instance").cx + 8);
  EXPECT_EQ(UpDown.left, Edit.right);
  EXPECT_EQ(Count.left, Edit.left + Width(Edit) + Width(UpDown) + 8);
  RECT Client{};
  GetClientRect(Segment, &Client);
  const int Y = Edit.top + Height(Edit) + 6;
  const int H = (Client.bottom - Y) / 2 - 10;
  const RECT Source = RectIn(FindControl(Form, Ids::SourceSegmentEdit), Segment);
  const RECT Target = RectIn(FindControl(Form, Ids::TargetSegmentEdit), Segment);
  EXPECT_EQ(Source.top, Y);
  EXPECT_EQ(Height(Source), H);
  EXPECT_EQ(Target.top, Y + H + 10);
  EXPECT_EQ(Height(Target), H);
  // The rich edits write in the form's font.
  for (int Id : {Ids::SourceSegmentEdit, Ids::TargetSegmentEdit}) {
    CHARFORMAT2W Format{};
    Format.cbSize = sizeof(Format);
    SendMessageW(FindControl(Form, Id), EM_GETCHARFORMAT, SCF_DEFAULT,
                 reinterpret_cast<LPARAM>(&Format));
    EXPECT_EQ(Format.yHeight, Points * 20) << Id;
    EXPECT_EQ(std::wstring(Format.szFaceName), std::wstring(Font.lfFaceName)) << Id;
  }
}

int FontPoints(HWND Form, int Around) {
  const LONG Height = FontOf(FindControl(Form, Ids::WordListView)).lfHeight;
  for (int Points = Around - 8; Points <= Around + 8; ++Points)
    if (Height == -MulDiv(Points, ScreenDpi(), 72)) return Points;
  return 0;
}

// The enabled state of an entry of the form's own context menu.
bool MainMenuEnables(HWND Form, const std::wstring& Caption) {
  HWND Segment = FindControl(Form, Ids::SegmentPanel);
  RECT R{};
  GetWindowRect(Segment, &R);
  PostMessageW(Segment, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Segment),
               MAKELPARAM(R.left + 20, R.top + 20));
  bool Enabled = false;
  HWND Menu = WaitForMenu();
  if (Menu != nullptr) {
    for (const TMenuEntry& Entry : WithoutShortcuts(MenuEntries(Menu)))
      if (Entry.Caption == Caption) Enabled = Entry.Enabled;
  }
  EXPECT_TRUE(CloseMenus(Form));
  return Enabled;
}

TEST_F(ReviewDialog, FontSizeFollowsCtrlBAndCtrlSBetweenEightAndFourteen) {
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        // 10 points once the dialog is active.
        EXPECT_TRUE(WaitUntil([&] { return FontPoints(Form, 10) == 10; }));
        const int ListBottom =
            RectIn(FindControl(Form, Ids::WordListView), FindControl(Form, Ids::WordListPanel))
                .bottom;
        ExpectLayout(Form, 10, ListBottom);
        bool SawShortCaption = false;
        for (int Expected : {11, 12, 13, 14, 14}) {
          Press(Form, 'B', true);
          EXPECT_TRUE(WaitUntil([&] { return FontPoints(Form, Expected) == Expected; }));
          Sleep(100);
          EXPECT_EQ(FontPoints(Form, Expected), Expected);
          ExpectLayout(Form, Expected, ListBottom);
          SawShortCaption |= Text(FindControl(Form, Ids::ExcludedLabel)) == L"&Misspellings";
        }
        EXPECT_FALSE(MainMenuEnables(Form, L"Enlarge Font"));
        EXPECT_TRUE(MainMenuEnables(Form, L"Reduce Font"));
        for (int Expected : {13, 12, 11, 10, 9, 8, 8}) {
          Press(Form, 'S', true);
          EXPECT_TRUE(WaitUntil([&] { return FontPoints(Form, Expected) == Expected; }));
          Sleep(100);
          EXPECT_EQ(FontPoints(Form, Expected), Expected);
          ExpectLayout(Form, Expected, ListBottom);
        }
        EXPECT_TRUE(MainMenuEnables(Form, L"Enlarge Font"));
        EXPECT_FALSE(MainMenuEnables(Form, L"Reduce Font"));
        EXPECT_TRUE(SawShortCaption) << "the long caption was always narrower than the list";
        EXPECT_EQ(Text(FindControl(Form, Ids::ExcludedLabel)), L"Real &Misspellings");

        // Activated again, the dialog is back at 10 points.
        SendMessageW(Form, WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_TRUE(WaitUntil([&] { return FontPoints(Form, 10) == 10; }));
        ExpectLayout(Form, 10, ListBottom);
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

// Drags the splitter by Dy pixels with the mouse, in steps, as the mouse reports it to the
// window that captured it.
void DragSplitter(HWND Splitter, int Dy) {
  // In the parent panel's coordinates, not the screen's: the window manager may still move the
  // form while the drag goes on.
  HWND Parent = GetParent(Splitter);
  const RECT R = RectIn(Splitter, Parent);
  const POINT Start{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  auto At = [Splitter, Parent](POINT InParent) {
    MapWindowPoints(Parent, Splitter, &InParent, 1);
    return MAKELPARAM(InParent.x, InParent.y);
  };
  SendMessageW(Splitter, WM_LBUTTONDOWN, MK_LBUTTON, At(Start));
  for (int Step = 1; Step <= 4; ++Step) {
    const POINT P{Start.x, Start.y + Dy * Step / 4};
    SendMessageW(Splitter, WM_MOUSEMOVE, MK_LBUTTON, At(P));
  }
  SendMessageW(Splitter, WM_LBUTTONUP, 0, At(POINT{Start.x, Start.y + Dy}));
}

TEST_F(ReviewDialog, SplitterKeepsAtLeast120PixelsOnEachSide) {
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        HWND Main = FindControl(Form, Ids::MainPanel);
        HWND Splitter = FindControl(Form, Ids::MainSplitter);
        HWND Words = FindControl(Form, Ids::WordListPanel);
        HWND Segment = FindControl(Form, Ids::SegmentPanel);
        RECT Client{};
        GetClientRect(Main, &Client);
        auto Expect = [&](int SegmentHeight) {
          const RECT W = RectIn(Words, Main), S = RectIn(Splitter, Main), P = RectIn(Segment, Main);
          EXPECT_EQ(Height(P), SegmentHeight);
          EXPECT_EQ(P.bottom, Client.bottom);
          EXPECT_EQ(S.top, W.bottom);
          EXPECT_EQ(P.top, S.bottom);
          EXPECT_EQ(W.top, 0);
          // The rich edits share the panel's new height.
          const RECT Edit = RectIn(FindControl(Form, Ids::CurrentSegmentEdit), Segment);
          const int Y = Edit.top + Height(Edit) + 6;
          EXPECT_EQ(Height(RectIn(FindControl(Form, Ids::TargetSegmentEdit), Segment)),
                    (SegmentHeight - Y) / 2 - 10);
        };
        Expect(139);  // the design height
        DragSplitter(Splitter, -60);
        Expect(199);
        DragSplitter(Splitter, 25);
        Expect(174);
        DragSplitter(Splitter, 2000);
        Expect(120);
        DragSplitter(Splitter, -3000);
        EXPECT_EQ(Height(RectIn(Words, Main)), 120);
        const int Tallest = Height(RectIn(Segment, Main));
        EXPECT_GT(Tallest, 400);
        // With the button up the mouse moves nothing.
        SendMessageW(Splitter, WM_MOUSEMOVE, 0, MAKELPARAM(5, 200));
        EXPECT_EQ(Height(RectIn(Segment, Main)), Tallest);

        // The smallest window still has 120 pixels on each side of the splitter.
        MINMAXINFO Limits{};
        SendMessageW(Form, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Limits));
        EXPECT_EQ(Limits.ptMinTrackSize.x, 540);
        EXPECT_EQ(Limits.ptMinTrackSize.y, 360);
        SetWindowPos(Form, nullptr, 0, 0, 540, 360, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_GE(Height(RectIn(Words, Main)), 120);
        EXPECT_GE(Height(RectIn(Segment, Main)), 120);
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

std::wstring WholeText(HWND Edit) {
  std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Edit)) + 1, L'\0');
  Text.resize(
      static_cast<std::size_t>(GetWindowTextW(Edit, Text.data(), static_cast<int>(Text.size()))));
  return Text;
}

bool MarkedAt(HWND Edit, LONG Start, LONG Length) {
  CHARRANGE Range{Start, Start + Length};
  SendMessageW(Edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&Range));
  CHARFORMAT2W Format{};
  Format.cbSize = sizeof(Format);
  SendMessageW(Edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&Format));
  return (Format.dwMask & CFM_BOLD) != 0 && (Format.dwEffects & CFE_BOLD) != 0 &&
         (Format.dwMask & CFM_COLOR) != 0 && Format.crTextColor == RGB(255, 0, 0);
}

// A segment of a hundred thousand characters: the panel shows an excerpt around the word,
// marked as shortened at both cuts, at once.
TEST_F(ReviewDialog, VeryLongSegmentShowsAnExcerptAroundTheWord) {
  std::u16string Source, Target;
  while (Source.size() < 100000) Source += u"izvorno besedilo ";
  while (Target.size() < 50000) Target += u"qwerzx ";
  Target += u"blorfik";
  while (Target.size() < 100000) Target += u" qwerzx";
  const std::vector<TSegment> Long = {{Source, Target}, {u"b", u"mizza stoji"}};
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        HWND Edit = FindControl(Form, Ids::TargetSegmentEdit);
        HWND SourceEdit = FindControl(Form, Ids::SourceSegmentEdit);
        SelectLeft(Form, {L"blorfik"});
        EXPECT_TRUE(WaitUntil([&] {
          const std::wstring T = WholeText(Edit);
          return T.find(L"blorfik") != std::wstring::npos && T.size() < 5000;
        }));
        const std::wstring Excerpt = WholeText(Edit);
        EXPECT_EQ(Excerpt.rfind(L"[\u2026] qwerzx", 0), 0u);
        EXPECT_EQ(Excerpt.substr(Excerpt.size() - 10), L"qwerzx [\u2026]");
        const auto Word = static_cast<LONG>(Excerpt.find(L"blorfik"));
        EXPECT_TRUE(MarkedAt(Edit, Word, 7));
        EXPECT_FALSE(MarkedAt(Edit, Word - 7, 6));
        const std::wstring From = WholeText(SourceEdit);
        EXPECT_EQ(From.rfind(L"izvorno besedilo", 0), 0u);
        EXPECT_EQ(From.substr(From.size() - 4), L" [\u2026]");
        EXPECT_LT(From.size(), 5000u);

        // The other word: its first occurrence is at the start, every one inside is marked.
        SelectLeft(Form, {L"qwerzx"});
        EXPECT_TRUE(WaitUntil([&] { return WholeText(Edit).rfind(L"qwerzx qwerzx", 0) == 0; }));
        const std::wstring Start = WholeText(Edit);
        EXPECT_TRUE(MarkedAt(Edit, 0, 6));
        EXPECT_TRUE(MarkedAt(Edit, static_cast<LONG>(Start.size()) - 10, 6));
        EXPECT_EQ(Text(FindControl(Form, Ids::SegmentCountLabel)).substr(0, 3), L"of ");
        Click(Form, Ids::CancelButton);
      },
      Shown, Long);
  ASSERT_TRUE(Shown);
}

}  // namespace
