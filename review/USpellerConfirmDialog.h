#pragma once

// The review dialog's logic, the coordinator of its parts: the word lists and their moves
// (UReviewWordLists), the list view's model (UWordListView), the instance panel and the layout
// (UInstancePanel), the action list with the context menus (UReviewActions) and the exclusion
// options frame. The dialog keeps the settings, the job's data, the focus and the check run
// (UCheckRun), runs the handlers the form names and records every change for its window
// (review/win32/), which mirrors only what changed; the headless review (review/headless/) runs
// it without a window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/UKVSpellerClasses.h"
#include "progress/UProgressDialog.h"
#include "review/UInstancePanel.h"
#include "review/UReviewActions.h"
#include "review/UReviewControls.h"
#include "review/UReviewRunner.h"
#include "review/UReviewView.h"
#include "review/UReviewWordLists.h"
#include "review/USpellerConfirmOptionsFrame.h"
#include "review/UWordListView.h"

class TSpellerConfirmDialog {
 public:
  using TUnknownWordSortedList = ::TUnknownWordSortedList;
  // The environment the dialog is created in (the runner gives it).
  using TEnvironment = TReviewEnvironment;

  // Creates the lists, the options frame and the actions, then runs FormCreate as the form's
  // creation does; the binding does not call FormCreate again.
  TSpellerConfirmDialog() : TSpellerConfirmDialog(TEnvironment{}) {}
  explicit TSpellerConfirmDialog(TEnvironment Environment);
  ~TSpellerConfirmDialog();
  TSpellerConfirmDialog(const TSpellerConfirmDialog&) = delete;
  TSpellerConfirmDialog& operator=(const TSpellerConfirmDialog&) = delete;

  // ---- The parts -------------------------------------------------------------------------------
  TReviewWordLists& Lists() noexcept { return Lists_; }
  const TReviewWordLists& Lists() const noexcept { return Lists_; }
  TWordListViewModel& ListView() noexcept { return ListView_; }
  const TWordListViewModel& ListView() const noexcept { return ListView_; }
  TInstancePanel& InstancePanel() noexcept { return Panel_; }
  const TInstancePanel& InstancePanel() const noexcept { return Panel_; }
  const TReviewActions& MainActionList() const noexcept { return Actions_; }
  TSpellerConfirmOptionsFrame& OptionsFrame() noexcept { return OptionsFrame_; }
  const TSpellerConfirmOptionsFrame& OptionsFrame() const noexcept { return OptionsFrame_; }

