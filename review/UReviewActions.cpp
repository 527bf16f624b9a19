/*
 * Holds the review dialog's commands and builds the popup menus that present them. CreateActions
 * binds each command to a dialog method, and CreatePopups then links menu entries to the commands
 * and menu items by pointer, so later changes to captions, visibility or enabling show without
 * rebuilding a menu. The Update and Assign methods adjust that state to the working mode, list
 * contents, font size and focus. Changes are reported through TReviewChanges, with shortcuts
 * flagged apart from the rest. The dialog must outlive the actions, and this object must stay in
 * place while its popups are in use.
 */
#include "review/UReviewActions.h"

#include <functional>

#include "model/USettings.h"
#include "review/USpellerConfirmDialog.h"

// The menu item wins over the action here, the reverse of Enabled and Visible. An entry with both
// thus reads "Discard Selected Words" from its item while its state comes from the action. A
// separator has neither and gives an empty caption.
std::u16string TPopupItem::Caption() const {
  if (Item != nullptr) return Item->Caption;
  return Action != nullptr ? Action->Caption : std::u16string();
}

// The action decides when there is one, so the item's own flag counts only for submenus. A
// separator, with neither, counts as enabled.
bool TPopupItem::Enabled() const {
  if (Action != nullptr) return Action->Enabled;
  return Item == nullptr || Item->Enabled;
}

bool TPopupItem::Visible() const {
  if (Action != nullptr) return Action->Visible;
  return Item == nullptr || Item->Visible;
}

TReviewActions::TReviewActions(TSpellerConfirmDialog& Dialog, TReviewChanges& Changes)
    : Changes_(Changes) {
  // Must run first: the captions below are copied from the actions, and CreatePopups takes entry
  // names from them.
  CreateActions(Dialog);
  // These captions have no verb yet; UpdateMoveCaptions puts "Discard" or "Confirm" and their
  // counterparts in front.
  miWordListDiscardSelection.Caption = ActionDiscardSelection.Caption;
  miWordListDiscardAll.Caption = ActionDiscardAll.Caption;
  miWordListDiscard.Caption = u"Discard";
  miExcludedAcceptSelection.Caption = ActionAcceptSelection.Caption;
  miExcludedAcceptAll.Caption = ActionAcceptAll.Caption;
  miExcludedAccept.Caption = u"Accept";
  miWordListExport.Caption = u"Export";
  miExcludedExport.Caption = u"Export";
  CreatePopups();
}

