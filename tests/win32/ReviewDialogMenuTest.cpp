// The review dialog's menus: the ▼ buttons open their popups just below the arrow buttons, and
// the context menus of the form and of both lists hold every entry, with the verbs of the working
// mode, the shortcuts of the list that has the focus and the enabled states of the moment.

#include <windows.h>

#include <string>

#include "tests/win32/ReviewDialogDriver.h"

namespace {

using namespace ReviewDialogDriver;

// An entry as the menu shows it; Enabled false marks a greyed one.
TMenuEntry E(const wchar_t* Caption, bool Enabled = true, TMenu Items = {}) {
  return TMenuEntry{Caption, Enabled, std::move(Items)};
}
const TMenuEntry Line = E(L"-");

// The menu just opened, then closed with Esc.
TMenu ReadAndClose(HWND Form, HWND Menu) {
  TMenu Entries = Menu != nullptr ? MenuEntries(Menu) : TMenu{};
  EXPECT_TRUE(CloseMenus(Form));
  return Entries;
}

// The context menu of a control, as a right click on it opens it.
HWND OpenContextMenu(HWND Control) {
  RECT R{};
  GetWindowRect(Control, &R);
  PostMessageW(Control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control),
               MAKELPARAM(R.left + 20, R.top + 20));
  return WaitForMenu();
}

// Where a ▼ button's menu opens: one pixel right of and below the arrow button's bottom-left
// corner, in the word list panel.
POINT BelowButton(HWND Form, const wchar_t* ArrowAction) {
  HWND Panel = FindControl(Form, Ids::WordListPanel);
  const RECT B = RectIn(ActionButton(Form, ArrowAction), Panel);
  POINT At{B.left + 1, B.bottom + 1};
  ClientToScreen(Panel, &At);
  return At;
}

// The entries of the two ▼ menus carry the actions' own captions, without a verb; both hold the
// same in working mode 0.
const TMenu ArrowMenu0 = {E(L"Selected Words"),
                          E(L"All Words"),
                          Line,
                          E(L"UPPERCASE Words"),
                          E(L"UPPERCASE Words also in Source"),
                          E(L"Abbreviations")};

TEST_F(ReviewDialog, MenuButtonsOpenTheirPopupsBelowTheArrowButtons) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 7));
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        HWND DiscardMenu = ActionButton(Form, L"ActionDiscardMenu");
        HWND AcceptMenuButton = ActionButton(Form, L"ActionAcceptMenu");
        ASSERT_NE(DiscardMenu, nullptr);
        ASSERT_NE(AcceptMenuButton, nullptr);
        EXPECT_EQ(Text(DiscardMenu), L"\u25BC");
        EXPECT_EQ(Text(AcceptMenuButton), L"\u25BC");
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(AcceptMenuButton) == FALSE; }))
            << "the right list is empty";

        PostClick(DiscardMenu);
        HWND Menu = WaitForMenu();
        ASSERT_NE(Menu, nullptr);
        RECT M{};
        GetWindowRect(Menu, &M);
        const POINT Discard = BelowButton(Form, L"ActionDiscardSelection");
        EXPECT_EQ(M.left, Discard.x);
        EXPECT_EQ(M.top, Discard.y);
        EXPECT_EQ(WithoutShortcuts(MenuEntries(Menu)), ArrowMenu0);
        // Down to the fourth entry (over the separator), then Enter: the UPPERCASE rule.
        PressKeys(Form, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
        EXPECT_TRUE(WaitUntil([&] {
          return RightWords(Form) == TWords{L"QWXZ", L"ZZKV"};
        })) << RightWords(Form).size();

        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(AcceptMenuButton) != FALSE; }));
        PostClick(AcceptMenuButton);
        Menu = WaitForMenu();
        ASSERT_NE(Menu, nullptr);
        GetWindowRect(Menu, &M);
        const POINT Accept = BelowButton(Form, L"ActionAcceptSelection");
        EXPECT_EQ(M.left, Accept.x);
        EXPECT_EQ(M.top, Accept.y);
        EXPECT_EQ(Accept.x, Discard.x);
        EXPECT_EQ(Accept.y, Discard.y + 32);
        EXPECT_EQ(WithoutShortcuts(MenuEntries(Menu)), ArrowMenu0);
        // All Words back to the left.
        PressKeys(Form, {VK_DOWN, VK_DOWN, VK_RETURN});
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form).empty(); }));
        EXPECT_EQ(Sorted(LeftWords(Form)), Sorted(AllWords));

        // Working mode 1 hides the rules of the ▼ menu, and no separator is left at its end.
        Command(Form, L"ActionLayoutSwapWorkingMode");
        PostClick(DiscardMenu);
        EXPECT_EQ(WithoutShortcuts(ReadAndClose(Form, WaitForMenu())),
                  (TMenu{E(L"Selected Words"), E(L"All Words")}));
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

