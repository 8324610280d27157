#pragma once

namespace kovalt {

/// The spreadsheet matrix editor, "Spreadsheet for KOVALT".
void ShowSpreadsheet();
/// "Import Adjacency Matrix from Excel": a workbook's sheets as the matrices of one dataset.
void ShowImportExcelAdjacency();

}  // namespace kovalt
