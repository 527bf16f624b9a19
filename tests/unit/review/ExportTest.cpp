#include <gtest/gtest.h>

#include "tests/unit/review/ListsFixture.h"

namespace {

class Export : public ListsFixture {
 protected:
  void SetUp() override {
    D.OnExport = [this](const std::u16string& Text, TExportTarget Target) {
      Handed.push_back({Text, Target});
    };
  }
  struct THanded {
    std::u16string Text;
    TExportTarget Target;
    bool operator==(const THanded&) const = default;
  };
  std::vector<THanded> Handed;
};

TEST_F(Export, CopyHoldsTheLeftListInItsDisplayOrder) {
  Left({u"hiša", u"miza", u"stol"});
  EXPECT_EQ(D.ExportText(TExportList::Left, TExportTarget::Clipboard), u"hiša\r\nmiza\r\nstol\r\n");
  EXPECT_EQ(D.ExportText(TExportList::Left, TExportTarget::Word), u"hiša\r\nmiza\r\nstol\r\n");
  D.UnknownWords->Clear();
  Left({u"stol", u"hiša", u"miza"});
  EXPECT_EQ(D.ExportText(TExportList::Left, TExportTarget::Clipboard), u"stol\r\nhiša\r\nmiza\r\n")
      << "display order, whatever it is";
}

TEST_F(Export, ExcelLinesCarryTheNumberOfInstances) {
  D.UnknownWords->Add(Found(u"hiša", {u"a", u"b", u"c"}));
  D.UnknownWords->Add(Found(u"miza"));
  TUnknownWord* Many = Found(u"stol", std::vector<std::u16string>(12, u"s"));
  D.UnknownWords->Add(Many);
  D.WordListView.SetRowCount(3);
  EXPECT_EQ(D.ExportText(TExportList::Left, TExportTarget::Excel),
            u"hiša\t3\r\nmiza\t1\r\nstol\t12\r\n");
}

TEST_F(Export, TheRightListExportsInItsAlphabeticalOrder) {
  D.SortColumn = 2;
  Right({u"stol", u"Hiša", u"miza"});
  D.ExcludedListBox.Entries[0].Word->Instances.Add(nullptr);
  EXPECT_EQ(D.ExportText(TExportList::Right, TExportTarget::Clipboard),
            u"Hiša\r\nmiza\r\nstol\r\n");
  EXPECT_EQ(D.ExportText(TExportList::Right, TExportTarget::Excel),
            u"Hiša\t2\r\nmiza\t1\r\nstol\t1\r\n");
}

TEST_F(Export, AnEmptyListExportsNothing) {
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
  D.ActionDiscardCopy.Execute();
  D.ActionDiscardOpenMSWord.Execute();
  D.ActionDiscardOpenMSExcel.Execute();
  D.ActionAcceptCopy.Execute();
  D.ActionAcceptOpenMSWord.Execute();
  D.ActionAcceptOpenMSExcel.Execute();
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
  D.OnExport = nullptr;
  Left({u"miza"});
  EXPECT_EQ(D.ExportWords(TExportList::Left, TExportTarget::Excel), u"miza\t1\r\n");
}

}  // namespace
