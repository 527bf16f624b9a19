/*
 * Keeps two sets of exclusion options apart: ActiveOptions_, which is in force, and the check
 * boxes, which hold an edit in progress. SetOptions writes both, Undo copies the first back over
 * the second, and ActionApplyExecute makes the edit active and folds the frame before it calls the
 * handler. An option is a bit number that also indexes the check boxes and both text tables.
 * UpdateLayout works out the unfolded size that SetExpanded later swaps in, so it has to run
 * before the first unfolding.
 */
#include "review/USpellerConfirmOptionsFrame.h"

namespace {

constexpr int kOptionCount = 6;

// Index i is bit i of TExclusionOptions here and in kOptionNames, so neither table can be
// reordered without the bits.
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

// These two bits are linked: a click on bit 3 carries bit 4 with it, and while bit 3 is set the
// summary leaves bit 4 out.
constexpr int kUppercaseBit = 3;
constexpr int kUppercaseInSourceBit = 4;

}  // namespace

// Only the address of DefaultMeasurer_ is taken here, because that member is constructed after
// Measurer_. A measurer passed in is not owned and must outlive the frame.
TSpellerConfirmOptionsFrame::TSpellerConfirmOptionsFrame(ITextMeasurer* Measurer, bool Windows2000)
    : Measurer_(Measurer ? Measurer : &DefaultMeasurer_), Windows2000_(Windows2000) {
  // Design positions; UpdateLayout sets every size that matters.
  TopPanel_.Width = Width_;
  TopPanel_.Height = Height_;
  SettingsLabel_.Caption = u"Default Options";
  MainPanel_.Enabled = false;
  ExcludeGroupBox_.Caption = u"Exclude";
  ExcludeGroupBox_.Left = 8;
  ExcludeGroupBox_.Top = 8;
  for (int i = 0; i < kOptionCount; ++i) {
    auto& Box = CheckBoxes_[static_cast<std::size_t>(i)];
    Box.Caption = kCheckBoxCaptions[i];
    Box.Left = i == kUppercaseInSourceBit ? 24 : 8;  // under "Words in UPPERCASE"
    // Only the boxes start from the defaults; ActiveOptions_ stays 0 until SetOptions or Apply.
    Box.Checked = ((ExclusionOption::Defaults >> i) & 1) != 0;
  }
  ApplyButton_.Left = 8;
  ApplyButton_.Top = 136;
  DefaultsButton_.Left = 88;
  DefaultsButton_.Top = 136;

  ActionSettings_.Name = u"ActionSettings";
  ActionSettings_.Caption = Arrow(false);
  ActionSettings_.Execute = [this] { ActionSettingsExecute(); };
  ActionApply_.Name = u"ActionApply";
  ActionApply_.Caption = u"&Apply";
  ActionApply_.Execute = [this] { ActionApplyExecute(); };
  ActionUndo_.Name = u"ActionUndo";
  ActionUndo_.Caption = u"&Undo";
  ActionUndo_.Execute = [this] { ActionUndoExecute(); };
  ActionSetDefaults_.Name = u"ActionSetDefaults";
  ActionSetDefaults_.Caption = u"&Defaults";
  ActionSetDefaults_.Execute = [this] { ActionSetDefaultsExecute(); };
  // Captions are copied, not shared, so code that changes an action's caption must also set its
  // button's, as SetExpanded does.
  ExpandButton_.Caption = ActionSettings_.Caption;
  ApplyButton_.Caption = ActionApply_.Caption;
  DefaultsButton_.Caption = ActionSetDefaults_.Caption;
}

std::u16string TSpellerConfirmOptionsFrame::Arrow(bool Up) const {
  // Windows 2000 has no arrow glyphs in the button font.
  if (Windows2000_) return Up ? u"Exclusions ^" : u"Exclusions v";
  return Up ? u"Exclusions \u25B2" : u"Exclusions \u25BC";
}

void TSpellerConfirmOptionsFrame::UpdateLayout(std::int32_t LabelHeight) {
  const std::int32_t H = LabelHeight;
  // Nearly all widths follow from this one. With W = 60, H = 13 and a frame 584 wide, the button
  // is 84 by 21 and the label runs from 100 to 580.
  const std::int32_t W = Measurer_->TextWidth(ActionSettings_.Caption);

  ExpandButton_.Left = 0;
  ExpandButton_.Top = 0;
  ExpandButton_.Width = W + 24;
  ExpandButton_.Height = H + 8;
  TopPanel_.Left = 0;
  TopPanel_.Top = 0;
  TopPanel_.Width = Width_;
  TopPanel_.Height = ExpandButton_.Height + 1;

  SettingsLabel_.Height = ExpandButton_.Height;
  SettingsLabel_.Left = ExpandButton_.Left + ExpandButton_.Width + 16;
  SettingsLabel_.Width = TopPanel_.Width - SettingsLabel_.Left - 4;
  Height_ = TopPanel_.Height;

  SettingsBevel_.Left = SettingsLabel_.Left - 2;
  SettingsBevel_.Top = ExpandButton_.Top;
  SettingsBevel_.Width = SettingsLabel_.Width + 4;
  SettingsBevel_.Height = SettingsLabel_.Height + 1;

  for (int i = 0; i < kOptionCount; ++i) {
    // Row 0 of the group box is left to its caption. With H = 13 the boxes start at 16, 32 and so
    // on to 96, and the last ends at 112, inside the group box height of 115.
    CheckBoxes_[static_cast<std::size_t>(i)].Top = (i + 1) * (H + 3);
    CheckBoxes_[static_cast<std::size_t>(i)].Height = H + 3;
  }
  ExcludeGroupBox_.Height = 7 * (H + 3) + 3;

  ApplyButton_.Top = ExcludeGroupBox_.Top + ExcludeGroupBox_.Height + 4;
  ApplyButton_.Width = ExpandButton_.Width;
  ApplyButton_.Height = ExpandButton_.Height + 3;
  DefaultsButton_.Left = ApplyButton_.Left + ApplyButton_.Width + 6;
  DefaultsButton_.Top = ApplyButton_.Top;
  DefaultsButton_.Width = ApplyButton_.Width;
  DefaultsButton_.Height = ApplyButton_.Height;

  // ApplyButton_.Top does not include the top panel, so the panel's height is added. With H = 13
  // this gives 22 + 127 + 24 + 6 = 179.
  ExpandedHeight_ = TopPanel_.Height + ApplyButton_.Top + ApplyButton_.Height + 6;
  ExpandedWidth_ = 4 * ExpandButton_.Width + 16;
  ExcludeGroupBox_.Width = ExpandedWidth_ - 16;
}

