#include "review/USpellerConfirmOptionsFrame.h"

namespace {

constexpr int kOptionCount = 6;

const char16_t* const kCheckBoxCaptions[kOptionCount] = {
    u"Words with numbers",
    u"Words in mixed case with a match in source text",
    u"Segments where target text matches source text",
    u"Words in UPPERCASE",
    u"Words in UPPERCASE with a match in source text",
    u"Abbreviations"};

const char16_t* const kOptionNames[kOptionCount] = {
    u"Words with numbers", u"Mixed case words in source", u"Segments with source=target",
    u"UPPERCASE words",    u"UPPERCASE words in source",  u"Abbreviations"};

constexpr int kUppercaseBit = 3;
constexpr int kUppercaseInSourceBit = 4;

}  // namespace

TSpellerConfirmOptionsFrame::TSpellerConfirmOptionsFrame(ITextMeasurer* Measurer, bool Windows2000)
    : Measurer_(Measurer ? Measurer : &DefaultMeasurer_), Windows2000_(Windows2000) {
  // Design positions; UpdateLayout sets every size that matters.
  TopPanel.Width = Width;
  TopPanel.Height = Height;
  SettingsLabel.Caption = u"Default Options";
  MainPanel.Enabled = false;
  ExcludeGroupBox.Caption = u"Exclude";
  ExcludeGroupBox.Left = 8;
  ExcludeGroupBox.Top = 8;
  for (int i = 0; i < kOptionCount; ++i) {
    auto& Box = CheckBoxes[static_cast<std::size_t>(i)];
    Box.Caption = kCheckBoxCaptions[i];
    Box.Left = i == kUppercaseInSourceBit ? 24 : 8;  // under "Words in UPPERCASE"
    Box.Checked = ((ExclusionOption::Defaults >> i) & 1) != 0;
  }
  ApplyButton.Left = 8;
  ApplyButton.Top = 136;
  DefaultsButton.Left = 88;
  DefaultsButton.Top = 136;

  ActionSettings.Name = u"ActionSettings";
  ActionSettings.Caption = Arrow(false);
  ActionSettings.Execute = [this] { ActionSettingsExecute(); };
  ActionApply.Name = u"ActionApply";
  ActionApply.Caption = u"&Apply";
  ActionApply.Execute = [this] { ActionApplyExecute(); };
  ActionUndo.Name = u"ActionUndo";
  ActionUndo.Caption = u"&Undo";
  ActionUndo.Execute = [this] { ActionUndoExecute(); };
  ActionSetDefaults.Name = u"ActionSetDefaults";
  ActionSetDefaults.Caption = u"&Defaults";
  ActionSetDefaults.Execute = [this] { ActionSetDefaultsExecute(); };
  ExpandButton.Caption = ActionSettings.Caption;
  ApplyButton.Caption = ActionApply.Caption;
  DefaultsButton.Caption = ActionSetDefaults.Caption;
}

std::u16string TSpellerConfirmOptionsFrame::Arrow(bool Up) const {
  // Windows 2000 has no arrow glyphs in the button font.
  if (Windows2000_) return Up ? u"Exclusions ^" : u"Exclusions v";
  return Up ? u"Exclusions \u25B2" : u"Exclusions \u25BC";
}

void TSpellerConfirmOptionsFrame::UpdateLayout(std::int32_t LabelHeight) {
  const std::int32_t H = LabelHeight;
  const std::int32_t W = Measurer_->TextWidth(ActionSettings.Caption);

  ExpandButton.Left = 0;
  ExpandButton.Top = 0;
  ExpandButton.Width = W + 24;
  ExpandButton.Height = H + 8;
  TopPanel.Left = 0;
  TopPanel.Top = 0;
  TopPanel.Width = Width;
  TopPanel.Height = ExpandButton.Height + 1;

  SettingsLabel.Height = ExpandButton.Height;
  SettingsLabel.Left = ExpandButton.Left + ExpandButton.Width + 16;
  SettingsLabel.Width = TopPanel.Width - SettingsLabel.Left - 4;
  Height = TopPanel.Height;

  SettingsBevel.Left = SettingsLabel.Left - 2;
  SettingsBevel.Top = ExpandButton.Top;
  SettingsBevel.Width = SettingsLabel.Width + 4;
  SettingsBevel.Height = SettingsLabel.Height + 1;

  for (int i = 0; i < kOptionCount; ++i) {
    CheckBoxes[static_cast<std::size_t>(i)].Top = (i + 1) * (H + 3);
    CheckBoxes[static_cast<std::size_t>(i)].Height = H + 3;
  }
  ExcludeGroupBox.Height = 7 * (H + 3) + 3;

  ApplyButton.Top = ExcludeGroupBox.Top + ExcludeGroupBox.Height + 4;
  ApplyButton.Width = ExpandButton.Width;
  ApplyButton.Height = ExpandButton.Height + 3;
  DefaultsButton.Left = ApplyButton.Left + ApplyButton.Width + 6;
  DefaultsButton.Top = ApplyButton.Top;
  DefaultsButton.Width = ApplyButton.Width;
  DefaultsButton.Height = ApplyButton.Height;

  ExpandedHeight = TopPanel.Height + ApplyButton.Top + ApplyButton.Height + 6;
  ExpandedWidth = 4 * ExpandButton.Width + 16;
  ExcludeGroupBox.Width = ExpandedWidth - 16;
}

