#pragma once

// A review dialog with words put straight into its lists, and readers of what the lists show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "review/USpellerConfirmDialog.h"

class ListsFixture : public testing::Test {
 protected:
  using Texts = std::vector<std::u16string>;

  // A found word with one instance per source given (or one instance with an empty source).
  TUnknownWord* Found(const std::u16string& Text, std::vector<std::u16string> Sources = {u""}) {
    TUnknownWord* Word = nullptr;
    for (const auto& Source : Sources) {
      auto* Segment = new TSegmentData(NextId++, Source, Text);
      Segments.Add(Segment);
      Word = D.FoundWords->Add(Text, Segment);
    }
    return Word;
  }

  // Puts found words into the left list in the order given.
  void Left(const Texts& Words) {
    for (const auto& Text : Words) D.UnknownWords->Add(Found(Text));
    D.WordListView.SetRowCount(D.UnknownWords->Count());
  }

  // Puts found words into the right list.
  void Right(const Texts& Words) {
    for (const auto& Text : Words) D.ExcludedListBox.AddItem(Text, Found(Text));
  }

  void SelectLeft(const Texts& Words) {
    for (const auto& Text : Words) {
      std::int32_t Row = D.UnknownWords->IndexOfWord(Text);
      ASSERT_GE(Row, 0) << "not in the left list";
      D.WordListView.Select(Row, true);
    }
  }

  void SelectRight(const Texts& Words) {
    for (const auto& Text : Words) {
      bool Hit = false;
      for (auto& Entry : D.ExcludedListBox.Entries) {
        if (Entry.Text == Text) Entry.Selected = Hit = true;
      }
      ASSERT_TRUE(Hit) << "not in the right list";
    }
  }

  void FocusLeft(const std::u16string& Text) {
    D.WordListView.FocusedRow = D.UnknownWords->IndexOfWord(Text);
  }

  Texts LeftWords() const {
    Texts Result;
    for (TUnknownWord* Word : *D.UnknownWords) Result.push_back(Word->Text);
    return Result;
  }
  Texts LeftSelected() const {
    Texts Result;
    for (std::int32_t i = 0; i < D.UnknownWords->Count(); ++i) {
      if (D.WordListView.IsSelected(i)) Result.push_back(D.UnknownWords->Items(i)->Text);
    }
    return Result;
  }
  std::u16string LeftFocused() const {
    std::int32_t Row = D.WordListView.FocusedRow;
    if (Row < 0 || Row >= D.UnknownWords->Count()) return u"(none)";
    return D.UnknownWords->Items(Row)->Text;
  }
  Texts RightWords() const {
    Texts Result;
    for (const auto& Entry : D.ExcludedListBox.Entries) Result.push_back(Entry.Text);
    return Result;
  }
  Texts RightSelected() const {
    Texts Result;
    for (const auto& Entry : D.ExcludedListBox.Entries) {
      if (Entry.Selected) Result.push_back(Entry.Text);
    }
    return Result;
  }

  // Every found word stands in exactly one list, once, and the row count follows the left list.
  void ExpectEveryWordOnce() const {
    std::size_t Seen = 0;
    for (std::int32_t i = 0; i < D.FoundWords->Words.Count(); ++i) {
      TUnknownWord* Word = D.FoundWords->Words.Objects(i);
      int Count = 0;
      for (TUnknownWord* W : *D.UnknownWords) Count += W == Word;
      for (const auto& Entry : D.ExcludedListBox.Entries) Count += Entry.Word == Word;
      EXPECT_EQ(Count, 1) << "a word stands in the lists " << Count << " times";
      ++Seen;
    }
    EXPECT_EQ(Seen, static_cast<std::size_t>(D.UnknownWords->Count() + D.ExcludedListBox.Count()));
    EXPECT_EQ(D.WordListView.RowCount, D.UnknownWords->Count());
  }

  TSegmentList Segments{true};
  std::int32_t NextId = 1;
  TSpellerConfirmDialog D;
};
