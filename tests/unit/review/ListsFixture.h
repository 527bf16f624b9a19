/*
 * Fills a dialog's two word lists directly and reads back what they hold. Found registers a word
 * with the dialog through AddFound, and Left and Right then place that same word object in one of
 * the lists, so tests start from known rows without running a check. The selecting helpers look
 * words up by text, and the readers turn rows and entries back into texts in list order.
 * ExpectEveryWordOnce ties the found words, both lists and the row count together after a move.
 */
#pragma once

// A review dialog with words put straight into its lists, and readers of what the lists show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "review/USpellerConfirmDialog.h"

// A window that records what the dialog asks of it.
class TRecordingView final : public IReviewView {
 public:
  struct TExport {
    std::u16string Text;
    TExportTarget Target;
    bool operator==(const TExport&) const = default;
  };
  void Popup(const TPopupMenu& Menu) override { Popups.push_back(Menu.Name); }
  void ShowAbout() override { ++Abouts; }
  void Export(const std::u16string& Text, TExportTarget Target) override {
    Exports.push_back({Text, Target});
  }
  void CheckProgress(const TProgressBarState& Bar) override { Bars.push_back(Bar); }

  std::vector<std::u16string> Popups;
  int Abouts = 0;
  std::vector<TExport> Exports;
  std::vector<TProgressBarState> Bars;
};

class ListsFixture : public testing::Test {
 protected:
  using Texts = std::vector<std::u16string>;

  // A found word with one instance per source given (or one instance with an empty source).
  TUnknownWord* Found(const std::u16string& Text, std::vector<std::u16string> Sources = {u""}) {
    // Stays null when Sources is empty; otherwise the word from the last AddFound is handed back,
    // which relies on equal text giving the same word each time.
    TUnknownWord* Word = nullptr;
    for (const auto& Source : Sources) {
      auto* Segment = new TSegmentData(NextId++, Source, Text);
      Segments.Add(Segment);
      Word = D.Lists().AddFound(Text, Segment);
    }
    return Word;
  }

  // Puts found words into the left list in the order given.
  void Left(const Texts& Words) {
    for (const auto& Text : Words) D.Lists().AddLeft(Found(Text));
  }

  // Puts found words into the right list.
  void Right(const Texts& Words) {
    for (const auto& Text : Words) D.Lists().AddRight(Text, Found(Text));
  }

  void SelectLeft(const Texts& Words) {
    for (const auto& Text : Words) {
      std::int32_t Row = D.Lists().UnknownWords().IndexOfWord(Text);
      // ASSERT_ leaves only this helper, not the calling test, so words after a missing one stay
      // unselected while the test runs on.
      ASSERT_GE(Row, 0) << "not in the left list";
      D.Lists().SelectRow(Row, true);
    }
  }

  void SelectRight(const Texts& Words) {
    for (const auto& Text : Words) {
      bool Hit = false;
      const auto& Entries = D.Lists().ExcludedListBox().Entries;
      // No break after a hit: when the same text stands in several entries, each of them is
      // selected.
      for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].Text != Text) continue;
        D.Lists().SelectEntry(static_cast<std::int32_t>(i), true);
        Hit = true;
      }
      ASSERT_TRUE(Hit) << "not in the right list";
    }
  }

  void FocusLeft(const std::u16string& Text) {
    D.Lists().FocusRow(D.Lists().UnknownWords().IndexOfWord(Text));
  }

  Texts LeftWords() const {
    Texts Result;
    for (TUnknownWord* Word : D.Lists().UnknownWords()) Result.emplace_back(Word->Text);
    return Result;
  }
  Texts LeftSelected() const {
    Texts Result;
    for (std::int32_t i = 0; i < D.Lists().UnknownWords().Count(); ++i) {
      if (D.Lists().WordListView().IsSelected(i))
        Result.emplace_back(D.Lists().UnknownWords().Items(i)->Text);
    }
    return Result;
  }
  std::u16string LeftFocused() const {
    std::int32_t Row = D.Lists().WordListView().FocusedRow;
    // Covers both no focus (-1) and a row beyond the end of a shortened list, since Items throws
    // outside its range.
    if (Row < 0 || Row >= D.Lists().UnknownWords().Count()) return u"(none)";
    return std::u16string(D.Lists().UnknownWords().Items(Row)->Text);
  }
  Texts RightWords() const {
    Texts Result;
    for (const auto& Entry : D.Lists().ExcludedListBox().Entries) Result.push_back(Entry.Text);
    return Result;
  }
  Texts RightSelected() const {
    Texts Result;
    for (const auto& Entry : D.Lists().ExcludedListBox().Entries) {
      if (Entry.Selected) Result.push_back(Entry.Text);
    }
    return Result;
  }

  // Every found word stands in exactly one list, once, and the row count follows the left list.
  void ExpectEveryWordOnce() const {
    std::size_t Seen = 0;
    for (std::int32_t i = 0; i < D.Lists().FoundWords().Words.Count(); ++i) {
      TUnknownWord* Word = D.Lists().FoundWords().Words.Objects(i);
      int Count = 0;
      for (TUnknownWord* W : D.Lists().UnknownWords()) Count += W == Word;
      for (const auto& Entry : D.Lists().ExcludedListBox().Entries) Count += Entry.Word == Word;
      EXPECT_EQ(Count, 1) << "a word stands in the lists " << Count << " times";
      ++Seen;
    }
    // With a count of one per found word, equal totals also rule out rows whose word is not among
    // the found ones: 5 found against 3 left and 3 right would fail here.
    EXPECT_EQ(Seen, static_cast<std::size_t>(D.Lists().UnknownWords().Count() +
                                             D.Lists().ExcludedListBox().Count()));
    EXPECT_EQ(D.Lists().WordListView().RowCount, D.Lists().UnknownWords().Count());
  }

  // Declared before D, so D is destroyed first, while the segments still exist.
  TSegmentList Segments{true};
  std::int32_t NextId = 1;
  TSpellerConfirmDialog D;
};
