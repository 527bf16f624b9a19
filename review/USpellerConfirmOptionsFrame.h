#pragma once

// The exclusion options frame at the top of the review dialog: a one-line summary of the
// options in force that unfolds into six check boxes with Apply and Defaults.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model/USettings.h"
#include "review/UReviewControls.h"

// Geometry and state of one control of the frame.
struct TControlState {
  std::u16string Caption;
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
};

class TSpellerConfirmOptionsFrame {
 public:
  // Measurer: widths of texts in the frame's font; LabelHeight: height of SettingsLabel.
  explicit TSpellerConfirmOptionsFrame(ITextMeasurer* Measurer = nullptr, bool Windows2000 = false);

  void UpdateLayout(std::int32_t LabelHeight);
  void SetCheckBoxes(TExclusionOptions Value);
  TExclusionOptions GetCheckedOptions() const;
  void SetOptions(TExclusionOptions Value);
  void Undo();
  void SetExpanded(bool Value);
  static std::u16string BuildSummary(TExclusionOptions Options);
  static std::u16string GetOptionName(int Bit);
  static std::u16string GetCheckBoxCaption(int Bit);

  // Handlers named by the form.
  void CheckBox4Click();
  void FrameActionListUpdate();
  void ActionSettingsExecute();
  void ActionApplyExecute();
  void ActionUndoExecute();
  void ActionSetDefaultsExecute();

  // State.
  bool Expanded = false;
  std::int32_t CollapsedWidth = 0, CollapsedHeight = 0;
  std::int32_t ExpandedWidth = 0, ExpandedHeight = 0;
  std::int32_t Width = 584, Height = 23;  // the frame's own size in the dialog
  TExclusionOptions ActiveOptions = 0;
  std::function<void(TSpellerConfirmOptionsFrame&)> OnApply;

  // Controls.
  TControlState TopPanel, ExpandButton, SettingsLabel, SettingsBevel, MainPanel, ExcludeGroupBox,
      ApplyButton, DefaultsButton;
  std::array<TControlState, 6> CheckBoxes;
  TAction ActionSettings, ActionApply, ActionUndo, ActionSetDefaults;
  TFocus FocusRequest = TFocus::Other;  // set when a handler moves the focus (CheckBox1)

 private:
  std::u16string Arrow(bool Up) const;
  ITextMeasurer* Measurer_;
  TFixedWidthMeasurer DefaultMeasurer_;
  bool Windows2000_;
};
