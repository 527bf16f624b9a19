/*
 * Checks the review dialog's two word lists and what hangs on them: moving words by index, text,
 * selection or rule, exchanging the lists with the working mode, and the captions, shortcuts,
 * popups and enabled states that follow. The Moves tests fill the lists through the fixture, run
 * dialog actions, then compare texts, selection and focus. Tests that reuse one dialog for a table
 * of moves call ClearLists before each case, so words from one case do not reach the next. A few
 * tests run two ways of sorting or moving side by side and expect the same result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/Text.h"
#include "tests/unit/review/ListsFixture.h"

namespace {

using Texts = std::vector<std::u16string>;

// ---- The left list's container ------------------------------------------------------------------

TEST(UnknownWordSortedList, IndexOutsideTheListIsArgumentOutOfRange) {
  // Two entries make 0 and 1 the valid indexes, so 2 is the first one past the end. The comparer
  // may answer 0 for any pair because nothing here sorts.
  TUnknownWord A(u"a"), B(u"b");
  TSpellerConfirmDialog::TUnknownWordSortedList List(
      [](TUnknownWord*, TUnknownWord*) { return 0; });
  List.Add(&A);
  List.Add(&B);
  for (std::int32_t Index : {-1, 2, 100}) {
    try {
      List.Items(Index);
      ADD_FAILURE() << "no error for " << Index;
    } catch (const std::out_of_range& E) {
      EXPECT_STREQ(E.what(), "Argument out of range");
    }
    // A refused Delete must leave the list whole; the count of 2 after the loop shows that no
    // attempt removed an entry.
    EXPECT_THROW(List.Delete(Index), std::out_of_range);
  }
  EXPECT_EQ(List.Count(), 2);
  List.Delete(0);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List.Items(0), &B) << "later entries move up";
}

TEST(UnknownWordSortedList, AddAppendsSortUsesTheComparerIndexOfWordIsExact) {
  // WORD and word differ only in case, so an exact search gives 0 and 1 for them and -1 for Word.
  // beseda is the longest and must come first after sorting.
  TUnknownWord Upper(u"WORD"), Lower(u"word"), Other(u"beseda");
  int Calls = 0;
  TSpellerConfirmDialog::TUnknownWordSortedList List([&](TUnknownWord* A, TUnknownWord* B) {
    // Counting calls separates adding from sorting. For word (4 letters) against beseda (6) the
    // answer is 6 - 4 = 2, positive, so beseda goes before word.
    ++Calls;
    // Longest first, so that the order differs from both insertion and alphabetical order.
    return static_cast<int>(B->Text.size()) - static_cast<int>(A->Text.size());
  });
  List.Add(&Upper);
  List.Add(&Lower);
  List.Add(&Other);
  EXPECT_EQ(Calls, 0) << "adding never sorts";
  EXPECT_EQ(List.IndexOfWord(u"word"), 1);
  EXPECT_EQ(List.IndexOfWord(u"WORD"), 0);
  EXPECT_EQ(List.IndexOfWord(u"Word"), -1);
  EXPECT_EQ(List.IndexOfWord(u""), -1);
  List.Sort();
  EXPECT_GT(Calls, 0);
  EXPECT_EQ(List.Items(0), &Other);
}

// Sorting by ranks must give the order of the comparer, ties included: std::sort is not stable,
// so the same answers at the same positions are what keeps words of equal counts where they were.
TEST(UnknownWordSortedList, RankedSortGivesTheComparersOrderTiesIncluded) {
  std::vector<std::unique_ptr<TUnknownWord>> words;
  std::uint32_t seed = 5;
  for (int i = 0; i < 3000; ++i) {
    // Held by pointer so that word addresses stay fixed while the vector grows; the two lists are
    // compared by these addresses.
    words.push_back(std::make_unique<TUnknownWord>(u"w" + std::u16string(1 + i % 7, u'a')));
    seed = seed * 1103515245u + 12345u;
    // Gives each word 0 to 3 null instances, of which just the count matters. Four counts over
    // 3000 words make long runs of ties, where an unstable sort can differ.
    for (std::uint32_t n = 0; n < (seed >> 16) % 4; ++n) words.back()->Instances.Add(nullptr);
  }
  for (const bool descending : {false, true}) {
    // Both lists get this comparer; only the second also gets ranks, and the two must agree. For
    // counts 3 and 1 in descending order the comparer gives -(3 - 1) = -2, and the ranks -3 and -1
    // also put the word with 3 first.
    const auto byCount = [descending](TUnknownWord* A, TUnknownWord* B) {
      const int Result = A->Instances.Count() - B->Instances.Count();
      return descending ? -Result : Result;
    };
    TSpellerConfirmDialog::TUnknownWordSortedList compared(byCount);
    TSpellerConfirmDialog::TUnknownWordSortedList ranked(
        byCount,
        [descending](const std::vector<TUnknownWord*>& Words, std::vector<std::int64_t>& Ranks) {
          for (const TUnknownWord* W : Words) {
            Ranks.push_back(descending ? -W->Instances.Count() : W->Instances.Count());
          }
          return true;
        });
    for (const auto& w : words) {
      compared.Add(w.get());
      ranked.Add(w.get());
    }
    compared.Sort();
    ranked.Sort();
    // Compares pointers, not texts, so two words of equal count that changed places are noticed.
    // The four-iterator form also fails when the lengths differ.
    EXPECT_TRUE(std::equal(compared.begin(), compared.end(), ranked.begin(), ranked.end()))
        << descending;
  }
}

// ---- The right list control ---------------------------------------------------------------------

TEST(ExcludedListBox, KeepsEntriesInAlphabeticalOrderIgnoringCase) {
  TExcludedListBox Box;
  for (const char16_t* T : {u"miza", u"Beseda", u"Delo", u"ALFA", u"cvet", u"beseda"}) {
    Box.AddItem(T, nullptr);
  }
  Texts Order;
  for (const auto& E : Box.Entries) Order.push_back(E.Text);
  // Code-unit order would put every capital first.
  ASSERT_EQ(Order.size(), 6u);
  EXPECT_EQ(Order[0], u"ALFA");
  // Beseda and beseda are equal when case is ignored, so either order of the two is accepted.
  EXPECT_TRUE((Order[1] == u"Beseda" && Order[2] == u"beseda") ||
              (Order[1] == u"beseda" && Order[2] == u"Beseda"));
  EXPECT_EQ(Order[3], u"cvet");
  EXPECT_EQ(Order[4], u"Delo");
  EXPECT_EQ(Order[5], u"miza");
}

TEST(ExcludedListBox, FindStringExactIgnoresCaseAndFindsTheFirst) {
  TExcludedListBox Box;
  // Sorted by the box, the entries become Hiša 0, miza 1, stol 2, the indexes in the table. A
  // match needs the full length: sto is a prefix of an entry and stoli extends one, and both give
  // -1.
  for (const char16_t* T : {u"stol", u"Hiša", u"miza"}) Box.AddItem(T, nullptr);
  struct Case {
    const char16_t* Text;
    std::int32_t Index;
  } Cases[] = {{u"hiša", 0}, {u"HIŠA", 0}, {u"Hiša", 0},   {u"MIZA", 1},
               {u"stol", 2}, {u"sto", -1}, {u"stoli", -1}, {u"", -1}};
  for (const auto& C : Cases) EXPECT_EQ(Box.FindStringExact(C.Text), C.Index);
}

TEST(ExcludedListBox, CurrentEntryFollowsInsertsAndDeletes) {
  TExcludedListBox Box;
  Box.AddItem(u"b", nullptr);
  Box.AddItem(u"d", nullptr);
  Box.ItemIndex = 1;  // d
  // Inserting a before the current entry turns b d into a b d, so the index has to go from 1 to 2
  // to stay on d. The later e lands behind it and changes nothing.
  Box.AddItem(u"a", nullptr);
  EXPECT_EQ(Box.ItemIndex, 2);
  Box.AddItem(u"e", nullptr);
  EXPECT_EQ(Box.ItemIndex, 2);
  Box.Delete(0);
  EXPECT_EQ(Box.ItemIndex, 1) << "still d";
  Box.Delete(7);  // outside: nothing
  EXPECT_EQ(Box.Count(), 3);
  // Removes e, behind the current entry, which leaves b d. The next call removes d itself; with no
  // entry after it the index falls to 0, which is b.
  Box.Delete(2);
  Box.Delete(1);
  EXPECT_EQ(Box.ItemIndex, 0) << "the current entry gone at the end: the last one";
  Box.Delete(0);
  EXPECT_EQ(Box.ItemIndex, -1);
}

// ---- Moving one word ----------------------------------------------------------------------------

class Moves : public ListsFixture {};

TEST_F(Moves, DiscardAtMovesSelectsTheNewEntryAndUpdatesTheRowCount) {
  Left({u"alfa", u"beta", u"gama"});
  Right({u"delta"});
  // Moving beta out leaves alfa and gama, and the new entry sorts in before delta and becomes
  // selected. The next move takes alfa from row 0 and keeps beta selected: single moves add to the
  // right selection, where moving a whole selection replaces it.
  D.Lists().DiscardAt(1);
  EXPECT_EQ(LeftWords(), (Texts{u"alfa", u"gama"}));
  EXPECT_EQ(RightWords(), (Texts{u"beta", u"delta"}));
  EXPECT_EQ(RightSelected(), (Texts{u"beta"}));
  EXPECT_EQ(D.Lists().ExcludedListBox().Entries[0].Word->Text, u"beta")
      << "the entry refers to its word";
  D.Lists().DiscardAt(0);
  EXPECT_EQ(RightSelected(), (Texts{u"alfa", u"beta"})) << "added to the selection";
  ExpectEveryWordOnce();
}

TEST_F(Moves, AcceptAtAppendsWithoutSorting) {
  D.ListView().SetSortOrder(1, D.ListView().SortDescending());
  Left({u"miza"});
  Right({u"alfa", u"zeta"});
  // Index 0 is alfa. It lands behind miza although sorting by word would put it first, so a single
  // accept keeps the existing row order.
  D.Lists().AcceptAt(0);
  EXPECT_EQ(LeftWords(), (Texts{u"miza", u"alfa"}));
  EXPECT_EQ(RightWords(), (Texts{u"zeta"}));
  ExpectEveryWordOnce();
}

TEST_F(Moves, IndexOutsideAListMovesNothing) {
  Left({u"alfa"});
  Right({u"beta"});
  // Each list has one word, so 1 is the first index past the end. Unlike Items and Delete on the
  // container, these calls ignore a bad index and do not throw.
  for (std::int32_t Index : {-1, 1, 5}) {
    D.Lists().DiscardAt(Index);
    D.Lists().AcceptAt(Index);
  }
  D.Lists().DiscardWord(u"");
  D.Lists().DiscardWord(u"Alfa");
  D.Lists().AcceptWord(u"");
  D.Lists().AcceptWord(u"BETA");
  EXPECT_EQ(LeftWords(), (Texts{u"alfa"}));
  EXPECT_EQ(RightWords(), (Texts{u"beta"}));
}

TEST_F(Moves, WordsThatDifferOnlyInCaseAreFoundExactly) {
  Left({u"WORD", u"word", u"Word2"});
  // WORD stands in row 0 and word in row 1, so a search that ignored case would take the wrong
  // one.
  D.Lists().DiscardWord(u"word");
  EXPECT_EQ(LeftWords(), (Texts{u"WORD", u"Word2"}));
  D.Lists().DiscardWord(u"WORD");
  ASSERT_EQ(D.Lists().ExcludedListBox().Count(), 2);

  // Starts at a value that is no index here, so the test sees that a failed FindDiscarded writes
  // -1 and does not just leave Index alone.
  std::int32_t Index = 99;
  EXPECT_FALSE(D.Lists().FindDiscarded(u"Word", Index));
  EXPECT_EQ(Index, -1);
  EXPECT_FALSE(D.Lists().FindDiscarded(u"", Index));
  EXPECT_EQ(Index, -1);
  for (const char16_t* T : {u"word", u"WORD"}) {
    ASSERT_TRUE(D.Lists().FindDiscarded(T, Index)) << "exact entry";
    EXPECT_EQ(D.Lists().ExcludedListBox().Entries[static_cast<std::size_t>(Index)].Text, T);
  }
  // Both entries on the right are equal ignoring case; the lowercase one has to go back, and it
  // goes behind Word2 because a single accept appends.
  D.Lists().AcceptWord(u"word");
  EXPECT_EQ(RightWords(), (Texts{u"WORD"}));
  EXPECT_EQ(LeftWords(), (Texts{u"Word2", u"word"}));
  ExpectEveryWordOnce();
}

TEST_F(Moves, FindDiscardedSearchesTheWholeCaseInsensitiveBlock) {
  // Four of the six texts are equal when case is ignored and stand side by side between ab and
  // abd. A search ignoring case can name just one of them, so FindDiscarded has to go through the
  // block until the case matches too. abc belongs to the block but equals none of its entries, so
  // it is not found.
  Right({u"Abc", u"aBc", u"abC", u"ABC", u"abd", u"ab"});
  for (const char16_t* T : {u"Abc", u"aBc", u"abC", u"ABC", u"abd", u"ab"}) {
    std::int32_t Index = -1;
    ASSERT_TRUE(D.Lists().FindDiscarded(T, Index)) << static_cast<int>(T[0]);
    EXPECT_EQ(D.Lists().ExcludedListBox().Entries[static_cast<std::size_t>(Index)].Text, T);
  }
  std::int32_t Index = -1;
  EXPECT_FALSE(D.Lists().FindDiscarded(u"abc", Index));
}

// ---- Moving the selection to the right ----------------------------------------------------------

TEST_F(Moves, DiscardSelectionKeepsOrMovesTheFocusAsTheTableSays) {
  // Each row sets selection and focus before the move and gives what must remain. SelectedAfter
  // holds at most one word, because the action drops the old selection and selects the row that
  // ends up with the focus.
  struct Case {
    const char* Name;
    Texts Selected;
    const char16_t* Focused;  // nullptr: no focused row
    Texts LeftAfter;
    Texts SelectedAfter;
    const char16_t* FocusedAfter;
  } Cases[] = {
      {"focused last row moved: the new last row",
       {u"e"},
       u"e",
       {u"a", u"b", u"c", u"d"},
       {u"d"},
       u"d"},
      {"focused word stayed: it keeps the focus",
       {u"b", u"d"},
       u"e",
       {u"a", u"c", u"e"},
       {u"e"},
       u"e"},
      {"focused word moved: the first remaining word after it",
       {u"b", u"c"},
       u"b",
       {u"a", u"d", u"e"},
       {u"d"},
       u"d"},
      {"focused word moved with all after it: the last word",
       {u"c", u"d", u"e"},
       u"d",
       {u"a", u"b"},
       {u"b"},
       u"b"},
      {"focused unselected word before the moved ones",
       {u"d"},
       u"a",
       {u"a", u"b", u"c", u"e"},
       {u"a"},
       u"a"},
      {"everything moved", {u"a", u"b", u"c", u"d", u"e"}, u"c", {}, {}, u"(none)"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    D.Lists().ClearLists();
    Left({u"a", u"b", u"c", u"d", u"e"});
    Right({u"x"});
    // x is selected beforehand so that the check on the right selection can notice an entry that
    // kept its old mark.
    SelectRight({u"x"});
    SelectLeft(C.Selected);
    // Set after the selection. Focusing does not select, so in the row with d selected and a
    // focused only d moves.
    if (C.Focused) FocusLeft(C.Focused);
    // With b and c selected and the focus on b: a, d, e remain, d is the first of them after b, so
    // row 1 gets focus and selection. With c, d, e selected and d focused nothing follows, so the
    // last row, b, takes over.
    D.ActionDiscardSelectionExecute();
    EXPECT_EQ(LeftWords(), C.LeftAfter);
    EXPECT_EQ(LeftSelected(), C.SelectedAfter);
    EXPECT_EQ(LeftFocused(), C.FocusedAfter);
    Texts Moved = C.Selected;
    std::sort(Moved.begin(), Moved.end());
    EXPECT_EQ(RightSelected(), Moved) << "only the moved words are selected on the right";
    // An emptied list has no row to scroll to, so the scroll position is compared only when a word
    // remains.
    if (!C.SelectedAfter.empty()) {
      EXPECT_EQ(D.Lists().WordListView().ScrolledTo, D.Lists().WordListView().FocusedRow);
    }
  }
}

TEST_F(Moves, DiscardSelectionWithoutAFocusedRowSelectsNoWordThatStayed) {
  Left({u"a", u"b", u"c", u"d"});
  // b and d stand in rows 1 and 3. Once they are gone c is in row 1, so selection marks kept by
  // row number would show c as selected. With no focused row to fall back on, the list ends with
  // nothing selected.
  SelectLeft({u"b", u"d"});
  D.ActionDiscardSelectionExecute();
  EXPECT_EQ(LeftWords(), (Texts{u"a", u"c"}));
  EXPECT_EQ(LeftFocused(), u"(none)");
  EXPECT_TRUE(LeftSelected().empty());
}

TEST_F(Moves, DoubleClickWithNothingSelectedDoesNothing) {
  Left({u"a", u"b"});
  Right({u"x"});
  SelectRight({u"x"});
  // The focused row is not a selection: b has the focus, but the double click must move no word
  // and leave the right selection as it is.
  FocusLeft(u"b");
  D.WordListViewDblClick();
  EXPECT_EQ(LeftWords(), (Texts{u"a", u"b"}));
  EXPECT_EQ(RightSelected(), (Texts{u"x"}));
  EXPECT_EQ(D.Focus(), TFocus::Other) << "not even the focus moves";
  // Clears the right selection but keeps the current entry, so the double click on the right list
  // meets the same situation there.
  D.Lists().SetRightSelection({}, D.Lists().ExcludedListBox().ItemIndex);
  D.ExcludedListBoxDblClick();
  EXPECT_EQ(RightWords(), (Texts{u"x"}));
  SelectLeft({u"a"});
  D.WordListViewDblClick();
  EXPECT_EQ(LeftWords(), (Texts{u"b"}));
}

TEST_F(Moves, AfterAMoveTheKeyboardFocusGoesToTheActiveList) {
  Left({u"a", u"b", u"c"});
  SelectLeft({u"a"});
  // A fresh dialog has no active list. The move then focuses the word list, and that counts as
  // entering it: it becomes the active list and gets its shortcuts.
  D.ActionDiscardSelectionExecute();
  EXPECT_EQ(D.Focus(), TFocus::WordListView) << "no active list yet: the word list";
  EXPECT_EQ(D.ActiveList(), TFocus::WordListView);
  EXPECT_EQ(D.MainActionList().ActionDiscardCopy.ShortCut, ShortCuts::CtrlC)
      << "entering assigned the keys";

  D.ExcludedListBoxEnter();
  D.ControlFocused(TFocus::SegmentEdits);  // the user clicked into a rich edit
  // The word moves out of the left list, yet the focus goes to the right one, because that was
  // entered last and a focused rich edit does not change the active list.
  SelectLeft({u"b"});
  D.ActionDiscardSelectionExecute();
  EXPECT_EQ(D.Focus(), TFocus::ExcludedListBox);
}

TEST_F(Moves, WithoutAnActiveListTheFocusGoesToTheRightListAfterAccept) {
  Left({u"b", u"c"});
  Right({u"a"});
  SelectRight({u"a"});
  // Precondition: with an active list the focus would go there, and the fallback would not be
  // tested.
  ASSERT_EQ(D.ActiveList(), TFocus::Other);
  D.ActionAcceptSelectionExecute();
  EXPECT_EQ(D.Focus(), TFocus::ExcludedListBox) << "no active list: the right list after accept";
}

// ---- Moving by rule to the right ----------------------------------------------------------------

TEST_F(Moves, DiscardWhereReselectsWhatWasSelectedAndRefocuses) {
  // Moving by a rule keeps the selection of the words that stay, unlike moving the selection
  // itself. The focused word keeps the focus if it stays; otherwise the focus goes to a remaining
  // selected word, or else to row 0.
  struct Case {
    const char* Name;
    Texts Selected;
    const char16_t* Focused;
    Texts SelectedAfter;
    const char16_t* FocusedAfter;
  } Cases[] = {
      {"focused word stays and keeps the focus", {u"alfa"}, u"miza", {u"alfa"}, u"miza"},
      // Code-unit order would put Zeta first; the user's alphabet puts alfa first.
      {"focused word moved: first remembered word alphabetically",
       {u"Zeta", u"alfa", u"EU"},
       u"NATO",
       {u"Zeta", u"alfa"},
       u"alfa"},
      {"nothing remembered remains: row 0 is focused and selected",
       {u"NATO"},
       u"NATO",
       {u"Zeta"},
       u"Zeta"},
      {"no focus, no selection: row 0", {}, nullptr, {u"Zeta"}, u"Zeta"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    D.Lists().ClearLists();
    Left({u"Zeta", u"NATO", u"alfa", u"EU", u"miza"});
    SelectLeft(C.Selected);
    if (C.Focused) FocusLeft(C.Focused);
    // NATO and EU pass the rule in each case. In the second case EU drops out of the remembered
    // words, Zeta and alfa remain, and alfa is focused although Zeta stands in the earlier row. In
    // the third only NATO was remembered, so row 0, Zeta, is focused and selected.
    D.ActionDiscardUpperExecute();
    EXPECT_EQ(LeftWords(), (Texts{u"Zeta", u"alfa", u"miza"}));
    EXPECT_EQ(RightWords(), (Texts{u"EU", u"NATO"}));
    EXPECT_EQ(LeftSelected(), C.SelectedAfter);
    EXPECT_EQ(LeftFocused(), C.FocusedAfter);
    EXPECT_EQ(D.Lists().WordListView().ScrolledTo, D.Lists().WordListView().FocusedRow);
  }
}

// Discard All in one merge leaves what moving every word by the rule leaves: the same entries in
// the same order (words equal ignoring case included), the same selection and caret, the same
// focus.
TEST(DiscardAll, EqualsMovingEveryWordByTheRule) {
  // beta and Beta on the left meet BETA on the right, and the left has three spellings of alfa, so
  // ties arise both within the left list and between the lists.
  const std::vector<std::u16string> LeftTexts = {u"beta", u"Alfa",  u"ALFA", u"gama",
                                                 u"alfa", u"delta", u"Beta"};
  const std::vector<std::u16string> RightTexts = {u"alfa.", u"BETA", u"epsilon"};
  auto Fill = [&](TSpellerConfirmDialog& D, TSegmentList& Segments) {
    std::int32_t Id = 1;
    for (const auto& T : LeftTexts) {
      auto* S = new TSegmentData(Id++, u"", T);
      Segments.Add(S);
      D.Lists().AddLeft(D.Lists().AddFound(T, S));
    }
    for (const auto& T : RightTexts) {
      auto* S = new TSegmentData(Id++, u"", T);
      Segments.Add(S);
      D.Lists().AddRight(T, D.Lists().AddFound(T, S));
    }
    // Row 2 is ALFA, selected and focused. On the right entry 1, BETA, is selected while entry 2,
    // epsilon, is the current one, so selection and caret start apart and are checked apart.
    D.Lists().SelectRow(2, true);
    D.Lists().FocusRow(2);
    D.Lists().SelectEntry(1, true);
    D.Lists().SetItemIndex(2);
    D.WordListViewEnter();
  };
  TSegmentList SegmentsA(true), SegmentsB(true);
  TSpellerConfirmDialog ByRule, AtOnce;
  Fill(ByRule, SegmentsA);
  Fill(AtOnce, SegmentsB);
  // The reference result: a rule that accepts each word goes through the general path, and the
  // action must match it.
  ByRule.Lists().DiscardWhere([](TUnknownWord*) { return true; });
  AtOnce.ActionDiscardAllExecute();
  // ASSERT stops here on unequal counts; otherwise the loop could index past the end of the
  // shorter list.
  ASSERT_EQ(AtOnce.Lists().ExcludedListBox().Count(), ByRule.Lists().ExcludedListBox().Count());
  for (std::int32_t i = 0; i < ByRule.Lists().ExcludedListBox().Count(); ++i) {
    const auto& A = ByRule.Lists().ExcludedListBox().Entries[static_cast<std::size_t>(i)];
    const auto& B = AtOnce.Lists().ExcludedListBox().Entries[static_cast<std::size_t>(i)];
    EXPECT_EQ(B.Text, A.Text) << i;
    // Each dialog registered words of its own, so texts are compared and not pointers.
    EXPECT_EQ(B.Word->Text, A.Word->Text) << i;
    EXPECT_EQ(B.Selected, A.Selected) << i;
  }
  EXPECT_EQ(AtOnce.Lists().ExcludedListBox().ItemIndex, ByRule.Lists().ExcludedListBox().ItemIndex);
  EXPECT_EQ(AtOnce.Lists().UnknownWords().Count(), 0);
  EXPECT_EQ(AtOnce.Lists().WordListView().RowCount, 0);
  EXPECT_EQ(AtOnce.Lists().WordListView().SelCount(), ByRule.Lists().WordListView().SelCount());
  EXPECT_EQ(AtOnce.Lists().WordListView().FocusedRow, ByRule.Lists().WordListView().FocusedRow);
  EXPECT_EQ(AtOnce.Focus(), ByRule.Focus());
}

TEST_F(Moves, DiscardWhereWithEverythingMovedLeavesNoFocus) {
  Left({u"a", u"b"});
  SelectLeft({u"a"});
  FocusLeft(u"a");
  // Only a is selected, yet b moves too and both arrive selected. With no row left to focus, the
  // focused row has to become -1 and not stay at 0.
  D.ActionDiscardAllExecute();
  EXPECT_TRUE(LeftWords().empty());
  EXPECT_EQ(RightWords(), (Texts{u"a", u"b"}));
  EXPECT_EQ(RightSelected(), (Texts{u"a", u"b"}));
  EXPECT_EQ(D.Lists().WordListView().FocusedRow, -1);
  ExpectEveryWordOnce();
}

TEST_F(Moves, RuleActionsMoveWhatTheirRulePasses) {
  // Pairs a handler with the words it must move out of the same seven. NATO and ŠČŽ are uppercase
  // words, itd. and U.S. end in a period, and MP3 and CD-ROM pass neither rule because of a digit
  // or a hyphen.
  struct Case {
    void (TSpellerConfirmDialog::*Action)();
    Texts Moved;
  } Cases[] = {
      {&TSpellerConfirmDialog::ActionDiscardUpperExecute, {u"NATO", u"ŠČŽ"}},
      {&TSpellerConfirmDialog::ActionDiscardAbbreviationsExecute, {u"itd.", u"U.S."}},
      {&TSpellerConfirmDialog::ActionDiscardAllExecute,
       {u"CD-ROM", u"itd.", u"MP3", u"NATO", u"ŠČŽ", u"U.S.", u"miza"}},
  };
  for (const auto& C : Cases) {
    D.Lists().ClearLists();
    Left({u"NATO", u"MP3", u"CD-ROM", u"U.S.", u"itd.", u"ŠČŽ", u"miza"});
    (D.*C.Action)();
    Texts Moved = RightWords();
    Texts Expected = C.Moved;
    // The right list has its own alphabetical order and the table a free one, so both are sorted
    // by code units before they are compared.
    std::sort(Moved.begin(), Moved.end());
    std::sort(Expected.begin(), Expected.end());
    EXPECT_EQ(Moved, Expected);
    ExpectEveryWordOnce();
  }
}

TEST_F(Moves, UppercaseAlsoInSourceNeedsAWholeWordInEveryInstance) {
  // EUR does not count (a letter follows).
  D.Lists().AddLeft(Found(u"EU", {u"Politika EU", u"Cena v EUR"}));
  // Both instances count: a comma follows in the first, brackets surround the word in the second,
  // and neither is a letter. EU stays because its second source has just EUR, and ZDA because its
  // first has Nato.
  D.Lists().AddLeft(Found(u"NATO", {u"NATO, EU2020", u"(NATO)"}));
  D.Lists().AddLeft(Found(u"ZDA", {u"Nato", u"ZDA"}));
  D.Lists().AddLeft(Found(u"OZN", {u"OZN"}));
  // Ozn does occur in its source but is not uppercase, so it fails the other half of the rule.
  D.Lists().AddLeft(Found(u"Ozn", {u"Ozn"}));
  D.Lists().AddLeft(Found(u"EU2", {u"EU2"}));
  D.ActionDiscardUpperInSourceExecute();
  EXPECT_EQ(RightWords(), (Texts{u"NATO", u"OZN"})) << "EU2 is no UPPERCASE word";
  EXPECT_EQ(LeftWords(), (Texts{u"EU", u"ZDA", u"Ozn", u"EU2"}));
}

TEST_F(Moves, UppercaseAlsoInSourceCountsAWordBeforeADigit) {
  // EU2020 counts (a digit follows).
  D.Lists().AddLeft(Found(u"EU", {u"Politika EU", u"Program EU2020"}));
  D.ActionDiscardUpperInSourceExecute();
  EXPECT_EQ(RightWords(), (Texts{u"EU"}));
}

TEST(Rules, OccursInSourceCountsOnlyWholeWords) {
  // A word occurs when some match has no letter directly before or after it; digits, brackets and
  // spaces may touch it. EUR in EU passes by its second match, while EUREU fails twice, with R
  // after the first EU and before the second. Case counts too, so eu does not match EU.
  struct Case {
    const char16_t* Word;
    const char16_t* Source;
    bool Occurs;
  } Cases[] = {
      {u"EU", u"EU", true},        {u"EU", u"Politika EU", true}, {u"EU", u"Cena v EUR", false},
      {u"EU", u"EU2020", true},    {u"EU", u"(EU)", true},        {u"EU", u"XEU", false},
      {u"EU", u"EUR in EU", true}, {u"EU", u"EUREU", false},      {u"EU", u"eu", false},
      {u"EU", u"", false},         {u"ŠČ", u"ŠČŽ", false},        {u"ŠČ", u"ŽŠČ", false},
      {u"ŠČ", u"1ŠČ-", true},      {u"EU", u"E U", false},        {u"", u"abc", false},
      {u"EUEU", u"EUEUEU", false},
  };
  // In EUEUEU the word EUEU matches at 0, where E follows, and at 2, where U comes before, so
  // neither match is a whole word.
  for (const auto& C : Cases) {
    EXPECT_EQ(TReviewWordLists::OccursInSource(C.Word, C.Source), C.Occurs)
        << static_cast<int>(std::u16string(C.Source).size());
  }
}

TEST(Rules, UppercaseWordsAndAbbreviations) {
  // No row passes both rules: the closing period that makes NATO. an abbreviation stops it from
  // being an uppercase word. One capital letter is enough for the latter, and a period alone
  // passes as an abbreviation.
  struct Case {
    const char16_t* Text;
    bool Uppercase, Abbreviation;
  } Cases[] = {
      {u"NATO", true, false},    {u"ŠČŽ", true, false},   {u"MP3", false, false},
      {u"CD-ROM", false, false}, {u"U.S.", false, true},  {u"itd.", false, true},
      {u"NATO.", false, true},   {u"Nato", false, false}, {u"D'", false, false},
      {u"", false, false},       {u".", false, true},     {u"A", true, false},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(TReviewWordLists::IsUppercaseWord(C.Text), C.Uppercase);
    EXPECT_EQ(TReviewWordLists::IsAbbreviation(C.Text), C.Abbreviation);
  }
}

// ---- Moving to the left -------------------------------------------------------------------------

TEST_F(Moves, AcceptSelectionSortsTheLeftListAndSelectsWhatCameBack) {
  // Accepting a selection leaves one entry selected on the right, or none when the list empties.
  // It is the entry that moves into the lowest vacated position, or the last entry if that
  // position no longer exists.
  struct Case {
    const char* Name;
    Texts Selected;
    Texts RightAfter;
    Texts RightSelectedAfter;
  } Cases[] = {
      {"the entry at the lowest moved position is selected",
       {u"beta", u"delta"},
       {u"alfa", u"gama", u"eta"},
       {u"eta"}},
      {"the entry after the moved one", {u"eta"}, {u"alfa", u"beta", u"delta", u"gama"}, {u"gama"}},
      {"the last entry moved: the new last entry",
       {u"gama"},
       {u"alfa", u"beta", u"delta", u"eta"},
       {u"eta"}},
      {"everything moved", {u"alfa", u"beta", u"delta", u"gama", u"eta"}, {}, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    D.Lists().ClearLists();
    // Column 1 holds the words, here ascending. It matters because accepting a selection sorts the
    // left list, unlike AcceptAt.
    D.ListView().SetSortOrder(1, false);
    Left({u"zeta", u"kapa"});
    // zeta is selected and focused beforehand, so a left selection carried over the move would
    // show up in the checks below.
    SelectLeft({u"zeta"});
    FocusLeft(u"zeta");
    Right({u"alfa", u"beta", u"delta", u"gama", u"eta"});
    // The right list sorts alphabetically: alfa beta delta eta gama.
    SelectRight(C.Selected);
    // For beta and delta the vacated positions are 1 and 2; alfa, eta, gama remain and position 1
    // is eta. For eta alone, position 3 passes to gama. For gama, position 4 is gone and the last
    // entry, eta at 3, is selected.
    D.ActionAcceptSelectionExecute();
    Texts Unknown = LeftWords();
    EXPECT_TRUE(std::is_sorted(Unknown.begin(), Unknown.end())) << "sorted by word";
    EXPECT_EQ(Unknown.size(), 2 + C.Selected.size());
    Texts Back = C.Selected;
    std::sort(Back.begin(), Back.end());
    EXPECT_EQ(LeftSelected(), Back) << "only the words that came back are selected";
    EXPECT_EQ(LeftFocused(), Back.front()) << "the first of them alphabetically";
    Texts RightAfter = C.RightAfter;
    // The table gives the remaining entries in the order they were added; this brings them into
    // the order of the right list, where eta stands before gama.
    std::sort(RightAfter.begin(), RightAfter.end(), [](const auto& A, const auto& B) {
      return Norvik::Platform::CompareLocaleIgnoreCase(A, B) < 0;
    });
    EXPECT_EQ(RightWords(), RightAfter);
    EXPECT_EQ(RightSelected(), C.RightSelectedAfter);
    ExpectEveryWordOnce();
  }
}

TEST_F(Moves, AcceptAllSelectsAndFocusesRowZeroOnly) {
  D.ListView().SetSortOrder(1, D.ListView().SortDescending());
  Left({u"miza"});
  Right({u"stol", u"hiša"});
  // Both stol and hiša come back, but unlike accepting a selection this selects only row 0, which
  // is hiša once the list is sorted.
  D.ActionAcceptAllExecute();
  EXPECT_EQ(LeftWords(), (Texts{u"hiša", u"miza", u"stol"}));
  EXPECT_EQ(LeftSelected(), (Texts{u"hiša"}));
  EXPECT_EQ(LeftFocused(), u"hiša");
  EXPECT_TRUE(RightWords().empty());
}

TEST_F(Moves, AcceptByRuleMovesOnlyMatchingEntriesAndUsesTheEntrysInstances) {
  D.ListView().SetSortOrder(1, D.ListView().SortDescending());
  Left({u"miza"});
  // The in-source rule looks at the instances of the entry's word. The second source of EU has
  // only EUR, so EU stays on the right while NATO moves.
  D.Lists().AddRight(u"EU", Found(u"EU", {u"EU", u"EUR"}));
  D.Lists().AddRight(u"NATO", Found(u"NATO", {u"NATO"}));
  Right({u"itd.", u"Ljubljana"});
  D.ActionAcceptUpperInSourceExecute();
  EXPECT_EQ(LeftWords(), (Texts{u"miza", u"NATO"}));
  // The rules run one after another on what is left: itd. goes by its period, then EU by the plain
  // uppercase rule, which ignores the sources. Ljubljana passes neither and takes the selection at
  // position 0.
  D.ActionAcceptAbbreviationsExecute();
  EXPECT_EQ(RightWords(), (Texts{u"EU", u"Ljubljana"}));
  D.ActionAcceptUpperExecute();
  EXPECT_EQ(RightWords(), (Texts{u"Ljubljana"}));
  EXPECT_EQ(RightSelected(), (Texts{u"Ljubljana"}));
  ExpectEveryWordOnce();
}

TEST_F(Moves, AcceptByRuleThatMatchesNothingChangesNothing) {
  Left({u"miza", u"stol"});
  SelectLeft({u"stol"});
  FocusLeft(u"stol");
  Right({u"hiša"});
  // hiša does not pass the rule. With nothing moved, the action must not touch the left selection
  // either, so stol keeps it.
  D.ActionAcceptUpperExecute();
  EXPECT_EQ(LeftWords(), (Texts{u"miza", u"stol"}));
  EXPECT_EQ(LeftSelected(), (Texts{u"stol"}));
  EXPECT_EQ(RightWords(), (Texts{u"hiša"}));
}

// ---- Working modes ------------------------------------------------------------------------------

TEST_F(Moves, SwitchingModesWithThreeConfirmedWordsExchangesTheLists) {
  // The settings value has the options in its high byte and the working mode in its low byte:
  // 0x0701 is options 7 with mode 1.
  D.SetSettings(0x0701);
  // Column 2 sorts by instance count, and each word here has one, so the expected rows cannot come
  // from this sort order; they come from the order of the right list.
  D.ListView().SetSortOrder(2, D.ListView().SortDescending());
  Left({u"alfa", u"beta", u"gama", u"delta"});
  Right({u"stol", u"Miza", u"hiša"});
  D.ActionLayoutSwapWorkingModeExecute();
  EXPECT_EQ(D.WorkingMode(), 0);
  EXPECT_EQ(D.Options(), 7) << "the options byte stays";
  // The three words alone on the left, in the right list's alphabetical order.
  EXPECT_EQ(LeftWords(), (Texts{u"hiša", u"Miza", u"stol"}));
  EXPECT_EQ(RightWords(), (Texts{u"alfa", u"beta", u"delta", u"gama"}));
  EXPECT_EQ(LeftSelected(), (Texts{u"hiša"}));
  EXPECT_EQ(LeftFocused(), u"hiša");
  EXPECT_EQ(RightSelected(), (Texts{u"alfa"}));
  EXPECT_EQ(D.Lists().ExcludedListBox().ItemIndex, 0);
  ExpectEveryWordOnce();

  // Switching back returns the words to their sides but not to their first order: gama stood
  // before delta and now follows it, because the right list sorted them.
  D.ActionLayoutSwapWorkingModeExecute();
  EXPECT_EQ(D.WorkingMode(), 1);
  EXPECT_EQ(LeftWords(), (Texts{u"alfa", u"beta", u"delta", u"gama"}));
  EXPECT_EQ(RightWords(), (Texts{u"hiša", u"Miza", u"stol"}));
  ExpectEveryWordOnce();
}

// The exchange gives what moving the words one at a time gives: every left word right with
// DiscardAt from the last row, then every former right entry back with AcceptWord.
TEST_F(Moves, SwapListsEqualsMovingEveryWordOneAtATime) {
  const Texts Words = {u"word", u"WORD", u"Word", u"beseda", u"Beseda", u"BESEDA", u"miza", u"Miza",
                       u"alfa", u"ALFA", u"zeta", u"Zeta",   u"čaj",    u"Čaj",    u"cvet"};
  // Words of their own: the found-word list would join word and Word under one key.
  std::vector<std::unique_ptr<TUnknownWord>> Own;
  for (const auto& T : Words) Own.push_back(std::make_unique<TUnknownWord>(T));
  // Split is how many of the 15 words start on the right: 0, 3, 6, 9, 12 or 15. At 0 the right
  // list is empty and the pass is skipped below. At 15 the left list is empty, so the exchange
  // leaves the right list empty and its current index at -1.
  for (std::size_t Split = 0; Split <= Words.size(); Split += 3) {
    SCOPED_TRACE(Split);
    TSpellerConfirmDialog Step;
    D.Lists().ClearLists();
    // 7 and 15 share no factor, so i * 7 mod 15 reaches each word once: 0, 7, 14, 6, 13 and so on.
    for (std::size_t i = 0; i < Words.size(); ++i) {
      // Vary the left list's order against the alphabet.
      TUnknownWord* W = Own[(i * 7) % Words.size()].get();
      if (i < Split) {
        D.Lists().AddRight(std::u16string(W->Text), W);
        Step.Lists().AddRight(std::u16string(W->Text), W);
      } else {
        D.Lists().AddLeft(W);
        Step.Lists().AddLeft(W);
      }
    }
    if (D.Lists().ExcludedListBox().Count() == 0) continue;

    D.Lists().SwapLists();
    // Noted before the moves, since afterwards the right list mixes former entries with new ones.
    Texts Copy;
    for (const auto& E : Step.Lists().ExcludedListBox().Entries) Copy.push_back(E.Text);
    // From the last row up, so that removing a row does not shift those still to be moved.
    for (std::int32_t i = Step.Lists().UnknownWords().Count() - 1; i >= 0; --i)
      Step.Lists().DiscardAt(i);
    for (const auto& T : Copy) Step.Lists().AcceptWord(T);

    ASSERT_EQ(D.Lists().UnknownWords().Count(), Step.Lists().UnknownWords().Count());
    // Both dialogs were given the same word objects, so comparing pointers also tells apart words
    // that are equal ignoring case.
    for (std::int32_t i = 0; i < D.Lists().UnknownWords().Count(); ++i) {
      EXPECT_EQ(D.Lists().UnknownWords().Items(i), Step.Lists().UnknownWords().Items(i)) << i;
    }
    ASSERT_EQ(D.Lists().ExcludedListBox().Count(), Step.Lists().ExcludedListBox().Count());
    for (std::int32_t i = 0; i < D.Lists().ExcludedListBox().Count(); ++i) {
      EXPECT_EQ(D.Lists().ExcludedListBox().Entries[static_cast<std::size_t>(i)].Word,
                Step.Lists().ExcludedListBox().Entries[static_cast<std::size_t>(i)].Word)
          << i;
    }
    EXPECT_EQ(D.Lists().WordListView().RowCount, D.Lists().UnknownWords().Count());
    if (D.Lists().ExcludedListBox().Count() > 0) {
      EXPECT_EQ(RightSelected(), Texts{D.Lists().ExcludedListBox().Entries[0].Text});
      EXPECT_EQ(D.Lists().ExcludedListBox().ItemIndex, 0);
    } else {
      EXPECT_EQ(D.Lists().ExcludedListBox().ItemIndex, -1);
    }
  }
}

TEST_F(Moves, SwitchingModesKeepsWordsThatDifferOnlyInCaseApart) {
  D.SetSettings(0x0700);
  Left({u"word", u"beseda"});
  Right({u"WORD"});
  // The exchange has to bring back WORD and send word the other way; matching them without regard
  // to case could leave the wrong one on the left.
  D.SetWorkingMode(1);
  EXPECT_EQ(LeftWords(), (Texts{u"WORD"}));
  Texts Discarded = RightWords();
  std::sort(Discarded.begin(), Discarded.end());
  EXPECT_EQ(Discarded, (Texts{u"beseda", u"word"}));
}

TEST_F(Moves, SwitchingModesWithAnEmptyRightListMovesNothing) {
  D.SetSettings(0x0700);
  Left({u"alfa", u"beta"});
  SelectLeft({u"beta"});
  // With no words on the right there is nothing to exchange. The mode still changes, but the left
  // list keeps its words and selection; a plain exchange would have emptied it.
  D.ActionLayoutSwapWorkingModeExecute();
  EXPECT_EQ(D.WorkingMode(), 1);
  EXPECT_EQ(LeftWords(), (Texts{u"alfa", u"beta"}));
  EXPECT_EQ(LeftSelected(), (Texts{u"beta"}));
  EXPECT_TRUE(RightWords().empty());
  D.SetWorkingMode(1);  // the same mode: nothing happens
  EXPECT_EQ(D.ExcludedLabel(), u"Real &Misspellings");
}

TEST_F(Moves, CaptionsVerbsAndRuleActionsFollowTheWorkingMode) {
  // 0x0700 comes twice so that the captions are also seen to change back after mode 1. Mode 1 says
  // Confirm and Unconfirm for Discard and Accept, and hides the Discard rules.
  struct Case {
    std::uint16_t Settings;
    const char16_t *Label, *DiscardSelection, *DiscardAll, *Discard, *AcceptSelection, *AcceptAll,
        *Accept;
    bool RulesVisible;
  } Cases[] = {
      {0x0700, u"&False Alarms", u"Discard Selected Words", u"Discard All Words", u"Discard",
       u"Accept Selected Words", u"Accept All Words", u"Accept", true},
      {0x0701, u"Real &Misspellings", u"Confirm Selected Words", u"Confirm All Words", u"Confirm",
       u"Unconfirm Selected Words", u"Unconfirm All Words", u"Unconfirm", false},
      {0x0700, u"&False Alarms", u"Discard Selected Words", u"Discard All Words", u"Discard",
       u"Accept Selected Words", u"Accept All Words", u"Accept", true},
  };
  for (const auto& C : Cases) {
    D.SetSettings(C.Settings);
    EXPECT_EQ(D.ExcludedLabel(), C.Label);
    EXPECT_EQ(D.MainActionList().miWordListDiscardSelection.Caption, C.DiscardSelection);
    EXPECT_EQ(D.MainActionList().miWordListDiscardAll.Caption, C.DiscardAll);
    EXPECT_EQ(D.MainActionList().miWordListDiscard.Caption, C.Discard);
    EXPECT_EQ(D.MainActionList().miExcludedAcceptSelection.Caption, C.AcceptSelection);
    EXPECT_EQ(D.MainActionList().miExcludedAcceptAll.Caption, C.AcceptAll);
    EXPECT_EQ(D.MainActionList().miExcludedAccept.Caption, C.Accept);
    EXPECT_EQ(D.MainActionList().ActionDiscardUpper.Visible, C.RulesVisible);
    EXPECT_EQ(D.MainActionList().ActionDiscardUpperInSource.Visible, C.RulesVisible);
    EXPECT_EQ(D.MainActionList().ActionDiscardAbbreviations.Visible, C.RulesVisible);
    EXPECT_EQ(D.MainActionList().miWordListDiscard.Visible, C.RulesVisible);
    for (const TAction* A :
         {&D.MainActionList().ActionAcceptUpper, &D.MainActionList().ActionAcceptUpperInSource,
          &D.MainActionList().ActionAcceptAbbreviations}) {
      EXPECT_TRUE(A->Visible) << "the Accept rules stay visible";
    }
    // The actions keep their own captions for the popups next to the buttons.
    EXPECT_EQ(D.MainActionList().ActionDiscardSelection.Caption, u"Selected Words");
    EXPECT_EQ(D.MainActionList().ActionAcceptAll.Caption, u"All Words");
  }
}

TEST(WorkingModes, WorkingModeZeroFromTheStartShowsTheDiscardCaptions) {
  TSpellerConfirmDialog D;
  // A new dialog already starts in mode 0, so this call changes no mode. The captions must be set
  // all the same.
  D.SetSettings(0x0700);
  EXPECT_EQ(D.MainActionList().miWordListDiscardSelection.Caption, u"Discard Selected Words");
  EXPECT_EQ(D.MainActionList().miWordListDiscardAll.Caption, u"Discard All Words");
  EXPECT_EQ(D.OptionsFrame().ActiveOptions(), 7);
  EXPECT_EQ(D.Settings(), 0x0700);
}

TEST_F(Moves, AStoredModeOtherThanZeroOrOneIsRealMisspellings) {
  D.SetSettings(0x0705);
  EXPECT_EQ(D.WorkingMode(), 1);
  EXPECT_EQ(D.Settings(), 0x0701) << "handed back to the job as 1";
  EXPECT_EQ(D.ExcludedLabel(), u"Real &Misspellings");
  EXPECT_EQ(D.MainActionList().miWordListDiscard.Caption, u"Confirm");
  Left({u"miza"});
  Right({u"stol"});
  // The low byte 5 was taken as mode 1, so the switch goes to 0 and exchanges the lists as it
  // would from a stored 1.
  D.ActionLayoutSwapWorkingModeExecute();
  EXPECT_EQ(D.WorkingMode(), 0);
  EXPECT_EQ(LeftWords(), (Texts{u"stol"})) << "the confirmed word is still the one reported";
}

// Wide letters, so that the long captions no longer fit above the 140-pixel list.
TEST(WorkingModes, ShortCaptionWhenTheLongOneIsWiderThanTheList) {
  // UnitWidth is the width of one character, and the ampersand is not counted. Real Misspellings
  // has 17 characters: 17 * 8 = 136 fits in 140, 17 * 9 = 153 does not. The short Misspellings
  // then takes 12 * 9 = 108.
  struct Case {
    std::int32_t UnitWidth;
    std::uint8_t Mode;
    const char16_t* Label;
  } Cases[] = {
      {7, 0, u"&False Alarms"},      {7, 1, u"Real &Misspellings"},
      {12, 0, u"&False Al."},         // 12 letters: 144 > 140
      {9, 1, u"&Misspellings"},       // 17 letters: 153 > 140
      {8, 1, u"Real &Misspellings"},  // 136 fits
  };
  for (const auto& C : Cases) {
    TFixedWidthMeasurer Measurer(C.UnitWidth);
    TSpellerConfirmDialog::TEnvironment Env;
    // Only a pointer is passed on; the measurer is declared before the dialog and so outlives it.
    Env.Measurer = &Measurer;
    TSpellerConfirmDialog D(Env);
    D.SetSettings(static_cast<std::uint16_t>(0x0700 | C.Mode));
    D.UpdateListCaption();
    EXPECT_EQ(D.ExcludedLabel(), C.Label) << C.UnitWidth << " " << int(C.Mode);
    EXPECT_LE(D.InstancePanel().Geometry().ExcludedLabelWidth, 140);
  }
}

// ---- Enabling -----------------------------------------------------------------------------------

TEST_F(Moves, EnablingFollowsTheListsAndTheirSelections) {
  // A list that is not empty enables its own menu, rules, copy and exports, while Selected Words
  // needs a selection in that list. Each state fills at most one side, so an action that looked at
  // the wrong list would fail.
  struct State {
    const char* Name;
    Texts Left, LeftSelected, Right, RightSelected;
  } States[] = {
      {"both empty", {}, {}, {}, {}},
      {"left words, none selected", {u"a", u"b"}, {}, {}, {}},
      {"left words selected", {u"a", u"b"}, {u"b"}, {}, {}},
      {"right entries, none selected", {}, {}, {u"c"}, {}},
      {"right entries selected", {}, {}, {u"c"}, {u"c"}},
  };
  for (const auto& S : States) {
    SCOPED_TRACE(S.Name);
    D.Lists().ClearLists();
    Left(S.Left);
    SelectLeft(S.LeftSelected);
    Right(S.Right);
    SelectRight(S.RightSelected);
    D.MainActionListUpdate();
    const bool L = !S.Left.empty(), LS = !S.LeftSelected.empty(), R = !S.Right.empty(),
               RS = !S.RightSelected.empty();
    EXPECT_EQ(D.MainActionList().ActionDiscardSelection.Enabled, LS);
    for (const TAction* A :
         {&D.MainActionList().ActionDiscardMenu, &D.MainActionList().ActionDiscardAll,
          &D.MainActionList().ActionDiscardUpper, &D.MainActionList().ActionDiscardUpperInSource,
          &D.MainActionList().ActionDiscardAbbreviations, &D.MainActionList().ActionDiscardCopy,
          &D.MainActionList().ActionDiscardOpenMSWord,
          &D.MainActionList().ActionDiscardOpenMSExcel}) {
      EXPECT_EQ(A->Enabled, L) << std::string(A->Name.begin(), A->Name.end());
    }
    EXPECT_EQ(D.MainActionList().miWordListDiscard.Enabled, L);
    EXPECT_EQ(D.MainActionList().miWordListExport.Enabled, L);
    EXPECT_EQ(D.MainActionList().ActionAcceptSelection.Enabled, RS);
    for (const TAction* A :
         {&D.MainActionList().ActionAcceptMenu, &D.MainActionList().ActionAcceptAll,
          &D.MainActionList().ActionAcceptUpper, &D.MainActionList().ActionAcceptUpperInSource,
          &D.MainActionList().ActionAcceptAbbreviations, &D.MainActionList().ActionAcceptCopy,
          &D.MainActionList().ActionAcceptOpenMSWord,
          &D.MainActionList().ActionAcceptOpenMSExcel}) {
      EXPECT_EQ(A->Enabled, R) << std::string(A->Name.begin(), A->Name.end());
    }
    EXPECT_EQ(D.MainActionList().miExcludedAccept.Enabled, R);
    EXPECT_EQ(D.MainActionList().miExcludedExport.Enabled, R);
    for (const TAction* A :
         {&D.MainActionList().ActionSpellerCheck, &D.MainActionList().ActionHelpAbout,
          &D.MainActionList().ActionLayoutSwapWorkingMode,
          &D.MainActionList().ActionInstancePrevious, &D.MainActionList().ActionInstanceNext}) {
      EXPECT_TRUE(A->Enabled);
    }
  }
}

TEST_F(Moves, ALoneFocusedWordIsAlsoTheSelectedWord) {
  Left({u"a", u"b", u"c"});
  SelectLeft({u"a"});
  FocusLeft(u"c");
  // Focusing c has left a selected. The update sees a single selected row that is not the focused
  // one and moves the selection to c.
  D.MainActionListUpdate();
  EXPECT_EQ(LeftSelected(), (Texts{u"c"}));
  EXPECT_TRUE(D.MainActionList().ActionDiscardSelection.Enabled);

  SelectLeft({u"a"});  // two selected, the focused one among them
  FocusLeft(u"b");
  // Now a and c are selected and the focus is on b. With two rows selected the update must not
  // reduce the selection to the focused word.
  D.MainActionListUpdate();
  EXPECT_EQ(LeftSelected(), (Texts{u"a", u"c"})) << "two selected: left alone";
}

TEST_F(Moves, LeavingTheUnfoldedOptionsFrameThrowsItsEditsAway) {
  D.SetSettings(0x0700);
  D.ControlFocused(TFocus::OptionsFrame);
  D.OptionsFrame().ActionSettingsExecute();
  D.OptionsFrame().ClickCheckBox(5, true);
  D.MainActionListUpdate();
  EXPECT_TRUE(D.OptionsFrame().Expanded()) << "the focus is inside the frame";
  EXPECT_TRUE(D.OptionsFrame().CheckBoxes()[5].Checked);
  D.ControlFocused(TFocus::SegmentEdits);
  // The same update as before, but with the focus outside the frame: it folds the frame and drops
  // the tick that was not applied, so the checked options are 7 again. The dialog's own options
  // had not changed.
  D.MainActionListUpdate();
  EXPECT_FALSE(D.OptionsFrame().Expanded());
  EXPECT_EQ(D.OptionsFrame().GetCheckedOptions(), 7);
  EXPECT_EQ(D.Options(), 7);
}

// ---- Shortcuts and actions ----------------------------------------------------------------------

TEST(Actions, EveryActionHasItsNameCategoryCaptionAndFixedShortcut) {
  TSpellerConfirmDialog D;
  // Shortcut 0 means no fixed key; several list actions get a key only while a list has the focus.
  // 16461 is Ctrl+M and 116 is F5, as the named constants in a later test show.
  struct Case {
    const char16_t *Name, *Category, *Caption;
    TShortCut ShortCut;
  } Cases[] = {
      {u"ActionDiscardSelection", u"Discard", u"Selected Words", 0},
      {u"ActionDiscardMenu", u"Discard", u"\u25BC", 0},
      {u"ActionDiscardAll", u"Discard", u"All Words", 0},
      {u"ActionDiscardUpper", u"Discard", u"UPPERCASE Words", 0},
      {u"ActionDiscardUpperInSource", u"Discard", u"UPPERCASE Words also in Source", 0},
      {u"ActionDiscardAbbreviations", u"Discard", u"Abbreviations", 0},
      {u"ActionAcceptSelection", u"Accept", u"Selected Words", 0},
      {u"ActionAcceptAll", u"Accept", u"All Words", 0},
      {u"ActionAcceptMenu", u"Accept", u"\u25BC", 0},
      {u"ActionAcceptUpper", u"Accept", u"UPPERCASE Words", 0},
      {u"ActionAcceptUpperInSource", u"Accept", u"UPPERCASE Words also in Source", 0},
      {u"ActionAcceptAbbreviations", u"Accept", u"Abbreviations", 0},
      {u"ActionInstancePrevious", u"Instance", u"Previous Instance", 16424},
      {u"ActionInstanceNext", u"Instance", u"Next Instance", 16422},
      {u"ActionLayoutIncFontSize", u"Layout", u"Enlarge Font", 16450},
      {u"ActionLayoutDecFontSize", u"Layout", u"Reduce Font", 16467},
      {u"ActionLayoutSwapWorkingMode", u"Layout", u"Change Working Mode", 16461},
      {u"ActionAcceptCopy", u"Accept", u"Copy to Clipboard", 0},
      {u"ActionAcceptOpenMSWord", u"Accept", u"Open in MS Word", 0},
      {u"ActionAcceptOpenMSExcel", u"Accept", u"Open in MS Excel", 0},
      {u"ActionDiscardCopy", u"Discard", u"Copy to Clipboard", 0},
      {u"ActionDiscardOpenMSWord", u"Discard", u"Open in MS Word", 0},
      {u"ActionDiscardOpenMSExcel", u"Discard", u"Open in MS Excel", 0},
      {u"ActionSpellerCheck", u"Speller", u"Check", 116},
      {u"ActionHelpAbout", u"Help", u"About...", 0},
  };
  auto Actions = D.MainActionList().Actions();
  // Equal sizes together with a match for each table name mean that an action added without a row
  // here fails the test.
  ASSERT_EQ(Actions.size(), std::size(Cases));
  for (const auto& C : Cases) {
    auto It = std::find_if(Actions.begin(), Actions.end(),
                           [&](const TAction* A) { return A->Name == C.Name; });
    // The iterator is dereferenced below, so a missing name has to end the test here.
    ASSERT_NE(It, Actions.end()) << std::u16string(C.Name).size();
    EXPECT_EQ((*It)->Category, C.Category);
    EXPECT_EQ((*It)->Caption, C.Caption);
    EXPECT_EQ((*It)->ShortCut, C.ShortCut);
    EXPECT_TRUE(static_cast<bool>((*It)->Execute));
  }
}

TEST_F(Moves, ActionsRunTheirHandlers) {
  Left({u"NATO", u"miza", u"itd."});
  // The handlers run in turn on one dialog, each on what the one before left. Two words go right
  // by rule and return, then all three go right, and the mode switch brings them to the left
  // again.
  D.MainActionList().ActionDiscardUpper.Execute();
  EXPECT_EQ(RightWords(), (Texts{u"NATO"}));
  D.MainActionList().ActionDiscardAbbreviations.Execute();
  EXPECT_EQ(RightWords(), (Texts{u"itd.", u"NATO"}));
  D.MainActionList().ActionAcceptAll.Execute();
  EXPECT_TRUE(RightWords().empty());
  D.MainActionList().ActionDiscardAll.Execute();
  EXPECT_TRUE(LeftWords().empty());
  D.MainActionList().ActionLayoutSwapWorkingMode.Execute();
  EXPECT_EQ(D.WorkingMode(), 1);
  EXPECT_EQ(RightWords().size(), 0u) << "three words exchanged to the left";

  TRecordingView View;
  D.SetView(&View);
  D.MainActionList().ActionDiscardMenu.Execute();
  D.MainActionList().ActionAcceptMenu.Execute();
  D.MainActionList().ActionHelpAbout.Execute();
  EXPECT_EQ(View.Popups, (Texts{u"DiscardPopup", u"AcceptPopup"}));
  EXPECT_EQ(View.Abouts, 1);
  // View is a local and dies before the fixture's dialog, so the dialog has to let go of it first.
  D.SetView(nullptr);
}

// Each popup as the binding builds it: names in order, "-" for a separator, submenus in
// brackets.
std::u16string Outline(const std::vector<TPopupItem>& Items) {
  // Calls itself for submenus: an entry a, a separator and an entry b with the child c give a -
  // b[c]. The space goes before each entry but the first.
  std::u16string Text;
  for (const TPopupItem& Item : Items) {
    if (!Text.empty()) Text += u" ";
    Text += Item.IsSeparator() ? u"-" : Item.Name;
    if (!Item.Items.empty()) Text += u"[" + Outline(Item.Items) + u"]";
  }
  return Text;
}

TEST(Popups, EveryPopupHasItsEntriesInOrder) {
  TSpellerConfirmDialog D;
  struct Case {
    const TPopupMenu& Menu;
    const char16_t* Name;
    const char16_t* Entries;
  } Cases[] = {
      {D.MainActionList().DiscardPopup, u"DiscardPopup",
       u"miDiscardSelected miDiscardAll - miDiscardUpper miDiscardUpperInSource "
       u"miDiscardAbbreviations"},
      {D.MainActionList().AcceptPopup, u"AcceptPopup",
       u"miAcceptSelected miAcceptAll - miAcceptUpper miAcceptUpperInSource "
       u"miAcceptAbbreviations"},
      {D.MainActionList().MainPopup, u"MainPopup",
       u"ActionInstancePrevious ActionInstanceNext - ActionLayoutIncFontSize "
       u"ActionLayoutDecFontSize - ActionLayoutSwapWorkingMode"},
      {D.MainActionList().WordListPopup, u"WordListPopup",
       u"miWordListDiscardSelection miWordListDiscardAll miWordListDiscard[ActionDiscardUpper "
       u"ActionDiscardUpperInSource ActionDiscardAbbreviations] - ActionInstancePrevious "
       u"ActionInstanceNext - miWordListExport[ActionDiscardOpenMSWord ActionDiscardOpenMSExcel - "
       u"ActionDiscardCopy] miWordListSettings[ActionLayoutIncFontSize ActionLayoutDecFontSize - "
       u"ActionLayoutSwapWorkingMode]"},
      {D.MainActionList().ExcludedPopup, u"ExcludedPopup",
       u"miExcludedAcceptSelection miExcludedAcceptAll miExcludedAccept[ActionAcceptUpper "
       u"ActionAcceptUpperInSource ActionAcceptAbbreviations] - ActionInstancePrevious "
       u"ActionInstanceNext - miExcludedExport[ActionAcceptOpenMSWord ActionAcceptOpenMSExcel - "
       u"ActionAcceptCopy] miExcludedSettings[ActionLayoutIncFontSize ActionLayoutDecFontSize - "
       u"ActionLayoutSwapWorkingMode]"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(C.Menu.Name, C.Name);
    EXPECT_EQ(Outline(C.Menu.Items), C.Entries)
        << std::string(C.Menu.Name.begin(), C.Menu.Name.end());
  }
}

TEST_F(Moves, PopupEntriesShowTheirItemsCaptionAndTheirActionsState) {
  Left({u"alfa", u"beta"});
  D.SetSettings(0x0701);
  D.MainActionListUpdate();
  // These references are read again after later changes, which shows that captions, visibility and
  // enabled state follow the dialog and are not fixed when the menu is built.
  const TPopupItem& Selected = D.MainActionList().WordListPopup.Items[0];
  EXPECT_EQ(Selected.Caption(), u"Confirm Selected Words");
  EXPECT_EQ(Selected.Action, &D.MainActionList().ActionDiscardSelection);
  const TPopupItem& Rules = D.MainActionList().WordListPopup.Items[2];
  EXPECT_FALSE(Rules.Visible()) << "no rules to confirm by";
  EXPECT_EQ(Rules.Caption(), u"Confirm");
  EXPECT_EQ(D.MainActionList().DiscardPopup.Items[0].Caption(), u"Selected Words")
      << "the action's own caption";
  // An empty right list disables its moves and its Export submenu.
  const TPopupItem& Export = D.MainActionList().ExcludedPopup.Items[7];
  // Separators count as items: three entries, a separator, the two instance entries and another
  // separator put Export at index 7.
  EXPECT_EQ(Export.Name, u"miExcludedExport");
  EXPECT_FALSE(Export.Enabled());
  EXPECT_FALSE(D.MainActionList().ExcludedPopup.Items[1].Enabled());
  D.MainActionList().ActionDiscardAll.Execute();
  D.MainActionListUpdate();
  EXPECT_TRUE(Export.Enabled());
  EXPECT_TRUE(D.MainActionList().ExcludedPopup.Items[1].Enabled());
  EXPECT_FALSE(D.MainActionList().WordListPopup.Items[1].Enabled()) << "the left list is empty now";
  D.SetSettings(0x0700);
  EXPECT_TRUE(Rules.Visible());
  EXPECT_EQ(Selected.Caption(), u"Discard Selected Words");
}

TEST(Actions, ListShortcutsExistOnlyWhileAListHasTheFocus) {
  TSpellerConfirmDialog D;
  // Reads ten shortcuts in a fixed order on which the expected vectors rely: the four moves, then
  // Word, Excel and Copy of the left list, then the same three of the right list.
  auto Keys = [&] {
    return std::vector<TShortCut>{D.MainActionList().ActionDiscardSelection.ShortCut,
                                  D.MainActionList().ActionDiscardAll.ShortCut,
                                  D.MainActionList().ActionAcceptSelection.ShortCut,
                                  D.MainActionList().ActionAcceptAll.ShortCut,
                                  D.MainActionList().ActionDiscardOpenMSWord.ShortCut,
                                  D.MainActionList().ActionDiscardOpenMSExcel.ShortCut,
                                  D.MainActionList().ActionDiscardCopy.ShortCut,
                                  D.MainActionList().ActionAcceptOpenMSWord.ShortCut,
                                  D.MainActionList().ActionAcceptOpenMSExcel.ShortCut,
                                  D.MainActionList().ActionAcceptCopy.ShortCut};
  };
  using namespace ShortCuts;
  const std::vector<TShortCut> NoKeys(10, None);
  EXPECT_EQ(Keys(), NoKeys) << "none before a list is entered";
  // The four move keys are the same in either list. Ctrl+W, Ctrl+E and Ctrl+C go to the entered
  // list alone, so its exports and those of the other list do not hold the same key at once.
  D.WordListViewEnter();
  EXPECT_EQ(D.ActiveList(), TFocus::WordListView);
  EXPECT_EQ(Keys(), (std::vector<TShortCut>{CtrlRight, CtrlShiftRight, CtrlLeft, CtrlShiftLeft,
                                            CtrlW, CtrlE, CtrlC, None, None, None}));
  // Leaving takes all ten keys away but does not reset ActiveList, which decides where the focus
  // returns after a move.
  D.WordListViewExit();
  EXPECT_EQ(Keys(), NoKeys);
  EXPECT_EQ(D.ActiveList(), TFocus::WordListView) << "stays set when the focus moves on";
  D.ExcludedListBoxEnter();
  EXPECT_EQ(D.ActiveList(), TFocus::ExcludedListBox);
  EXPECT_EQ(Keys(), (std::vector<TShortCut>{CtrlRight, CtrlShiftRight, CtrlLeft, CtrlShiftLeft,
                                            None, None, None, CtrlW, CtrlE, CtrlC}));
  D.ExcludedListBoxExit();
  EXPECT_EQ(Keys(), NoKeys);
  // Fixed shortcuts are not touched.
  EXPECT_EQ(D.MainActionList().ActionSpellerCheck.ShortCut, F5);
  EXPECT_EQ(D.MainActionList().ActionLayoutSwapWorkingMode.ShortCut, CtrlM);
}

// ---- Creation and activation --------------------------------------------------------------------

TEST(Lifecycle, CreationSetsFontSizeCaptionOptionsAndHandlers) {
  TSpellerConfirmDialog::TEnvironment Env;
  // The older system gets Tahoma. 80 % of 1366 is 1092.8 and of 767 is 613.6, so both sizes show
  // that the fraction is cut off and not rounded.
  Env.Windows6OrLater = false;
  Env.DesktopWidth = 1366;
  Env.DesktopHeight = 767;
  Env.FileDescription = u"Slovenian spelling for Korvo";
  TSpellerConfirmDialog D(Env);
  EXPECT_EQ(D.FontName(), u"Tahoma");
  EXPECT_EQ(D.InstancePanel().Geometry().FormWidth, 1092) << "80 %, fractions dropped";
  EXPECT_EQ(D.InstancePanel().Geometry().FormHeight, 613);
  EXPECT_EQ(D.Caption(), u"Slovenian spelling for Korvo");
  EXPECT_EQ(D.Options(), 7);
  EXPECT_EQ(D.WorkingMode(), 0);
  EXPECT_EQ(D.InstancePanel().FontSize(), 9);
  EXPECT_EQ(D.Lists().UnknownWords().Count(), 0);
  ASSERT_TRUE(static_cast<bool>(D.OptionsFrame().OnApply()));

  // The default environment takes the other branch: the newer font, and a fixed caption in place
  // of a file description.
  TSpellerConfirmDialog Vista;
  EXPECT_EQ(Vista.FontName(), u"Segoe UI");
  EXPECT_EQ(Vista.Caption(), u"Norvik Korvo Spell Checker");
}

TEST_F(Moves, CreationRunAgainKeepsTheWordsOfTheLists) {
  Left({u"miza"});
  Right({u"stol"});
  // Runs creation a second time on a filled dialog. The right entry is followed to its word to
  // show that the link holds as well.
  D.FormCreate();
  EXPECT_EQ(LeftWords(), (Texts{u"miza"}));
  EXPECT_EQ(D.Lists().ExcludedListBox().Entries[0].Word->Text, u"stol");
  ExpectEveryWordOnce();
}

TEST(Lifecycle, TheLeftListSortsWithCompareWords) {
  TSpellerConfirmDialog D;
  TSegmentData S(1, u"", u"");
  TUnknownWord* A = D.Lists().AddFound(u"alfa", &S);
  TUnknownWord* B = D.Lists().AddFound(u"beta", &S);
  // A second find of beta adds an instance to the same word: beta has 2 and alfa 1, so column 2
  // descending puts beta first, though alfa was added first.
  D.Lists().AddFound(u"beta", &S);
  D.Lists().AddLeft(A);
  D.Lists().AddLeft(B);
  D.ListView().SetSortOrder(2, true);
  D.Lists().SortKeepingSelection();
  EXPECT_EQ(D.Lists().UnknownWords().Items(0), B) << "by instances, descending";
  D.ListView().SetSortOrder(1, false);
  D.Lists().SortKeepingSelection();
  EXPECT_EQ(D.Lists().UnknownWords().Items(0), A);
}

TEST_F(Moves, ApplyingOptionsTakesTheFramesOptionsAndFocusesTheWordList) {
  D.SetSettings(0x0701);
  D.ControlFocused(TFocus::OptionsFrame);
  D.OptionsFrame().ActionSettingsExecute();
  // Box 5 stands for bit 32, so applying turns options 7 into 39. The working mode is not part of
  // the frame and has to stay 1.
  D.OptionsFrame().ClickCheckBox(5, true);
  D.OptionsFrame().ActionApplyExecute();
  EXPECT_EQ(D.Options(), 7 | 32);
  EXPECT_EQ(D.WorkingMode(), 1);
  EXPECT_EQ(D.Focus(), TFocus::WordListView);
  EXPECT_EQ(D.ActiveList(), TFocus::WordListView);
}

TEST_F(Moves, ActivationSelectsTheFirstWordsAndPlacesTheFocus) {
  struct Case {
    const char* Name;
    Texts Left, Right;
    TFocus Focus;
  } Cases[] = {
      {"both lists", {u"a", u"b"}, {u"c", u"d"}, TFocus::WordListView},
      {"left only", {u"a"}, {}, TFocus::WordListView},
      {"right only", {}, {u"c", u"d"}, TFocus::ExcludedListBox},
      {"both empty", {}, {}, TFocus::WordListView},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    D.Lists().ClearLists();
    D.ControlFocused(TFocus::Other);
    Left(C.Left);
    Right(C.Right);
    // Selects the last entry, so that activation has to replace the selection and not just add the
    // first entry.
    if (!C.Right.empty()) SelectRight({C.Right.back()});
    // Changes the font size first, so that the 10 below is seen to come from activation.
    D.ChangeFontSize(12);
    D.FormActivate();
    EXPECT_EQ(D.InstancePanel().FontSize(), 10);
    // The right list gets the focus only when it has words and the left one has none; with both
    // empty the word list is chosen.
    EXPECT_EQ(D.Focus(), C.Focus);
    if (!C.Left.empty()) {
      EXPECT_EQ(LeftFocused(), C.Left.front());
      EXPECT_EQ(LeftSelected(), Texts{C.Left.front()});
    }
    if (!C.Right.empty()) {
      EXPECT_EQ(RightSelected(), Texts{C.Right.front()});
    }
  }
}

}  // namespace