void TReviewActions::CreatePopups() {
  // Four ways to make an entry: A reuses the action's name, N gives the entry a name of its own, M
  // adds a menu item whose caption replaces the action's, and Sub has no action and carries child
  // entries.
  auto A = [](const TAction& Action) { return TPopupItem{Action.Name, &Action, nullptr, {}}; };
  auto N = [](const char16_t* Name, const TAction& Action) {
    return TPopupItem{Name, &Action, nullptr, {}};
  };
  auto M = [](const char16_t* Name, const TAction& Action, const TMenuItem& Item) {
    return TPopupItem{Name, &Action, &Item, {}};
  };
  auto Sub = [](const char16_t* Name, const TMenuItem& Item, std::vector<TPopupItem> Items) {
    return TPopupItem{Name, nullptr, &Item, std::move(Items)};
  };
  const TPopupItem Line{u"-", nullptr, nullptr, {}};
  // The entries have no menu item, so they show the bare action captions, such as "All Words", and
  // keep them when the working mode changes the verbs.
  DiscardPopup = {
      u"DiscardPopup",
      {N(u"miDiscardSelected", ActionDiscardSelection), N(u"miDiscardAll", ActionDiscardAll), Line,
       N(u"miDiscardUpper", ActionDiscardUpper),
       N(u"miDiscardUpperInSource", ActionDiscardUpperInSource),
       N(u"miDiscardAbbreviations", ActionDiscardAbbreviations)}};
  AcceptPopup = {u"AcceptPopup",
                 {N(u"miAcceptSelected", ActionAcceptSelection), N(u"miAcceptAll", ActionAcceptAll),
                  Line, N(u"miAcceptUpper", ActionAcceptUpper),
                  N(u"miAcceptUpperInSource", ActionAcceptUpperInSource),
                  N(u"miAcceptAbbreviations", ActionAcceptAbbreviations)}};
  MainPopup = {u"MainPopup",
               {A(ActionInstancePrevious), A(ActionInstanceNext), Line, A(ActionLayoutIncFontSize),
                A(ActionLayoutDecFontSize), Line, A(ActionLayoutSwapWorkingMode)}};
  // Builds the same entries for both list menus, each under its own menu item, so the two can be
  // captioned and enabled separately.
  auto SettingsMenu = [&](const char16_t* Name, const TMenuItem& Item) {
    return Sub(Name, Item,
               {A(ActionLayoutIncFontSize), A(ActionLayoutDecFontSize), Line,
                A(ActionLayoutSwapWorkingMode)});
  };
  // Setting the captions before the menus are built is not essential, as the entries keep the
  // item's address and read the caption on request.
  miWordListSettings.Caption = u"Settings";
  miExcludedSettings.Caption = u"Settings";
  // The first two entries pair an action with a menu item: the item supplies the caption with the
  // verb, the action the enabled and visible state. The submenus have no action, so their items
  // must be enabled and hidden on their own.
  WordListPopup = {
      u"WordListPopup",
      {M(u"miWordListDiscardSelection", ActionDiscardSelection, miWordListDiscardSelection),
       M(u"miWordListDiscardAll", ActionDiscardAll, miWordListDiscardAll),
       Sub(u"miWordListDiscard", miWordListDiscard,
           {A(ActionDiscardUpper), A(ActionDiscardUpperInSource), A(ActionDiscardAbbreviations)}),
       Line, A(ActionInstancePrevious), A(ActionInstanceNext), Line,
       Sub(u"miWordListExport", miWordListExport,
           {A(ActionDiscardOpenMSWord), A(ActionDiscardOpenMSExcel), Line, A(ActionDiscardCopy)}),
       SettingsMenu(u"miWordListSettings", miWordListSettings)}};
  // Mirrors the word list's menu with the accepting actions. The instance and settings entries
  // point to the same actions as there, so one change of state shows in both menus.
  ExcludedPopup = {
      u"ExcludedPopup",
      {M(u"miExcludedAcceptSelection", ActionAcceptSelection, miExcludedAcceptSelection),
       M(u"miExcludedAcceptAll", ActionAcceptAll, miExcludedAcceptAll),
       Sub(u"miExcludedAccept", miExcludedAccept,
           {A(ActionAcceptUpper), A(ActionAcceptUpperInSource), A(ActionAcceptAbbreviations)}),
       Line, A(ActionInstancePrevious), A(ActionInstanceNext), Line,
       Sub(u"miExcludedExport", miExcludedExport,
           {A(ActionAcceptOpenMSWord), A(ActionAcceptOpenMSExcel), Line, A(ActionAcceptCopy)}),
       SettingsMenu(u"miExcludedSettings", miExcludedSettings)}};
}