// Sets the boxes without running the click handler, so bit 4 is shown as given whatever bit 3
// says.
void TSpellerConfirmOptionsFrame::SetCheckBoxes(TExclusionOptions Value) {
  for (int i = 0; i < kOptionCount; ++i) {
    CheckBoxes_[static_cast<std::size_t>(i)].Checked = ((Value >> i) & 1) != 0;
  }
}

// Inverse of SetCheckBoxes: boxes 0 and 3 ticked give 1 + 8 = 9. A disabled box still counts when
// it is ticked.
TExclusionOptions TSpellerConfirmOptionsFrame::GetCheckedOptions() const {
  TExclusionOptions Value = 0;
  for (int i = 0; i < kOptionCount; ++i) {
    if (CheckBoxes_[static_cast<std::size_t>(i)].Checked) {
      Value = static_cast<TExclusionOptions>(Value | (1u << i));
    }
  }
  return Value;
}

void TSpellerConfirmOptionsFrame::SetOptions(TExclusionOptions Value) {
  // Bits outside the known options are dropped, so they never reach the summary or a caller of
  // ActiveOptions.
  ActiveOptions_ = static_cast<TExclusionOptions>(Value & ExclusionOption::All);
  SetCheckBoxes(ActiveOptions_);
}

void TSpellerConfirmOptionsFrame::Undo() { SetCheckBoxes(ActiveOptions_); }

void TSpellerConfirmOptionsFrame::SetExpanded(bool Value) {
  // The saved size is taken and given back only when the state really changes, so folding a
  // folded frame cannot shrink it to nothing.
  const bool Changes = Value != Expanded_;
  Expanded_ = Value;
  MainPanel_.Enabled = Value;
  ActionSettings_.Caption = Arrow(Value);
  ExpandButton_.Caption = ActionSettings_.Caption;
  if (!Changes) return;
  if (Value) {
    // The width is saved at this moment because the dialog may have changed it through SetWidth
    // since the last folding.
    CollapsedWidth_ = Width_;
    CollapsedHeight_ = Height_;
    Height_ = ExpandedHeight_;
    Width_ = ExpandedWidth_;
  } else {
    Height_ = CollapsedHeight_;
    Width_ = CollapsedWidth_;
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

// Bits 0, 3 and 4 give "Currently Excluding: Words with numbers, UPPERCASE words". With no bit set
// only the prefix remains.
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

// Has to run after each change of options, boxes or folding, since the methods that make those
// changes do not refresh the label or the enabled states.
void TSpellerConfirmOptionsFrame::FrameActionListUpdate() {
  SettingsLabel_.Caption = Expanded_ ? u"Editing..." : BuildSummary(ActiveOptions_);
  CheckBoxes_[kUppercaseInSourceBit].Enabled = !CheckBoxes_[kUppercaseBit].Checked;
  ActionSetDefaults_.Enabled = GetCheckedOptions() != ExclusionOption::Defaults;
  DefaultsButton_.Enabled = ActionSetDefaults_.Enabled;
}

void TSpellerConfirmOptionsFrame::ClickCheckBox(int Index, bool Checked) {
  if (Index < 0 || Index >= kOptionCount) return;
  CheckBoxes_[static_cast<std::size_t>(Index)].Checked = Checked;
  if (Index == kUppercaseBit) CheckBox4Click();
}

void TSpellerConfirmOptionsFrame::CheckBox4Click() {
  // The copy works both ways: clearing bit 3 clears bit 4 too, even if it had been ticked on its
  // own before.
  CheckBoxes_[kUppercaseInSourceBit].Checked = CheckBoxes_[kUppercaseBit].Checked;
}

void TSpellerConfirmOptionsFrame::ActionSettingsExecute() { SetExpanded(!Expanded_); }

void TSpellerConfirmOptionsFrame::ActionApplyExecute() {
  // The options are stored and the frame folded before the callback, so the handler already sees
  // the new ActiveOptions and the folded size.
  SetOptions(GetCheckedOptions());
  SetExpanded(false);
  if (OnApply_) OnApply_(*this);
}

void TSpellerConfirmOptionsFrame::ActionUndoExecute() { Undo(); }

void TSpellerConfirmOptionsFrame::ActionSetDefaultsExecute() {
  // Only the boxes change; the defaults come into force with Apply, and Undo can still bring back
  // the active options.
  SetCheckBoxes(ExclusionOption::Defaults);
  FocusRequest_ = TFocus::OptionsFrame;  // CheckBox1
}
