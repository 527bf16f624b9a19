// The word list view of the review dialog: a click on a column header sorts by it (again: the
// other way round) and keeps the selection, and typing in the list finds the first row whose
// word, or number of instances, is what was typed.

#include <windows.h>
// commctrl.h needs the declarations of windows.h.
#include <commctrl.h>

#include <map>
#include <string>

#include "tests/win32/ReviewDialogDriver.h"

namespace {

using namespace ReviewDialogDriver;

// The instances of each word of the job.
const std::map<std::wstring, int> Instances = {{L"QWXZ", 1},   {L"ZZKV", 1},  {L"blorfik", 1},
                                               {L"hisa", 2},   {L"mizza", 1}, {L"prbl.", 1},
                                               {L"qwerzx", 2}, {L"zrkbl", 1}};

// A click on a column's header, as the mouse gives it.
void ClickHeader(HWND Form, int Column) {
  HWND Header = reinterpret_cast<HWND>(
      SendMessageW(FindControl(Form, Ids::WordListView), LVM_GETHEADER, 0, 0));
  RECT R{};
  SendMessageW(Header, HDM_GETITEMRECT, static_cast<WPARAM>(Column), reinterpret_cast<LPARAM>(&R));
  const LPARAM At = MAKELPARAM((R.left + R.right) / 2, (R.top + R.bottom) / 2);
  SendMessageW(Header, WM_LBUTTONDOWN, MK_LBUTTON, At);
  SendMessageW(Header, WM_LBUTTONUP, 0, At);
}

// The order the list must show: by instances, or by the user's locale comparison of the words.
bool InOrder(const TWords& Words, bool ByWord, bool Descending) {
  for (std::size_t i = 1; i < Words.size(); ++i) {
    int Order = 0;
    if (ByWord) {
      Order =
          CompareStringW(LOCALE_USER_DEFAULT, 0, Words[i - 1].c_str(), -1, Words[i].c_str(), -1) -
          CSTR_EQUAL;
    } else {
      Order = Instances.at(Words[i - 1]) - Instances.at(Words[i]);
    }
    if (Descending ? Order < 0 : Order > 0) return false;
  }
  return true;
}

std::wstring FocusedWord(HWND Form) {
  const int Row = FocusedRow(Form);
  const TWords Words = LeftWords(Form);
  return Row >= 0 && Row < static_cast<int>(Words.size()) ? Words[static_cast<std::size_t>(Row)]
                                                          : L"";
}

TEST_F(ReviewDialog, ColumnClicksSortAndKeepTheSelection) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 7));
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        // Working mode 0 starts with the most frequent words.
        EXPECT_TRUE(InOrder(LeftWords(Form), false, true));
        SelectLeft(Form, {L"zrkbl", L"hisa"});
        const struct {
          int Column;
          bool ByWord, Descending;
        } Clicks[] = {
            {1, false, false},  // "Instances" was the sort column: the other way round
            {1, false, true},  {0, true, false},  // "Word": ascending first
            {0, true, true},   {2, true, true},   // "Sample" only sorts again
            {1, false, false},                    // back to "Instances", ascending
        };
        for (const auto& Click : Clicks) {
          ClickHeader(Form, Click.Column);
          const TWords Words = LeftWords(Form);
          EXPECT_EQ(Sorted(Words), Sorted(AllWords));
          EXPECT_TRUE(InOrder(Words, Click.ByWord, Click.Descending))
              << "column " << Click.Column << " descending " << Click.Descending;
          EXPECT_EQ(Sorted(SelectedLeftWords(Form)), (TWords{L"hisa", L"zrkbl"}));
          EXPECT_EQ(FocusedWord(Form), L"zrkbl");
        }
        // The focused word is scrolled into view: on a list too short for all rows, the last one.
        HWND List = FindControl(Form, Ids::WordListView);
        ClickHeader(Form, 0);  // ascending by word: zrkbl and ZZKV last
        SelectLeft(Form, {L"blorfik"});
        SendMessageW(List, LVM_ENSUREVISIBLE, 0, FALSE);
        ClickHeader(Form, 0);  // descending: blorfik last
        const int Top = static_cast<int>(SendMessageW(List, LVM_GETTOPINDEX, 0, 0));
        const int Page = static_cast<int>(SendMessageW(List, LVM_GETCOUNTPERPAGE, 0, 0));
        EXPECT_GE(FocusedRow(Form), Top);
        EXPECT_LT(FocusedRow(Form), Top + Page);
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

