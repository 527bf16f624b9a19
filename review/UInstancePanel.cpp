/*
 * Works out which instance of the current word the selector points to and turns it into the texts,
 * marks and pixel positions that a window can draw. RefreshInstancePanel drives it:
 * GetCurrentInstance reads the active list and fits the selector to the word, and ShowInstance
 * runs when the result differs from the last one. Results stay in fields, and flags in the shared
 * TReviewChanges tell what to redraw. Lists, focus values, flags and measurer are held by
 * reference and must outlive the panel.
 */
#include "review/UInstancePanel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/Text.h"
#include "platform/UnicodeCategory.h"
#include "review/USpellerConfirmOptionsFrame.h"

namespace {

constexpr std::int32_t MaxSelectable = std::numeric_limits<std::int16_t>::max();

std::u16string Decimal(std::int64_t Value) {
  std::string Digits = std::to_string(Value);
  return std::u16string(Digits.begin(), Digits.end());
}

// Clamps rather than wraps: a step on from 32767 asks for 32768 and gets 32767, where a bare cast
// would give -32768.
std::int16_t ToSelector(std::int32_t Value) noexcept {
  if (Value > MaxSelectable) Value = MaxSelectable;
  if (Value < std::numeric_limits<std::int16_t>::min())
    Value = std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(Value);
}

// Pixel height of a character of the form's font at 96 dots per inch.
std::int32_t CharHeight(std::int32_t Points) noexcept { return (Points * 96 + 36) / 72; }

}  // namespace

TInstancePanel::TInstancePanel(const TReviewWordLists& Lists, const TFocus& ActiveList,
                               const TFocus& Focus, TReviewChanges& Changes,
                               ITextMeasurer& Measurer)
    : Lists_(Lists),
      ActiveList_(ActiveList),
      Focus_(Focus),
      Changes_(Changes),
      Measurer_(Measurer) {}

// More than a getter: it also rewrites the selector to fit the word, which is how a step past
// either end is taken back. Without a valid row or entry the word stays null and the selector
// falls to 0.
TInstanceRef TInstancePanel::GetCurrentInstance() {
  TInstanceRef Current;
  if (ActiveList_ == TFocus::WordListView) {
    const std::int32_t Row = Lists_.WordListView().FocusedRow;
    if (true && Row >= 0 && Row < Lists_.UnknownWords().Count()) {
      Current.Word = Lists_.UnknownWords().Items(Row);
      Current.Text = Current.Word->Text;
    }
  } else if (ActiveList_ == TFocus::ExcludedListBox) {
    const std::int32_t Index = Lists_.ExcludedListBox().ItemIndex;
    if (Index >= 0 && Index < Lists_.ExcludedListBox().Count()) {
      const auto& Entry = Lists_.ExcludedListBox().Entries[static_cast<std::size_t>(Index)];
      Current.Word = Entry.Word;
      // The marks in the target follow the entry's own text, which is kept apart from the word's.
      Current.Text = Entry.Text;
    }
  }

  TUpDownState& Selector = CurrentSegmentUpDown_;
  const TUpDownState Before = Selector;
  // The selector's range and position follow the word.
  struct TNotice {
    const TUpDownState& Now;
    const TUpDownState& Before;
    TReviewChanges& Changes;
    // Runs on both returns, so a change is flagged whichever path made it, and an unchanged
    // selector raises nothing.
    ~TNotice() {
      if (!(Now == Before)) Changes.Instance = true;
    }
  } Notice{Selector, Before, Changes_};
  // The selector reaches 32767 instances at most; a word without instances shows none.
  const std::int32_t M =
      Current.Word != nullptr ? std::min(Current.Word->Instances.Count(), MaxSelectable) : 0;
  if (M == 0) {
    Current.Number = 0;
    Selector.Min = 0;
    Selector.Max = 0;
    Selector.Position = 0;
    return Current;
  }

  // With 3 instances, position 0 becomes 1 and position 7 becomes 3. Numbers count from 1, the
  // instance list from 0.
  std::int32_t N = Selector.Position;
  if (N < 1) {
    N = 1;
  } else if (N > M) {
    N = M;
  }
  Current.Number = N;
  // The full count, not M: with 40000 instances the selector ends at 32767 while the label says
  // 40000.
  Current.Count = Current.Word->Instances.Count();
  Current.Segment = Current.Word->Instances.Get(N - 1);
  if (Selector.Position == N) {
    Selector.Max = ToSelector(M);
  } else {
    // The order keeps the control from clamping the new position to a stale range.
    Selector.Position = Selector.Max;
    Selector.Min = 1;
    Selector.Position = Selector.Min;
    Selector.Max = ToSelector(M);
    Selector.Position = ToSelector(N);
  }
  return Current;
}

void TInstancePanel::RefreshInstancePanel() {
  const TInstanceRef Current = GetCurrentInstance();
  // A fresh LastShown_ equals the empty result, so nothing is shown until a word is current; the
  // label's initial text covers that state.
  if (Current == LastShown_) return;
  if (Current.Number != LastShown_.Number && Focus_ == TFocus::WordListView) {
    Changes_.LeftRepaint = true;
  }
  LastShown_ = Current;
  ShowInstance(Current);
}

