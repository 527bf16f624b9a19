/*
 * Tests join these lists and compare them with the server's log, so a missing, extra or reordered
 * call fails them. An object is labelled with the member that returned it: "Add.Activate" runs on
 * what "Documents.Add" gave. Entry 0 comes from the class factory and takes no call number, so
 * entry N is the Nth Invoke.
 */
#pragma once

// The calls the export makes, in order, as the test automation server logs them.

#include <string>
#include <vector>

namespace TestAutomation {

using TLines = std::vector<std::wstring>;

// clang-format off
inline const TLines WordCalls = {
    L"create Word.Application",
    L"Word.Application.Documents method|get ()",
    L"Documents.Add method|get ()",
    L"Add.Activate method ()",
    L"Add.Content method|get ()",
    L"Content.Paste method ()",
    L"Add.Saved put (BOOL:-1)",
    L"Word.Application.Visible put (BOOL:-1)",
};

// Call 2 is WorkBooks.Add, so the failure test expects Add.Close only when FailAt is above 2;
// moving that entry means changing the limit there too.
inline const TLines ExcelCalls = {
    L"create Excel.Application",
    L"Excel.Application.WorkBooks method|get ()",
    L"WorkBooks.Add method|get ()",
    L"Add.Activate method ()",
    L"Add.WorkSheets get (I4:1)",
    L"WorkSheets.Activate method ()",
    L"WorkSheets.Cells get (I4:1, I4:1)",
    L"Cells.Font method|get ()",
    L"Font.Bold put (BOOL:-1)",
    L"Cells.Value put (BSTR:Word)",
    L"WorkSheets.Cells get (I4:1, I4:2)",
    L"Cells.Font method|get ()",
    L"Font.Bold put (BOOL:-1)",
    L"Cells.Value put (BSTR:Count)",
    L"WorkSheets.Cells get (I4:2, I4:1)",
    L"Cells.Select method ()",
    L"WorkSheets.Paste method ()",
    L"WorkSheets.Cells method|get ()",
    L"Cells.AutoFilter method ()",
    L"WorkSheets.Columns get (I4:1)",
    L"Columns.AutoFit method ()",
    L"WorkSheets.Columns get (I4:2)",
    L"Columns.AutoFit method ()",
    L"WorkSheets.Cells get (I4:2, I4:1)",
    L"Cells.Select method ()",
    L"Add.Saved put (BOOL:-1)",
    L"Excel.Application.Visible put (BOOL:-1)",
    L"Excel.Application.HWnd method|get ()",
};

// clang-format on

}  // namespace TestAutomation
