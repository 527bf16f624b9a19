// The instance panel: which instance of the current word is shown, its source and target with
// the word marked in the target, stepping through the instances, the dialog's font size and the
// layout that follows it.

#include <algorithm>
#include <limits>
#include <string>

#include "platform/Text.h"
#include "platform/UnicodeCategory.h"
#include "review/USpellerConfirmDialog.h"

namespace {

constexpr std::int32_t MinFontSize = 8;
constexpr std::int32_t MaxFontSize = 14;
constexpr std::int32_t MaxSelectable = std::numeric_limits<std::int16_t>::max();

std::u16string Decimal(std::int64_t Value) {
  std::string Digits = std::to_string(Value);
  return std::u16string(Digits.begin(), Digits.end());
}

std::int16_t ToSelector(std::int32_t Value) noexcept {
  if (Value > MaxSelectable) Value = MaxSelectable;
  if (Value < std::numeric_limits<std::int16_t>::min())
    Value = std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(Value);
}

// Pixel height of a character of the form's font at 96 dots per inch.
std::int32_t CharHeight(std::int32_t Points) noexcept { return (Points * 96 + 36) / 72; }

}  // namespace

TInstanceRef TSpellerConfirmDialog::GetCurrentInstance() {
  TInstanceRef Current;
  if (ActiveList == TFocus::WordListView) {
    const std::int32_t Row = WordListView.FocusedRow;
    if (UnknownWords && Row >= 0 && Row < UnknownWords->Count()) {
      Current.Word = UnknownWords->Items(Row);
      Current.Text = Current.Word->Text;
    }
  } else if (ActiveList == TFocus::ExcludedListBox) {
    const std::int32_t Index = ExcludedListBox.ItemIndex;
    if (Index >= 0 && Index < ExcludedListBox.Count()) {
      const auto& Entry = ExcludedListBox.Entries[static_cast<std::size_t>(Index)];
      Current.Word = Entry.Word;
      Current.Text = Entry.Text;
    }
  }

  TUpDownState& Selector = CurrentSegmentUpDown;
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

  std::int32_t N = Selector.Position;
  if (N < 1) {
    N = 1;
  } else if (N > M) {
    N = M;
  }
  Current.Number = N;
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

void TSpellerConfirmDialog::RefreshInstancePanel() {
  const TInstanceRef Current = GetCurrentInstance();
  if (Current == LastShown) return;
  if (Current.Number != LastShown.Number && Focus == TFocus::WordListView) {
    RepaintRequested = true;
  }
  LastShown = Current;
  ShowInstance(Current);
}

void TSpellerConfirmDialog::ShowInstance(const TInstanceRef& Instance) {
  TargetMarks.clear();
  SourceSegmentText.clear();
  TargetSegmentText.clear();
  const std::int32_t Count = Instance.Word != nullptr ? Instance.Word->Instances.Count() : 0;
  if (Instance.Word == nullptr || Instance.Number < 1 || Instance.Number > Count) {
    SegmentCountLabel = u"of 0";
    return;
  }
  SegmentCountLabel = u"of " + Decimal(Count);
  const TSegmentData* Segment = Instance.Word->Instances.Get(Instance.Number - 1);
  if (Segment == nullptr) return;
  SourceSegmentText = Segment->Source;
  TargetSegmentText = Segment->Target;
  if (Instance.Text.empty()) return;

  // Every occurrence ignoring case; only letters bar it, so abc counts in abc1.
  const std::u16string Needle = Norvik::Platform::LowerCase(Instance.Text);
  const std::u16string Target = Norvik::Platform::LowerCase(TargetSegmentText);
  for (std::size_t At = Norvik::Platform::FindWholeWordFrom(Needle, Target);
       At != std::u16string::npos;
       At = Norvik::Platform::FindWholeWordFrom(Needle, Target, At + 1)) {
    TargetMarks.emplace_back(static_cast<std::int32_t>(At),
                             static_cast<std::int32_t>(Needle.size()));
  }
}

void TSpellerConfirmDialog::ChangeFontSize(std::int32_t Size) {
  FontSize = Size;
  TGeometry& G = Geometry;
  if (OnFontSizeChange) {
    OnFontSizeChange(Size);
  } else {
    // The real font's line height where the measurer knows it, else the model's.
    ITextMeasurer& M = Measurer();
    M.SetFont(FontName, Size);
    const std::int32_t Line = M.LineHeight();
    G.Label1Height = Line > 0 ? Line : CharHeight(Size) + 2;
    G.CurrentSegmentEditHeight = G.Label1Height + 8;
    G.Label3Width = ListTextWidth(u"Instance");
  }

  OptionsFrame.UpdateLayout(G.Label1Height);

  G.Label1Top = G.OptionsFrameTop + OptionsFrame.Height + 8;
  G.ExcludedLabelTop = G.Label1Top;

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

  UpdateListCaption();
  SegmentPanelResize();
}

void TSpellerConfirmDialog::SegmentPanelResize() {
  TGeometry& G = Geometry;
  const std::int32_t Y = G.CurrentSegmentEditTop + G.CurrentSegmentEditHeight + 6;
  const std::int32_t H = (G.SegmentPanelHeight - Y) / 2 - 10;
  G.SourceSegmentEditTop = Y;
  G.SourceSegmentEditHeight = H;
  G.TargetSegmentEditTop = Y + H + 10;
  G.TargetSegmentEditHeight = H;
}

void TSpellerConfirmDialog::ActionInstancePreviousExecute() {
  CurrentSegmentUpDown.Position = ToSelector(CurrentSegmentUpDown.Position - 1);
}

void TSpellerConfirmDialog::ActionInstanceNextExecute() {
  CurrentSegmentUpDown.Position = ToSelector(CurrentSegmentUpDown.Position + 1);
}

void TSpellerConfirmDialog::ActionLayoutIncFontSizeExecute() {
  if (FontSize < MaxFontSize) ChangeFontSize(FontSize + 1);
}

void TSpellerConfirmDialog::ActionLayoutDecFontSizeExecute() {
  if (FontSize > MinFontSize) ChangeFontSize(FontSize - 1);
}

void TSpellerConfirmDialog::UpdateFontActions() {
  ActionLayoutIncFontSize.Enabled = FontSize < MaxFontSize;
  ActionLayoutDecFontSize.Enabled = FontSize > MinFontSize;
}
