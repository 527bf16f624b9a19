#pragma once

// The unknown-word list view's model: row data, the order of the rows, column clicks, the colours
// of each row and column, the sample cut to fit its column, the suggestion tip, type-ahead search
// and the refit of the Sample column. Drawing itself belongs to the window; it asks these
// operations what to draw.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/UKVSpellerClasses.h"
#include "review/UReviewControls.h"
#include "review/UReviewWordLists.h"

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

// Searching directions of the type-ahead search.
enum class TSearchDirection { Left, Right, Above, Below, All };

class TWordListViewModel {
 public:
  struct TRowData {
    std::u16string Caption;
    std::u16string Instances;
    TUnknownWord* Data = nullptr;
  };

  // Lists: the rows; Selector: the instance panel's selector, whose position the focused row
  // shows; Measurer: widths in the list's font; Now: the millisecond tick.
  TWordListViewModel(TReviewWordLists& Lists, const TUpDownState& Selector, TReviewChanges& Changes,
                     ITextMeasurer& Measurer, std::function<std::uint32_t()> Now);

  // ---- Order -----------------------------------------------------------------------------------
  std::uint8_t SortColumn() const noexcept { return SortColumn_; }
  bool SortDescending() const noexcept { return SortDescending_; }
  // The start order of a review (Setup); column clicks change it afterwards.
  void SetSortOrder(std::uint8_t Column, bool Descending);
  int CompareWords(TUnknownWord* A, TUnknownWord* B) const;
  // The ranks of CompareWords when it orders by the number of instances; false by text.
  bool RankWords(const std::vector<TUnknownWord*>& Words, std::vector<std::int64_t>& Ranks) const;
  void WordListViewColumnClick(std::int32_t Column);

  // ---- Data and drawing ------------------------------------------------------------------------
  TRowData WordListViewData(std::int32_t Item) const;
  std::int32_t ColorDepth() const noexcept { return ColorDepth_; }
  void SetColorDepth(std::int32_t Depth) noexcept { ColorDepth_ = Depth; }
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
  const std::array<TWordRect, 128>& WordRects() const noexcept { return WordRects_; }

  // ---- Suggestion tip --------------------------------------------------------------------------
  void SetSpeller(IKVSpellerRef Speller) { Speller_ = std::move(Speller); }
  void WordListViewMouseMove(std::int32_t X, std::int32_t Y);
  std::u16string WordListViewInfoTip(std::int32_t Item);
  TTipState TipState() const noexcept { return TipState_; }
  const std::u16string& TipWord() const noexcept { return TipWord_; }
  std::uint32_t TipDeadline() const noexcept { return TipDeadline_; }
  std::int32_t LastMouseX() const noexcept { return LastMouseX_; }
  std::int32_t LastMouseY() const noexcept { return LastMouseY_; }

  // ---- Search and the Sample column ------------------------------------------------------------
  std::int32_t WordListViewDataFind(TSearchDirection Direction, const std::u16string& Text) const;
  void RefitSampleColumn();
  void WordListViewHeaderNotify(std::int32_t Code);  // HDN_ENDTRACKW, HDN_DIVIDERDBLCLICKW
  // The idle update's share: fits the Sample column again after a header notification or a
  // change of the list's client width.
  void RefitIfNeeded();
  bool RefitPending() const noexcept { return RefitPending_; }
  std::int32_t RefitCount() const noexcept { return RefitCount_; }  // times fitted again
  std::int32_t LastClientWidth() const noexcept { return LastClientWidth_; }

 private:
  std::int32_t ListTextWidth(std::u16string_view Text) const;

  TReviewWordLists& Lists_;
  const TUpDownState& Selector_;
  TReviewChanges& Changes_;
  ITextMeasurer& Measurer_;
  std::function<std::uint32_t()> Now_;
  IKVSpellerRef Speller_;

  std::uint8_t SortColumn_ = 2;
  bool SortDescending_ = false;
  bool RefitPending_ = false;
  std::int32_t RefitCount_ = 0;
  std::int32_t ColorDepth_ = 32;
  TTipState TipState_ = TTipState::None;
  std::u16string TipWord_, TipText_;
  std::uint32_t TipDeadline_ = 0;
  std::array<TWordRect, 128> WordRects_{};
  std::int32_t LastMouseX_ = 0, LastMouseY_ = 0;
  std::int32_t LastClientWidth_ = 0;
};
