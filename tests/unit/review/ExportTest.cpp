/*
 * Checks the text the dialog builds from its left or right word list and where that text goes.
 * ExportText returns the text for a list and a target; ExportWords and the export actions also
 * hand it to the view, where a recording view keeps it together with the target. Each word ends
 * with a carriage return and line feed, and for Excel a tab and the number of instances come
 * before that.
 */
#include <gtest/gtest.h>

#include "tests/unit/review/ListsFixture.h"

namespace {

class Export : public ListsFixture {
 protected:
  void SetUp() override { D.SetView(&View); }
  using THanded = TRecordingView::TExport;
  TRecordingView View;
  // A reference, so it shows what the view has recorded so far. It binds to View and therefore has
  // to be declared after it.
  const std::vector<THanded>& Handed = View.Exports;
};

TEST_F(Export, CopyHoldsTheLeftListInItsDisplayOrder) {
  Left({u"hiša", u"miza", u"stol"});
  EXPECT_EQ(D.ExportText(TExportList::Left, TExportTarget::Clipboard), u"hiša\r\nmiza\r\nstol\r\n");
  EXPECT_EQ(D.ExportText(TExportList::Left, TExportTarget::Word), u"hiša\r\nmiza\r\nstol\r\n");
  // Emptying the list first keeps the second filling from being appended to the first. The new
  // order is not alphabetical, which shows that the export does not sort.
  D.Lists().DiscardAll();  // the left list empties
  Left({u"stol", u"hiša", u"miza"});
  EXPECT_EQ(D.ExportText(TExportList::Left, TExportTarget::Clipboard), u"stol\r\nhiša\r\nmiza\r\n")
      << "display order, whatever it is";
}

TEST_F(Export, ExcelLinesCarryTheNumberOfInstances) {
  D.Lists().AddLeft(Found(u"hiša", {u"a", u"b", u"c"}));
  D.Lists().AddLeft(Found(u"miza"));
  // Twelve instances make the count two digits long. A word made without a list of instances, such
  // as miza, counts as 1.
  TUnknownWord* Many = Found(u"stol", std::vector<std::u16string>(12, u"s"));
  D.Lists().AddLeft(Many);
  EXPECT_EQ(D.ExportText(TExportList::Left, TExportTarget::Excel),
            u"hiša\t3\r\nmiza\t1\r\nstol\t12\r\n");
}

TEST_F(Export, TheRightListExportsInItsAlphabeticalOrder) {
  D.ListView().SetSortOrder(2, D.ListView().SortDescending());
  Right({u"stol", u"Hiša", u"miza"});
  // Entry 0 is Hiša, since the list has sorted the words by now. The added instance is null and
  // still raises the count from 1 to 2: the export needs the number, not the content.
  D.Lists().ExcludedListBox().Entries[0].Word->Instances.Add(nullptr);
  EXPECT_EQ(D.ExportText(TExportList::Right, TExportTarget::Clipboard),
            u"Hiša\r\nmiza\r\nstol\r\n");
  EXPECT_EQ(D.ExportText(TExportList::Right, TExportTarget::Excel),
            u"Hiša\t2\r\nmiza\t1\r\nstol\t1\r\n");
}

TEST_F(Export, AnEmptyListExportsNothing) {
  // The left list is filled so that an empty result must come from the right list, the one the
  // Accept actions export.
  Left({u"hiša"});
  for (TExportTarget Target :
       {TExportTarget::Clipboard, TExportTarget::Word, TExportTarget::Excel}) {
    EXPECT_EQ(D.ExportWords(TExportList::Right, Target), u"");
  }
  D.ActionAcceptCopyExecute();
  D.ActionAcceptOpenMSExcelExecute();
  EXPECT_TRUE(Handed.empty()) << "the clipboard is not touched, no application starts";
}

TEST_F(Export, EachActionHandsItsListAndTargetOver) {
  D.SetSettings(0x0701);  // the categories name the list, not the mode
  Left({u"miza"});
  Right({u"stol"});
  D.MainActionList().ActionDiscardCopy.Execute();
  D.MainActionList().ActionDiscardOpenMSWord.Execute();
  D.MainActionList().ActionDiscardOpenMSExcel.Execute();
  D.MainActionList().ActionAcceptCopy.Execute();
  D.MainActionList().ActionAcceptOpenMSWord.Execute();
  D.MainActionList().ActionAcceptOpenMSExcel.Execute();
  // The Discard actions give the left list and the Accept actions the right one, even in mode 1.
  // The records appear in the order of the calls, so a swapped list or target shows up at its own
  // place.
  EXPECT_EQ(Handed, (std::vector<THanded>{
                        {u"miza\r\n", TExportTarget::Clipboard},
                        {u"miza\r\n", TExportTarget::Word},
                        {u"miza\t1\r\n", TExportTarget::Excel},
                        {u"stol\r\n", TExportTarget::Clipboard},
                        {u"stol\r\n", TExportTarget::Word},
                        {u"stol\t1\r\n", TExportTarget::Excel},
                    }));
}

TEST_F(Export, WithoutAnExportHandlerTheTextIsStillBuilt) {
  // This undoes SetUp, which had set the recording view. With nobody to take the text, the return
  // value is what remains to check.
  D.SetView(nullptr);
  Left({u"miza"});
  EXPECT_EQ(D.ExportWords(TExportList::Left, TExportTarget::Excel), u"miza\t1\r\n");
}

}  // namespace
