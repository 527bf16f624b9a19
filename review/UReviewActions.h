#pragma once

// The review dialog's action list (MainActionList): every action with its category, caption,
// shortcut and enabled and visible state, the menu entries whose captions follow the working
// mode, and the five context menus as data, entry by entry, each bound to its action. Menus,
// buttons and accelerators of a window are built from these and carry no code of their own.

#include <cstdint>
#include <string>
#include <vector>

#include "review/UReviewControls.h"

class TSpellerConfirmDialog;

// One entry of a popup menu: an action, a submenu or a separator. An entry with an Item takes
// its caption (and, for a submenu, its enabled and visible state) from the item; otherwise
// everything comes from the action.
struct TPopupItem {
  std::u16string Name;  // miDiscardSelected, ..., or the action's name
  const TAction* Action = nullptr;
  const TMenuItem* Item = nullptr;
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

class TReviewActions {
 public:
  // Binds every action to the dialog's handler of its name.
  TReviewActions(TSpellerConfirmDialog& Dialog, TReviewChanges& Changes);
  TReviewActions(const TReviewActions&) = delete;
  TReviewActions& operator=(const TReviewActions&) = delete;

  // Every action, for the window and for lookups by name.
  std::vector<const TAction*> Actions() const;
  const TAction* Find(const std::u16string& Name) const;

  // The verbs of the move entries and the visibility of the rule actions for a working mode.
  void UpdateMoveCaptions(std::uint8_t WorkingMode);
  // The list shortcuts while the left (Left) or the right list has the focus (Enter), or none.
  void AssignListShortcuts(bool Left, bool Enter);
  // Previous and Next Instance get Ctrl+Down and Ctrl+Up (at creation).
  void AssignInstanceShortcuts();
  // The idle update's enabling of the move and export actions.
  void UpdateMoveActions(bool LeftHasWords, bool LeftHasSelection, bool RightHasEntries,
                         bool RightHasSelection);
  // Enlarge Font below 14 points, Reduce Font above 8.
  void UpdateFontActions(std::int32_t FontSize);

  TAction ActionDiscardSelection, ActionDiscardMenu, ActionDiscardAll, ActionDiscardUpper,
      ActionDiscardUpperInSource, ActionDiscardAbbreviations, ActionAcceptSelection,
      ActionAcceptMenu, ActionAcceptAll, ActionAcceptUpper, ActionAcceptUpperInSource,
      ActionAcceptAbbreviations, ActionInstancePrevious, ActionInstanceNext,
      ActionLayoutIncFontSize, ActionLayoutDecFontSize, ActionLayoutSwapWorkingMode,
      ActionAcceptCopy, ActionAcceptOpenMSWord, ActionAcceptOpenMSExcel, ActionDiscardCopy,
      ActionDiscardOpenMSWord, ActionDiscardOpenMSExcel, ActionSpellerCheck, ActionHelpAbout;

  // Menu entries whose captions follow the working mode.
  TMenuItem miWordListDiscardSelection, miWordListDiscardAll, miWordListDiscard,
      miExcludedAcceptSelection, miExcludedAcceptAll, miExcludedAccept, miWordListExport,
      miExcludedExport, miWordListSettings, miExcludedSettings;

  // The five context menus, entry by entry.
  TPopupMenu DiscardPopup, AcceptPopup, MainPopup, WordListPopup, ExcludedPopup;

 private:
  void CreateActions(TSpellerConfirmDialog& Dialog);
  void CreatePopups();
  void SetEnabled(TAction& Action, bool Enabled);
  void SetEnabled(TMenuItem& Item, bool Enabled);
  void SetShortCut(TAction& Action, TShortCut ShortCut);

  TReviewChanges& Changes_;
};
