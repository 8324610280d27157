/*
 * Prints whole matrices as text and decides whether a table is small enough to print. The table
 * printers share one path: whole_matrix_layout lists the rows and columns and builds the stub in
 * front of each row, a cell format is added, and print_table writes the result. Rows, columns and
 * stubs depend only on dimensions and labels, so one layout serves all matrices of a tsmat3 in
 * turn. displaytomemo and writecsv use no layout and write cell by cell.
 */
#include "report/matrix_listing.h"

#include <algorithm>
#include <cstdlib>

#include "base/settings.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "core/label_ops.h"
#include "core/matrix_statistics.h"
#include "core/matrix_tests.h"
#include "report/table_layout.h"

namespace kovalt {

bool small_enough_to_print(std::int64_t size, AtLimit at_limit) {
    return at_limit == AtLimit::prints ? size <= tmat::display_limit : size < tmat::display_limit;
}

bool cells_small_enough_to_print(std::int64_t cells, AtLimit at_limit) {
    const std::int64_t limit = tmat::display_limit;
    return at_limit == AtLimit::prints ? cells <= limit * limit : cells < limit * limit;
}

bool small_enough_to_print(const tmat& m, DisplayTest test) {
    switch (test.measured) {
        case Measured::every_dimension: return small_enough_to_print(std::max({m.nr(), m.nc(), m.nm()}), test.at_limit);
        case Measured::rows: return small_enough_to_print(m.nr(), test.at_limit);
        case Measured::columns: return small_enough_to_print(m.nc(), test.at_limit);
        case Measured::rows_or_columns: return small_enough_to_print(std::max(m.nr(), m.nc()), test.at_limit);
        case Measured::nodes: return small_enough_to_print(m.calcn(), test.at_limit);
        // Widening the first factor keeps the product in 64 bits: 50000 by 50000 is 2.5 billion,
        // more than a 32-bit int holds.
        case Measured::cells: return cells_small_enough_to_print(std::int64_t{m.nr()} * m.nc(), test.at_limit);
    }
    // Reached only by a value that is no enumerator of Measured; such a table counts as too large.
    return false;
}
namespace {

// Settles the decimals first, since a width worked out from the values depends on them. A negative
// w takes the column width setting, and if that is negative too, its magnitude is the least width:
// -8 gives 8, or 11 if the values need 11. A w of 0 has no such minimum, and a positive w stands
// whatever the values need.
CellFormat cell_format(const tmat& cells, int w, int d, int automatic_decimals) {
    if (d < 0) d = isintegervalued(cells, Diagonal::included) ? 0 : automatic_decimals;
    if (w < 0) w = printed_column_width();
    if (w < 1) w = std::max(-w, getminwidth(cells, d, cells.nc(), Diagonal::included));
    return {.width = w, .decimals = d};
}

int row_label_width(const tmat& m) { return m.rdvn.isempty() ? digit_count(m.nr()) : getmaxlength(m.rdvn); }

struct StubFormat {
    bool numbered;
    int label_width;
    /// The blanks between the label and the first cell.
    int gap = 1;
};

// A stub is a number field of 5, a blank, the label and the gap, and the margin adds up the same
// parts: a label width of 10 and a gap of 1 give 17. Unnumbered rows keep the field as blanks, so
// the cells still line up.
TableLayout whole_matrix_layout(const tmat& m, TableStyle style, StubFormat stub) {
    TableLayout layout{.style = style, .rows = one2n(m.nr()), .columns = one2n(m.nc())};
    for (const int i : layout.rows) {
        layout.stubs.append(PadLeft(stub.numbered ? std::to_string(i) : "", 5) + ' ' +
                            getlabel(m.rdvn, i, stub.label_width) + blanks(stub.gap));
    }
    layout.margin = 6 + stub.label_width + stub.gap;
    layout.numbers_columns = !m.cdvn.isempty();
    layout.column_labels = m.cdvn;
    return layout;
}

constexpr int plain_label_width = 10;

TableLayout plain_layout(const tmat& m) {
    return whole_matrix_layout(m, TableStyle::bare, {.numbered = true, .label_width = plain_label_width});
}

void put_matrix_label(TextSink& out, const tmat& m, int k) { out.println("Matrix: {}\n", label_or_number(m.mdvn, k)); }

void put_dimensions(TextSink& out, const tmat& m) {
    out.println("{} rows, {} columns, {} levels.", m.nr(), m.nc(), m.nm());
}

}  // namespace

void displayasmatrix(TextSink& out, const tmat& m, const ListingOptions& options) {
    const StubFormat stub{.numbered = options.writerownumbers && !m.rdvn.isempty(),
                          .label_width = std::max(row_label_width(m), 1)};
    TableLayout layout = whole_matrix_layout(m, TableStyle::spaced, stub);
    layout.cell = cell_format(m, options.w, options.d, printed_decimals());
    // The option can only turn column numbers off; without column labels they stay off whatever it
    // says.
    layout.numbers_columns &= options.writecolnumbers;
    out.println("{}\n", m.title);
    print_table(out, m, layout);
    if (options.ending == TableEnding::blanks_before_dimensions) out.lf();
    if (options.writedimensions) put_dimensions(out, m);
    if (options.ending == TableEnding::blank_around_dimensions) out.lf();
}

void displayasmatrix(TextSink& out, const tsmat3& m, const ListingOptions& options) {
    const StubFormat stub{.numbered = !m.rdvn.isempty(), .label_width = row_label_width(m), .gap = 2};
    TableLayout layout = whole_matrix_layout(m, TableStyle::spaced, stub);
    out.println("{}\n", m.title);
    for (int k = 1; k <= m.nm(); ++k) {
        // Format and block size are set anew for each matrix, as the widths may differ. A cell
        // takes one character more than its width: a page of 80, a margin of 18 and a width of 7
        // give 62 / 8 = 7 columns. A page too narrow for any still gets one.
        layout.cell = cell_format(m.level(k), options.w, options.d, std::abs(printed_decimals()));
        layout.columns_per_block = std::max((settings.PageWidth - layout.margin) / (layout.cell.width + 1), 1);
        if (m.nm() > 1) put_matrix_label(out, m, k);
        print_table(out, m.level(k), layout);
    }
    out.lf();
    put_dimensions(out, m);
}

void displayasmatrix(const std::string& path, const tmat& m, const ListingOptions& options) {
    TextWriter file(path, {.encoding = Encoding::utf8});
    displayasmatrix(file, m, options);
    file.close();
}

void display_plain(TextSink& out, const tmat& m, int width, int decimals) {
    TableLayout layout = plain_layout(m);
    // Negative arguments get fixed defaults here, not the settings that cell_format would consult.
    layout.cell = {.width = std::max(width, 0), .decimals = decimals < 0 ? 3 : decimals};
    out.println("{}\n", m.title);
    print_table(out, m, layout);
}

void display_plain(TextSink& out, const tsmat3& m, int width, int decimals) {
    TableLayout layout = plain_layout(m);
    out.println("{}\n", m.title);
    for (int k = 1; k <= m.nm(); ++k) {
        if (k == 1) layout.cell = cell_format(m.level(k), width, decimals, std::abs(printed_decimals()));
        put_matrix_label(out, m, k);
        print_table(out, m.level(k), layout);
    }
}

void display_plain(TextSink& out, const tsparsemat& m, int width, int decimals) {
    TableLayout layout = plain_layout(m);
    // Row i is at position i because the layout holds every row in order, so its stub can be
    // replaced by index.
    for (const int i : layout.rows) layout.stubs[i] = getlabel(m.rdvn, i, plain_label_width) + ' ';
    layout.cell = {.width = std::max(width, 0), .decimals = decimals < 0 ? 2 : decimals};
    out.println("{}\n", m.title);
    print_table(out, m, layout);
}

void displaytomemo(TextSink& out, const tmat& m) {
    out.println("{}\n", m.title);
    for (int i = 1; i <= m.nr(); ++i) {
        out.print("{} {} ", i, m.rdvn.labelget(i));
        // A tab follows every cell, the last one too: 0.5 goes out as a blank, 0.500 and a tab.
        for (int j = 1; j <= m.nc(); ++j) out.print(" {:.3f}\t", m.fget(i, j));
        out.lf();
    }
    out.lf();
}

void writecsv(TextSink& out, const tmat& m) {
    out.write("\"ID\",");
    for (int j = 1; j <= m.nc(); ++j) out.print("{}{}", j > 1 ? "," : "", CsvQuote(m.cdvn.labelget(j)));
    out.lf();
    for (int i = 1; i <= m.nr(); ++i) {
        out.print("{}, ", CsvQuote(m.rdvn.labelget(i)));
        for (int j = 1; j <= m.nc(); ++j) out.print("{}\"{}\"", j > 1 ? "," : "", FloatToStr(m.fget(i, j)));
        out.lf();
    }
}

void display(TextSink& out, const tstrvec& texts, std::string_view title) {
    if (!title.empty()) out.println("{}\n", title);
    for (int i = 1; i <= texts.n(); ++i) out.println("{:5} {}", i, texts[i]);
    out.lf();
}

void note_where_to_view(TextSink& out, std::int64_t rows, std::string_view dataset) {
    // This must stay the test that print_result_of_matrix makes, where a size at the limit still
    // prints, so that the note appears just when the rows were left out.
    if (!small_enough_to_print(rows)) out.println("To view resulting matrix, run DISPLAY on the {} dataset.", dataset);
}

}  // namespace kovalt
