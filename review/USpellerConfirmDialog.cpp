/*
 * Turns the window's events and menu commands into calls on the word lists, the panel, the list
 * view and the actions, and keeps the settings, the focus and the caption of the right list. A
 * handler usually moves words through the lists first and then puts the focus back on the list
 * last used. The dialog and the parts built on it share one change record, which the window
 * empties with TakeChanges after letting them fill it. The working mode decides what the right
 * list means, so changing it can exchange the two lists.
 */
#include "review/USpellerConfirmDialog.h"

#include "platform/System.h"

namespace {

// The text a label shows for a caption: "&&" is an ampersand, a single "&" marks the accelerator.
std::u16string DisplayedCaption(const std::u16string& Caption) {
  // For example "Real &Misspellings" becomes "Real Misspellings", and "R&&&D" becomes "R&D".
  // Widths are measured on this text, since the markers take no room on the label.
  std::u16string Shown;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == u'&') {
      // The bounds test comes first, so an ampersand at the very end is dropped like any single
      // one.
      if (i + 1 < Caption.size() && Caption[i + 1] == u'&') {
        Shown += u'&';
        // Skips the second half of the pair, which would otherwise be read as a marker of its own.
        ++i;
      }
      continue;
    }
    Shown += Caption[i];
  }
  return Shown;
}

}  // namespace

// ---- Creation -----------------------------------------------------------------------------------

TSpellerConfirmDialog::TSpellerConfirmDialog(TEnvironment Environment)
    : Environment_(std::move(Environment)),
      Lists_(
          Changes_,
          [this](TUnknownWord* A, TUnknownWord* B) { return ListView_.CompareWords(A, B); },
          [this](const std::vector<TUnknownWord*>& Words, std::vector<std::int64_t>& Ranks) {
            // Lists_ is built before ListView_, so neither this nor the comparer may be called
            // until the list view exists. Nothing may sort the left list during the construction
            // of the parts.
            return ListView_.RankWords(Words, Ranks);
          }),
      Panel_(Lists_, ActiveList_, Focus_, Changes_, Measurer()),
      ListView_(Lists_, Panel_.CurrentSegmentUpDown(), Changes_, Measurer(),
                [this] { return Now(); }),
      Actions_(*this, Changes_),
      OptionsFrame_(Environment_.Measurer, Environment_.Windows2000) {
  // Runs last because it lays out the panel, the options frame and the actions, all of which must
  // be built by then.
  FormCreate();
}

TSpellerConfirmDialog::~TSpellerConfirmDialog() = default;

ITextMeasurer& TSpellerConfirmDialog::Measurer() const {
  // Called while the parts are being built, so it may use only members declared before them. The
  // parts keep the reference, and the fallback is therefore a member rather than a local object.
  return Environment_.Measurer != nullptr ? *Environment_.Measurer : DefaultMeasurer_;
}

std::uint32_t TSpellerConfirmDialog::Now() const {
  // The list view asks through a callback each time, so a clock set after construction still takes
  // effect.
  return Clock_ ? Clock_() : Norvik::Platform::GetTickCount32();
}

void TSpellerConfirmDialog::FormCreate() {
  if (Environment_.Windows6OrLater) FontName_ = u"Segoe UI";
  ChangeFontSize(9);
  // The list view's window procedure is wrapped by the binding (WordListViewHeaderNotify).
  auto Fraction = [](std::int32_t Whole) {
    // Widened to 64 bits because the product with 80 would overflow 32 bits above 26843545. The
    // division drops the fraction: 1366 gives 109280 / 100 = 1092.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(Whole) * 80 / 100);
  };
  Panel_.SetFormSize(Fraction(Environment_.DesktopWidth), Fraction(Environment_.DesktopHeight));
  ListView_.SetColorDepth(Environment_.ColorDepth);
  if (!Environment_.FileDescription.empty()) Caption_ = Environment_.FileDescription;
  // The lists are created with the dialog and may already hold the words of a check run.
  SetOptionsByte(ExclusionOption::Defaults);
  OptionsFrame_.SetOnApply(
      [this](TSpellerConfirmOptionsFrame& Frame) { OptionsFrameApply(Frame); });
  Actions_.AssignInstanceShortcuts();
  // Comes after the other steps and marks everything as changed, so the first TakeChanges makes
  // the window mirror the whole dialog.
  Changes_ = TReviewChanges::All();
}