void TSpellerConfirmOptionsFrame::SetCheckBoxes(TExclusionOptions Value) {
  for (int i = 0; i < kOptionCount; ++i) {
    CheckBoxes[static_cast<std::size_t>(i)].Checked = ((Value >> i) & 1) != 0;
  }
}

TExclusionOptions TSpellerConfirmOptionsFrame::GetCheckedOptions() const {
  TExclusionOptions Value = 0;
  for (int i = 0; i < kOptionCount; ++i) {
    if (CheckBoxes[static_cast<std::size_t>(i)].Checked) {
      Value = static_cast<TExclusionOptions>(Value | (1u << i));
    }
  }
  return Value;
}

void TSpellerConfirmOptionsFrame::SetOptions(TExclusionOptions Value) {
  ActiveOptions = static_cast<TExclusionOptions>(Value & ExclusionOption::All);
  SetCheckBoxes(ActiveOptions);
}

void TSpellerConfirmOptionsFrame::Undo() { SetCheckBoxes(ActiveOptions); }

void TSpellerConfirmOptionsFrame::SetExpanded(bool Value) {
  // The saved size is taken and given back only when the state really changes, so folding a
  // folded frame cannot shrink it to nothing.
  const bool Changes = Value != Expanded;
  Expanded = Value;
  MainPanel.Enabled = Value;
  ActionSettings.Caption = Arrow(Value);
  ExpandButton.Caption = ActionSettings.Caption;
  if (!Changes) return;
  if (Value) {
    CollapsedWidth = Width;
    CollapsedHeight = Height;
    Height = ExpandedHeight;
    Width = ExpandedWidth;
  } else {
    Height = CollapsedHeight;
    Width = CollapsedWidth;
  }
}

std::u16string TSpellerConfirmOptionsFrame::GetOptionName(int Bit) {
  if (Bit < 0 || Bit >= kOptionCount) return {};
  return kOptionNames[Bit];
}

std::u16string TSpellerConfirmOptionsFrame::GetCheckBoxCaption(int Bit) {
  if (Bit < 0 || Bit >= kOptionCount) return {};
  return kCheckBoxCaptions[Bit];
}

std::u16string TSpellerConfirmOptionsFrame::BuildSummary(TExclusionOptions Options) {
  std::u16string Names;
  for (int i = 0; i < kOptionCount; ++i) {
    if (((Options >> i) & 1) == 0) continue;
    // UPPERCASE words in the source are a part of all UPPERCASE words.
    if (i == kUppercaseInSourceBit && ((Options >> kUppercaseBit) & 1) != 0) continue;
    if (!Names.empty()) Names += u", ";
    Names += kOptionNames[i];
  }
  return u"Currently Excluding: " + Names;
}

void TSpellerConfirmOptionsFrame::FrameActionListUpdate() {
  SettingsLabel.Caption = Expanded ? u"Editing..." : BuildSummary(ActiveOptions);
  CheckBoxes[kUppercaseInSourceBit].Enabled = !CheckBoxes[kUppercaseBit].Checked;
  ActionSetDefaults.Enabled = GetCheckedOptions() != ExclusionOption::Defaults;
  DefaultsButton.Enabled = ActionSetDefaults.Enabled;
}

void TSpellerConfirmOptionsFrame::CheckBox4Click() {
  CheckBoxes[kUppercaseInSourceBit].Checked = CheckBoxes[kUppercaseBit].Checked;
}

void TSpellerConfirmOptionsFrame::ActionSettingsExecute() { SetExpanded(!Expanded); }

void TSpellerConfirmOptionsFrame::ActionApplyExecute() {
  SetOptions(GetCheckedOptions());
  SetExpanded(false);
  if (OnApply) OnApply(*this);
}

void TSpellerConfirmOptionsFrame::ActionUndoExecute() { Undo(); }

void TSpellerConfirmOptionsFrame::ActionSetDefaultsExecute() {
  SetCheckBoxes(ExclusionOption::Defaults);
  FocusRequest = TFocus::OptionsFrame;  // CheckBox1
}
