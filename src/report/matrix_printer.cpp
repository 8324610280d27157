/*
 * Prints the selected rows and columns of a matrix in several table forms. The printers take rows,
 * columns and cell format from numbered_layout, build one stub per row in the order of
 * layout.rows, work out how many columns fit the page and hand the layout to print_table. Where a
 * function takes both m and cells, m supplies selection, labels and title and cells the values, so
 * that one matrix of a tsmat3 prints under the labels of the whole.
 */
#include "report/matrix_printer.h"

#include <algorithm>
#include <cstdlib>

#include "base/number_text.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "core/label_ops.h"
#include "core/matrix3.h"
#include "core/sorting.h"
#include "report/table_layout.h"

namespace kovalt {
namespace {

constexpr int endless_page = 32000;

// The cells are scanned only if options and settings leave the width or the decimals open.
// Negative decimals mean that many unless the printed values are whole: -3 gives 3, or 0 for whole
// numbers. Decimals come first because the width depends on them; a width below 1 becomes the
// larger of the column width setting, sign dropped, and what the range needs.
CellFormat cell_format(const tmat& cells, const tivec& rows, const tivec& columns, const tdisplayoptions& options) {
    int w = options.w < 0 ? printed_column_width() : options.w;
    int d = options.d < 0 ? printed_decimals() : options.d;
    if (w < 1 || d < 0) {
        const PrintedRange range = getmaxminwhole(cells, rows, columns, options.scale);
        if (d < 0) d = range.whole ? 0 : -d;
        if (w < 1) w = std::max(std::abs(printed_column_width()), RangeFieldWidth(range.largest, range.smallest, d));
    }
    const std::string zero = options.zero == "0" ? FloatToStrPad(0, w, d) : options.zero;
    return {.width = w, .decimals = d, .scale = options.scale, .zero = zero, .missing = settings.missing_text};
}

/// The selection of m with numbered columns and the labels that it has. `cells` is m, or one of its matrices.
TableLayout numbered_layout(const tmat& m, const tmat& cells, const tdisplayoptions& options) {
    TableLayout layout{.rows = m.selected(Dimension::rows), .columns = m.selected(Dimension::columns)};
    layout.cell = cell_format(cells, layout.rows, layout.columns, options);
    layout.numbers_columns = true;
    if (!m.cdvn.isempty()) layout.column_labels = m.cdvn;
    return layout;
}

/// How many cells fit on the page beside `reserved` characters. It may be none.
int columns_fitting(const tdisplayoptions& options, int reserved, const CellFormat& cell) {
    // A page of 80 with 14 reserved and cells of 8 gives 66 / 8 = 8. A reserve wider than the page
    // can take the result below 0, so callers must put a floor under it.
    return ((options.pw < 0 ? endless_page : options.pw) - reserved) / cell.width;
}

int row_label_width(const tmat& m, const tivec& rows) { return m.rdvn.isempty() ? 1 : longest_label(m.rdvn, rows) + 2; }

std::string row_label_or_blank(const tmat& m, int i) { return m.rdvn.isempty() ? "" : m.rdvn.labelget(i); }

// The title "." stands for the matrix's own; an empty one drops the blank line as well.
void put_title(TextSink& out, const tmat& m, const tdisplayoptions& options) {
    const std::string& title = options.tit == "." ? m.title : options.tit;
    if (!title.empty()) out.println("{}\n", title);
}

struct RowHeadings {
    bool numbers;
    bool labels;
};

// The stub takes 3 characters for the number, label_width - 1 for the label and a blank: a longest
// label of 8 gives 3 + 9 + 1 = 13, the same as the margin. A part not shown is left as blanks, so
// the width does not change.
void print_compact(TextSink& out, const tmat& m, const tmat& cells, TableLayout layout, RowHeadings shown,
                   const tdisplayoptions& options) {
    const int label_width = longest_label(m.rdvn, layout.rows) + 2;
    for (const int i : layout.rows) {
        layout.stubs.append(PadLeft(shown.numbers ? std::to_string(i) : "", 3) +
                            PadLeft(shown.labels ? m.rdvn.labelget(i) : "", label_width - 1) + ' ');
    }
    layout.margin = label_width + 3;
    layout.columns_per_block = std::max(columns_fitting(options, label_width + 4, layout.cell), 1);
    out.lf();
    put_title(out, m, options);
    print_table(out, cells, layout);
}

void print_labelled(TextSink& out, const tmat& m, const tmat& cells, const tdisplayoptions& options) {
    TableLayout layout = numbered_layout(m, cells, options);
    layout.numbers_columns = m.nc() > 1 && !ordinal(m.cdvn);
    layout.column_labels = m.cdvn;
    print_compact(out, m, cells, std::move(layout), {.numbers = m.nr() > 1 && !ordinal(m.rdvn), .labels = true},
                  options);
}

/// Sorts the positions by their groups, and returns the group of each.
tivec sort_into_groups(tivec& positions, const tivec& partition) {
    // The partition is looked up by position in the whole matrix, not in the selection. The sort
    // carries the positions along: 1, 2, 3 in groups 3, 1, 2 become 2, 3, 1 in groups 1, 2, 3.
    // With an empty partition all fall into group 0.
    tivec groups;
    for (const int position : positions) groups.append(partition.isempty() ? 0 : partition.at(position));
    sort(groups, Order::ascending, positions);
    return groups;
}

}  // namespace

void DisplayMatrix(TextSink& out, const tmat& m, const tdisplayoptions& options) { print_labelled(out, m, m, options); }

void DisplayMatrixDefault(TextSink& out, const tmat& m, const std::string& title) {
    DisplayMatrix(out, m, {.pw = endless_page, .w = 0, .tit = title});
}

void DisplayDataset(TextSink& out, const tmat& m, const tdisplayoptions& options) {
    out.put(m.title);
    const auto* stack = dynamic_cast<const tsmat3*>(&m);
    const int count = stack ? m.nm() : 1;
    tdisplayoptions titled = options;
    for (int k = 1; k <= count; ++k) {
        // A single matrix gets no title here, as m.title is already out.
        titled.tit = count == 1 ? "" : m.mdvn.labelget(k);
        print_labelled(out, m, stack ? stack->level(k) : m, titled);
    }
}

void DisplayTsmatds(TextSink& out, const tmat& m, const tdisplayoptions& options) {
    TableLayout layout = numbered_layout(m, m, options);
    layout.numbers_columns = m.nc() > 1;
    print_compact(out, m, m, std::move(layout), {.numbers = true, .labels = !m.rdvn.isempty()}, options);
}

void DisplayOldMatrix(TextSink& out, const tmat& m, const tdisplayoptions& options) {
    print_compact(out, m, m, numbered_layout(m, m, options), {.numbers = true, .labels = !m.rdvn.isempty()}, options);
}

void display(TextSink& out, const tmat& m, const tdisplayoptions& options) {
    TableLayout layout = numbered_layout(m, m, options);
    // With the text for zero removed from the layout, options.zero has no effect here.
    layout.cell.zero.reset();
    const int label_width = row_label_width(m, layout.rows);
    for (const int i : layout.rows) {
        layout.stubs.append(IntToStrPad(i, 5) + PadLeft(row_label_or_blank(m, i), label_width) + ' ');
    }
    layout.margin = label_width + 6;
    layout.columns_per_block = std::max(columns_fitting(options, label_width + 4, layout.cell), 1);
    out.lf();
    put_title(out, m, options);
    print_table(out, m, layout);
    for (const std::string& comment : m.comments) out.put(comment);
}

void displaytofile(const std::string& path, const tmat& m, const tdisplayoptions& options) {
    TextWriter file(path, {.encoding = Encoding::utf8});
    display(file, m, options);
    file.close();
}

void DisplayMatrixBlocked(TextSink& out, const tmat& m, const tivec& row_partition, const tivec& column_partition,
                          const tdisplayoptions& options) {
    TableLayout layout = numbered_layout(m, m, options);
    layout.style = TableStyle::grouped;
    // Replaces the zero text that cell_format may have padded by the option as it stands.
    layout.cell.zero = options.zero;
    // The rows must be sorted before the stubs are built, for the stubs follow the order of
    // layout.rows.
    layout.row_groups = sort_into_groups(layout.rows, row_partition);
    layout.column_groups = sort_into_groups(layout.columns, column_partition);
    const int label_width = row_label_width(m, layout.rows);
    for (const int i : layout.rows) {
        layout.stubs.append(IntToStrPad(i, 3) + PadLeft(row_label_or_blank(m, i), label_width - 1) + " |");
    }
    layout.margin = label_width + 4;
    const int fitting = columns_fitting(options, label_width + 6, layout.cell);
    // Where no column fits, all go into one block, not one to a block as in the other printers;
    // the floor of 1 covers an empty selection.
    layout.columns_per_block = fitting > 0 ? fitting : std::max(layout.columns.n(), 1);
    put_title(out, m, options);
    print_table(out, m, layout);
    out.lf();
}

}  // namespace kovalt
