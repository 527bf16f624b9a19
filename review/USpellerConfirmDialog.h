#pragma once

// The review dialog's logic: the two word lists and their moves, the rules, the working modes,
// the check run that fills them, the list view's data, drawing choices, search and tips, the
// instance panel and the export texts. It owns every piece of state the dialog shows; the Win32
// binding (review/win32/) turns control events into these operations and mirrors the state into
// the controls afterwards, and the headless review (review/headless/) runs it without a window.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "progress/UProgressDialog.h"
#include "review/UReviewControls.h"
#include "review/UReviewRunner.h"
#include "review/USpellerConfirmOptionsFrame.h"

// Colours as 0x00BBGGRR values or system colour roles; the binding resolves the roles.
enum class TColor : std::uint32_t {
  clWindow,
  clWindowText,
  clInfoBk,
  clHighlight,
  clBtnFace,
  clGradientInactiveCaption,
  clInactiveCaption,
  clRed,
  clBlue
};

struct TRowColors {
  TColor Background, Text, MarkBackground, MarkText;
};

enum class TTipState : std::uint8_t { None = 0, Armed = 1, Fetching = 2, Showing = 3 };

struct TWordRect {
  std::int32_t Row = -1, Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::int32_t Width() const noexcept { return Right - Left; }
};

// What a sample cell shows: the text, the 1-based position of the word in it and its length.
struct TShortSample {
  std::u16string Text;
  std::int32_t Position = 0;
  std::int32_t Length = 0;
};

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

enum class TExportList { Left, Right };
enum class TExportTarget { Clipboard, Word, Excel };

// Searching directions of the type-ahead search.
enum class TSearchDirection { Left, Right, Above, Below, All };

// One entry of a popup menu: an action, a submenu or a separator. An entry with an Item takes
// its caption (and, for a submenu, its enabled and visible state) from the item; otherwise
// everything comes from the action.
struct TPopupItem {
  std::u16string Name;  // miDiscardSelected, ..., or the action's name
  TAction* Action = nullptr;
  TMenuItem* Item = nullptr;
  std::vector<TPopupItem> Items;  // a submenu's entries
  bool IsSeparator() const noexcept { return Action == nullptr && Item == nullptr; }
  std::u16string Caption() const;
  bool Enabled() const;
  bool Visible() const;
};

struct TPopupMenu {
  std::u16string Name;
  std::vector<TPopupItem> Items;
};

class TSpellerConfirmDialog {
 public:
  // The left list, in display order; refers to the words of FoundWords without owning them.
  class TUnknownWordSortedList {
   public:
    using TComparer = std::function<int(TUnknownWord*, TUnknownWord*)>;
    explicit TUnknownWordSortedList(TComparer Comparer) : Comparer_(std::move(Comparer)) {}
    void Add(TUnknownWord* Word) { Items_.push_back(Word); }
    void Delete(std::int32_t Index);
    void Clear() noexcept { Items_.clear(); }
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(Items_.size()); }
    // Throws std::out_of_range("Argument out of range") outside 0 .. Count-1.
    TUnknownWord* Items(std::int32_t Index) const;
    void Sort();
    // The first word whose Text equals Text exactly, or -1.
    std::int32_t IndexOfWord(const std::u16string& Text) const;
    auto begin() const noexcept { return Items_.begin(); }
    auto end() const noexcept { return Items_.end(); }

