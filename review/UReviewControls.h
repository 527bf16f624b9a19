#pragma once

// The state of the review dialog's controls, as its logic sees them. The Win32 binding mirrors
// these into real controls after every operation; tests and the headless review read them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TUnknownWord;

// Width of a text in a control's font, so layout logic can be tested with a fixed measurer.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual std::int32_t TextWidth(std::u16string_view Text) = 0;
  // The form's font became Name at Points: later widths are measured in it.
  virtual void SetFont(std::u16string_view Name, std::int32_t Points) {
    (void)Name;
    (void)Points;
  }
  // The height of a line in the current font in pixels; 0 when the measurer does not know it.
  virtual std::int32_t LineHeight() { return 0; }
};

// Every code unit the same width: the measurer of tests and of the headless review.
class TFixedWidthMeasurer : public ITextMeasurer {
 public:
  explicit TFixedWidthMeasurer(std::int32_t UnitWidth = 7) : UnitWidth_(UnitWidth) {}
  std::int32_t TextWidth(std::u16string_view Text) override {
    return static_cast<std::int32_t>(Text.size()) * UnitWidth_;
  }

 private:
  std::int32_t UnitWidth_;
};

// What the review dialog is created with: the real form font's measurer, the system's version,
// the screen and the caption from the version resource. The defaults are those of tests and of
// the headless review.
struct TReviewEnvironment {
  ITextMeasurer* Measurer = nullptr;  // list and label fonts; null: fixed width
  bool Windows2000 = false;
  bool Windows6OrLater = true;
  std::int32_t ColorDepth = 32;
  std::int32_t DesktopWidth = 1280, DesktopHeight = 1024;
  std::u16string FileDescription;  // from the version resource; empty keeps the caption
};

// Shortcut codes as the platform writes them: key code + 0x4000 for Ctrl, + 0x2000 for Shift.
using TShortCut = std::uint16_t;
namespace ShortCuts {
constexpr TShortCut None = 0;
constexpr TShortCut CtrlRight = 16423, CtrlShiftRight = 24615, CtrlLeft = 16421,
                    CtrlShiftLeft = 24613, CtrlDown = 16424, CtrlUp = 16422, CtrlC = 16451,
                    CtrlW = 16471, CtrlE = 16453, CtrlB = 16450, CtrlS = 16467, CtrlM = 16461,
                    F5 = 116;
}  // namespace ShortCuts

// An action of an action list: menus, buttons and accelerators show it and run it.
struct TAction {
  std::u16string Name;
  std::u16string Category;
  std::u16string Caption;
  TShortCut ShortCut = ShortCuts::None;
  bool Enabled = true;
  bool Visible = true;
  std::function<void()> Execute;
};

// A menu entry whose caption (or visibility) differs from its action's.
struct TMenuItem {
  std::u16string Caption;
  bool Enabled = true;
  bool Visible = true;
};

// The right list: a sorted multi-select list box of (text, word) entries, ordered ignoring case.
class TExcludedListBox {
 public:
  struct TEntry {
    std::u16string Text;
    TUnknownWord* Word;
    bool Selected;
  };

  // Inserts at its sorted place and returns the index.
  std::int32_t AddItem(const std::u16string& Text, TUnknownWord* Word);
  // Adds many entries at once, each where AddItem would put it one after the other (entries
  // that sort together keep the order they had, after those already there), in one sort
  // instead of one insertion each.
  void AddItems(std::vector<TEntry> Items);
  void Delete(std::int32_t Index);
  void Clear();
  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(Entries.size()); }
  // The first entry equal to Text ignoring case, from the start; -1 when none.
  std::int32_t FindStringExact(const std::u16string& Text) const;
  std::int32_t SelCount() const noexcept;
  void ClearSelection() noexcept;

  std::vector<TEntry> Entries;
  std::int32_t ItemIndex = -1;  // the current entry (the caret), -1 when none
};