// The bound functions keep a reference to the dialog and call it only when an action is executed,
// so nothing of the dialog is used while the actions are being defined. A new action also needs a
// place in Actions(), or Find will not see it.
void TReviewActions::CreateActions(TSpellerConfirmDialog& Dialog) {
  auto Define = [](TAction& Action, const char16_t* Name, const char16_t* Category,
                   const char16_t* Text, TShortCut ShortCut, std::function<void()> Execute) {
    Action.Name = Name;
    Action.Category = Category;
    Action.Caption = Text;
    Action.ShortCut = ShortCut;
    Action.Execute = std::move(Execute);
  };
  using namespace ShortCuts;
  // Ctrl+Right and the other list shortcuts are assigned while a list has the focus.
  Define(ActionDiscardSelection, u"ActionDiscardSelection", u"Discard", u"Selected Words", None,
         [&Dialog] { Dialog.ActionDiscardSelectionExecute(); });
  // The caption is a down-pointing triangle, not a word.
  Define(ActionDiscardMenu, u"ActionDiscardMenu", u"Discard", u"\u25BC", None,
         [&Dialog] { Dialog.ActionDiscardMenuExecute(); });
  Define(ActionDiscardAll, u"ActionDiscardAll", u"Discard", u"All Words", None,
         [&Dialog] { Dialog.ActionDiscardAllExecute(); });
  Define(ActionDiscardUpper, u"ActionDiscardUpper", u"Discard", u"UPPERCASE Words", None,
         [&Dialog] { Dialog.ActionDiscardUpperExecute(); });
  Define(ActionDiscardUpperInSource, u"ActionDiscardUpperInSource", u"Discard",
         u"UPPERCASE Words also in Source", None,
         [&Dialog] { Dialog.ActionDiscardUpperInSourceExecute(); });
  Define(ActionDiscardAbbreviations, u"ActionDiscardAbbreviations", u"Discard", u"Abbreviations",
         None, [&Dialog] { Dialog.ActionDiscardAbbreviationsExecute(); });
  Define(ActionAcceptSelection, u"ActionAcceptSelection", u"Accept", u"Selected Words", None,
         [&Dialog] { Dialog.ActionAcceptSelectionExecute(); });
  Define(ActionAcceptAll, u"ActionAcceptAll", u"Accept", u"All Words", None,
         [&Dialog] { Dialog.ActionAcceptAllExecute(); });
  Define(ActionAcceptMenu, u"ActionAcceptMenu", u"Accept", u"\u25BC", None,
         [&Dialog] { Dialog.ActionAcceptMenuExecute(); });
  Define(ActionAcceptUpper, u"ActionAcceptUpper", u"Accept", u"UPPERCASE Words", None,
         [&Dialog] { Dialog.ActionAcceptUpperExecute(); });
  Define(ActionAcceptUpperInSource, u"ActionAcceptUpperInSource", u"Accept",
         u"UPPERCASE Words also in Source", None,
         [&Dialog] { Dialog.ActionAcceptUpperInSourceExecute(); });
  Define(ActionAcceptAbbreviations, u"ActionAcceptAbbreviations", u"Accept", u"Abbreviations", None,
         [&Dialog] { Dialog.ActionAcceptAbbreviationsExecute(); });
  // The panel is asked for at each execution, not stored. Both instance actions start without a
  // shortcut and get theirs from AssignInstanceShortcuts.
  Define(ActionInstancePrevious, u"ActionInstancePrevious", u"Instance", u"Previous Instance", None,
         [&Dialog] { Dialog.InstancePanel().ActionInstancePreviousExecute(); });
  Define(ActionInstanceNext, u"ActionInstanceNext", u"Instance", u"Next Instance", None,
         [&Dialog] { Dialog.InstancePanel().ActionInstanceNextExecute(); });
  // The layout actions and the check have their shortcuts from the start, as they do not depend on
  // which list has the focus.
  Define(ActionLayoutIncFontSize, u"ActionLayoutIncFontSize", u"Layout", u"Enlarge Font", CtrlB,
         [&Dialog] { Dialog.ActionLayoutIncFontSizeExecute(); });
  Define(ActionLayoutDecFontSize, u"ActionLayoutDecFontSize", u"Layout", u"Reduce Font", CtrlS,
         [&Dialog] { Dialog.ActionLayoutDecFontSizeExecute(); });
  Define(ActionLayoutSwapWorkingMode, u"ActionLayoutSwapWorkingMode", u"Layout",
         u"Change Working Mode", CtrlM, [&Dialog] { Dialog.ActionLayoutSwapWorkingModeExecute(); });
  Define(ActionAcceptCopy, u"ActionAcceptCopy", u"Accept", u"Copy to Clipboard", None,
         [&Dialog] { Dialog.ActionAcceptCopyExecute(); });
  Define(ActionAcceptOpenMSWord, u"ActionAcceptOpenMSWord", u"Accept", u"Open in MS Word", None,
         [&Dialog] { Dialog.ActionAcceptOpenMSWordExecute(); });
  Define(ActionAcceptOpenMSExcel, u"ActionAcceptOpenMSExcel", u"Accept", u"Open in MS Excel", None,
         [&Dialog] { Dialog.ActionAcceptOpenMSExcelExecute(); });
  Define(ActionDiscardCopy, u"ActionDiscardCopy", u"Discard", u"Copy to Clipboard", None,
         [&Dialog] { Dialog.ActionDiscardCopyExecute(); });
  Define(ActionDiscardOpenMSWord, u"ActionDiscardOpenMSWord", u"Discard", u"Open in MS Word", None,
         [&Dialog] { Dialog.ActionDiscardOpenMSWordExecute(); });
  Define(ActionDiscardOpenMSExcel, u"ActionDiscardOpenMSExcel", u"Discard", u"Open in MS Excel",
         None, [&Dialog] { Dialog.ActionDiscardOpenMSExcelExecute(); });
  Define(ActionSpellerCheck, u"ActionSpellerCheck", u"Speller", u"Check", F5,
         [&Dialog] { Dialog.ActionSpellerCheckExecute(); });
  Define(ActionHelpAbout, u"ActionHelpAbout", u"Help", u"About...", None,
         [&Dialog] { Dialog.ActionHelpAboutExecute(); });
}

