// The review dialog of the real plug-in, shown by a job driven through the exports as a host
// drives it: moves, rules, working modes, checks run again, the options, the instance panel, the
// tip, and what OK and Cancel leave behind.

#include <windows.h>
// commctrl.h and richedit.h need the declarations of windows.h.
#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <string>

#include "tests/win32/ReviewDialogDriver.h"

namespace {

using namespace ReviewDialogDriver;

// Working mode 0 from the stored settings: moves by rule, by selection and back, the swap of the
// working modes, a new check and new options keep the decisions; OK reports every word of the
// left list and stores the discarded ones.
TEST_F(ReviewDialog, FalseAlarmsMovesSwapRecheckApplyAndOk) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 7));
  bool Shown = false;
  const TResults Results = RunJob(
      [&](HWND Form) {
        EXPECT_EQ(Text(Form), L"Norvik Korvo Spell Checker (Slovenian)")
            << "the version resource's";
        HWND Label = FindControl(Form, Ids::ExcludedLabel);
        EXPECT_EQ(Text(Label), L"&False Alarms");
        EXPECT_EQ(Sorted(LeftWords(Form)), Sorted(AllWords));
        EXPECT_TRUE(RightWords(Form).empty());
        // Most frequent first in working mode 0.
        const TWords Start = LeftWords(Form);
        ASSERT_FALSE(Start.empty());
        EXPECT_TRUE(Start[0] == L"qwerzx" || Start[0] == L"hisa");

        // The three rules, from the menus' commands.
        struct TRule {
          const wchar_t* Action;
          TWords Moved;
        } Rules[] = {{L"ActionDiscardUpper", {L"QWXZ", L"ZZKV"}},
                     {L"ActionDiscardUpperInSource", {L"QWXZ"}},
                     {L"ActionDiscardAbbreviations", {L"prbl."}}};
        for (const TRule& Rule : Rules) {
          Command(Form, Rule.Action);
          EXPECT_EQ(RightWords(Form), Rule.Moved) << Rule.Moved.size();
          Command(Form, L"ActionAcceptAll");
          EXPECT_TRUE(RightWords(Form).empty());
        }

        // A selected word goes right with Ctrl+Right and back with Ctrl+Left.
        SelectLeft(Form, {L"qwerzx"});
        Press(Form, VK_RIGHT, true);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form) == TWords{L"qwerzx"}; }));
        EXPECT_EQ(RowOf(Form, L"qwerzx"), -1);
        ClickRight(Form, 0);
        Press(Form, VK_LEFT, true);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form).empty(); }));
        EXPECT_GE(RowOf(Form, L"qwerzx"), 0);

        SelectLeft(Form, {L"blorfik", L"zrkbl"});
        Press(Form, VK_RIGHT, true);
        EXPECT_TRUE(WaitUntil([&] { return RightWords(Form) == TWords{L"blorfik", L"zrkbl"}; }));

        // F5 checks again and keeps the decisions.
        Press(Form, VK_F5);
        Sleep(300);
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"zrkbl"}));
        EXPECT_EQ(LeftWords(Form).size(), AllWords.size() - 2);

        // Ctrl+M exchanges the lists with the working mode, and back.
        Press(Form, 'M', true);
        EXPECT_TRUE(WaitUntil([&] { return Text(Label) == L"Real &Misspellings"; }));
        EXPECT_EQ(Sorted(LeftWords(Form)), (TWords{L"blorfik", L"zrkbl"}));
        EXPECT_EQ(RightWords(Form).size(), AllWords.size() - 2);
        Press(Form, 'M', true);
        EXPECT_TRUE(WaitUntil([&] { return Text(Label) == L"&False Alarms"; }));
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"zrkbl"}));

        // New options: words with numbers are checked too; the decisions stay.
        HWND Frame = FindControl(Form, Ids::OptionsFrame);
        RECT Folded{};
        GetWindowRect(Frame, &Folded);
        Click(Form, Ids::ExpandButton);
        EXPECT_TRUE(WaitUntil(
            [&] { return Text(FindControl(Form, Ids::SettingsLabel)) == L"Editing..."; }));
        RECT Unfolded{};
        GetWindowRect(Frame, &Unfolded);
        EXPECT_GT(Unfolded.bottom - Unfolded.top, Folded.bottom - Folded.top);
        EXPECT_EQ(Text(FindControl(Form, Ids::ExpandButton)), L"Exclusions \u25B2");
        Click(Form, Ids::CheckBox1);
        EXPECT_EQ(SendMessageW(FindControl(Form, Ids::CheckBox1), BM_GETCHECK, 0, 0),
                  BST_UNCHECKED);
        SaveScreenshot(Form, "review-options-frame");
        Click(Form, Ids::ApplyButton);
        EXPECT_TRUE(WaitUntil([&] { return RowOf(Form, L"abc123") >= 0; }));
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"zrkbl"}));
        EXPECT_EQ(Text(FindControl(Form, Ids::SettingsLabel)),
                  L"Currently Excluding: Mixed case words in source, Segments with source=target");
        SelectLeft(Form, {L"hisa"});
        EXPECT_TRUE(
            WaitUntil([&] { return Text(FindControl(Form, Ids::SegmentCountLabel)) == L"of 2"; }));
        SaveScreenshot(Form, "review-false-alarms");
        Click(Form, Ids::CloseButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
  // Every word left on the left, once per occurrence, in key order.
  const TResults Expected = {{L"abc123", 3}, {L"hisa", 3},  {L"hisa", 3},
                             {L"mizza", 4},  {L"prbl.", 2}, {L"qwerzx", 1},
                             {L"qwerzx", 2}, {L"QWXZ", 1},  {L"ZZKV", 1}};
  EXPECT_EQ(Results, Expected);
  EXPECT_EQ(ReadBytes(SettingsFile()), SettingsRecord(0, 6));
  EXPECT_EQ(ReadBytes(ItemsFile()), WordFile({L"blorfik", L"zrkbl"}));
}

