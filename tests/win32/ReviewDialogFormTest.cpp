// The review dialog's form as the user meets it: every control under its identifier with its
// caption, size and style, the options frame's rules, the labels' accelerators and Tab, and the
// keys and double-clicks that move words.

#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include <string>

#include "tests/win32/ReviewDialogDriver.h"

namespace {

using namespace ReviewDialogDriver;

LONG Style(HWND Hwnd) { return GetWindowLongW(Hwnd, GWL_STYLE); }

LOGFONTW FontOf(HWND Control) {
  LOGFONTW Font{};
  auto Handle = reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0));
  if (Handle != nullptr) GetObjectW(Handle, sizeof(Font), &Font);
  return Font;
}

bool Checked(HWND Form, int Id) {
  return SendMessageW(FindControl(Form, Id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TEST_F(ReviewDialog, FormHoldsEveryControlWithItsCaptionSizeAndStyle) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 7));
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        // 80 % of the desktop, centred on the screen's work area (the test host has no window),
        // resizable and with a maximise box but none to minimise.
        RECT Window{};
        GetWindowRect(Form, &Window);
        EXPECT_EQ(Width(Window), GetSystemMetrics(SM_CXSCREEN) * 8 / 10);
        EXPECT_EQ(Height(Window), GetSystemMetrics(SM_CYSCREEN) * 8 / 10);
        RECT Work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
        EXPECT_NEAR(Window.left - Work.left, Work.right - Window.right, 1);
        EXPECT_NEAR(Window.top - Work.top, Work.bottom - Window.bottom, 1);
        EXPECT_NE(Style(Form) & WS_MAXIMIZEBOX, 0);
        EXPECT_NE(Style(Form) & WS_SYSMENU, 0);
        EXPECT_EQ(Style(Form) & WS_MINIMIZEBOX, 0);

        // The right panel: OK (the default button), Cancel and About at 8, 8 / 40 / 72.
        HWND Right = FindControl(Form, Ids::RightPanel);
        RECT Panel{};
        GetClientRect(Right, &Panel);
        EXPECT_EQ(Panel.right, 80);
        const struct {
          HWND Button;
          const wchar_t* Caption;
          int Top;
        } Buttons[] = {{FindControl(Form, Ids::CloseButton), L"OK", 8},
                       {FindControl(Form, Ids::CancelButton), L"Cancel", 40},
                       {ActionButton(Form, L"ActionHelpAbout"), L"About...", 72}};
        for (const auto& B : Buttons) {
          ASSERT_NE(B.Button, nullptr) << B.Top;
          EXPECT_EQ(Text(B.Button), B.Caption);
          const RECT R = RectIn(B.Button, Right);
          EXPECT_EQ(R.left, 8);
          EXPECT_EQ(R.top, B.Top);
          EXPECT_EQ(Width(R), 65);
          EXPECT_EQ(Height(R), 25);
        }
        EXPECT_EQ(Style(FindControl(Form, Ids::CloseButton)) & 0x0F, BS_DEFPUSHBUTTON);

        // The labels of the lists and of the instance selector.
        EXPECT_EQ(Text(FindControl(Form, Ids::Label1)), L"&Unknown Words");
        EXPECT_EQ(Text(FindControl(Form, Ids::ExcludedLabel)), L"&False Alarms");
        EXPECT_EQ(Text(FindControl(Form, Ids::Label3)), L"&Instance");

        // The arrow buttons: 25 x 25 in Arial 19 pixels high, each with its 17 x 25 ▼ button just
        // right of it in Arial 8 pixels high; none is a tab stop.
        HWND Words = FindControl(Form, Ids::WordListPanel);
        const struct {
          const wchar_t *Arrow, *Menu, *Caption;
        } Pairs[] = {{L"ActionDiscardSelection", L"ActionDiscardMenu", L"\u25BA"},
                     {L"ActionAcceptSelection", L"ActionAcceptMenu", L"\u25C4"}};
        for (const auto& P : Pairs) {
          HWND Arrow = ActionButton(Form, P.Arrow), Menu = ActionButton(Form, P.Menu);
          EXPECT_EQ(Text(Arrow), P.Caption);
          EXPECT_EQ(Text(Menu), L"\u25BC");
          const RECT A = RectIn(Arrow, Words), M = RectIn(Menu, Words);
          EXPECT_EQ(Width(A), 25);
          EXPECT_EQ(Height(A), 25);
          EXPECT_EQ(Width(M), 17);
          EXPECT_EQ(Height(M), 25);
          EXPECT_EQ(M.left, A.right);
          EXPECT_EQ(M.top, A.top);
          EXPECT_EQ(std::wstring(FontOf(Arrow).lfFaceName), L"Arial");
          EXPECT_EQ(FontOf(Arrow).lfHeight, -19);
          EXPECT_EQ(std::wstring(FontOf(Menu).lfFaceName), L"Arial");
          EXPECT_EQ(FontOf(Menu).lfHeight, -8);
          EXPECT_EQ(Style(Arrow) & WS_TABSTOP, 0);
          EXPECT_EQ(Style(Menu) & WS_TABSTOP, 0);
        }

        // The left list: a virtual report view, several rows selectable, selection shown without
        // the focus, whole rows selected, no editing; Word, Instances (right-aligned) and Sample,
        // which takes the rest of the width.
        HWND List = FindControl(Form, Ids::WordListView);
        // The form's face on Windows 6.0 and later (which Wine reports).
        EXPECT_EQ(std::wstring(FontOf(List).lfFaceName), L"Segoe UI");
        const LONG ListStyle = Style(List);
        EXPECT_EQ(ListStyle & LVS_TYPEMASK, LVS_REPORT);
        EXPECT_NE(ListStyle & LVS_OWNERDATA, 0);
        EXPECT_NE(ListStyle & LVS_SHOWSELALWAYS, 0);
        EXPECT_EQ(ListStyle & (LVS_SINGLESEL | LVS_EDITLABELS), 0);
        EXPECT_NE(SendMessageW(List, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT, 0);
        const struct {
          const wchar_t* Caption;
          int Format, Width;
        } Columns[] = {{L"Word", LVCFMT_LEFT, 100},
                       {L"Instances", LVCFMT_RIGHT, 68},
                       {L"Sample", LVCFMT_LEFT, 0}};
        int Total = 0;
        for (int i = 0; i < 3; ++i) {
          wchar_t Caption[64] = {};
          LVCOLUMNW Column{};
          Column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
          Column.pszText = Caption;
          Column.cchTextMax = 64;
          ASSERT_TRUE(SendMessageW(List, LVM_GETCOLUMNW, static_cast<WPARAM>(i),
                                   reinterpret_cast<LPARAM>(&Column)));
          EXPECT_STREQ(Caption, Columns[i].Caption);
          EXPECT_EQ(Column.fmt & LVCFMT_JUSTIFYMASK, Columns[i].Format) << i;
          if (Columns[i].Width > 0) {
            EXPECT_EQ(Column.cx, Columns[i].Width) << i;
          }
          Total += Column.cx;
        }
        RECT ListClient{};
        GetClientRect(List, &ListClient);
        EXPECT_EQ(Total, ListClient.right) << "the Sample column fills the list";

        // The right list: 140 wide, several entries selectable, entries as high as the text.
        HWND Box = FindControl(Form, Ids::ExcludedListBox);
        EXPECT_EQ(Width(RectIn(Box, Words)), 140);
        EXPECT_NE(Style(Box) & LBS_EXTENDEDSEL, 0);
        EXPECT_GE(SendMessageW(Box, LB_GETITEMHEIGHT, 0, 0), -FontOf(Box).lfHeight);

        // The instance panel: 139 high, the selector a 33 pixels wide right-aligned edit with
        // its up-down, the two read-only rich edits.
        HWND Segment = FindControl(Form, Ids::SegmentPanel);
        RECT SegmentClient{};
        GetClientRect(Segment, &SegmentClient);
        EXPECT_EQ(SegmentClient.bottom, 139);
        HWND Edit = FindControl(Form, Ids::CurrentSegmentEdit);
        EXPECT_EQ(Width(RectIn(Edit, Segment)), 33);
        EXPECT_NE(Style(Edit) & ES_RIGHT, 0);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(FindControl(Form, Ids::CurrentSegmentUpDown),
                                                      UDM_GETBUDDY, 0, 0)),
                  Edit);
        for (int Id : {Ids::SourceSegmentEdit, Ids::TargetSegmentEdit}) {
          EXPECT_NE(Style(FindControl(Form, Id)) & ES_READONLY, 0) << Id;
          EXPECT_NE(Style(FindControl(Form, Id)) & ES_MULTILINE, 0) << Id;
        }

        // The status bar: one panel with the check's figures; its progress bar hidden.
        HWND Status = FindControl(Form, Ids::MainStatusBar);
        EXPECT_EQ(SendMessageW(Status, SB_GETPARTS, 0, 0), 1);
        wchar_t Figures[128] = {};
        SendMessageW(Status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(Figures));
        EXPECT_NE(std::wstring(Figures).find(L"Total Words: "), std::wstring::npos);
        EXPECT_FALSE(IsWindowVisible(FindControl(Form, Ids::MainProgressBar)));

        // The folded options frame: its button (no tab stop) and the summary.
        HWND Expand = FindControl(Form, Ids::ExpandButton);
        EXPECT_EQ(Text(Expand), L"Exclusions \u25BC");
        EXPECT_EQ(Style(Expand) & WS_TABSTOP, 0);
        EXPECT_TRUE(WaitUntil([&] {
          return Text(FindControl(Form, Ids::SettingsLabel)) ==
                 L"Currently Excluding: Words with numbers, Mixed case words in source, "
                 L"Segments with source=target";
        }));
        EXPECT_EQ(Text(FindControl(Form, Ids::ExcludeGroupBox)), L"Exclude");
        const wchar_t* Boxes[] = {L"Words with numbers",
                                  L"Words in mixed case with a match in source text",
                                  L"Segments where target text matches source text",
                                  L"Words in UPPERCASE",
                                  L"Words in UPPERCASE with a match in source text",
                                  L"Abbreviations"};
        for (int i = 0; i < 6; ++i) {
          EXPECT_EQ(Text(FindControl(Form, Ids::CheckBox1 + i)), Boxes[i]);
          EXPECT_EQ(Checked(Form, Ids::CheckBox1 + i), i < 3) << i;
          EXPECT_FALSE(IsWindowEnabled(FindControl(Form, Ids::CheckBox1 + i))) << "folded";
        }
        HWND Group = FindControl(Form, Ids::FrameMainPanel);
        EXPECT_GT(RectIn(FindControl(Form, (Ids::CheckBox1 + 5 - 1)), Group).left,
                  RectIn(FindControl(Form, (Ids::CheckBox1 + 4 - 1)), Group).left)
            << "indented under its parent option";
        EXPECT_EQ(Text(FindControl(Form, Ids::ApplyButton)), L"&Apply");
        EXPECT_EQ(Text(FindControl(Form, Ids::DefaultsButton)), L"&Defaults");
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