   private:
    TComparer Comparer_;
    std::vector<TUnknownWord*> Items_;
  };

  // The environment the dialog is created in (the runner gives it).
  using TEnvironment = TReviewEnvironment;

  // Creates the lists, the options frame and the actions, then runs FormCreate as the form's
  // creation does; the binding does not call FormCreate again.
  TSpellerConfirmDialog() : TSpellerConfirmDialog(TEnvironment{}) {}
  explicit TSpellerConfirmDialog(TEnvironment Environment);
  ~TSpellerConfirmDialog();
  TSpellerConfirmDialog(const TSpellerConfirmDialog&) = delete;
  TSpellerConfirmDialog& operator=(const TSpellerConfirmDialog&) = delete;

  // ---- Settings and working modes ------------------------------------------------------------
  std::uint8_t WorkingMode() const noexcept { return Settings.WorkingMode(); }
  TExclusionOptions Options() const noexcept { return Settings.Options(); }
  void SetOptionsByte(TExclusionOptions Value) noexcept { Settings.SetOptions(Value); }
  void SetSettings(TSettings Value);
  void SetWorkingMode(std::uint8_t Mode);
  void UpdateListCaption();
  void UpdateMoveCaptions();

  // ---- Check run -------------------------------------------------------------------------------
  // Progress_ is the job's progress dialog for the first run, or null (the dialog's own bar).
  void Setup(TSettings Settings_, TSegmentList* Segments_, TUnknownWordList* ReportList_,
             TUnknownWordList* DiscardedList_, IKVSpellerRef Speller_,
             TProgressDialog* Progress_ = nullptr);
  bool RunSpellCheck(bool KeepDecisions);
  void SaveDecisions();
  bool DoSpellCheck();
  void RestoreDecisions();
  void ShowCheckStatus();
  void SelectFirstItems();
  void CommitWords();

  // ---- Moving words ----------------------------------------------------------------------------
  using TLeftRule = std::function<bool(TUnknownWord*)>;
  using TRightRule = std::function<bool(const std::u16string&, TUnknownWord*)>;
  void DiscardAt(std::int32_t Index);
  void AcceptAt(std::int32_t Index);
  void DiscardWord(const std::u16string& Text);
  void AcceptWord(const std::u16string& Text);
  bool FindDiscarded(const std::u16string& Text, std::int32_t& Index) const;
  void DiscardWhere(const TLeftRule& Rule);
  void AcceptWhere(const TRightRule& Rule);
  void SwapLists();
  static bool IsUppercaseWord(const std::u16string& Text);
  static bool OccursInSource(const std::u16string& Word, const std::u16string& Source);
  static bool IsUppercaseInSource(const std::u16string& Text, TUnknownWord* Word);
  static bool IsAbbreviation(const std::u16string& Text);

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

  // ---- Unknown-word list view ------------------------------------------------------------------
  struct TRowData {
    std::u16string Caption;
    std::u16string Instances;
    TUnknownWord* Data = nullptr;
  };
  TRowData WordListViewData(std::int32_t Item) const;
  int CompareWords(TUnknownWord* A, TUnknownWord* B) const;
  void WordListViewColumnClick(std::int32_t Column);
  TRowColors RowColors(std::int32_t Row, bool Selected, bool ListHasFocus) const;
  // The colours of the Word column, and of a sub-item's column (1 Instances, 2 Sample).
  TRowColors WordColumnColors(std::int32_t Row, bool Selected, bool ListHasFocus) const;
  TColor SubItemBackground(std::int32_t SubItem) const;
  bool SubItemTextBlue(std::int32_t SubItem) const;
  std::u16string InstancesCellText(std::int32_t Row) const;  // "3 of 12" for the focused row
  const TSegmentData* SampleInstance(std::int32_t Row) const;
  TShortSample ShortenSample(const std::u16string& Sample, const std::u16string& Word,
                             const TRect& Rect) const;
  void RecordWordRect(std::int32_t Row, const TRect& Rect, std::int32_t Width);
  void WordListViewMouseMove(std::int32_t X, std::int32_t Y);
  std::u16string WordListViewInfoTip(std::int32_t Item);
  std::int32_t WordListViewDataFind(TSearchDirection Direction, const std::u16string& Text) const;
  void RefitSampleColumn();
  void WordListViewHeaderNotify(std::int32_t Code);  // HDN_ENDTRACKW, HDN_DIVIDERDBLCLICKW
  // The idle update's share: fits the Sample column again after a header notification or a
  // change of the list's client width.
  void RefitIfNeeded();

  // ---- Instance panel --------------------------------------------------------------------------
  TInstanceRef GetCurrentInstance();
  void RefreshInstancePanel();
  void ShowInstance(const TInstanceRef& Instance);
  void ChangeFontSize(std::int32_t Size);
  void SegmentPanelResize();
  void ActionInstancePreviousExecute();
  void ActionInstanceNextExecute();
  void ActionLayoutIncFontSizeExecute();
  void ActionLayoutDecFontSizeExecute();
  // The idle update's share: Enlarge Font below 14 points, Reduce Font above 8.
  void UpdateFontActions();
  // Applies a new font size to the form; the binding sets the font and reads back the sizes the
  // layout needs (Geometry's label height, Label3Width, the selector row). Unset, the sizes
  // follow a model of the form's font at 96 dots per inch.
  std::function<void(std::int32_t Size)> OnFontSizeChange;

  // ---- Export ----------------------------------------------------------------------------------
  std::u16string ExportText(TExportList List, TExportTarget Target) const;
  // Builds the text and, when it is not empty, hands it to the platform's export (clipboard,
  // then Word or Excel). Returns the text handed over.
  std::u16string ExportWords(TExportList List, TExportTarget Target);
  std::function<void(const std::u16string& Text, TExportTarget Target)> OnExport;
  void ActionDiscardCopyExecute();
  void ActionDiscardOpenMSWordExecute();
  void ActionDiscardOpenMSExcelExecute();
  void ActionAcceptCopyExecute();
  void ActionAcceptOpenMSWordExecute();
  void ActionAcceptOpenMSExcelExecute();

  // ---- Data handed in by Setup -----------------------------------------------------------------
  TSettings Settings{wmFalseAlarms, 0};
  TSegmentList* Segments = nullptr;
  TUnknownWordList* ReportList = nullptr;
  TUnknownWordList* DiscardedList = nullptr;
  IKVSpellerRef Speller;
  // The progress dialog the check run reports to; null once it is released.
  TProgressDialog* ProgressDialog = nullptr;

  // ---- Lists -----------------------------------------------------------------------------------
  std::unique_ptr<TUnknownWordList> FoundWords;
  std::unique_ptr<TUnknownWordSortedList> UnknownWords;
  TWordListViewState WordListView;
  TExcludedListBox ExcludedListBox;
  TFocus Focus = TFocus::Other;       // the control with the keyboard focus
  TFocus ActiveList = TFocus::Other;  // WordListView, ExcludedListBox or Other (none)

  // ---- Check run -------------------------------------------------------------------------------
  std::uint32_t ElapsedTime = 0;
  std::int32_t TotalWords = 0;
  TStatusState MainStatusBar;
  TProgressBarState MainProgressBar;
  std::function<std::uint32_t()> Clock;  // the millisecond tick; the system's by default

  // ---- List view state -------------------------------------------------------------------------
  std::uint8_t SortColumn = 2;
  bool SortDescending = false;
  bool RefitPending = false;
  std::int32_t RefitCount = 0;  // times the Sample column was fitted again
  std::int32_t ColorDepth = 32;
  TTipState TipState = TTipState::None;
  std::u16string TipWord, TipText;
  std::uint32_t TipDeadline = 0;
  std::array<TWordRect, 128> WordRects{};
  std::int32_t LastMouseX = 0, LastMouseY = 0;
  std::int32_t LastClientWidth = 0;

  // ---- Instance panel --------------------------------------------------------------------------
  TUpDownState CurrentSegmentUpDown;
  std::u16string SegmentCountLabel = u"of 0";
  std::u16string SourceSegmentText, TargetSegmentText;
  std::vector<std::pair<std::int32_t, std::int32_t>> TargetMarks;  // (start, length), bold red
  TInstanceRef LastShown;
  std::int32_t FontSize = 9;
  bool RepaintRequested = false;  // the list view must be repainted (focused row changed n)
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
  } Geometry;

  // ---- Controls --------------------------------------------------------------------------------
  std::u16string Caption = u"Norvik Korvo Spell Checker";
  std::u16string FontName = u"Tahoma";
  std::u16string ExcludedLabel = u"&Discarded Words";
  TSpellerConfirmOptionsFrame OptionsFrame;
  std::int32_t ModalResult = 0;

  // Actions of MainActionList.
  TAction ActionDiscardSelection, ActionDiscardMenu, ActionDiscardAll, ActionDiscardUpper,
      ActionDiscardUpperInSource, ActionDiscardAbbreviations, ActionAcceptSelection,
      ActionAcceptMenu, ActionAcceptAll, ActionAcceptUpper, ActionAcceptUpperInSource,
      ActionAcceptAbbreviations, ActionInstancePrevious, ActionInstanceNext,
      ActionLayoutIncFontSize, ActionLayoutDecFontSize, ActionLayoutSwapWorkingMode,
      ActionAcceptCopy, ActionAcceptOpenMSWord, ActionAcceptOpenMSExcel, ActionDiscardCopy,
      ActionDiscardOpenMSWord, ActionDiscardOpenMSExcel, ActionSpellerCheck, ActionHelpAbout;
  // Every action, for the binding and for lookups by name.
  std::vector<TAction*> Actions();

  // Menu entries whose captions follow the working mode.
  TMenuItem miWordListDiscardSelection, miWordListDiscardAll, miWordListDiscard,
      miExcludedAcceptSelection, miExcludedAcceptAll, miExcludedAccept, miWordListExport,
      miExcludedExport, miWordListSettings, miExcludedSettings;

  // The five context menus, entry by entry.
  TPopupMenu DiscardPopup, AcceptPopup, MainPopup, WordListPopup, ExcludedPopup;

  // Requests the binding carries out (opening a popup menu, the About dialog).
  std::function<void(const TPopupMenu& Menu)> OnPopup;
  std::function<void()> OnAbout;
  // Called while a check run moves the dialog's own progress bar (shown, moved, hidden), so
  // that the binding can paint it during a repeated run.
  std::function<void(const TProgressBarState& Bar)> OnCheckProgress;

  // What a review nobody looks at decides: every word of the left list goes to the right list,
  // as ActionDiscardAll would move it, without the selection bookkeeping of a user's move.
  void MoveAllRight();

 private:
  // Case-sensitive sets of texts kept in the user's alphabetical order.
  struct TLocaleLess {
    bool operator()(const std::u16string& A, const std::u16string& B) const;
  };
  using TTextSet = std::set<std::u16string, TLocaleLess>;
  void CreateActions();
  void CreatePopups();
  void ProgressChanged();
  // Moves the keyboard focus, running the lists' Exit and Enter handlers.
  void SetFocus(TFocus Control);
  void FocusActiveList(TFocus Fallback);
  // Selects the rows of the texts still in the left list and focuses FocusText's row, else the
  // first of them in alphabetical order, else row 0; returns whether any text was found.
  bool SelectRowsByText(const TTextSet& Texts, const std::u16string& FocusText);
  void AcceptSelected(const std::function<bool(std::int32_t)>& Moves);
  void AssignListShortcuts(bool Left, bool Enter);
  std::uint32_t Now() const;
  std::int32_t ListTextWidth(std::u16string_view Text) const;  // in the list's font
  ITextMeasurer& Measurer() const;
  TEnvironment Environment_;
  mutable TFixedWidthMeasurer DefaultMeasurer_;  // measuring changes no state of the dialog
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
