#pragma once

// The instance panel: which instance of the current word is shown, its source and target with
// the word marked in the target, stepping through the instances, and the layout of the dialog
// that follows its font size.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "review/UReviewControls.h"
#include "review/UReviewWordLists.h"

class TSpellerConfirmOptionsFrame;

// The instance the panel shows. Count and Segment are taken with it, so that a word created
// again at a freed word's address (after a check run) does not pass for the word shown before.
struct TInstanceRef {
  TUnknownWord* Word = nullptr;
  std::int32_t Number = 0;
  std::u16string Text;
  std::int32_t Count = 0;                 // the word's number of instances
  const TSegmentData* Segment = nullptr;  // instance Number of the word
  bool operator==(const TInstanceRef&) const = default;
};

class TInstancePanel {
 public:
  // Geometry that the layout computes (pixels).
  struct TGeometry {
    std::int32_t OptionsFrameTop = 8;
    std::int32_t Label1Top = 0, Label1Height = 13, ExcludedLabelTop = 0, ExcludedLabelWidth = 0;
    std::int32_t WordListViewTop = 55, WordListViewHeight = 200, ExcludedListBoxTop = 55,
                 ExcludedListBoxHeight = 200, ExcludedListBoxWidth = 140;
    std::int32_t DiscardButtonTop = 55, AcceptButtonTop = 87;
    std::int32_t Label3Left = 8, Label3Width = 45, CurrentSegmentEditLeft = 61,
                 CurrentSegmentEditTop = 5, CurrentSegmentEditWidth = 33,
                 CurrentSegmentEditHeight = 21, UpDownWidth = 16, SegmentCountLabelLeft = 0;
    std::int32_t SegmentPanelHeight = 139, SourceSegmentEditTop = 0, SourceSegmentEditHeight = 0,
                 TargetSegmentEditTop = 0, TargetSegmentEditHeight = 0;
    std::int32_t FormWidth = 675, FormHeight = 483;
  };

  // Lists: the current word's lists; ActiveList and Focus: the dialog's, read at every refresh;
  // Measurer: the form's font.
  TInstancePanel(const TReviewWordLists& Lists, const TFocus& ActiveList, const TFocus& Focus,
                 TReviewChanges& Changes, ITextMeasurer& Measurer);

  TInstanceRef GetCurrentInstance();
  // The idle update's share: shows the current instance when it is not the one shown.
  void RefreshInstancePanel();
  void ShowInstance(const TInstanceRef& Instance);
  void SegmentPanelResize();
  void ActionInstancePreviousExecute();
  void ActionInstanceNextExecute();

  // Steps 1 to 7 of a font change: the form's font becomes FontName at Size points, the options
  // frame is sized for it and the labels, lists, buttons and selector row follow.
  void LayOutForFont(std::u16string_view FontName, std::int32_t Size,
                     TSpellerConfirmOptionsFrame& Frame);
  std::int32_t FontSize() const noexcept { return FontSize_; }

  const TUpDownState& CurrentSegmentUpDown() const noexcept { return CurrentSegmentUpDown_; }
  const std::u16string& SegmentCountLabel() const noexcept { return SegmentCountLabel_; }
  const std::u16string& SourceSegmentText() const noexcept { return SourceSegmentText_; }
  const std::u16string& TargetSegmentText() const noexcept { return TargetSegmentText_; }
  // (start, length) of every mark in the target, bold and red.
  const std::vector<std::pair<std::int32_t, std::int32_t>>& TargetMarks() const noexcept {
    return TargetMarks_;
  }
  const TInstanceRef& LastShown() const noexcept { return LastShown_; }
  const TGeometry& Geometry() const noexcept { return Geometry_; }

  // ---- What the window tells the panel ---------------------------------------------------------
  // The user typed a number or clicked an arrow of the selector.
  void SetSelectorPosition(std::int32_t Position);
  // The selector as the control holds it.
  void SetSelector(const TUpDownState& Selector);
  // The panel's height after the splitter moved or the form was resized.
  void SetSegmentPanelHeight(std::int32_t Height);
  // The top and height of the selector row as the controls stand.
  void SetSelectorRow(std::int32_t Top, std::int32_t Height);
  void SetExcludedListBoxWidth(std::int32_t Width);
  void SetExcludedLabelWidth(std::int32_t Width);
  // The form's size at creation.
  void SetFormSize(std::int32_t Width, std::int32_t Height);

 private:
  const TReviewWordLists& Lists_;
  const TFocus& ActiveList_;
  const TFocus& Focus_;
  TReviewChanges& Changes_;
  ITextMeasurer& Measurer_;

  TUpDownState CurrentSegmentUpDown_;
  std::u16string SegmentCountLabel_ = u"of 0";
  std::u16string SourceSegmentText_, TargetSegmentText_;
  std::vector<std::pair<std::int32_t, std::int32_t>> TargetMarks_;
  TInstanceRef LastShown_;
  std::int32_t FontSize_ = 9;
  TGeometry Geometry_;
};
