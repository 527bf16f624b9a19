#pragma once

// The review dialog's two word lists and how words move between them: the found words, the left
// list in display order with the list view's selection and focus, the sorted right list, the
// moves one by one, by selection and by rule, and the exchange of the lists when the working
// mode changes. Every change is recorded for the window that mirrors the lists.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/UKVSpellerClasses.h"
#include "review/UReviewControls.h"

// The left list, in display order; refers to the words of the found words without owning them.
class TUnknownWordSortedList {
 public:
  using TComparer = std::function<int(TUnknownWord*, TUnknownWord*)>;
  // Where the order is by a number of each word: fills Ranks with one per word, such that the
  // comparer's sign is that of rank A minus rank B, and returns true. Sort then compares numbers
  // read once, in place of reading both words at every comparison, in the very same order.
  using TRanker = std::function<bool(const std::vector<TUnknownWord*>& Words,
                                     std::vector<std::int64_t>& Ranks)>;
  explicit TUnknownWordSortedList(TComparer Comparer, TRanker Ranker = {})
      : Comparer_(std::move(Comparer)), Ranker_(std::move(Ranker)) {}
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
  TRanker Ranker_;
  std::vector<TUnknownWord*> Items_;
};

class TReviewWordLists {
 public:
  using TLeftRule = std::function<bool(TUnknownWord*)>;
  using TRightRule = std::function<bool(const std::u16string&, TUnknownWord*)>;

  // Changes: where every change is recorded; Comparer: the left list's order.
  TReviewWordLists(TReviewChanges& Changes, TUnknownWordSortedList::TComparer Comparer,
                   TUnknownWordSortedList::TRanker Ranker = {});
  ~TReviewWordLists();
  TReviewWordLists(const TReviewWordLists&) = delete;
  TReviewWordLists& operator=(const TReviewWordLists&) = delete;

  const TUnknownWordList& FoundWords() const noexcept { return *FoundWords_; }
  const TUnknownWordSortedList& UnknownWords() const noexcept { return *UnknownWords_; }
  const TWordListViewState& WordListView() const noexcept { return WordListView_; }
  const TExcludedListBox& ExcludedListBox() const noexcept { return ExcludedListBox_; }

  // ---- Moving one word -------------------------------------------------------------------------
  void DiscardAt(std::int32_t Index);
  void AcceptAt(std::int32_t Index);
  void DiscardWord(const std::u16string& Text);
  void AcceptWord(const std::u16string& Text);
  bool FindDiscarded(const std::u16string& Text, std::int32_t& Index) const;

  // ---- Moving many words -----------------------------------------------------------------------
  // The moves of ActionDiscardSelectionExecute: the selected left words to the right, the focus
  // following the focused word.
  void DiscardSelection();
  void DiscardWhere(const TLeftRule& Rule);
  // DiscardWhere with a rule that passes every word, in one merge.
  void DiscardAll();
  // The moves of ActionAcceptSelectionExecute: the selected right entries to the left.
  void AcceptSelection();
  void AcceptWhere(const TRightRule& Rule);
  // AcceptWhere with a rule that passes everything, then row 0 selected and focused.
  void AcceptAll();
  void SwapLists();
  // What a review nobody looks at decides: every word of the left list goes to the right list,
  // as DiscardAll would move it, without the selection bookkeeping of a user's move.
  void MoveAllRight();

  // ---- The rules -------------------------------------------------------------------------------
  static bool IsUppercaseWord(const std::u16string& Text);
  static bool OccursInSource(const std::u16string& Word, const std::u16string& Source);
  static bool IsUppercaseInSource(const std::u16string& Text, TUnknownWord* Word);
  static bool IsAbbreviation(const std::u16string& Text);

  // ---- Order and selection ---------------------------------------------------------------------
  // Sorts the left list again; the selected words and the focused word stay selected and focused.
  void SortKeepingSelection();
  // After a check run: the first row and the first entry selected.
  void SelectFirstItems();
  // The focused row selected with nothing else, when a lone focused word is not (idle update).
  void SelectLoneFocusedRow();
  // FormActivate: row 0 focused and selected; the right list's selection cleared and its first
  // entry selected.
  void SelectOnActivation();

  // ---- What the user does in the controls ------------------------------------------------------
  void SelectRow(std::int32_t Row, bool Selected);
  void FocusRow(std::int32_t Row);
  // The left list's selection as the control holds it now (the control shows it already).
  void SetLeftSelection(const std::vector<std::int32_t>& Rows, std::int32_t Focused);
  void SelectEntry(std::int32_t Index, bool Selected);
  void SetItemIndex(std::int32_t Index);
  // The right list's selection as the control holds it now.
  void SetRightSelection(const std::vector<bool>& Selected, std::int32_t ItemIndex);
  // The part of the left list the control shows, and its client width.
  void SetViewport(std::int32_t TopRow, std::int32_t VisibleRows);
  void SetClientWidth(std::int32_t Width);
  // The row the window is to scroll into view, once; -1 when none.
  std::int32_t TakeScrollRequest();

  // ---- Filling ---------------------------------------------------------------------------------
  // Both lists empty, the view's state as at creation; the found words stay.
  void ClearLists();
  // An instance of a found word (the found words own it), as the check run adds it.
  TUnknownWord* AddFound(const std::u16string& Text, TSegmentData* Segment);
  // A found word appended to the left list, and one put into the right list.
  void AddLeft(TUnknownWord* Word);
  void AddRight(const std::u16string& Text, TUnknownWord* Word);

  // The check run refills the lists wholesale: it edits them directly, and when it is done the
  // window is told that everything changed.
  class TEdit {
   public:
    explicit TEdit(TReviewWordLists& Lists)
        : Lists_(Lists),
          FoundWords(Lists.FoundWords_.get()),
          UnknownWords(Lists.UnknownWords_.get()),
          WordListView(Lists.WordListView_),
          ExcludedListBox(Lists.ExcludedListBox_) {}
    ~TEdit() { Lists_.ChangedAll(); }
    TEdit(const TEdit&) = delete;
    TEdit& operator=(const TEdit&) = delete;

   private:
    TReviewWordLists& Lists_;

   public:
    TUnknownWordList* const FoundWords;
    TUnknownWordSortedList* const UnknownWords;
    TWordListViewState& WordListView;
    TExcludedListBox& ExcludedListBox;
  };
  TEdit Edit() { return TEdit(*this); }

 private:
  // Case-sensitive sets of texts kept in the user's alphabetical order.
  struct TLocaleLess {
    bool operator()(const std::u16string& A, const std::u16string& B) const;
  };
  using TTextSet = std::set<std::u16string, TLocaleLess>;

  // Selects the rows of the texts still in the left list and focuses FocusText's row, else the
  // first of them in alphabetical order, else row 0; returns whether any text was found.
  bool SelectRowsByText(const TTextSet& Texts, const std::u16string& FocusText);
  void AcceptSelected(const std::function<bool(std::int32_t)>& Moves);
  void ClearLeftSelection();
  void ClearRightSelection();
  void SelectFocusVisible(std::int32_t Row);
  void ChangedRows();
  void ChangedEntries();
  void ChangedAll();

  TReviewChanges& Changes_;
  std::unique_ptr<TUnknownWordList> FoundWords_;
  std::unique_ptr<TUnknownWordSortedList> UnknownWords_;
  TWordListViewState WordListView_;
  TExcludedListBox ExcludedListBox_;
};