// The left list: a virtual report-style list view; only row count, selection and focus.
struct TWordListViewState {
  std::int32_t RowCount = 0;
  std::vector<bool> Selected;     // one per row
  std::int32_t FocusedRow = -1;   // -1 when no row is focused
  std::int32_t TopRow = 0;        // the first row shown
  std::int32_t VisibleRows = 20;  // rows that fit the client area
  std::int32_t ClientWidth = 0;
  std::int32_t ScrolledTo = -1;  // the last row made visible

  void SetRowCount(std::int32_t Count);
  // The row's word left the list: the selection of the later rows moves up with their words
  // (the focus keeps its index; a move decides where it goes).
  void DeleteRow(std::int32_t Row);
  void ClearSelection();
  std::int32_t SelCount() const noexcept;
  bool IsSelected(std::int32_t Row) const noexcept;
  void Select(std::int32_t Row, bool Value);
  // Scrolls so that Row is shown and remembers it in ScrolledTo.
  void MakeVisible(std::int32_t Row);
};

// Which control has the keyboard focus, as far as the logic cares.
enum class TFocus { Other, WordListView, ExcludedListBox, OptionsFrame, SegmentEdits };

// The status bar's panel and the dialog's own progress bar.
struct TStatusState {
  std::u16string Panel0;
  std::int32_t Left = 0, Top = 0, Width = 675, Height = 19;
};
struct TProgressBarState {
  bool Visible = false;
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  std::int32_t Position = 0, Max = 100;
};

// The instance selector (an up-down with a signed 16-bit range).
struct TUpDownState {
  std::int16_t Min = 0, Max = 0, Position = 0;
  bool operator==(const TUpDownState&) const = default;
};

enum class TExportList { Left, Right };
enum class TExportTarget { Clipboard, Word, Excel };

// A run of rows, from First to Last; empty while Last < First.
struct TRowRange {
  std::int32_t First = 0, Last = -1;
  bool Empty() const noexcept { return Last < First; }
  void Add(std::int32_t From, std::int32_t To) noexcept {
    if (To < From) return;
    if (Empty()) {
      First = From;
      Last = To;
      return;
    }
    if (From < First) First = From;
    if (To > Last) Last = To;
  }
  void Add(std::int32_t Row) noexcept { Add(Row, Row); }
};

// What changed in the dialog's state since its window last mirrored it. The logic records every
// change as it makes it; the window takes the record after each event and updates only those
// controls, so that an idle moment or a click on one row costs nothing for a list of 100k words.
struct TReviewChanges {
  bool LeftRows = false;        // the left list's words, their order or their number
  TRowRange LeftSelection;      // rows whose selection may differ
  bool LeftFocus = false;       // the focused row, or a row to scroll into view
  bool LeftRepaint = false;     // rows are drawn differently (sort key, instance number)
  bool RightEntries = false;    // entries came, went or changed places
  bool RightSelection = false;  // the selection or the current entry of the right list
  bool Captions = false;        // the right list's label and the status line
  bool Actions = false;         // enabled and visible states of actions and menu entries
  bool ShortCuts = false;       // the shortcuts of the actions
  bool Instance = false;        // the instance panel: selector, count, texts and marks
  bool Layout = false;          // the geometry that follows the font
  bool Focus = false;           // the logic moved the keyboard focus
  bool Refit = false;           // the Sample column takes the rest of the width again
  bool Frame = false;           // the options frame's state

  // Everything: what a window shows first, and what a check run leaves.
  static TReviewChanges All() {
    TReviewChanges C;
    C.LeftRows = C.LeftFocus = C.LeftRepaint = C.RightEntries = C.RightSelection = C.Captions =
        C.Actions = C.ShortCuts = C.Instance = C.Layout = C.Focus = C.Refit = C.Frame = true;
    return C;
  }
  bool Any() const noexcept {
    return LeftRows || !LeftSelection.Empty() || LeftFocus || LeftRepaint || RightEntries ||
           RightSelection || Captions || Actions || ShortCuts || Instance || Layout || Focus ||
           Refit || Frame;
  }
};