void TSpellerConfirmDialog::FormActivate() {
  ChangeFontSize(10);
  const bool LeftHasWords = Lists_.UnknownWords().Count() > 0;
  Lists_.SelectOnActivation();
  // Read before the selection calls, this makes the left list win whenever it has words. The right
  // list gets the focus only if it has entries and the left list neither has words nor already
  // holds the focus.
  if (LeftHasWords) SetFocus(TFocus::WordListView);
  if (Lists_.ExcludedListBox().Count() == 0) {
    SetFocus(TFocus::WordListView);
  } else if (Focus_ != TFocus::WordListView) {
    SetFocus(TFocus::ExcludedListBox);
  }
}

TReviewChanges TSpellerConfirmDialog::TakeChanges() {
  TReviewChanges Taken = Changes_;
  // The record is reset in place, since the parts hold references to this very object.
  Changes_ = TReviewChanges{};
  return Taken;
}

void TSpellerConfirmDialog::SetStatusBarBounds(std::int32_t Left, std::int32_t Top,
                                               std::int32_t Width, std::int32_t Height) {
  MainStatusBar_.Left = Left;
  MainStatusBar_.Top = Top;
  MainStatusBar_.Width = Width;
  MainStatusBar_.Height = Height;
}

std::int32_t TSpellerConfirmDialog::ConfirmUnreviewed() {
  // In working mode 1 the right-hand list holds the words to report: all of them.
  if (WorkingMode() == wmMisspellings) Lists_.MoveAllRight();
  ModalResult_ = 1;
  return 1;
}

// ---- Settings and working modes -----------------------------------------------------------------

void TSpellerConfirmDialog::SetSettings(TSettings Value) {
  // A stored mode byte other than 0 means real misspellings, as the store and the commit read
  // it; kept as 1 so that switching modes cannot exchange the lists without changing their
  // meaning.
  const TWorkingMode Mode = Value.WorkingMode() != wmFalseAlarms ? wmMisspellings : wmFalseAlarms;
  // Must precede the assignment to Settings_: SetWorkingMode compares with the mode still stored
  // there, and would return at once without exchanging the lists if the new mode were already in
  // place.
  SetWorkingMode(Mode);
  Settings_ = TSettings(Mode, Value.Options());
  // Also when the mode did not change, as with working mode 0, the value the form starts with.
  UpdateMoveCaptions();
  OptionsFrame_.SetOptions(Value.Options());
  Changes_.Frame = true;
}

void TSpellerConfirmDialog::SetWorkingMode(std::uint8_t Mode) {
  if (Mode == WorkingMode()) return;
  Settings_.SetWorkingMode(Mode);
  UpdateListCaption();
  UpdateMoveCaptions();
  // Each word keeps its decision because its list changes along with the meaning of the right
  // list. With an empty right list nothing is exchanged, and the left words stay where they are.
  if (Lists_.ExcludedListBox().Count() > 0) Lists_.SwapLists();
}

void TSpellerConfirmDialog::UpdateListCaption() {
  ITextMeasurer& LabelFont = Measurer();
  const bool Confirming = WorkingMode() == wmMisspellings;
  ExcludedLabel_ = Confirming ? u"Real &Misspellings" : u"&False Alarms";
  std::int32_t Width = LabelFont.TextWidth(DisplayedCaption(ExcludedLabel_));
  // The long caption is tried afresh each time, so it returns when a smaller font makes it fit. A
  // text exactly as wide as the list still counts as fitting.
  if (Width > Panel_.Geometry().ExcludedListBoxWidth) {
    ExcludedLabel_ = Confirming ? u"&Misspellings" : u"&False Al.";
    Width = LabelFont.TextWidth(DisplayedCaption(ExcludedLabel_));
  }
  Panel_.SetExcludedLabelWidth(Width);
  Changes_.Captions = true;
}

void TSpellerConfirmDialog::UpdateMoveCaptions() { Actions_.UpdateMoveCaptions(WorkingMode()); }

void TSpellerConfirmDialog::ActionLayoutSwapWorkingModeExecute() {
  SetWorkingMode(WorkingMode() != wmMisspellings ? wmMisspellings : wmFalseAlarms);
}

// ---- Moving words -------------------------------------------------------------------------------

