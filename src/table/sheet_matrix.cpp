#include "table/sheet_matrix.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/values.h"
#include "core/tie_accumulator.h"
#include "platform/error.h"

namespace kovalt {
float sheet_single(double x) {
    // From halfway between the largest single and 2^128 on, a number rounds to an infinity.
    constexpr double beyond_singles = 0x1.ffffffp127;
    return std::isfinite(x) && std::abs(x) < beyond_singles ? static_cast<float>(x) : static_cast<float>(missing);
}

std::optional<std::string> sheet_matrix_label(const Worksheet& sheet, SheetMatrixName naming) {
    switch (naming) {
        case SheetMatrixName::none: break;
        case SheetMatrixName::top_left_cell: return sheet_text(sheet, 0, 0);
        case SheetMatrixName::sheet_name: return sheet.name;
    }
    return std::nullopt;
}

tsmat ReadExcelSheetMatrix(const Worksheet& sheet, const SheetMatrixLayout& layout, std::string& name) {
    // From A1, wherever the used range starts: empty label cells stay empty labels, and no row or column of numbers
    // is taken for labels.
    const int h = layout.label_row ? 1 : 0, g = layout.label_column ? 1 : 0;
    // The first row and column of the matrix's cells.
    const int top = h, left = g;
    const int nr = std::clamp(sheet.rows() - top, 0, std::max(layout.most_rows, 0));
    const int nc = std::clamp(sheet.columns() - left, 0, std::max(layout.most_columns, 0));
    tsmat m;
    try {
        require_importable(nr, nc);
        m.allocsize(nr, nc);
    } catch (const std::exception&) {
        throw Error(fmt::format("Unable to load {} by {} matrix.", nr, nc));
    }
    if (h == 1) {
        m.cdvn.allocsize(nc);
        for (int j = 1; j <= nc; ++j) m.cdvn[j] = sheet_text(sheet, 0, left + j - 1);
    }
    if (g == 1) {
        m.rdvn.allocsize(nr);
        for (int i = 1; i <= nr; ++i) m.rdvn[i] = sheet_text(sheet, top + i - 1, 0);
    }
    if (std::optional<std::string> label = sheet_matrix_label(sheet, layout.naming)) name = std::move(*label);
    // Every cell is missing but those that hold a number, which the sheet's values alone show.
    for (int i = 1; i <= nr; ++i) std::ranges::fill(m.row(i), static_cast<float>(missing));
    sheet.for_each_value([&](int row, int column) {
        const int i = row - top + 1, j = column - left + 1;
        if (i < 1 || i > nr || j < 1 || j > nc) return;
        const SheetValue kind = sheet.kind(row, column);
        if (kind == SheetValue::number || kind == SheetValue::boolean)
            m(i, j) = sheet_single(sheet.number(row, column));
    });
    return m;
}

void require_same_sheet_size(const tmat& first, const tmat& m) {
    if (m.nr() == first.nr() && m.nc() == first.nc()) return;
    throw Error(
        fmt::format("Matrices are not the same size. Must save as separate datasets. Originals {} {}, new ones {} {}",
                    m.nr(), m.nc(), first.nr(), first.nc()));
}

std::vector<std::string> ListWorkbookSheets(std::string_view path) { return Workbook::sheet_names(path); }

tsmat ReadWorkbookSheetMatrix(std::string_view path, int k, const SheetMatrixLayout& layout, std::string& name) {
    const WorkbookFile book(path);
    if (k < 1 || std::size_t(k) > book.sheet_count()) throw FileError(fmt::format("{} has no sheet {}.", path, k));
    return ReadExcelSheetMatrix(book.sheet(std::size_t(k - 1)), layout, name);
}

}  // namespace kovalt
