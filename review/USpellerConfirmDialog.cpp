#include "review/USpellerConfirmDialog.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Text.h"
#include "platform/UnicodeCategory.h"

using Norvik::Platform::CompareLocale;
using Norvik::Platform::CompareLocaleIgnoreCase;
using Norvik::Platform::IsUpperLetter;

namespace {

constexpr char16_t kFullStop = u'.';

// The text a label shows for a caption: "&&" is an ampersand, a single "&" marks the accelerator.
std::u16string DisplayedCaption(const std::u16string& Caption) {
  std::u16string Shown;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == u'&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == u'&') {
        Shown += u'&';
        ++i;
      }
      continue;
    }
    Shown += Caption[i];
  }
  return Shown;
}

}  // namespace

// ---- TUnknownWordSortedList ---------------------------------------------------------------------

void TSpellerConfirmDialog::TUnknownWordSortedList::Delete(std::int32_t Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Argument out of range");
  Items_.erase(Items_.begin() + Index);
}

TUnknownWord* TSpellerConfirmDialog::TUnknownWordSortedList::Items(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Argument out of range");
  return Items_[static_cast<std::size_t>(Index)];
}

void TSpellerConfirmDialog::TUnknownWordSortedList::Sort() {
  if (!Comparer_) return;
  std::sort(Items_.begin(), Items_.end(),
            [this](TUnknownWord* A, TUnknownWord* B) { return Comparer_(A, B) < 0; });
}

std::int32_t TSpellerConfirmDialog::TUnknownWordSortedList::IndexOfWord(
    const std::u16string& Text) const {
  for (std::size_t i = 0; i < Items_.size(); ++i) {
    if (Items_[i] && Items_[i]->Text == Text) return static_cast<std::int32_t>(i);
  }
  return -1;
}

bool TSpellerConfirmDialog::TLocaleLess::operator()(const std::u16string& A,
                                                    const std::u16string& B) const {
  // Texts the collation counts equal stay apart: the set is case-sensitive.
  int Order = CompareLocale(A, B);
  return Order != 0 ? Order < 0 : A < B;
}

// ---- Creation -----------------------------------------------------------------------------------

TSpellerConfirmDialog::TSpellerConfirmDialog(TEnvironment Environment)
    : OptionsFrame(Environment.Measurer, Environment.Windows2000),
      Environment_(std::move(Environment)) {
  CreateActions();
  miWordListDiscardSelection.Caption = ActionDiscardSelection.Caption;
  miWordListDiscardAll.Caption = ActionDiscardAll.Caption;
  miWordListDiscard.Caption = u"Discard";
  miExcludedAcceptSelection.Caption = ActionAcceptSelection.Caption;
  miExcludedAcceptAll.Caption = ActionAcceptAll.Caption;
  miExcludedAccept.Caption = u"Accept";
  miWordListExport.Caption = u"Export";
  miExcludedExport.Caption = u"Export";
  CreatePopups();
  FormCreate();
}

std::u16string TPopupItem::Caption() const {
  if (Item != nullptr) return Item->Caption;
  return Action != nullptr ? Action->Caption : std::u16string();
}

bool TPopupItem::Enabled() const {
  if (Action != nullptr) return Action->Enabled;
  return Item == nullptr || Item->Enabled;
}

bool TPopupItem::Visible() const {
  if (Action != nullptr) return Action->Visible;
  return Item == nullptr || Item->Visible;
}