// The pointers refer to members, so they are valid only as long as this object. The vector is
// built anew at each call.
std::vector<const TAction*> TReviewActions::Actions() const {
  return {&ActionDiscardSelection,
          &ActionDiscardMenu,
          &ActionDiscardAll,
          &ActionDiscardUpper,
          &ActionDiscardUpperInSource,
          &ActionDiscardAbbreviations,
          &ActionAcceptSelection,
          &ActionAcceptMenu,
          &ActionAcceptAll,
          &ActionAcceptUpper,
          &ActionAcceptUpperInSource,
          &ActionAcceptAbbreviations,
          &ActionInstancePrevious,
          &ActionInstanceNext,
          &ActionLayoutIncFontSize,
          &ActionLayoutDecFontSize,
          &ActionLayoutSwapWorkingMode,
          &ActionAcceptCopy,
          &ActionAcceptOpenMSWord,
          &ActionAcceptOpenMSExcel,
          &ActionDiscardCopy,
          &ActionDiscardOpenMSWord,
          &ActionDiscardOpenMSExcel,
          &ActionSpellerCheck,
          &ActionHelpAbout};
}

// Compares the internal name, not the caption, exactly and with case. An unknown name gives null,
// which the caller has to check.
const TAction* TReviewActions::Find(const std::u16string& Name) const {
  for (const TAction* Action : Actions()) {
    if (Action->Name == Name) return Action;
  }
  return nullptr;
}

// Expects CreateActions to have run. Only the menu items' captions are rewritten, never the
// actions', so repeated calls start from "Selected Words" again and do not pile up verbs.
void TReviewActions::UpdateMoveCaptions(std::uint8_t WorkingMode) {
  // Raised without comparing old and new values, unlike in the setters below, so each call asks
  // for an update of the actions.
  Changes_.Actions = true;
  const bool Discarding = WorkingMode != wmMisspellings;
  const std::u16string Right = Discarding ? u"Discard" : u"Confirm";
  const std::u16string Left = Discarding ? u"Accept" : u"Unconfirm";
  // Gives "Discard Selected Words", or "Confirm Selected Words" when the mode is wmMisspellings.
  miWordListDiscardSelection.Caption = Right + u" " + ActionDiscardSelection.Caption;
  miWordListDiscardAll.Caption = Right + u" " + u"All Words";
  miWordListDiscard.Caption = Right;
  miExcludedAcceptSelection.Caption = Left + u" " + u"Selected Words";
  miExcludedAcceptAll.Caption = Left + u" " + u"All Words";
  miExcludedAccept.Caption = Left;
  // Confirming by rule makes no sense: a misspelling is not found by its shape.
  ActionDiscardUpper.Visible = Discarding;
  ActionDiscardUpperInSource.Visible = Discarding;
  ActionDiscardAbbreviations.Visible = Discarding;
  // The submenu has no action to take its visibility from, so it is hidden itself; otherwise an
  // entry with only hidden children would remain.
  miWordListDiscard.Visible = Discarding;
}

