/*
 * Operates the review dialog from outside, through window messages alone. Two enumeration
 * callbacks receive their search record through LParam: one collects matching top-level windows,
 * the other stops at the first child with the wanted identifier. JudgeReview builds on the child
 * search and uses SendMessageW, which waits for the dialog, so each move is finished before the
 * next word is looked up.
 */
#include "tests/win32/ReviewAutoConfirm.h"

#include <cwchar>
#include <string>

#include "review/win32/UReviewWindowIds.h"

namespace ReviewAutoConfirm {

namespace {

namespace Ids = ReviewWindowIds;

struct TSearch {
  DWORD Pid;
  std::vector<HWND>* Found;
};

BOOL CALLBACK MatchDialog(HWND Hwnd, LPARAM LParam) {
  auto* Search = reinterpret_cast<TSearch*>(LParam);
  wchar_t Class[64] = {};
  GetClassNameW(Hwnd, Class, 64);
  DWORD Pid = 0;
  GetWindowThreadProcessId(Hwnd, &Pid);
  if (std::wcscmp(Class, Ids::FormClass) == 0 && (Search->Pid == 0 || Pid == Search->Pid) &&
      IsWindowVisible(Hwnd)) {
    Search->Found->push_back(Hwnd);
  }
  // The enumeration goes on after a match, since several dialogs may be open.
  return TRUE;
}

struct TControlSearch {
  int Id;
  HWND Found;
};

BOOL CALLBACK MatchControl(HWND Hwnd, LPARAM LParam) {
  auto* Search = reinterpret_cast<TControlSearch*>(LParam);
  if (GetDlgCtrlID(Hwnd) == Search->Id) {
    Search->Found = Hwnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::vector<HWND> FindReviewDialogs(DWORD Pid) {
  std::vector<HWND> Found;
  TSearch Search{Pid, &Found};
  EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&Search));
  return Found;
}

HWND FindControl(HWND Form, int Id) {
  TControlSearch Search{Id, nullptr};
  EnumChildWindows(Form, &MatchControl, reinterpret_cast<LPARAM>(&Search));
  return Search.Found;
}

bool ConfirmReview(HWND Form) { return JudgeReview(Form, {}, false); }

bool JudgeReview(HWND Form, const std::vector<std::wstring>& Rejected, bool Untouched) {
  if (!IsWindowEnabled(Form)) return false;
  HWND Label = FindControl(Form, Ids::ExcludedLabel);
  HWND Ok = FindControl(Form, Ids::CloseButton);
  HWND Right = FindControl(Form, Ids::ExcludedListBox);
  if (Label == nullptr || Ok == nullptr || Right == nullptr) return false;
  wchar_t Caption[64] = {};
  GetWindowTextW(Label, Caption, 64);
  // The label over the right list tells the working mode. Without this word in it the lists are
  // left alone and Rejected has no effect.
  if (!Untouched && std::wcsstr(Caption, L"Misspellings") != nullptr) {
    SendMessageW(Form, WM_COMMAND, MAKEWPARAM(Ids::Command(L"ActionDiscardAll"), 0), 0);
    for (const std::wstring& Word : Rejected) {
      // Looked up anew for each word, because moving the one before may have shifted the entries.
      // -1 starts at the top.
      const LRESULT At = SendMessageW(Right, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(Word.c_str()));
      // Leaves without pressing OK, so the dialog stays open.
      if (At == LB_ERR) return false;
      // Index -1 clears the whole selection, so the double click finds only this word selected.
      SendMessageW(Right, LB_SETSEL, FALSE, -1);
      SendMessageW(Right, LB_SETSEL, TRUE, At);
      SendMessageW(Right, LB_SETCARETINDEX, static_cast<WPARAM>(At), FALSE);
      SendMessageW(Form, WM_COMMAND, MAKEWPARAM(Ids::ExcludedListBox, LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(Right));
    }
  }
  // The button's own notification rather than BM_CLICK: a click is lost while the dialog is not
  // the active window, as happens when other tests' windows share the desktop.
  SendMessageW(Form, WM_COMMAND, MAKEWPARAM(Ids::CloseButton, BN_CLICKED),
               reinterpret_cast<LPARAM>(Ok));
  return true;
}

}  // namespace ReviewAutoConfirm
