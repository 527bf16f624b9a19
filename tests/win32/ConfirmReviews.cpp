// confirm-reviews.exe COUNT SECONDS PROGRAM [--untouched | WORD...]: confirms COUNT review
// dialogs shown by processes of the program file PROGRAM (a file name such as korvo-host.exe),
// as a host without a reviewer would, then exits 0; exits 1 when they did not all show within
// SECONDS. Each WORD (ASCII) is judged a false alarm: moved back to the left before OK. With
// --untouched, OK is pressed on the dialog as it opened. Other programs' dialogs on the same
// desktop (other tests) are left alone.

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/win32/ReviewAutoConfirm.h"

namespace {

bool ShownBy(HWND Form, const std::wstring& Program) {
  DWORD Pid = 0;
  GetWindowThreadProcessId(Form, &Pid);
  HANDLE Process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Pid);
  if (Process == nullptr) return false;
  wchar_t Path[MAX_PATH] = {};
  DWORD Size = MAX_PATH;
  const bool Named = QueryFullProcessImageNameW(Process, 0, Path, &Size) != 0;
  CloseHandle(Process);
  if (!Named) return false;
  const wchar_t* Name = std::wcsrchr(Path, L'\\');
  Name = Name != nullptr ? Name + 1 : Path;
  return _wcsicmp(Name, Program.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int Count = argc > 1 ? std::atoi(argv[1]) : 1;
  const int Seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  const std::string Program8 = argc > 3 ? argv[3] : "korvo-host.exe";
  const std::wstring Program(Program8.begin(), Program8.end());
  bool Untouched = false;
  std::vector<std::wstring> Rejected;
  for (int i = 4; i < argc; ++i) {
    const std::string Arg = argv[i];
    if (Arg == "--untouched") {
      Untouched = true;
    } else {
      Rejected.emplace_back(Arg.begin(), Arg.end());
    }
  }
  const DWORD Deadline = GetTickCount() + static_cast<DWORD>(Seconds) * 1000;
  int Confirmed = 0;
  HWND Last = nullptr;
  while (Confirmed < Count) {
    if (static_cast<int>(GetTickCount() - Deadline) >= 0) return 1;
    for (HWND Form : ReviewAutoConfirm::FindReviewDialogs(0)) {
      // One dialog is confirmed once, however long it takes to go away.
      if ((Form == Last && IsWindow(Form)) || !ShownBy(Form, Program)) continue;
      if (ReviewAutoConfirm::JudgeReview(Form, Rejected, Untouched)) {
        Last = Form;
        ++Confirmed;
      }
    }
    Sleep(10);
  }
  return 0;
}