// Unfolding, the UPPERCASE pair, Defaults, folding with the button (edits kept) and the focus
// leaving the frame (edits thrown away); nothing is applied until Apply.
TEST_F(ReviewDialog, OptionsFrameKeepsItsEditsUntilApplyOrTheFocusLeaves) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 24));  // the two UPPERCASE options
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        HWND Summary = FindControl(Form, Ids::SettingsLabel);
        HWND Expand = FindControl(Form, Ids::ExpandButton);
        HWND Box5 = FindControl(Form, (Ids::CheckBox1 + 5 - 1));
        HWND Defaults = FindControl(Form, Ids::DefaultsButton);
        EXPECT_TRUE(WaitUntil([&] {
          return Text(Summary) == L"Currently Excluding: UPPERCASE words";
        })) << "bits 3 and 4 name the UPPERCASE words once";
        Click(Form, Ids::ExpandButton);
        EXPECT_TRUE(WaitUntil([&] { return Text(Summary) == L"Editing..."; }));
        EXPECT_EQ(Text(Expand), L"Exclusions \u25B2");
        EXPECT_TRUE(Checked(Form, (Ids::CheckBox1 + 4 - 1)));
        EXPECT_TRUE(Checked(Form, (Ids::CheckBox1 + 5 - 1)));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Box5) == FALSE; }))
            << "greyed under UPPERCASE";
        EXPECT_TRUE(IsWindowEnabled(Defaults)) << "24 is not the default";

        // Unchecking UPPERCASE unchecks its pair and makes it available again.
        Click(Form, (Ids::CheckBox1 + 4 - 1));
        EXPECT_FALSE(Checked(Form, (Ids::CheckBox1 + 5 - 1)));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Box5) != FALSE; }));
        Click(Form, (Ids::CheckBox1 + 4 - 1));
        EXPECT_TRUE(Checked(Form, (Ids::CheckBox1 + 5 - 1)));

        // Defaults: the first three, the focus on the first box, Defaults now disabled.
        Click(Form, Ids::DefaultsButton);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Checked(Form, Ids::CheckBox1 + i), i < 3) << i;
        EXPECT_TRUE(
            WaitUntil([&] { return FocusedControl(Form) == FindControl(Form, Ids::CheckBox1); }));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Defaults) == FALSE; }));

        // Folded with its button: the edits stay in the boxes, the summary shows what applies.
        Click(Form, (Ids::CheckBox1 + 6 - 1));
        Click(Form, Ids::ExpandButton);
        EXPECT_TRUE(
            WaitUntil([&] { return Text(Summary) == L"Currently Excluding: UPPERCASE words"; }));
        EXPECT_EQ(Text(Expand), L"Exclusions \u25BC");
        Click(Form, Ids::ExpandButton);
        EXPECT_TRUE(WaitUntil([&] { return Text(Summary) == L"Editing..."; }));
        EXPECT_TRUE(Checked(Form, (Ids::CheckBox1 + 6 - 1)));
        EXPECT_TRUE(Checked(Form, Ids::CheckBox1));

        // The focus into the word list: the frame folds and forgets the edits.
        PressAlt(Form, 'U');
        EXPECT_TRUE(WaitUntil([&] { return Text(Expand) == L"Exclusions \u25BC"; }));
        EXPECT_EQ(Text(Summary), L"Currently Excluding: UPPERCASE words");
        for (int i = 0; i < 6; ++i)
          EXPECT_EQ(Checked(Form, Ids::CheckBox1 + i), i == 3 || i == 4) << i;
        Click(Form, Ids::CloseButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
  EXPECT_EQ(ReadBytes(SettingsFile()), SettingsRecord(0, 24)) << "nothing was applied";
}