// Left names the list that gains or loses the focus, Enter tells which of the two. When the focus
// moves between the lists, the leave must be reported before the enter: leaving clears the move
// shortcuts of both directions, and would wipe out those just assigned.
void TReviewActions::AssignListShortcuts(bool Left, bool Enter) {
  using namespace ShortCuts;
  // The move shortcuts ignore Left: while either list has the focus, words can be moved both ways.
  SetShortCut(ActionDiscardSelection, Enter ? CtrlRight : None);
  SetShortCut(ActionDiscardAll, Enter ? CtrlShiftRight : None);
  SetShortCut(ActionAcceptSelection, Enter ? CtrlLeft : None);
  SetShortCut(ActionAcceptAll, Enter ? CtrlShiftLeft : None);
  // The export actions of the list in question. On entering the left list, Ctrl+W, Ctrl+E and
  // Ctrl+C go to the discard side and are taken from the accept side.
  TAction& Word = Left ? ActionDiscardOpenMSWord : ActionAcceptOpenMSWord;
  TAction& Excel = Left ? ActionDiscardOpenMSExcel : ActionAcceptOpenMSExcel;
  TAction& Copy = Left ? ActionDiscardCopy : ActionAcceptCopy;
  if (Enter) {
    // Only the list with the focus exports on Ctrl+C.
    SetShortCut(Left ? ActionAcceptOpenMSWord : ActionDiscardOpenMSWord, None);
    SetShortCut(Left ? ActionAcceptOpenMSExcel : ActionDiscardOpenMSExcel, None);
    SetShortCut(Left ? ActionAcceptCopy : ActionDiscardCopy, None);
  }
  // On leaving, only this list's export shortcuts are cleared; the other list's stay as they are.
  SetShortCut(Word, Enter ? CtrlW : None);
  SetShortCut(Excel, Enter ? CtrlE : None);
  SetShortCut(Copy, Enter ? CtrlC : None);
}

// AssignListShortcuts leaves these two alone, so they persist when the focus leaves a list.
void TReviewActions::AssignInstanceShortcuts() {
  SetShortCut(ActionInstancePrevious, ShortCuts::CtrlDown);
  SetShortCut(ActionInstanceNext, ShortCuts::CtrlUp);
}

// Moving a selection needs a selection; the other commands of a side need only a list that is not
// empty. With words on the left but none selected, "All Words" is enabled and "Selected Words" is
// not.
void TReviewActions::UpdateMoveActions(bool LeftHasWords, bool LeftHasSelection,
                                       bool RightHasEntries, bool RightHasSelection) {
  SetEnabled(ActionDiscardSelection, LeftHasSelection);
  for (TAction* Action :
       {&ActionDiscardMenu, &ActionDiscardAll, &ActionDiscardUpper, &ActionDiscardUpperInSource,
        &ActionDiscardAbbreviations, &ActionDiscardCopy, &ActionDiscardOpenMSWord,
        &ActionDiscardOpenMSExcel}) {
    SetEnabled(*Action, LeftHasWords);
  }
  // These submenus have no action, so their items are switched here. The items for the selection
  // and for all words need no such call, as their entries follow the action.
  SetEnabled(miWordListDiscard, LeftHasWords);
  SetEnabled(miWordListExport, LeftHasWords);
  SetEnabled(ActionAcceptSelection, RightHasSelection);
  for (TAction* Action : {&ActionAcceptMenu, &ActionAcceptAll, &ActionAcceptUpper,
                          &ActionAcceptUpperInSource, &ActionAcceptAbbreviations, &ActionAcceptCopy,
                          &ActionAcceptOpenMSWord, &ActionAcceptOpenMSExcel}) {
    SetEnabled(*Action, RightHasEntries);
  }
  SetEnabled(miExcludedAccept, RightHasEntries);
  SetEnabled(miExcludedExport, RightHasEntries);
}

// The limits are inclusive: at 14 only reducing is possible, at 8 only enlarging, at 9 both. The
// size itself is not changed or limited here.
void TReviewActions::UpdateFontActions(std::int32_t FontSize) {
  constexpr std::int32_t MinFontSize = 8, MaxFontSize = 14;
  SetEnabled(ActionLayoutIncFontSize, FontSize < MaxFontSize);
  SetEnabled(ActionLayoutDecFontSize, FontSize > MinFontSize);
}

// Flags a change only when the value differs, so the Update methods can be called repeatedly with
// the same state without causing a redraw.
void TReviewActions::SetEnabled(TAction& Action, bool Enabled) {
  if (Action.Enabled == Enabled) return;
  Action.Enabled = Enabled;
  Changes_.Actions = true;
}

void TReviewActions::SetEnabled(TMenuItem& Item, bool Enabled) {
  if (Item.Enabled == Enabled) return;
  Item.Enabled = Enabled;
  Changes_.Actions = true;
}

// Uses a flag of its own, so a focus change that only moves shortcuts does not mark captions and
// states as changed.
void TReviewActions::SetShortCut(TAction& Action, TShortCut ShortCut) {
  if (Action.ShortCut == ShortCut) return;
  Action.ShortCut = ShortCut;
  Changes_.ShortCuts = true;
}
