#pragma once

// Control identifiers and window class of the progress window, for code that finds its controls
// (the Wine suite) without knowing how the window is built.

namespace ProgressWindowIds {

constexpr const wchar_t* ClassName = L"TProgressDialog";

enum : int {
  Label1 = 1001,
  SegmentCountEdit,
  CancelButton,
  Label5,
  CorrectEdit,
  Label2,
  WithErrorsEdit,
  Label3,
  WordCountEdit,
  Label4,
  WordErrorEdit,
  MainProgressBar,
};

}  // namespace ProgressWindowIds
