/*
 * Reads a workbook's sheets into one array, one matrix per sheet. The first sheet fixes the size
 * and gives the row and column labels; later sheets add their values within that size.
 */
#include "editors/spreadsheet/excel_adjacency.h"

#include <algorithm>

#include "base/values.h"
#include "core/tie_accumulator.h"
#include "table/sheet_matrix.h"

namespace kovalt {

tsmat3 read_adjacency_workbook(const Workbook& book, bool row_labels, bool column_labels) {
    // Row labels take up column 0 and column labels row 0, so each flag shifts the other
    // direction: with only row_labels set, cell (1, 1) is read from r = 0, c = 1.
    const int rl = row_labels ? 1 : 0, cl = column_labels ? 1 : 0;
    tsmat3 m;
    if (book.sheets.empty()) return m;
    const Worksheet& first = book.sheets.front();
    const int nr = std::max(first.rows() - cl, 0), nc = std::max(first.columns() - rl, 0);
    const int ns = int(book.sheets.size());
    require_importable(nr, nc, ns);
    m.allocsize(nr, nc, ns);
    if (row_labels) {
        for (int i = 1; i <= nr; ++i) m.rdvn.append(sheet_text(first, i + cl - 1, 0));
    }
    if (column_labels) {
        for (int j = 1; j <= nc; ++j) m.cdvn.append(sheet_text(first, 0, j + rl - 1));
    }
    int count = 0;
    for (const Worksheet& sheet : book.sheets) {
        // The first sheet without data cells ends the import, even if filled sheets follow;
        // setnm() then cuts the ns matrices allocated down to count.
        if (sheet.rows() - cl <= 0 || sheet.columns() - rl <= 0) break;
        ++count;
        m.mdvn.append(sheet.name);
        for (int i = 1; i <= nr; ++i) {
            for (int j = 1; j <= nc; ++j) {
                const int r = i + cl - 1, c = j + rl - 1;
                switch (sheet.kind(r, c)) {
                    case SheetValue::empty: m(count, i, j) = 0; break;
                    case SheetValue::number:
                    case SheetValue::boolean: m(count, i, j) = sheet_single(sheet.number(r, c)); break;
                    case SheetValue::text:
                    case SheetValue::error: m(count, i, j) = static_cast<float>(missing); break;
                }
            }
        }
    }
    m.setnm(count);
    return m;
}

}  // namespace kovalt