void TInstancePanel::ShowInstance(const TInstanceRef& Instance) {
  Changes_.Instance = true;
  // Cleared before the early returns, so nothing of the previous instance survives when there is
  // no instance or segment to show.
  TargetMarks_.clear();
  SourceSegmentText_.clear();
  TargetSegmentText_.clear();
  const std::int32_t Count = Instance.Word != nullptr ? Instance.Word->Instances.Count() : 0;
  if (Instance.Word == nullptr || Instance.Number < 1 || Instance.Number > Count) {
    SegmentCountLabel_ = u"of 0";
    return;
  }
  SegmentCountLabel_ = u"of " + Decimal(Count);
  const TSegmentData* Segment = Instance.Word->Instances.Get(Instance.Number - 1);
  if (Segment == nullptr) return;
  SourceSegmentText_ = Segment->Source;
  TargetSegmentText_ = Segment->Target;
  if (Instance.Text.empty()) return;

  // Every occurrence ignoring case; only letters bar it, so abc counts in abc1.
  const std::u16string Needle = Norvik::Platform::LowerCase(Instance.Text);
  const std::u16string Target = Norvik::Platform::LowerCase(TargetSegmentText_);
  // The search resumes one unit after the last start. For abc in "Abc x abc" the marks are (0, 3)
  // and (6, 3).
  for (std::size_t At = Norvik::Platform::FindWholeWordFrom(Needle, Target);
       At != std::u16string::npos;
       At = Norvik::Platform::FindWholeWordFrom(Needle, Target, At + 1)) {
    TargetMarks_.emplace_back(static_cast<std::int32_t>(At),
                              static_cast<std::int32_t>(Needle.size()));
  }
}

void TInstancePanel::LayOutForFont(std::u16string_view FontName, std::int32_t Size,
                                   TSpellerConfirmOptionsFrame& Frame) {
  FontSize_ = Size;
  TGeometry& G = Geometry_;
  // The real font's line height where the measurer knows it, else the model's.
  Measurer_.SetFont(FontName, Size);
  const std::int32_t Line = Measurer_.LineHeight();
  // At 9 points the fallback is (9 * 96 + 36) / 72 = 12, plus 2, so 14 pixels.
  G.Label1Height = Line > 0 ? Line : CharHeight(Size) + 2;
  G.CurrentSegmentEditHeight = G.Label1Height + 8;
  G.Label3Width = Measurer_.TextWidth(u"Instance");

  // Must come before Frame.Height is read, because the label row is placed under the resized
  // frame.
  Frame.UpdateLayout(G.Label1Height);

  G.Label1Top = G.OptionsFrameTop + Frame.Height + 8;
  G.ExcludedLabelTop = G.Label1Top;

  // D is the distance from the lists' present top, so both bottoms stay put and a repeat with the
  // same sizes gives 0. With a frame height of 30 and a line of 13, the label is at 46 and D is 7:
  // the list goes from top 55, height 200 to top 62, height 193.
  const std::int32_t D = G.Label1Top + G.Label1Height + 3 - G.WordListViewTop;
  G.WordListViewTop += D;
  G.WordListViewHeight -= D;
  G.ExcludedListBoxTop += D;
  G.ExcludedListBoxHeight -= D;

  G.DiscardButtonTop = G.WordListViewTop;
  G.AcceptButtonTop = G.DiscardButtonTop + 32;

  G.CurrentSegmentEditLeft = G.Label3Left + G.Label3Width + 8;
  G.SegmentCountLabelLeft =
      G.CurrentSegmentEditLeft + G.CurrentSegmentEditWidth + G.UpDownWidth + 8;
  Changes_.Layout = true;
  Changes_.Frame = true;
}

// Splits the space below the selector row evenly, using the row and panel height set beforehand.
// With the defaults, Y is 32 and H is 107 / 2 - 10 = 43, so the target starts at 85.
void TInstancePanel::SegmentPanelResize() {
  TGeometry& G = Geometry_;
  const std::int32_t Y = G.CurrentSegmentEditTop + G.CurrentSegmentEditHeight + 6;
  const std::int32_t H = (G.SegmentPanelHeight - Y) / 2 - 10;
  G.SourceSegmentEditTop = Y;
  G.SourceSegmentEditHeight = H;
  G.TargetSegmentEditTop = Y + H + 10;
  G.TargetSegmentEditHeight = H;
}

// May leave position 0; the next GetCurrentInstance brings it back to 1. The flag is raised even
// if the number ends up the same, so the control gets the corrected value.
void TInstancePanel::ActionInstancePreviousExecute() {
  SetSelectorPosition(CurrentSegmentUpDown_.Position - 1);
  Changes_.Instance = true;
}

void TInstancePanel::ActionInstanceNextExecute() {
  SetSelectorPosition(CurrentSegmentUpDown_.Position + 1);
  Changes_.Instance = true;
}

// Limits the value to 16 bits only, not to the word's range, and raises no flag itself.
void TInstancePanel::SetSelectorPosition(std::int32_t Position) {
  const std::int16_t Value = ToSelector(Position);
  if (Value == CurrentSegmentUpDown_.Position) return;
  CurrentSegmentUpDown_.Position = Value;
}

void TInstancePanel::SetSelector(const TUpDownState& Selector) { CurrentSegmentUpDown_ = Selector; }

void TInstancePanel::SetSegmentPanelHeight(std::int32_t Height) {
  Geometry_.SegmentPanelHeight = Height;
}

void TInstancePanel::SetSelectorRow(std::int32_t Top, std::int32_t Height) {
  Geometry_.CurrentSegmentEditTop = Top;
  Geometry_.CurrentSegmentEditHeight = Height;
}

void TInstancePanel::SetExcludedListBoxWidth(std::int32_t Width) {
  Geometry_.ExcludedListBoxWidth = Width;
}

void TInstancePanel::SetExcludedLabelWidth(std::int32_t Width) {
  Geometry_.ExcludedLabelWidth = Width;
}

void TInstancePanel::SetFormSize(std::int32_t Width, std::int32_t Height) {
  Geometry_.FormWidth = Width;
  Geometry_.FormHeight = Height;
}