// The shortcut texts that follow the list with the focus.
TMenu Export(bool Enabled) {
  return {E(L"Open in MS Word\tCtrl+W", Enabled), E(L"Open in MS Excel\tCtrl+E", Enabled), Line,
          E(L"Copy to Clipboard\tCtrl+C", Enabled)};
}
const TMenu Settings = {E(L"Enlarge Font\tCtrl+B"), E(L"Reduce Font\tCtrl+S"), Line,
                        E(L"Change Working Mode\tCtrl+M")};
const TMenu Rules = {E(L"UPPERCASE Words"), E(L"UPPERCASE Words also in Source"),
                     E(L"Abbreviations")};
TMenu DisabledRules() {
  TMenu R = Rules;
  for (auto& Entry : R) Entry.Enabled = false;
  return R;
}

// A list's context menu: the verbs of the working mode, then what every list's menu holds.
TMenu ListMenu(TMenu Verbs, bool CanExport) {
  for (const TMenuEntry& Entry :
       {Line, E(L"Previous Instance\tCtrl+Down"), E(L"Next Instance\tCtrl+Up"), Line,
        E(L"Export", CanExport, Export(CanExport)), E(L"Settings", true, Settings)})
    Verbs.push_back(Entry);
  return Verbs;
}

TEST_F(ReviewDialog, ContextMenusHoldEveryEntryWithTheVerbsOfTheWorkingMode) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 7));
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        HWND List = FindControl(Form, Ids::WordListView);
        HWND Box = FindControl(Form, Ids::ExcludedListBox);
        const TMenu MainMenu = {
            E(L"Previous Instance\tCtrl+Down"), E(L"Next Instance\tCtrl+Up"), Line,
            E(L"Enlarge Font\tCtrl+B"),         E(L"Reduce Font\tCtrl+S"),    Line,
            E(L"Change Working Mode\tCtrl+M")};
        EXPECT_EQ(ReadAndClose(Form, OpenContextMenu(FindControl(Form, Ids::SegmentPanel))),
                  MainMenu);

        // Working mode 0, the left list with the focus and a selected word.
        SelectLeft(Form, {L"qwerzx"});
        const TMenu WordList0 =
            ListMenu({E(L"Discard Selected Words\tCtrl+Right"),
                      E(L"Discard All Words\tCtrl+Shift+Right"), E(L"Discard", true, Rules)},
                     true);
        const TMenu Got = ReadAndClose(Form, OpenContextMenu(List));
        EXPECT_EQ(Got, WordList0);

        // The right list, empty and with the focus: nothing to move or export.
        ClickRight(Form, 0);
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == Box; }));
        const TMenu Excluded0Empty = ListMenu(
            {E(L"Accept Selected Words\tCtrl+Left", false),
             E(L"Accept All Words\tCtrl+Shift+Left", false), E(L"Accept", false, DisabledRules())},
            false);
        const TMenu GotEmpty = ReadAndClose(Form, OpenContextMenu(Box));
        EXPECT_EQ(GotEmpty, Excluded0Empty);

        // A rule from the left list's submenu, chosen with the keyboard: Discard > Abbreviations.
        SelectLeft(Form, {L"qwerzx"});
        PressAlt(Form, 'U');  // "&Unknown Words"
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == List; }));
        ASSERT_NE(OpenContextMenu(List), nullptr);
        PressKeys(Form, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN});
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form) == TWords{L"prbl."}; }))
            << RightWords(Form).size();

        // Working mode 1: Confirm and Unconfirm; the left list's rules are hidden.
        Press(Form, 'M', true);
        EXPECT_TRUE(WaitUntil(
            [&] { return Text(FindControl(Form, Ids::ExcludedLabel)) == L"Real &Misspellings"; }));
        SelectLeft(Form, {L"prbl."});
        const TMenu WordList1 = ListMenu(
            {E(L"Confirm Selected Words\tCtrl+Right"), E(L"Confirm All Words\tCtrl+Shift+Right")},
            true);
        const TMenu Got1 = ReadAndClose(Form, OpenContextMenu(List));
        EXPECT_EQ(Got1, WordList1);
        ClickRight(Form, 0);
        const TMenu Excluded1 =
            ListMenu({E(L"Unconfirm Selected Words\tCtrl+Left"),
                      E(L"Unconfirm All Words\tCtrl+Shift+Left"), E(L"Unconfirm", true, Rules)},
                     true);
        const TMenu GotExcluded = ReadAndClose(Form, OpenContextMenu(Box));
        EXPECT_EQ(GotExcluded, Excluded1);
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

}  // namespace
