/*
 * Lays one matrix out as a worksheet, either as bare cells or with labels around them and values
 * rounded for reading. Both layouts share one loop over the cells, shifted by an offset.
 */
#include "formats/exchange/workbooks/matrix_sheet.h"

#include "base/number_text.h"
#include "base/values.h"

namespace kovalt {

Worksheet matrix_sheet(const tsmat& m, std::string_view label, SheetLayout layout) {
    Worksheet sheet{std::string(label)};
    // Matrix cell (1, 1) goes to sheet position (0, 0) without labels and to (1, 1) with them.
    const int offset = layout == SheetLayout::labelled ? 1 : 0;
    sheet.resize(m.nr() + offset, m.nc() + offset);
    const auto put_text = [&](int row, int column, const std::string& text) {
        if (!text.empty()) sheet.set_text(row, column, text);
    };
    if (layout == SheetLayout::labelled) {
        put_text(0, 0, std::string(label));
        for (int j = 1; j <= m.nc(); ++j) put_text(0, j, m.cdvn.labelget(j));
        for (int i = 1; i <= m.nr(); ++i) put_text(i, 0, m.rdvn.labelget(i));
    }
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            const double x = m(i, j);
            if (is_missing(x)) continue;
            // The value as its text with 6 decimals reads.
            const double shown = layout == SheetLayout::labelled ? StrToFloatDefault(FloatToStrDecimals(x, 6), x) : x;
            sheet.set_number(i - 1 + offset, j - 1 + offset, shown);
        }
    }
    return sheet;
}

}  // namespace kovalt