// Working mode 1 (nothing stored): only the confirmed words are reported and remembered, and the
// next job starts with them confirmed.
TEST_F(ReviewDialog, RealMisspellingsReportsOnlyTheConfirmedWords) {
  bool Shown = false;
  TResults Results = RunJob(
      [&](HWND Form) {
        EXPECT_EQ(Text(FindControl(Form, Ids::ExcludedLabel)), L"Real &Misspellings");
        // Rarest first in working mode 1.
        const TWords Start = LeftWords(Form);
        ASSERT_EQ(Start.size(), AllWords.size());
        EXPECT_TRUE(Start.back() == L"qwerzx" || Start.back() == L"hisa");
        SelectLeft(Form, {L"qwerzx", L"blorfik"});
        Command(Form, L"ActionDiscardSelection");
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"qwerzx"}));
        // Rules cannot confirm: hidden in working mode 1, so their commands do nothing.
        Command(Form, L"ActionDiscardUpper");
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"qwerzx"}));
        SaveScreenshot(Form, "review-real-misspellings");
        Click(Form, Ids::CloseButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
  EXPECT_EQ(Results, (TResults{{L"blorfik", 1}, {L"qwerzx", 1}, {L"qwerzx", 2}}));
  EXPECT_EQ(ReadBytes(SettingsFile()), SettingsRecord(1, 7));
  EXPECT_EQ(ReadBytes(ItemsFile()), WordFile({L"blorfik", L"qwerzx"}));

  Results = RunJob(
      [&](HWND Form) {
        EXPECT_EQ(RightWords(Form), (TWords{L"blorfik", L"qwerzx"})) << "remembered";
        Press(Form, VK_RETURN);  // the default button
      },
      Shown);
  ASSERT_TRUE(Shown);
  EXPECT_EQ(Results, (TResults{{L"blorfik", 1}, {L"qwerzx", 1}, {L"qwerzx", 2}}));
}

