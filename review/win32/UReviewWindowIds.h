#pragma once

// Window classes and control identifiers of the review dialog, shared with the Wine suite that
// finds and drives the dialog.

namespace ReviewWindowIds {

constexpr const wchar_t* FormClass = L"TSpellerConfirmDialog";
constexpr const wchar_t* FrameClass = L"TSpellerConfirmOptionsFrame";
constexpr const wchar_t* PanelClass = L"TReviewPanel";
constexpr const wchar_t* SplitterClass = L"TReviewSplitter";

// The buttons that end the modal loop carry the system's OK and Cancel identifiers.
constexpr int CloseButton = 1;   // IDOK
constexpr int CancelButton = 2;  // IDCANCEL

// AboutButton and the four arrow buttons (DiscardButton, DiscardMenuButton, AcceptButton,
// AcceptMenuButton) carry their action's command (below) as their identifier.
enum : int {
  RightPanel = 100,
  MainPanel,
  WordListPanel,
  OptionsFrame,
  Label1,
  ExcludedLabel,
  WordListView,
  ExcludedListBox,
  MainSplitter,
  SegmentPanel,
  Label3,
  CurrentSegmentEdit,
  CurrentSegmentUpDown,
  SegmentCountLabel,
  SourceSegmentEdit,
  TargetSegmentEdit,
  MainStatusBar,
  MainProgressBar,
  // Inside the options frame.
  TopPanel = 200,
  ExpandButton,
  SettingsLabel,
  SettingsBevel,
  FrameMainPanel,
  ExcludeGroupBox,
  CheckBox1,  // CheckBox1 + i for bit i
  ApplyButton = CheckBox1 + 6,
  DefaultsButton,
};

// Menu and accelerator commands: FirstAction + the action's index in this table.
constexpr int FirstAction = 1000;
constexpr const wchar_t* ActionNames[] = {L"ActionDiscardSelection",
                                          L"ActionDiscardMenu",
                                          L"ActionDiscardAll",
                                          L"ActionDiscardUpper",
                                          L"ActionDiscardUpperInSource",
                                          L"ActionDiscardAbbreviations",
                                          L"ActionAcceptSelection",
                                          L"ActionAcceptMenu",
                                          L"ActionAcceptAll",
                                          L"ActionAcceptUpper",
                                          L"ActionAcceptUpperInSource",
                                          L"ActionAcceptAbbreviations",
                                          L"ActionInstancePrevious",
                                          L"ActionInstanceNext",
                                          L"ActionLayoutIncFontSize",
                                          L"ActionLayoutDecFontSize",
                                          L"ActionLayoutSwapWorkingMode",
                                          L"ActionAcceptCopy",
                                          L"ActionAcceptOpenMSWord",
                                          L"ActionAcceptOpenMSExcel",
                                          L"ActionDiscardCopy",
                                          L"ActionDiscardOpenMSWord",
                                          L"ActionDiscardOpenMSExcel",
                                          L"ActionSpellerCheck",
                                          L"ActionHelpAbout"};
constexpr int ActionCount = static_cast<int>(sizeof(ActionNames) / sizeof(ActionNames[0]));

constexpr bool SameName(const wchar_t* A, const wchar_t* B) {
  while (*A != 0 && *A == *B) {
    ++A;
    ++B;
  }
  return *A == *B;
}

// The command of the action with this name, 0 when there is none.
constexpr int Command(const wchar_t* Name) {
  for (int i = 0; i < ActionCount; ++i) {
    if (SameName(ActionNames[i], Name)) return FirstAction + i;
  }
  return 0;
}

}  // namespace ReviewWindowIds