void TSpellerConfirmDialog::ActionDiscardSelectionExecute() {
  // With nothing selected the focus is left alone too.
  if (Lists_.WordListView().SelCount() == 0) return;
  Lists_.DiscardSelection();
  FocusActiveList(TFocus::WordListView);
}

void TSpellerConfirmDialog::ActionDiscardAllExecute() {
  Lists_.DiscardAll();
  FocusActiveList(TFocus::WordListView);
}

void TSpellerConfirmDialog::ActionDiscardUpperExecute() {
  Lists_.DiscardWhere([](TUnknownWord* Word) {
    return TReviewWordLists::IsUppercaseWord(std::u16string(Word->Text));
  });
  FocusActiveList(TFocus::WordListView);
}

void TSpellerConfirmDialog::ActionDiscardUpperInSourceExecute() {
  Lists_.DiscardWhere([](TUnknownWord* Word) {
    return TReviewWordLists::IsUppercaseInSource(std::u16string(Word->Text), Word);
  });
  FocusActiveList(TFocus::WordListView);
}

void TSpellerConfirmDialog::ActionDiscardAbbreviationsExecute() {
  Lists_.DiscardWhere([](TUnknownWord* Word) {
    return TReviewWordLists::IsAbbreviation(std::u16string(Word->Text));
  });
  FocusActiveList(TFocus::WordListView);
}

void TSpellerConfirmDialog::ActionAcceptSelectionExecute() {
  if (Lists_.ExcludedListBox().SelCount() == 0) return;
  Lists_.AcceptSelection();
  FocusActiveList(TFocus::ExcludedListBox);
}

void TSpellerConfirmDialog::ActionAcceptAllExecute() {
  // Taken before the move, because afterwards the right list is empty either way.
  const bool Moves = Lists_.ExcludedListBox().Count() > 0;
  Lists_.AcceptAll();
  if (Moves) FocusActiveList(TFocus::ExcludedListBox);
}

void TSpellerConfirmDialog::ActionAcceptUpperExecute() {
  const std::int32_t Before = Lists_.ExcludedListBox().Count();
  Lists_.AcceptWhere([](const std::u16string& Text, TUnknownWord*) {
    return TReviewWordLists::IsUppercaseWord(Text);
  });
  // Accepting only takes entries out of the right list, so an unchanged count means that no entry
  // matched, and the focus then stays where it is.
  if (Lists_.ExcludedListBox().Count() != Before) FocusActiveList(TFocus::ExcludedListBox);
}

void TSpellerConfirmDialog::ActionAcceptUpperInSourceExecute() {
  const std::int32_t Before = Lists_.ExcludedListBox().Count();
  Lists_.AcceptWhere([](const std::u16string& Text, TUnknownWord* Word) {
    return TReviewWordLists::IsUppercaseInSource(Text, Word);
  });
  if (Lists_.ExcludedListBox().Count() != Before) FocusActiveList(TFocus::ExcludedListBox);
}

void TSpellerConfirmDialog::ActionAcceptAbbreviationsExecute() {
  const std::int32_t Before = Lists_.ExcludedListBox().Count();
  Lists_.AcceptWhere([](const std::u16string& Text, TUnknownWord*) {
    return TReviewWordLists::IsAbbreviation(Text);
  });
  if (Lists_.ExcludedListBox().Count() != Before) FocusActiveList(TFocus::ExcludedListBox);
}

// ---- Focus, shortcuts, menus --------------------------------------------------------------------

void TSpellerConfirmDialog::SetFocus(TFocus Control) {
  if (Control == Focus_) return;
  // The handlers run here and the change is recorded afterwards, so that the window moves its real
  // focus. A move that began in the window enters at ControlFocused instead and needs no such
  // record.
  ControlFocused(Control);
  Changes_.Focus = true;
}

void TSpellerConfirmDialog::ControlFocused(TFocus Control) {
  // The list being left gives up its shortcuts before the new control is entered. When the focus
  // is reported again for the same list, only its Enter handler runs.
  if (Focus_ == TFocus::WordListView && Control != TFocus::WordListView) WordListViewExit();
  if (Focus_ == TFocus::ExcludedListBox && Control != TFocus::ExcludedListBox) {
    ExcludedListBoxExit();
  }
  Focus_ = Control;
  if (Control == TFocus::WordListView) WordListViewEnter();
  if (Control == TFocus::ExcludedListBox) ExcludedListBoxEnter();
}