// The labels' accelerators and Tab move the focus; Ctrl+Shift+Right and Ctrl+Shift+Left move all
// words, Ctrl+Up and Ctrl+Down step through the instances, a double-click moves a word.
TEST_F(ReviewDialog, AcceleratorsKeysAndDoubleClicks) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 7));
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        HWND List = FindControl(Form, Ids::WordListView);
        HWND Box = FindControl(Form, Ids::ExcludedListBox);
        PressAlt(Form, 'I');  // "&Instance"
        EXPECT_TRUE(WaitUntil(
            [&] { return FocusedControl(Form) == FindControl(Form, Ids::CurrentSegmentEdit); }));
        PressAlt(Form, 'F');  // "&False Alarms"
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == Box; }));
        PressAlt(Form, 'U');  // "&Unknown Words"
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == List; }));
        Press(Form, VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == Box; }));
        Press(Form, VK_TAB, false, true);
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == List; }));

        // Ctrl+Up is the next instance, Ctrl+Down the previous one.
        SelectLeft(Form, {L"hisa"});
        HWND Edit = FindControl(Form, Ids::CurrentSegmentEdit);
        HWND Count = FindControl(Form, Ids::SegmentCountLabel);
        EXPECT_TRUE(WaitUntil([&] { return Text(Count) == L"of 2" && Text(Edit) == L"1"; }));
        Press(Form, VK_UP, true);
        EXPECT_TRUE(WaitUntil([&] { return Text(Edit) == L"2"; }));
        Press(Form, VK_UP, true);
        Sleep(100);
        EXPECT_EQ(Text(Edit), L"2") << "the last instance";
        Press(Form, VK_DOWN, true);
        EXPECT_TRUE(WaitUntil([&] { return Text(Edit) == L"1"; }));
        // A number typed into the selector, cut down to the word's instances; the list shortcuts
        // are none while the focus is outside the lists.
        PressAlt(Form, 'I');
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == Edit; }));
        Type(Form, L"7");
        EXPECT_TRUE(WaitUntil([&] { return Text(Edit) == L"2"; })) << "17 is cut down to 2";
        // The up-down's lower arrow, clicked.
        HWND UpDown = FindControl(Form, Ids::CurrentSegmentUpDown);
        RECT Arrows{};
        GetClientRect(UpDown, &Arrows);
        const LPARAM Lower = MAKELPARAM(Arrows.right / 2, Arrows.bottom * 3 / 4);
        SendMessageW(UpDown, WM_LBUTTONDOWN, MK_LBUTTON, Lower);
        SendMessageW(UpDown, WM_LBUTTONUP, 0, Lower);
        EXPECT_TRUE(WaitUntil([&] { return Text(Edit) == L"1"; }));
        Press(Form, VK_RIGHT, true, true);
        Sleep(200);
        EXPECT_TRUE(RightWords(Form).empty());
        PressAlt(Form, 'U');
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == List; }));

        Press(Form, VK_RIGHT, true, true);
        EXPECT_TRUE(WaitUntil([&] { return LeftWords(Form).empty(); }));
        EXPECT_EQ(Sorted(RightWords(Form)), Sorted(AllWords));
        PressAlt(Form, 'F');
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == Box; }));
        Press(Form, VK_LEFT, true, true);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form).empty(); }));
        EXPECT_EQ(Sorted(LeftWords(Form)), Sorted(AllWords));

        // A double-click on a row moves its word right, on an entry moves it back.
        SelectLeft(Form, {L"zrkbl"});
        RECT Row{};
        Row.left = LVIR_BOUNDS;
        SendMessageW(List, LVM_GETITEMRECT, static_cast<WPARAM>(RowOf(Form, L"zrkbl")),
                     reinterpret_cast<LPARAM>(&Row));
        const LPARAM OnRow = MAKELPARAM(Row.left + 10, (Row.top + Row.bottom) / 2);
        SendMessageW(List, WM_LBUTTONDBLCLK, MK_LBUTTON, OnRow);
        SendMessageW(List, WM_LBUTTONUP, 0, OnRow);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form) == TWords{L"zrkbl"}; }));
        RECT Entry{};
        SendMessageW(Box, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&Entry));
        const LPARAM OnEntry = MAKELPARAM(Entry.left + 10, (Entry.top + Entry.bottom) / 2);
        SendMessageW(Box, WM_LBUTTONDBLCLK, MK_LBUTTON, OnEntry);
        SendMessageW(Box, WM_LBUTTONUP, 0, OnEntry);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form).empty(); }));
        EXPECT_GE(RowOf(Form, L"zrkbl"), 0);
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

}  // namespace
