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

enum : int {
  RightPanel = 100,
  AboutButton,
  MainPanel,
  WordListPanel,
  OptionsFrame,
  Label1,
  ExcludedLabel,
  WordListView,
  DiscardButton,
  DiscardMenuButton,
  AcceptButton,
  AcceptMenuButton,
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

// Menu and accelerator commands: FirstAction + the action's index in the dialog's action list.
constexpr int FirstAction = 1000;

}  // namespace ReviewWindowIds
