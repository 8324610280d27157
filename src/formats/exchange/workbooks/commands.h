/*
 * Declares the functions that open the workbook exchange forms.
 */
#pragma once

namespace kovalt {

void ShowExportToExcel();
void ShowImportExcelMatrices();
void ShowConvertExcelCss();

}  // namespace kovalt
