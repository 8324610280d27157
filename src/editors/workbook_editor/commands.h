#pragma once

namespace kovalt {

/// "  Excel Matrix Editor": worksheets over datasets and workbook files.
void ShowExcelMatrixEditor();

}  // namespace kovalt