// Cancel, Esc and the close box report nothing and leave the stored files as they were.
TEST_F(ReviewDialog, CancelEscAndCloseBoxStoreNothing) {
  const TBytes Settings = SettingsRecord(0, 5);
  const TBytes Items = WordFile({L"blorfik", L"stara"});
  WriteBytes(SettingsFile(), Settings);
  WriteBytes(ItemsFile(), Items);
  const std::function<void(HWND)> Ways[] = {
      [](HWND Form) {
        Command(Form, L"ActionDiscardAll");
        Click(Form, Ids::CancelButton);
      },
      [](HWND Form) {
        Command(Form, L"ActionLayoutSwapWorkingMode");
        Press(Form, VK_ESCAPE);
      },
      [](HWND Form) { SendMessageW(Form, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& Way : Ways) {
    bool Shown = false;
    const TResults Results = RunJob(
        [&](HWND Form) {
          EXPECT_EQ(RightWords(Form), TWords{L"blorfik"}) << "remembered false alarm";
          Way(Form);
        },
        Shown);
    ASSERT_TRUE(Shown);
    EXPECT_TRUE(Results.empty());
    EXPECT_EQ(ReadBytes(SettingsFile()), Settings);
    EXPECT_EQ(ReadBytes(ItemsFile()), Items);
  }
}

// The instance panel follows the focused word and marks it in the target; the suggestion tip
// names the word under the mouse; the action list holds every action under its command.
TEST_F(ReviewDialog, InstancePanelTipAndActions) {
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        SelectLeft(Form, {L"hisa"});
        HWND Target = FindControl(Form, Ids::TargetSegmentEdit);
        EXPECT_TRUE(WaitUntil([&] { return Text(Target) == L"abc123 hisa in Hisa"; }));
        EXPECT_EQ(Text(FindControl(Form, Ids::SourceSegmentEdit)), L"a");
        EXPECT_EQ(Text(FindControl(Form, Ids::SegmentCountLabel)), L"of 2");
        // Both occurrences bold and red; "in" is not marked.
        for (auto [Start, Marked] :
             {std::pair{7, true}, std::pair{12, false}, std::pair{15, true}}) {
          CHARRANGE Range{Start, Start + 2};
          SendMessageW(Target, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&Range));
          CHARFORMAT2W Format{};
          Format.cbSize = sizeof(Format);
          SendMessageW(Target, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&Format));
          EXPECT_EQ((Format.dwEffects & CFE_BOLD) != 0, Marked) << Start;
          EXPECT_EQ(Format.crTextColor == RGB(255, 0, 0), Marked) << Start;
        }
        SaveScreenshot(Form, "review-instance-panel");
        // The next instance, from the instance selector.
        HWND Edit = FindControl(Form, Ids::CurrentSegmentEdit);
        Command(Form, L"ActionInstanceNext");
        EXPECT_TRUE(WaitUntil([&] { return Text(Edit) == L"2"; }));
        Command(Form, L"ActionInstanceNext");
        EXPECT_EQ(Text(Edit), L"2") << "stops at the last instance";

        // The tip: the mouse on the marked word of a row's sample, then the list asks.
        HWND List = FindControl(Form, Ids::WordListView);
        const int Row = RowOf(Form, L"mizza");
        ASSERT_GE(Row, 0);
        RECT Cell{};
        Cell.top = 2;
        Cell.left = LVIR_BOUNDS;
        SendMessageW(List, LVM_SETCOLUMNWIDTH, 2, 600);
        SendMessageW(List, LVM_GETSUBITEMRECT, static_cast<WPARAM>(Row),
                     reinterpret_cast<LPARAM>(&Cell));
        RedrawWindow(List, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // The sample starts with the word: "mizza stoji".
        SendMessageW(List, WM_MOUSEMOVE, 0,
                     MAKELPARAM(Cell.left + 5, (Cell.top + Cell.bottom) / 2));
        wchar_t Tip[512] = {};
        NMLVGETINFOTIPW Ask{};
        Ask.hdr.hwndFrom = List;
        Ask.hdr.idFrom = Ids::WordListView;
        Ask.hdr.code = LVN_GETINFOTIPW;
        Ask.pszText = Tip;
        Ask.cchTextMax = 512;
        Ask.iItem = Row;
        SendMessageW(Form, WM_NOTIFY, Ids::WordListView, reinterpret_cast<LPARAM>(&Ask));
        const std::wstring TipText = Tip;
        // The speller's suggestions without those with a space ("m izza", "miz za").
        EXPECT_EQ(TipText.rfind(L"Suggestions for \"mizza\":\r\nmiza\r\n", 0), 0u)
            << std::string(TipText.begin(), TipText.end());
        EXPECT_EQ(std::count(TipText.begin(), TipText.end(), L' '), 2) << "the heading's two only";
        EXPECT_NE(TipText.find(L"\r\npizza"), std::wstring::npos);
        // Away from the mark: no tip.
        SendMessageW(List, WM_MOUSEMOVE, 0, MAKELPARAM(2, (Cell.top + Cell.bottom) / 2));
        Tip[0] = 0;
        SendMessageW(Form, WM_NOTIFY, Ids::WordListView, reinterpret_cast<LPARAM>(&Ask));
        EXPECT_STREQ(Tip, L"");
        // A tip as the user sees it: the mouse resting on the mark (moved there by a message:
        // the real pointer stays where it is, other tests' windows are placed by it).
        PostMessageW(List, WM_MOUSEMOVE, 0,
                     MAKELPARAM(Cell.left + 6, (Cell.top + Cell.bottom) / 2));
        HWND TipWindow = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
          TipWindow = nullptr;
          for (HWND H = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); H != nullptr;
               H = FindWindowExW(nullptr, H, TOOLTIPS_CLASSW, nullptr)) {
            if (GetWindow(H, GW_OWNER) == Form && IsWindowVisible(H)) TipWindow = H;
          }
          return TipWindow != nullptr;
        }));
        SaveScreenshot(Form, "review-suggestion-tip");

        Click(Form, Ids::CloseButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

}  // namespace