void TSpellerConfirmDialog::FocusActiveList(TFocus Fallback) {
  // ActiveList_ outlives the loss of focus, so a command started from another control returns to
  // the list used last. The fallback serves only until a list has first been entered.
  SetFocus(ActiveList_ != TFocus::Other ? ActiveList_ : Fallback);
}

void TSpellerConfirmDialog::WordListViewEnter() {
  Focus_ = TFocus::WordListView;
  ActiveList_ = TFocus::WordListView;
  Actions_.AssignListShortcuts(true, true);
}

void TSpellerConfirmDialog::WordListViewExit() {
  // ActiveList_ is deliberately not reset here, as FocusActiveList depends on it.
  if (Focus_ == TFocus::WordListView) Focus_ = TFocus::Other;
  Actions_.AssignListShortcuts(true, false);
}

void TSpellerConfirmDialog::ExcludedListBoxEnter() {
  Focus_ = TFocus::ExcludedListBox;
  ActiveList_ = TFocus::ExcludedListBox;
  Actions_.AssignListShortcuts(false, true);
}

void TSpellerConfirmDialog::ExcludedListBoxExit() {
  if (Focus_ == TFocus::ExcludedListBox) Focus_ = TFocus::Other;
  Actions_.AssignListShortcuts(false, false);
}

void TSpellerConfirmDialog::WordListViewDblClick() { ActionDiscardSelectionExecute(); }

void TSpellerConfirmDialog::ExcludedListBoxDblClick() { ActionAcceptSelectionExecute(); }

void TSpellerConfirmDialog::ActionDiscardMenuExecute() {
  if (View_ != nullptr) View_->Popup(Actions_.DiscardPopup);
}

void TSpellerConfirmDialog::ActionAcceptMenuExecute() {
  if (View_ != nullptr) View_->Popup(Actions_.AcceptPopup);
}

void TSpellerConfirmDialog::ActionHelpAboutExecute() {
  if (View_ != nullptr) View_->ShowAbout();
}

void TSpellerConfirmDialog::ActionSpellerCheckExecute() { RunSpellCheck(true); }

void TSpellerConfirmDialog::OptionsFrameApply(TSpellerConfirmOptionsFrame& Frame) {
  // The options must be stored before the run, which is to check with the new ones.
  SetOptionsByte(Frame.ActiveOptions());
  RunSpellCheck(true);
  SetFocus(TFocus::WordListView);
}

// ---- Font size ----------------------------------------------------------------------------------

void TSpellerConfirmDialog::ChangeFontSize(std::int32_t Size) {
  // The layout comes first because UpdateListCaption compares the label with the list width that
  // results from it.
  Panel_.LayOutForFont(FontName_, Size, OptionsFrame_);
  // The right list's label may now be wider than the list.
  UpdateListCaption();
  Panel_.SegmentPanelResize();
}

void TSpellerConfirmDialog::ActionLayoutIncFontSizeExecute() {
  // Together with the lower limit in the next handler this keeps the user's steps within 8 to 14:
  // 13 still grows to 14, and 14 stays.
  if (Panel_.FontSize() < 14) ChangeFontSize(Panel_.FontSize() + 1);
}

void TSpellerConfirmDialog::ActionLayoutDecFontSizeExecute() {
  if (Panel_.FontSize() > 8) ChangeFontSize(Panel_.FontSize() - 1);
}

// ---- Idle update --------------------------------------------------------------------------------

void TSpellerConfirmDialog::MainActionListUpdate() {
  // Leaving the unfolded options frame throws its unapplied changes away.
  if (OptionsFrame_.Expanded() && Focus_ != TFocus::OptionsFrame) {
    OptionsFrame_.Undo();
    OptionsFrame_.SetExpanded(false);
    Changes_.Frame = true;
    Changes_.Layout = true;
  }
  // A lone focused word is always also the selected word.
  Lists_.SelectLoneFocusedRow();
  ListView_.RefitIfNeeded();
  Actions_.UpdateFontActions(Panel_.FontSize());
  // The selection counts are read after SelectLoneFocusedRow, so a row it has just selected
  // already counts for the move actions in this same update.
  Actions_.UpdateMoveActions(
      Lists_.UnknownWords().Count() > 0, Lists_.WordListView().SelCount() > 0,
      Lists_.ExcludedListBox().Count() > 0, Lists_.ExcludedListBox().SelCount() > 0);
  Panel_.RefreshInstancePanel();
}