void TSpellerConfirmDialog::CreatePopups() {
  auto A = [](TAction& Action) { return TPopupItem{Action.Name, &Action, nullptr, {}}; };
  auto N = [](const char16_t* Name, TAction& Action) {
    return TPopupItem{Name, &Action, nullptr, {}};
  };
  auto M = [](const char16_t* Name, TAction& Action, TMenuItem& Item) {
    return TPopupItem{Name, &Action, &Item, {}};
  };
  auto Sub = [](const char16_t* Name, TMenuItem& Item, std::vector<TPopupItem> Items) {
    return TPopupItem{Name, nullptr, &Item, std::move(Items)};
  };
  const TPopupItem Line{u"-", nullptr, nullptr, {}};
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
  auto SettingsMenu = [&](const char16_t* Name, TMenuItem& Item) {
    return Sub(Name, Item,
               {A(ActionLayoutIncFontSize), A(ActionLayoutDecFontSize), Line,
                A(ActionLayoutSwapWorkingMode)});
  };
  miWordListSettings.Caption = u"Settings";
  miExcludedSettings.Caption = u"Settings";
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

TSpellerConfirmDialog::~TSpellerConfirmDialog() {
  // The left list refers to the words that FoundWords owns: release it first.
  UnknownWords.reset();
  FoundWords.reset();
}

void TSpellerConfirmDialog::CreateActions() {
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
         [this] { ActionDiscardSelectionExecute(); });
  Define(ActionDiscardMenu, u"ActionDiscardMenu", u"Discard", u"\u25BC", None,
         [this] { ActionDiscardMenuExecute(); });
  Define(ActionDiscardAll, u"ActionDiscardAll", u"Discard", u"All Words", None,
         [this] { ActionDiscardAllExecute(); });
  Define(ActionDiscardUpper, u"ActionDiscardUpper", u"Discard", u"UPPERCASE Words", None,
         [this] { ActionDiscardUpperExecute(); });
  Define(ActionDiscardUpperInSource, u"ActionDiscardUpperInSource", u"Discard",
         u"UPPERCASE Words also in Source", None, [this] { ActionDiscardUpperInSourceExecute(); });
  Define(ActionDiscardAbbreviations, u"ActionDiscardAbbreviations", u"Discard", u"Abbreviations",
         None, [this] { ActionDiscardAbbreviationsExecute(); });
  Define(ActionAcceptSelection, u"ActionAcceptSelection", u"Accept", u"Selected Words", None,
         [this] { ActionAcceptSelectionExecute(); });
  Define(ActionAcceptAll, u"ActionAcceptAll", u"Accept", u"All Words", None,
         [this] { ActionAcceptAllExecute(); });
  Define(ActionAcceptMenu, u"ActionAcceptMenu", u"Accept", u"\u25BC", None,
         [this] { ActionAcceptMenuExecute(); });
  Define(ActionAcceptUpper, u"ActionAcceptUpper", u"Accept", u"UPPERCASE Words", None,
         [this] { ActionAcceptUpperExecute(); });
  Define(ActionAcceptUpperInSource, u"ActionAcceptUpperInSource", u"Accept",
         u"UPPERCASE Words also in Source", None, [this] { ActionAcceptUpperInSourceExecute(); });
  Define(ActionAcceptAbbreviations, u"ActionAcceptAbbreviations", u"Accept", u"Abbreviations", None,
         [this] { ActionAcceptAbbreviationsExecute(); });
  Define(ActionInstancePrevious, u"ActionInstancePrevious", u"Instance", u"Previous Instance", None,
         [this] { ActionInstancePreviousExecute(); });
  Define(ActionInstanceNext, u"ActionInstanceNext", u"Instance", u"Next Instance", None,
         [this] { ActionInstanceNextExecute(); });
  Define(ActionLayoutIncFontSize, u"ActionLayoutIncFontSize", u"Layout", u"Enlarge Font", CtrlB,
         [this] { ActionLayoutIncFontSizeExecute(); });
  Define(ActionLayoutDecFontSize, u"ActionLayoutDecFontSize", u"Layout", u"Reduce Font", CtrlS,
         [this] { ActionLayoutDecFontSizeExecute(); });
  Define(ActionLayoutSwapWorkingMode, u"ActionLayoutSwapWorkingMode", u"Layout",
         u"Change Working Mode", CtrlM, [this] { ActionLayoutSwapWorkingModeExecute(); });
  Define(ActionAcceptCopy, u"ActionAcceptCopy", u"Accept", u"Copy to Clipboard", None,
         [this] { ActionAcceptCopyExecute(); });
  Define(ActionAcceptOpenMSWord, u"ActionAcceptOpenMSWord", u"Accept", u"Open in MS Word", None,
         [this] { ActionAcceptOpenMSWordExecute(); });
  Define(ActionAcceptOpenMSExcel, u"ActionAcceptOpenMSExcel", u"Accept", u"Open in MS Excel", None,
         [this] { ActionAcceptOpenMSExcelExecute(); });
  Define(ActionDiscardCopy, u"ActionDiscardCopy", u"Discard", u"Copy to Clipboard", None,
         [this] { ActionDiscardCopyExecute(); });
  Define(ActionDiscardOpenMSWord, u"ActionDiscardOpenMSWord", u"Discard", u"Open in MS Word", None,
         [this] { ActionDiscardOpenMSWordExecute(); });
  Define(ActionDiscardOpenMSExcel, u"ActionDiscardOpenMSExcel", u"Discard", u"Open in MS Excel",
         None, [this] { ActionDiscardOpenMSExcelExecute(); });
  Define(ActionSpellerCheck, u"ActionSpellerCheck", u"Speller", u"Check", F5,
         [this] { ActionSpellerCheckExecute(); });
  Define(ActionHelpAbout, u"ActionHelpAbout", u"Help", u"About...", None,
         [this] { ActionHelpAboutExecute(); });
}

