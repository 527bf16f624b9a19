#pragma once

// The exclusion options frame at the top of the review dialog: a one-line summary of the
// options in force that unfolds into six check boxes with Apply and Defaults.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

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
  using TApplyHandler = std::function<void(TSpellerConfirmOptionsFrame&)>;

  // Measurer: widths of texts in the frame's font.
  explicit TSpellerConfirmOptionsFrame(ITextMeasurer* Measurer = nullptr, bool Windows2000 = false);
  // Its actions call back into it: it stays where it was made.
  TSpellerConfirmOptionsFrame(const TSpellerConfirmOptionsFrame&) = delete;
  TSpellerConfirmOptionsFrame& operator=(const TSpellerConfirmOptionsFrame&) = delete;

  // LabelHeight: height of SettingsLabel in the current font.
  void UpdateLayout(std::int32_t LabelHeight);
  void SetCheckBoxes(TExclusionOptions Value);
  TExclusionOptions GetCheckedOptions() const;
  void SetOptions(TExclusionOptions Value);
  void Undo();
  void SetExpanded(bool Value);
  static std::u16string BuildSummary(TExclusionOptions Options);
  static std::u16string GetOptionName(int Bit);
  static std::u16string GetCheckBoxCaption(int Bit);

  // The user set check box Index (0 to 5) to Checked; its click handler runs (CheckBox4Click for
  // the fourth). An index outside the six changes nothing.
  void ClickCheckBox(int Index, bool Checked);
  // Folded, the frame is anchored left and right: the dialog gives it its width.
  void SetWidth(std::int32_t Value) noexcept { Width_ = Value; }
  // Called with the frame after Apply.
  void SetOnApply(TApplyHandler Handler) { OnApply_ = std::move(Handler); }
  // The control a handler gave the keyboard focus (CheckBox1 after Defaults), once; Other when
  // none did since the last call.
  TFocus TakeFocusRequest() noexcept { return std::exchange(FocusRequest_, TFocus::Other); }

  // Handlers named by the form.
  void CheckBox4Click();
  void FrameActionListUpdate();
  void ActionSettingsExecute();
  void ActionApplyExecute();
  void ActionUndoExecute();
  void ActionSetDefaultsExecute();

  // State.
  bool Expanded() const noexcept { return Expanded_; }
  std::int32_t CollapsedWidth() const noexcept { return CollapsedWidth_; }
  std::int32_t CollapsedHeight() const noexcept { return CollapsedHeight_; }
  std::int32_t ExpandedWidth() const noexcept { return ExpandedWidth_; }
  std::int32_t ExpandedHeight() const noexcept { return ExpandedHeight_; }
  // The frame's own size in the dialog.
  std::int32_t Width() const noexcept { return Width_; }
  std::int32_t Height() const noexcept { return Height_; }
  TExclusionOptions ActiveOptions() const noexcept { return ActiveOptions_; }
  const TApplyHandler& OnApply() const noexcept { return OnApply_; }

  // Controls.
  const TControlState& TopPanel() const noexcept { return TopPanel_; }
  const TControlState& ExpandButton() const noexcept { return ExpandButton_; }
  const TControlState& SettingsLabel() const noexcept { return SettingsLabel_; }
  const TControlState& SettingsBevel() const noexcept { return SettingsBevel_; }
  const TControlState& MainPanel() const noexcept { return MainPanel_; }
  const TControlState& ExcludeGroupBox() const noexcept { return ExcludeGroupBox_; }
  const TControlState& ApplyButton() const noexcept { return ApplyButton_; }
  const TControlState& DefaultsButton() const noexcept { return DefaultsButton_; }
  const std::array<TControlState, 6>& CheckBoxes() const noexcept { return CheckBoxes_; }
  const TAction& ActionSettings() const noexcept { return ActionSettings_; }
  const TAction& ActionApply() const noexcept { return ActionApply_; }
  const TAction& ActionUndo() const noexcept { return ActionUndo_; }
  const TAction& ActionSetDefaults() const noexcept { return ActionSetDefaults_; }

 private:
  std::u16string Arrow(bool Up) const;

  bool Expanded_ = false;
  std::int32_t CollapsedWidth_ = 0, CollapsedHeight_ = 0;
  std::int32_t ExpandedWidth_ = 0, ExpandedHeight_ = 0;
  std::int32_t Width_ = 584, Height_ = 23;
  TExclusionOptions ActiveOptions_ = 0;
  TApplyHandler OnApply_;
  TControlState TopPanel_, ExpandButton_, SettingsLabel_, SettingsBevel_, MainPanel_,
      ExcludeGroupBox_, ApplyButton_, DefaultsButton_;
  std::array<TControlState, 6> CheckBoxes_;
  TAction ActionSettings_, ActionApply_, ActionUndo_, ActionSetDefaults_;
  TFocus FocusRequest_ = TFocus::Other;
  ITextMeasurer* Measurer_;
  TFixedWidthMeasurer DefaultMeasurer_;
  bool Windows2000_;
};