// Dragging a column divider: the list view's header tells the wrapped list view, which keeps the
// two fixed columns at their minimum widths, and the Sample column takes the rest again.
TEST_F(ReviewDialog, ColumnsKeepTheirMinimumWidthsAndSampleTakesTheRest) {
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        HWND List = FindControl(Form, Ids::WordListView);
        HWND Header = reinterpret_cast<HWND>(SendMessageW(List, LVM_GETHEADER, 0, 0));
        auto ColumnWidth = [List](int Column) {
          return static_cast<int>(SendMessageW(List, LVM_GETCOLUMNWIDTH, Column, 0));
        };
        RECT ListClient{};
        GetClientRect(List, &ListClient);
        // Drags the right edge of a column by Dx pixels.
        auto Drag = [&](int Column, int Dx) {
          RECT R{};
          SendMessageW(Header, HDM_GETITEMRECT, static_cast<WPARAM>(Column),
                       reinterpret_cast<LPARAM>(&R));
          const int Y = (R.top + R.bottom) / 2;
          SendMessageW(Header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(R.right - 1, Y));
          SendMessageW(Header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(R.right - 1 + Dx / 2, Y));
          SendMessageW(Header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(R.right - 1 + Dx, Y));
          SendMessageW(Header, WM_LBUTTONUP, 0, MAKELPARAM(R.right - 1 + Dx, Y));
        };
        const struct {
          int Column, Dx, Width;
        } Drags[] = {{0, -90, 60}, {0, 40, 100}, {1, -60, 40}, {1, 30, 70}};
        for (const auto& D : Drags) {
          Drag(D.Column, D.Dx);
          EXPECT_TRUE(WaitUntil([&] { return ColumnWidth(D.Column) == D.Width; }))
              << D.Column << " " << D.Dx << ": " << ColumnWidth(D.Column);
          EXPECT_TRUE(WaitUntil([&] {
            return ColumnWidth(0) + ColumnWidth(1) + ColumnWidth(2) == ListClient.right;
          })) << "the Sample column fills the list";
        }
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

// Typed characters reach the list view, which asks the dialog for the row (LVN_ODFINDITEM).
TEST_F(ReviewDialog, TypingFindsTheFirstMatchingRow) {
  WriteBytes(SettingsFile(), SettingsRecord(0, 7));
  bool Shown = false;
  RunJob(
      [&](HWND Form) {
        HWND List = FindControl(Form, Ids::WordListView);
        EXPECT_TRUE(WaitUntil([&] { return FocusedControl(Form) == List; }));
        // Sorted by instances: the key is the number of instances.
        auto FirstWith = [&](int Count) {
          for (const auto& Word : LeftWords(Form))
            if (Instances.at(Word) == Count) return Word;
          return std::wstring();
        };
        const std::wstring LastOne = LeftWords(Form).back();
        Type(Form, L"1");
        EXPECT_TRUE(WaitUntil([&] { return FocusedWord(Form) == FirstWith(1); }));
        Sleep(600);  // the list view starts a new search after a pause
        Type(Form, L"2");
        EXPECT_TRUE(WaitUntil([&] { return FocusedWord(Form) == FirstWith(2); }));
        EXPECT_NE(FocusedWord(Form), LastOne);

        // Sorted by word: the first letters, ignoring the case of A to Z.
        ClickHeader(Form, 0);
        const TWords ByWord = LeftWords(Form);
        const struct {
          const wchar_t* Typed;
          std::wstring Found;
        } Cases[] = {
            {L"zr", L"zrkbl"},
            {L"zz", L"ZZKV"},
            {L"PRBL.", L"prbl."},
            {L"b", L"blorfik"},
            {ByWord.back().c_str(), ByWord.back()},  // the last row like any other
            {L"x", ByWord.back()},                   // no match: the focus stays
        };
        for (const auto& Case : Cases) {
          Sleep(600);
          Type(Form, Case.Typed);
          EXPECT_TRUE(WaitUntil([&] { return FocusedWord(Form) == Case.Found; }, 2000))
              << std::string(Case.Found.begin(), Case.Found.end());
          EXPECT_EQ(SelectedLeftWords(Form), TWords{Case.Found});
        }
        Click(Form, Ids::CancelButton);
      },
      Shown);
  ASSERT_TRUE(Shown);
}

}  // namespace
