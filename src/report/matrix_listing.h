#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "base/text_sink.h"
#include "core/matrix3.h"
#include "core/sparse_matrix.h"

namespace kovalt {

// These print every row and column, whatever is selected, and leave missing cells blank.

/// Where the empty lines stand at the end of a labelled table.
enum class TableEnding { blank_around_dimensions, blanks_before_dimensions };

/// Name only what differs: displayasmatrix(log, m, {.w = 0, .d = 4}).
struct ListingOptions {
    /// The width of a cell. Negative: the ColumnWidth setting; 0: worked out from the values.
    int w = -1;
    /// Negative: none for a table of whole numbers, else the Decimals setting.
    int d = -1;
    // The rest do not apply to a tsmat3.
    bool writerownumbers = true;
    bool writecolnumbers = true;
    bool writedimensions = true;
    TableEnding ending = TableEnding::blank_around_dimensions;
};

/// The table of the newer commands: the title, labels that run on over several lines, the cells, the dimensions.
void displayasmatrix(TextSink& out, const tmat& m, const ListingOptions& options = {});
/// Every matrix in turn, in blocks of columns that fit the page.
void displayasmatrix(TextSink& out, const tsmat3& m, const ListingOptions& options = {});
/// Into a new text file.
void displayasmatrix(const std::string& path, const tmat& m, const ListingOptions& options = {});

/// Which size of a table a command holds against the display limit (tmat::display_limit) before printing it.
enum class Measured {
    /// The largest of rows, columns and matrices.
    every_dimension,
    rows,
    columns,
    /// The larger of rows and columns.
    rows_or_columns,
    /// calcn(): the smaller side, or the only one that is positive.
    nodes,
    /// Rows times columns, against the limit squared.
    cells,
};

/// Whether a size equal to the limit still prints.
enum class AtLimit { prints, is_large };

/// A command's own rule for "too large to print": print_unless_large(log, m, {Measured::rows, AtLimit::is_large}, ...)
struct DisplayTest {
    Measured measured = Measured::every_dimension;
    AtLimit at_limit = AtLimit::prints;
};

/// Whether a table of this size prints: a size below the limit does, one at the limit as `at_limit` says.
bool small_enough_to_print(std::int64_t size, AtLimit at_limit = AtLimit::prints);
/// The same for a matrix, measured as the test says.
bool small_enough_to_print(const tmat& m, DisplayTest test = {});
/// The same for a count of cells, such as a listing's rows times its columns, held against the limit squared.
bool cells_small_enough_to_print(std::int64_t cells, AtLimit at_limit = AtLimit::prints);

/// Calls print() if the size is small enough to print, and else writes the note, if there is one. For sizes that are
/// not a matrix's, such as the nodes of a list.
template <class Print>
void print_unless_large(TextSink& out, std::int64_t size, AtLimit at_limit, std::string_view note, Print print) {
    if (small_enough_to_print(size, at_limit)) {
        print();
    } else if (!note.empty()) {
        out.put(note);
    }
}

/// Calls print() if m is small enough to print by the test, and else writes the note, if there is one.
template <class Print>
void print_unless_large(TextSink& out, const tmat& m, DisplayTest test, std::string_view note, Print print) {
    if (small_enough_to_print(m, test)) {
        print();
    } else if (!note.empty()) {
        out.put(note);
    }
}

/// Calls print() if no dimension of m passes the display limit, and else writes the note, if there is one.
template <class Print>
void print_unless_large(TextSink& out, const tmat& m, std::string_view note, Print print) {
    print_unless_large(out, m, DisplayTest{}, note, print);
}

/// The same with displayasmatrix.
template <class Matrix>
void print_unless_large(TextSink& out, const Matrix& m, std::string_view note) {
    print_unless_large(out, m, note, [&] { displayasmatrix(out, m); });
}

/// The result of one matrix of an input of `matrices`: a line that names the matrix when there are several, then the
/// result unless its `rows` are too many (see note_where_to_view).
template <class Print>
void print_result_of_matrix(TextSink& out, int matrices, std::string_view label, std::int64_t rows, Print print) {
    if (matrices > 1) out.println("Matrix: {}", label);
    print_unless_large(out, rows, AtLimit::prints, {}, print);
}

/// After results of `rows` that were too many to print, how to see them in the dataset that holds them.
void note_where_to_view(TextSink& out, std::int64_t rows, std::string_view dataset);

/// The title and the rows, with no column heading. By default cells are as narrow as their values, with 3 decimals.
void display_plain(TextSink& out, const tmat& m, int width = -1, int decimals = -1);
/// Every matrix under its label. Negative values mean what they do in ListingOptions, settled by the first matrix.
void display_plain(TextSink& out, const tsmat3& m, int width = -1, int decimals = -1);
/// Without row numbers, and by default with 2 decimals.
void display_plain(TextSink& out, const tsparsemat& m, int width = -1, int decimals = -1);

/// Tab-separated rows for a memo, with 3 decimals. Missing cells print as the numbers they are.
void displaytomemo(TextSink& out, const tmat& m);

/// Comma-separated values under a line of column labels, everything quoted.
void writecsv(TextSink& out, const tmat& m);

/// The title, if any, and one numbered line for each text.
void display(TextSink& out, const tstrvec& texts, std::string_view title = {});
/// The same for numbers: reals with 3 decimals, integers with none.
template <class T>
requires std::is_arithmetic_v<T>
void display(TextSink& out, const tvec<T>& values, std::string_view title = {},
             int decimals = std::integral<T> ? 0 : 3) {
    tstrvec texts;
    for (const T x : values) texts.append(FloatToStrPad(is_missing(x) ? missing : x, 0, decimals));
    display(out, texts, title);
}

}  // namespace kovalt