std::vector<TAction*> TSpellerConfirmDialog::Actions() {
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

void TSpellerConfirmDialog::FormCreate() {
  if (Environment_.Windows6OrLater) FontName = u"Segoe UI";
  ChangeFontSize(9);
  // The list view's window procedure is wrapped by the binding (WordListViewHeaderNotify).
  Geometry.FormHeight =
      static_cast<std::int32_t>(static_cast<std::int64_t>(Environment_.DesktopHeight) * 80 / 100);
  Geometry.FormWidth =
      static_cast<std::int32_t>(static_cast<std::int64_t>(Environment_.DesktopWidth) * 80 / 100);
  ColorDepth = Environment_.ColorDepth;
  if (!Environment_.FileDescription.empty()) Caption = Environment_.FileDescription;
  // Created once: the lists may already hold the words of a check run.
  if (!FoundWords) FoundWords = std::make_unique<TUnknownWordList>();
  if (!UnknownWords) {
    UnknownWords = std::make_unique<TUnknownWordSortedList>(
        [this](TUnknownWord* A, TUnknownWord* B) { return CompareWords(A, B); });
  }
  SetOptionsByte(ExclusionOption::Defaults);
  OptionsFrame.OnApply = [this](TSpellerConfirmOptionsFrame& Frame) { OptionsFrameApply(Frame); };
  ActionInstancePrevious.ShortCut = ShortCuts::CtrlDown;
  ActionInstanceNext.ShortCut = ShortCuts::CtrlUp;
}

void TSpellerConfirmDialog::FormActivate() {
  ChangeFontSize(10);
  if (UnknownWords->Count() > 0) {
    WordListView.FocusedRow = 0;
    WordListView.Select(0, true);
    SetFocus(TFocus::WordListView);
  }
  ExcludedListBox.ClearSelection();
  if (ExcludedListBox.Count() == 0) {
    SetFocus(TFocus::WordListView);
  } else {
    ExcludedListBox.Entries[0].Selected = true;
    if (Focus != TFocus::WordListView) SetFocus(TFocus::ExcludedListBox);
  }
}

// ---- Settings and working modes -----------------------------------------------------------------

void TSpellerConfirmDialog::SetSettings(TSettings Value) {
  // A stored mode byte other than 0 means real misspellings, as the store and the commit read
  // it; kept as 1 so that switching modes cannot exchange the lists without changing their
  // meaning.
  const TWorkingMode Mode = Value.WorkingMode() != wmFalseAlarms ? wmMisspellings : wmFalseAlarms;
  SetWorkingMode(Mode);
  Settings = TSettings(Mode, Value.Options());
  // Also when the mode did not change, as with working mode 0, the value the form starts with.
  UpdateMoveCaptions();
  OptionsFrame.SetOptions(Value.Options());
}

void TSpellerConfirmDialog::SetWorkingMode(std::uint8_t Mode) {
  if (Mode == WorkingMode()) return;
  Settings.SetWorkingMode(Mode);
  UpdateListCaption();
  UpdateMoveCaptions();
  if (ExcludedListBox.Count() > 0) SwapLists();
}

void TSpellerConfirmDialog::UpdateListCaption() {
  ITextMeasurer& LabelFont = Measurer();
  const bool Confirming = WorkingMode() == wmMisspellings;
  ExcludedLabel = Confirming ? u"Real &Misspellings" : u"&False Alarms";
  Geometry.ExcludedLabelWidth = LabelFont.TextWidth(DisplayedCaption(ExcludedLabel));
  if (Geometry.ExcludedLabelWidth > Geometry.ExcludedListBoxWidth) {
    ExcludedLabel = Confirming ? u"&Misspellings" : u"&False Al.";
    Geometry.ExcludedLabelWidth = LabelFont.TextWidth(DisplayedCaption(ExcludedLabel));
  }
}

void TSpellerConfirmDialog::UpdateMoveCaptions() {
  const bool Discarding = WorkingMode() != wmMisspellings;
  const std::u16string Right = Discarding ? u"Discard" : u"Confirm";
  const std::u16string Left = Discarding ? u"Accept" : u"Unconfirm";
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
  miWordListDiscard.Visible = Discarding;
}

void TSpellerConfirmDialog::ActionLayoutSwapWorkingModeExecute() {
  SetWorkingMode(WorkingMode() != wmMisspellings ? wmMisspellings : wmFalseAlarms);
}

// ---- Moving one word ----------------------------------------------------------------------------

void TSpellerConfirmDialog::DiscardAt(std::int32_t Index) {
  if (Index < 0 || Index >= UnknownWords->Count()) return;
  TUnknownWord* Word = UnknownWords->Items(Index);
  std::int32_t Entry = ExcludedListBox.AddItem(Word->Text, Word);
  UnknownWords->Delete(Index);
  ExcludedListBox.Entries[static_cast<std::size_t>(Entry)].Selected = true;
  // The list control keeps its selection by index; the word that moves up must not inherit it.
  WordListView.DeleteRow(Index);
  WordListView.SetRowCount(UnknownWords->Count());
}

void TSpellerConfirmDialog::AcceptAt(std::int32_t Index) {
  if (Index < 0 || Index >= ExcludedListBox.Count()) return;
  UnknownWords->Add(ExcludedListBox.Entries[static_cast<std::size_t>(Index)].Word);
  ExcludedListBox.Delete(Index);
  WordListView.SetRowCount(UnknownWords->Count());
}

void TSpellerConfirmDialog::DiscardWord(const std::u16string& Text) {
  if (Text.empty()) return;
  DiscardAt(UnknownWords->IndexOfWord(Text));
}

bool TSpellerConfirmDialog::FindDiscarded(const std::u16string& Text, std::int32_t& Index) const {
  Index = -1;
  if (Text.empty()) return false;
  const auto& Entries = ExcludedListBox.Entries;
  // Entries equal to Text when case is ignored stand together; the exact one is among them.
  auto First = std::lower_bound(Entries.begin(), Entries.end(), Text,
                                [](const TExcludedListBox::TEntry& E, const std::u16string& T) {
                                  return CompareLocaleIgnoreCase(E.Text, T) < 0;
                                });
  for (auto It = First; It != Entries.end() && CompareLocaleIgnoreCase(It->Text, Text) == 0; ++It) {
    if (It->Text == Text) {
      Index = static_cast<std::int32_t>(It - Entries.begin());
      return true;
    }
  }
  return false;
}

void TSpellerConfirmDialog::AcceptWord(const std::u16string& Text) {
  std::int32_t Index;
  if (FindDiscarded(Text, Index)) AcceptAt(Index);
}

// ---- Moving many words --------------------------------------------------------------------------

void TSpellerConfirmDialog::ActionDiscardSelectionExecute() {
  if (WordListView.SelCount() == 0) return;
  ExcludedListBox.ClearSelection();
  const std::int32_t Focused = WordListView.FocusedRow;
  std::int32_t P = Focused;
  for (std::int32_t i = UnknownWords->Count() - 1; i >= 0; --i) {
    if (!WordListView.IsSelected(i)) continue;
    DiscardAt(i);
    if (i < Focused) --P;
  }
  if (Focused >= 0) {
    WordListView.ClearSelection();
    if (P >= WordListView.RowCount) P = WordListView.RowCount - 1;
    if (P >= 0) {
      WordListView.Select(P, true);
      WordListView.FocusedRow = P;
      WordListView.MakeVisible(P);
    }
  }
  FocusActiveList(TFocus::WordListView);
}

void TSpellerConfirmDialog::DiscardWhere(const TLeftRule& Rule) {
  std::u16string FocusText;
  if (WordListView.FocusedRow >= 0 && WordListView.FocusedRow < UnknownWords->Count()) {
    FocusText = UnknownWords->Items(WordListView.FocusedRow)->Text;
  }
  TTextSet Remembered;
  for (std::int32_t i = 0; i < UnknownWords->Count(); ++i) {
    if (WordListView.IsSelected(i)) Remembered.insert(UnknownWords->Items(i)->Text);
  }
  ExcludedListBox.ClearSelection();
  for (std::int32_t i = UnknownWords->Count() - 1; i >= 0; --i) {
    TUnknownWord* Word = UnknownWords->Items(i);
    if (!Rule(Word)) continue;
    Remembered.erase(Word->Text);
    DiscardAt(i);
  }
  WordListView.ClearSelection();
  if (UnknownWords->Count() > 0) {
    if (!SelectRowsByText(Remembered, FocusText)) {
      WordListView.Select(WordListView.FocusedRow, true);
    }
  }
  FocusActiveList(TFocus::WordListView);
}

void TSpellerConfirmDialog::AcceptSelected(const std::function<bool(std::int32_t)>& Moves) {
  TTextSet Moved;
  std::int32_t Q = -1;
  for (std::int32_t i = ExcludedListBox.Count() - 1; i >= 0; --i) {
    if (!Moves(i)) continue;
    Moved.insert(ExcludedListBox.Entries[static_cast<std::size_t>(i)].Text);
    AcceptAt(i);
    Q = i;
  }
  if (Q < 0) return;
  if (Q < ExcludedListBox.Count()) {
    ExcludedListBox.Entries[static_cast<std::size_t>(Q)].Selected = true;
  } else if (ExcludedListBox.Count() > 0) {
    ExcludedListBox.Entries.back().Selected = true;
  }
  UnknownWords->Sort();
  WordListView.ClearSelection();
  SelectRowsByText(Moved, u"");
  FocusActiveList(TFocus::ExcludedListBox);
}

void TSpellerConfirmDialog::ActionAcceptSelectionExecute() {
  if (ExcludedListBox.SelCount() == 0) return;
  AcceptSelected([this](std::int32_t i) {
    return ExcludedListBox.Entries[static_cast<std::size_t>(i)].Selected;
  });
}

void TSpellerConfirmDialog::AcceptWhere(const TRightRule& Rule) {
  AcceptSelected([this, &Rule](std::int32_t i) {
    const auto& Entry = ExcludedListBox.Entries[static_cast<std::size_t>(i)];
    return Rule(Entry.Text, Entry.Word);
  });
}

bool TSpellerConfirmDialog::SelectRowsByText(const TTextSet& Texts,
                                             const std::u16string& FocusText) {
  std::int32_t First = -1;
  for (const auto& Text : Texts) {
    std::int32_t Row = UnknownWords->IndexOfWord(Text);
    if (Row < 0) continue;
    WordListView.Select(Row, true);
    if (First < 0) First = Row;
  }
  std::int32_t Row = FocusText.empty() ? -1 : UnknownWords->IndexOfWord(FocusText);
  if (Row < 0) Row = First;
  if (Row < 0 && UnknownWords->Count() > 0) Row = 0;
  if (Row >= 0) {
    WordListView.FocusedRow = Row;
    WordListView.MakeVisible(Row);
  }
  return First >= 0;
}

void TSpellerConfirmDialog::SwapLists() {
  // The result of moving every left word right (last row first) and then every former right
  // entry back by its text, in the right list's order, built in one pass instead of one sorted
  // insertion and one removal per word, which costs seconds for tens of thousands of words.
  std::vector<TUnknownWord*> Back;
  Back.reserve(ExcludedListBox.Entries.size());
  for (const auto& Entry : ExcludedListBox.Entries) Back.push_back(Entry.Word);
  std::vector<TExcludedListBox::TEntry> Moved;
  Moved.reserve(static_cast<std::size_t>(UnknownWords->Count()));
  for (std::int32_t i = UnknownWords->Count() - 1; i >= 0; --i) {
    TUnknownWord* Word = UnknownWords->Items(i);
    Moved.push_back({Word->Text, Word, false});
  }
  // Each insertion lands after the entries equal to it ignoring case: a stable order.
  std::stable_sort(Moved.begin(), Moved.end(), [](const auto& A, const auto& B) {
    return CompareLocaleIgnoreCase(A.Text, B.Text) < 0;
  });
  ExcludedListBox.Entries = std::move(Moved);
  // Not sorted again: the left list keeps the right list's alphabetical order for now.
  UnknownWords->Clear();
  for (TUnknownWord* Word : Back) UnknownWords->Add(Word);
  WordListView.SetRowCount(0);
  WordListView.SetRowCount(UnknownWords->Count());
  if (UnknownWords->Count() > 0) {
    WordListView.Select(0, true);
    WordListView.FocusedRow = 0;
    WordListView.MakeVisible(0);
  }
  ExcludedListBox.ItemIndex = -1;
  if (ExcludedListBox.Count() > 0) {
    ExcludedListBox.ItemIndex = 0;
    ExcludedListBox.Entries[0].Selected = true;
  }
}

void TSpellerConfirmDialog::MoveAllRight() {
  // One sorted merge instead of one sorted insertion per word; equal texts keep the order in
  // which moving the rows from the last to the first would have inserted them.
  std::vector<TExcludedListBox::TEntry> Entries;
  Entries.reserve(static_cast<std::size_t>(UnknownWords->Count()));
  for (std::int32_t i = UnknownWords->Count() - 1; i >= 0; --i) {
    TUnknownWord* Word = UnknownWords->Items(i);
    Entries.push_back({Word->Text, Word, false});
  }
  ExcludedListBox.AddItems(std::move(Entries));
  UnknownWords->Clear();
  WordListView.SetRowCount(0);
}

void TSpellerConfirmDialog::ActionDiscardAllExecute() {
  // What DiscardWhere with a rule that passes every word leaves, in one merge instead of one
  // sorted insertion and one list shift per word (minutes for a hundred thousand words): the
  // right list's old selection cleared, every moved entry selected, the left list empty.
  ExcludedListBox.ClearSelection();
  std::vector<TExcludedListBox::TEntry> Moved;
  Moved.reserve(static_cast<std::size_t>(UnknownWords->Count()));
  for (std::int32_t i = UnknownWords->Count() - 1; i >= 0; --i) {
    TUnknownWord* Word = UnknownWords->Items(i);
    Moved.push_back({Word->Text, Word, true});
  }
  ExcludedListBox.AddItems(std::move(Moved));
  UnknownWords->Clear();
  WordListView.SetRowCount(0);
  WordListView.ClearSelection();
  FocusActiveList(TFocus::WordListView);
}

void TSpellerConfirmDialog::ActionDiscardUpperExecute() {
  DiscardWhere([](TUnknownWord* Word) { return IsUppercaseWord(Word->Text); });
}

void TSpellerConfirmDialog::ActionDiscardUpperInSourceExecute() {
  DiscardWhere([](TUnknownWord* Word) { return IsUppercaseInSource(Word->Text, Word); });
}

void TSpellerConfirmDialog::ActionDiscardAbbreviationsExecute() {
  DiscardWhere([](TUnknownWord* Word) { return IsAbbreviation(Word->Text); });
}

void TSpellerConfirmDialog::ActionAcceptAllExecute() {
  AcceptWhere([](const std::u16string&, TUnknownWord*) { return true; });
  WordListView.ClearSelection();
  if (UnknownWords->Count() > 0) {
    WordListView.Select(0, true);
    WordListView.FocusedRow = 0;
    WordListView.MakeVisible(0);
  }
}

void TSpellerConfirmDialog::ActionAcceptUpperExecute() {
  AcceptWhere([](const std::u16string& Text, TUnknownWord*) { return IsUppercaseWord(Text); });
}

void TSpellerConfirmDialog::ActionAcceptUpperInSourceExecute() {
  AcceptWhere([](const std::u16string& Text, TUnknownWord* Word) {
    return IsUppercaseInSource(Text, Word);
  });
}

void TSpellerConfirmDialog::ActionAcceptAbbreviationsExecute() {
  AcceptWhere([](const std::u16string& Text, TUnknownWord*) { return IsAbbreviation(Text); });
}

// ---- The rules ----------------------------------------------------------------------------------

bool TSpellerConfirmDialog::IsUppercaseWord(const std::u16string& Text) {
  if (Text.empty()) return false;
  return std::all_of(Text.begin(), Text.end(), [](char16_t C) { return IsUpperLetter(C); });
}

bool TSpellerConfirmDialog::OccursInSource(const std::u16string& Word,
                                           const std::u16string& Source) {
  return Norvik::Platform::FindWholeWordFrom(Word, Source) != std::u16string::npos;
}

bool TSpellerConfirmDialog::IsUppercaseInSource(const std::u16string& Text, TUnknownWord* Word) {
  if (!IsUppercaseWord(Text)) return false;
  if (!Word) return true;
  for (TSegmentData* Instance : Word->Instances) {
    // An occurrence without a segment has no source to stand in.
    if (!Instance || !OccursInSource(Text, std::u16string(Instance->Source))) return false;
  }
  return true;
}

bool TSpellerConfirmDialog::IsAbbreviation(const std::u16string& Text) {
  return !Text.empty() && Text.back() == kFullStop;
}

// ---- Focus, shortcuts, menus --------------------------------------------------------------------

void TSpellerConfirmDialog::SetFocus(TFocus Control) {
  if (Control == Focus) return;
  if (Focus == TFocus::WordListView) WordListViewExit();
  if (Focus == TFocus::ExcludedListBox) ExcludedListBoxExit();
  Focus = Control;
  if (Control == TFocus::WordListView) WordListViewEnter();
  if (Control == TFocus::ExcludedListBox) ExcludedListBoxEnter();
}

void TSpellerConfirmDialog::FocusActiveList(TFocus Fallback) {
  SetFocus(ActiveList != TFocus::Other ? ActiveList : Fallback);
}

void TSpellerConfirmDialog::AssignListShortcuts(bool Left, bool Enter) {
  using namespace ShortCuts;
  ActionDiscardSelection.ShortCut = Enter ? CtrlRight : None;
  ActionDiscardAll.ShortCut = Enter ? CtrlShiftRight : None;
  ActionAcceptSelection.ShortCut = Enter ? CtrlLeft : None;
  ActionAcceptAll.ShortCut = Enter ? CtrlShiftLeft : None;
  TAction& Word = Left ? ActionDiscardOpenMSWord : ActionAcceptOpenMSWord;
  TAction& Excel = Left ? ActionDiscardOpenMSExcel : ActionAcceptOpenMSExcel;
  TAction& Copy = Left ? ActionDiscardCopy : ActionAcceptCopy;
  if (Enter) {
    // Only the list with the focus exports on Ctrl+C.
    (Left ? ActionAcceptOpenMSWord : ActionDiscardOpenMSWord).ShortCut = None;
    (Left ? ActionAcceptOpenMSExcel : ActionDiscardOpenMSExcel).ShortCut = None;
    (Left ? ActionAcceptCopy : ActionDiscardCopy).ShortCut = None;
  }
  Word.ShortCut = Enter ? CtrlW : None;
  Excel.ShortCut = Enter ? CtrlE : None;
  Copy.ShortCut = Enter ? CtrlC : None;
}

void TSpellerConfirmDialog::WordListViewEnter() {
  Focus = TFocus::WordListView;
  ActiveList = TFocus::WordListView;
  AssignListShortcuts(true, true);
}

void TSpellerConfirmDialog::WordListViewExit() {
  if (Focus == TFocus::WordListView) Focus = TFocus::Other;
  AssignListShortcuts(true, false);
}

void TSpellerConfirmDialog::ExcludedListBoxEnter() {
  Focus = TFocus::ExcludedListBox;
  ActiveList = TFocus::ExcludedListBox;
  AssignListShortcuts(false, true);
}

void TSpellerConfirmDialog::ExcludedListBoxExit() {
  if (Focus == TFocus::ExcludedListBox) Focus = TFocus::Other;
  AssignListShortcuts(false, false);
}

void TSpellerConfirmDialog::WordListViewDblClick() { ActionDiscardSelectionExecute(); }

void TSpellerConfirmDialog::ExcludedListBoxDblClick() { ActionAcceptSelectionExecute(); }

void TSpellerConfirmDialog::ActionDiscardMenuExecute() {
  if (OnPopup) OnPopup(DiscardPopup);
}

void TSpellerConfirmDialog::ActionAcceptMenuExecute() {
  if (OnPopup) OnPopup(AcceptPopup);
}

void TSpellerConfirmDialog::ActionHelpAboutExecute() {
  if (OnAbout) OnAbout();
}

void TSpellerConfirmDialog::ActionSpellerCheckExecute() { RunSpellCheck(true); }

void TSpellerConfirmDialog::OptionsFrameApply(TSpellerConfirmOptionsFrame& Frame) {
  SetOptionsByte(Frame.ActiveOptions);
  RunSpellCheck(true);
  SetFocus(TFocus::WordListView);
}

// ---- Idle update --------------------------------------------------------------------------------

void TSpellerConfirmDialog::MainActionListUpdate() {
  // Leaving the unfolded options frame throws its unapplied changes away.
  if (OptionsFrame.Expanded && Focus != TFocus::OptionsFrame) {
    OptionsFrame.Undo();
    OptionsFrame.SetExpanded(false);
  }
  // A lone focused word is always also the selected word.
  const std::int32_t Focused = WordListView.FocusedRow;
  if (WordListView.SelCount() <= 1 && UnknownWords->Count() > 0 && Focused >= 0 &&
      !WordListView.IsSelected(Focused)) {
    WordListView.ClearSelection();
    WordListView.Select(Focused, true);
  }
  RefitIfNeeded();
  UpdateFontActions();

  const bool LeftHasWords = UnknownWords->Count() > 0;
  const bool RightHasEntries = ExcludedListBox.Count() > 0;
  ActionDiscardSelection.Enabled = WordListView.SelCount() > 0;
  for (TAction* Action :
       {&ActionDiscardMenu, &ActionDiscardAll, &ActionDiscardUpper, &ActionDiscardUpperInSource,
        &ActionDiscardAbbreviations, &ActionDiscardCopy, &ActionDiscardOpenMSWord,
        &ActionDiscardOpenMSExcel}) {
    Action->Enabled = LeftHasWords;
  }
  miWordListDiscard.Enabled = LeftHasWords;
  miWordListExport.Enabled = LeftHasWords;
  ActionAcceptSelection.Enabled = ExcludedListBox.SelCount() > 0;
  for (TAction* Action : {&ActionAcceptMenu, &ActionAcceptAll, &ActionAcceptUpper,
                          &ActionAcceptUpperInSource, &ActionAcceptAbbreviations, &ActionAcceptCopy,
                          &ActionAcceptOpenMSWord, &ActionAcceptOpenMSExcel}) {
    Action->Enabled = RightHasEntries;
  }
  miExcludedAccept.Enabled = RightHasEntries;
  miExcludedExport.Enabled = RightHasEntries;

  RefreshInstancePanel();
}