  // ---- The window ------------------------------------------------------------------------------
  // The window that shows the dialog (null: none); it must outlive its use here.
  void SetView(IReviewView* View) noexcept { View_ = View; }
  // What changed since the last call; the record starts again empty.
  TReviewChanges TakeChanges();
  // The keyboard focus moved to Control in the window: the lists' Exit and Enter handlers run.
  void ControlFocused(TFocus Control);
  // The status bar's place in the form (the dialog's own progress bar lies over it).
  void SetStatusBarBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width,
                          std::int32_t Height);
  void SetModalResult(std::int32_t Result) noexcept { ModalResult_ = Result; }

  // ---- State -----------------------------------------------------------------------------------
  TSettings Settings() const noexcept { return Settings_; }
  std::uint8_t WorkingMode() const noexcept { return Settings_.WorkingMode(); }
  TExclusionOptions Options() const noexcept { return Settings_.Options(); }
  const std::u16string& Caption() const noexcept { return Caption_; }
  const std::u16string& FontName() const noexcept { return FontName_; }
  const std::u16string& ExcludedLabel() const noexcept { return ExcludedLabel_; }
  TFocus Focus() const noexcept { return Focus_; }  // the control with the focus
  TFocus ActiveList() const noexcept {
    return ActiveList_;
  }  // WordListView, ExcludedListBox, Other
  const TStatusState& MainStatusBar() const noexcept { return MainStatusBar_; }
  const TProgressBarState& MainProgressBar() const noexcept { return MainProgressBar_; }
  std::uint32_t ElapsedTime() const noexcept { return ElapsedTime_; }
  std::int32_t TotalWords() const noexcept { return TotalWords_; }
  std::int32_t ModalResult() const noexcept { return ModalResult_; }

  // ---- Settings and working modes ------------------------------------------------------------
  void SetOptionsByte(TExclusionOptions Value) noexcept { Settings_.SetOptions(Value); }
  void SetSettings(TSettings Value);
  void SetWorkingMode(std::uint8_t Mode);
  void UpdateListCaption();
  void UpdateMoveCaptions();

  // ---- Check run -------------------------------------------------------------------------------
  // Progress_ is the job's progress dialog for the first run, or null (the dialog's own bar).
  void Setup(TSettings Value, TSegmentList* Segments_, TUnknownWordList* ReportList_,
             TUnknownWordList* DiscardedList_, IKVSpellerRef Speller_,
             TProgressDialog* Progress_ = nullptr);
  bool RunSpellCheck(bool KeepDecisions);
  void SaveDecisions();
  bool DoSpellCheck();
  void RestoreDecisions();
  void ShowCheckStatus();
  // The status line for a run of Elapsed milliseconds over Words words.
  static std::u16string CheckStatusText(std::uint32_t Elapsed, std::int32_t Words);
  void SelectFirstItems();
  void CommitWords();
  // The job's progress dialog is released: later runs use the dialog's own bar.
  void ReleaseProgressDialog() noexcept { ProgressDialog = nullptr; }
  // The millisecond tick of the check run and the tips; the system's when unset.
  void SetClock(std::function<std::uint32_t()> Clock) { Clock_ = std::move(Clock); }

  // What a review nobody looks at decides, as a confirmed review: in working mode 1 every word
  // of the left list goes to the right list (all are to be reported), in working mode 0 all stay
  // (all are reported but the remembered false alarms). Ends with the modal result OK.
  std::int32_t ConfirmUnreviewed();

  // ---- Event handlers named by the form --------------------------------------------------------
  void FormCreate();
  void FormActivate();
  void OptionsFrameApply(TSpellerConfirmOptionsFrame& Frame);
  void MainActionListUpdate();
  void WordListViewEnter();
  void WordListViewExit();
  void WordListViewDblClick();
  void ExcludedListBoxEnter();
  void ExcludedListBoxExit();
  void ExcludedListBoxDblClick();
  void ActionDiscardSelectionExecute();
  void ActionDiscardMenuExecute();
  void ActionDiscardAllExecute();
  void ActionDiscardUpperExecute();
  void ActionDiscardUpperInSourceExecute();
  void ActionDiscardAbbreviationsExecute();
  void ActionAcceptSelectionExecute();
  void ActionAcceptMenuExecute();
  void ActionAcceptAllExecute();
  void ActionAcceptUpperExecute();
  void ActionAcceptUpperInSourceExecute();
  void ActionAcceptAbbreviationsExecute();
  void ActionLayoutSwapWorkingModeExecute();
  void ActionSpellerCheckExecute();
  void ActionHelpAboutExecute();
  void ActionLayoutIncFontSizeExecute();
  void ActionLayoutDecFontSizeExecute();
  void ChangeFontSize(std::int32_t Size);

  // ---- Export ----------------------------------------------------------------------------------
  std::u16string ExportText(TExportList List, TExportTarget Target) const;
  // Builds the text and, when it is not empty, hands it to the view's export (clipboard, then
  // Word or Excel). Returns the text handed over.
  std::u16string ExportWords(TExportList List, TExportTarget Target);
  void ActionDiscardCopyExecute();
  void ActionDiscardOpenMSWordExecute();
  void ActionDiscardOpenMSExcelExecute();
  void ActionAcceptCopyExecute();
  void ActionAcceptOpenMSWordExecute();
  void ActionAcceptOpenMSExcelExecute();

 private:
  void ProgressChanged();
  // Moves the keyboard focus, running the lists' Exit and Enter handlers.
  void SetFocus(TFocus Control);
  void FocusActiveList(TFocus Fallback);
  std::uint32_t Now() const;
  ITextMeasurer& Measurer() const;

  // Declared first: the parts are built with references to these.
  TEnvironment Environment_;
  mutable TFixedWidthMeasurer DefaultMeasurer_;  // measuring changes no state of the dialog
  TReviewChanges Changes_;
  TFocus Focus_ = TFocus::Other;
  TFocus ActiveList_ = TFocus::Other;
  IReviewView* View_ = nullptr;
  std::function<std::uint32_t()> Clock_;

  // The data handed in by Setup (names as the check run uses them).
  TSettings Settings_{wmFalseAlarms, 0};
  TSegmentList* Segments = nullptr;
  TUnknownWordList* ReportList = nullptr;
  TUnknownWordList* DiscardedList = nullptr;
  IKVSpellerRef Speller;
  // The progress dialog the check run reports to; null once it is released.
  TProgressDialog* ProgressDialog = nullptr;

  TReviewWordLists Lists_;
  TInstancePanel Panel_;
  TWordListViewModel ListView_;
  TReviewActions Actions_;
  TSpellerConfirmOptionsFrame OptionsFrame_;

  // The check run's figures, the status bar and the dialog's own progress bar.
  std::uint32_t ElapsedTime_ = 0;
  std::int32_t TotalWords_ = 0;
  TStatusState MainStatusBar_;
  TProgressBarState MainProgressBar_;

  std::u16string Caption_ = u"Norvik Korvo Spell Checker";
  std::u16string FontName_ = u"Tahoma";
  std::u16string ExcludedLabel_ = u"&Discarded Words";
  std::int32_t ModalResult_ = 0;
};

// What the review entry is handed besides the job's data: how the review is shown, and the
// job's progress dialog (may be null or hold none), which it releases before the review shows.
struct TReviewContext {
  IReviewRunner* Runner = nullptr;
  std::unique_ptr<TProgressDialog>* Progress = nullptr;
};

// The review entry: checks every segment, shows the review modally through the runner it is
// handed and, when the user confirms with OK, writes the settings back and commits the
// decisions into the lists. 1 for OK, otherwise 2 (also when there is no runner).
std::int32_t ShowSpellerConfirmDialog(void* Owner, TSettings& Settings, TSegmentList& Segments,
                                      TUnknownWordList& ReportList, TUnknownWordList& DiscardedList,
                                      const IKVSpellerRef& Speller, const TReviewContext& Context);
