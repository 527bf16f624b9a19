#pragma once

// Control ids of the About dialog, for the window and for tests that drive it.

namespace AboutDialogIds {

inline constexpr wchar_t ClassName[] = L"TBaseAboutDialog";

enum : int {
  OkButton = 1,  // IDOK
  LeftPanel = 100,
  IconPanel,
  ProgramIcon,
  Logo,
  ProductName,
  Version,
  Copyright,
  Bevel1,
  InfoPageControl,
  ButtonsPanel,

  // SystemSheet
  SystemSheetFirst = 200,
  ProcessorLabel = SystemSheetFirst,
  WinVerLabel,
  TotalHeading,
  AvailableHeading,
  PhysMemCaption,
  PagingFileCaption,
  PhysMemLabel,
  PhysAvailLabel,
  PagingFileLabel,
  PagingAvailLabel,
  SystemInfoButton,
  SystemSheetLast = SystemInfoButton,

  // NorvikSheet
  NorvikSheetFirst = 300,
  EMailCaption = NorvikSheetFirst,
  WebCaption,
  PhoneCaption,
  FaxCaption,
  AddressCaption,
  EMailLabel,
  WebPageLabel,
  PhoneLabel,
  FaxLabel,
  Address1Label,
  Address2Label,
  NorvikSheetLast = Address2Label,

  // CommentsSheet
  CommentsSheetFirst = 400,
  DefCommentStatic = CommentsSheetFirst,
  CommentsSheetLast = DefCommentStatic,
};

}  // namespace AboutDialogIds
