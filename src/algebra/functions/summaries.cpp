/*
 * Reduces a dataset of one or more matrices to summary values and saves them as a new dataset.
 * summarize turns the typed words into a SummaryRequest, leaves the arithmetic to reduce and then
 * puts the labels of the input on the axes that were kept; the Within commands pass through it
 * with one keyword appended. AlgUnivariate goes its own way, with a mode word and a table of
 * descriptive statistics for columns, rows, matrices or the whole dataset. A result is saved
 * either in one piece or matrix by matrix through a DatasetWriter, which ends with finish.
 */
#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/keywords.h"
#include "base/option_values.h"
#include "base/statistics.h"
#include "core/axis_reduction.h"
#include "core/columns.h"
#include "core/matrix_tests.h"
#include "core/submatrix.h"
#include "core/transpose.h"
#include "numeric/statistics/descriptive_statistics.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {
namespace {

constexpr std::string_view summarize_syntax =
    "Syntax is -><outfile> = summarize(<network> [ROWS|COLS|LEVS] [MIN|MAX|MEAN|SUM|SD|VARIANCE|SSQ] [DIAGOK]";

// The label names the row, column or matrix that holds the results. Where all three axes are kept
// it is not used.
struct SummaryStatistic {
    Reduction reduction;
    std::string_view label;
};

// A later keyword overrides an earlier one, so the short names need only append theirs.
constexpr std::array<Keyword<SummaryStatistic>, 7> statistic_words{{
    {"min|sma", {Reduction::minimum, "Minimum"}},
    {"max|lar", {Reduction::maximum, "Maximum"}},
    {"av|mean", {Reduction::average, "Mean"}},
    {"@sum|tot", {Reduction::sum, "Sum"}},
    {"sd|std", {Reduction::stddev, "Std Dev"}},
    {"var", {Reduction::variance, "Variance"}},
    {"ssq|sumsq", {Reduction::sum_of_squares, "SSQ"}},
}};

struct SummaryRequest {
    bool rows = false, columns = false, levels = false;
    SummaryStatistic statistic{Reduction::average, "Mean"};
    TriState diagonal = TriState::automatic;
};

// Each word is tried against all the keywords, and one that matches none is passed over without an
// error. The axes add up, so ROWS COLS keeps both, while the last word on the diagonal wins.
SummaryRequest read_summary_request(std::vector<std::string> words) {
    SummaryRequest request;
    for (const std::string& word : words) {
        if (MatchKeywords(word, "row")) request.rows = true;
        if (MatchKeywords(word, "col")) request.columns = true;
        if (MatchKeywords(word, "lev|mat")) request.levels = true;
        for (const auto& [patterns, statistic] : statistic_words) {
            if (MatchKeywords(word, patterns)) request.statistic = statistic;
        }
        if (const auto diagonal = OptionValueTriState(word)) request.diagonal = *diagonal;
    }
    return request;
}

/// A cell that is a group by itself.
double cell_statistic(double x, Reduction reduction) {
    if (!is_valid_case(x)) return missing;
    switch (reduction) {
        // A single value does not vary about its own mean, so both are 0. Its minimum, maximum,
        // mean and sum are the value itself, and a cell of -3 has a sum of squares of 9.
        case Reduction::stddev:
        case Reduction::variance: return 0;
        case Reduction::sum_of_squares: return x * x;
        default: return x;
    }
}

// The pairs are tested before the single axes, as a request for rows and columns would otherwise
// stop at rows. All three at once do not reach this point from summarize, which deals with them
// first. With no axis the whole dataset becomes one number.
KeptAxes kept_axes(const SummaryRequest& request) {
    if (request.rows && request.columns) return KeptAxes::rows_and_columns;
    if (request.rows && request.levels) return KeptAxes::rows_and_matrices;
    if (request.columns && request.levels) return KeptAxes::columns_and_matrices;
    if (request.rows) return KeptAxes::rows;
    if (request.columns) return KeptAxes::columns;
    if (request.levels) return KeptAxes::matrices;
    return KeptAxes::none;
}

/// Column k of a reduction by some axis and the matrices, as the k-th result matrix: a column or a row.
tsmat level_of(const tdmat& reduced, int k, bool as_column) {
    tsmat level(as_column ? reduced.nr() : 1, as_column ? 1 : reduced.nr());
    // A single row and a single column both hold their cells in one run, so the same index fills
    // either.
    for (int i = 1; i <= reduced.nr(); ++i) level.cells()[i - 1] = to_cell<float>(reduced(i, k));
    return level;
}

void summarize(Call& call) {
    const std::string source = call.required(summarize_syntax);
    const SummaryRequest request = read_summary_request(call.rest());
    tsmat3 input = load_dataset<tsmat3>(source);
    // An explicit choice wins. Without one, the diagonal counts unless the data are one-mode.
    const bool diagonal_counts =
        request.diagonal == TriState::yes || (request.diagonal == TriState::automatic && !Is1mode(input));
    const Diagonal diagonal = diagonal_counts ? Diagonal::included : Diagonal::excluded;
    const Reduction reduction = request.statistic.reduction;
    const std::string label(request.statistic.label);

    // With every axis kept each cell is its own group, so the cells are replaced in place and the
    // labels of the input stay. The diagonal setting plays no part here.
    if (request.rows && request.columns && request.levels) {
        for (tsmat& level : input.levels()) {
            for (float& cell : level.cells()) cell = to_cell<float>(cell_statistic(cell, reduction));
        }
        return save_dataset(call.output, input);
    }
    const KeptAxes kept = kept_axes(request);
    // The cells of one position across the matrices are a group with their diagonal.
    const tdmat reduced =
        reduce(input, kept, reduction, kept == KeptAxes::rows_and_columns ? Diagonal::included : diagonal);

    // reduced has a row for each kept row or column and a column for each matrix. With 5 rows, 3
    // columns and 4 matrices, ROWS LEVS gives 5 by 4, which is written as four matrices of 5 by 1;
    // COLS LEVS gives 3 by 4, written as four of 1 by 3.
    if (kept == KeptAxes::rows_and_matrices || kept == KeptAxes::columns_and_matrices) {
        const bool by_rows = kept == KeptAxes::rows_and_matrices;
        DatasetWriter writer(call.output);
        for (int k = 1; k <= input.nm(); ++k) {
            tsmat level = level_of(reduced, k, by_rows);
            (by_rows ? level.rdvn : level.cdvn) = by_rows ? input.rdvn : input.cdvn;
            (by_rows ? level.cdvn : level.rdvn) = tstrvec{label};
            writer.append(level, input.mdvn, k);
        }
        return writer.finish();
    }

    tsmat result = converted<float>(reduced);
    switch (kept) {
        case KeptAxes::rows_and_columns:
            result.rdvn = input.rdvn;
            result.cdvn = input.cdvn;
            result.mdvn = tstrvec{label};
            break;
        case KeptAxes::rows:
            result.rdvn = input.rdvn;
            result.cdvn = tstrvec{label};
            break;
        case KeptAxes::columns:
            // The reduction comes as one column with an entry per input column, and is turned into
            // a row to match the column labels. The labels have to be set afterwards, because this
            // assignment replaces the whole matrix.
            result = transposeof(result);
            result.cdvn = input.cdvn;
            result.rdvn = tstrvec{label};
            break;
        // Each input matrix becomes a 1 by 1 matrix under its own name, so the output has as many
        // matrices as the input.
        case KeptAxes::matrices: {
            DatasetWriter writer(call.output);
            for (int k = 1; k <= input.nm(); ++k) {
                tsmat level(1, 1);
                level(1, 1) = result(k, 1);
                level.cdvn = tstrvec{label};
                writer.append(level, input.mdvn, k);
            }
            return writer.finish();
        }
        default:
            result.rdvn = tstrvec{BaseFileName(call.output)};
            result.cdvn = tstrvec{label};
            break;
    }
    save_dataset(call.output, result);
}

/// Runs summarize with the keyword last, where it overrides any statistic that was typed.
void summarize_with(Call& call, std::string keyword) {
    std::vector<std::string> words = call.rest();
    words.push_back(std::move(keyword));
    // Only the Arguments part of the call is replaced, so the output name and the log stay as they
    // were and summarize reads the new words from the first one.
    static_cast<Arguments&>(call) = Arguments(words);
    summarize(call);
}

constexpr int statistic_count = 17;

/// The 17 statistics of the cells, in the rows of a column of 18 whose last is always 0.
template <class Cells>
tsvec univariate_column(const Cells& cells) {
    tunivariate accumulator;
    // Cells is a function that hands each value to the callback it gets, so the values need not be
    // copied into a vector first.
    cells([&](double x) { accumulator.addcase(x); });
    const tdvec values = statistic_values(accumulator.calc());
    tsvec column(statistic_count + 1);
    for (int s = 1; s <= statistic_count; ++s) column[s] = to_cell<float>(values[s]);
    return column;
}

// The empty label belongs to the extra row that univariate_column adds after the statistics.
tstrvec univariate_labels() {
    tstrvec labels = StatisticLabels();
    labels.append("");
    return labels;
}

}  // namespace

void AlgSummarize(Call& call) { summarize(call); }
// The keyword given here and in the commands below has to match a pattern in statistic_words. One
// that matched none would leave the typed statistic, or the mean, in force.
void AlgWithinMean(Call& call) { summarize_with(call, "avg"); }
void AlgWithinMaximum(Call& call) { summarize_with(call, "max"); }
void AlgWithinMinimum(Call& call) { summarize_with(call, "min"); }
void AlgWithinStdDev(Call& call) { summarize_with(call, "sd"); }
void AlgWithinSum(Call& call) { summarize_with(call, "tot"); }
void AlgWithinVariance(Call& call) { summarize_with(call, "var"); }

void AlgUnivariate(Call& call) {
    const std::string source = word_or_syntax(
        call, {"Syntax is <outfile> = UNIVARIATE(<infile> [Row|Col|Mat]", "Example: y = univariate(orchard rows)",
               "Example: y = univariate(velbrook)   //yields stats across all matrices"});
    if (source.empty()) return;
    enum class Mode { columns, rows, matrices, whole };
    const std::string mode_word = call.word();
    const int found = FindKeywordIndex(mode_word, {"col", "row", "mat|lev|lay|rel"});
    // The index counts from 1, with 0 for no match, so "row" gives 2 and Mode{1}, which is rows.
    // The patterns must therefore stand in the order of the enumerators. A mode word that is
    // absent or unknown means the whole dataset.
    const Mode mode = found == 0 ? Mode::whole : Mode{found - 1};

    tsmat3 input;
    try {
        input = load_dataset<tsmat3>(source);
    } catch (const FileError&) {
        throw Error("Unable to open datafile");
    }
    // Data that are not one-mode always count the diagonal, and the third word is then not even
    // read. For one-mode data it is left out unless that word asks for it.
    const bool diagonal_counts = !Is1mode(input) || MatchKeywords(call.word(), "diag|t|y");
    call.log.put(std::string("Diagonal=") + (diagonal_counts ? "YES" : "NO"));
    const Diagonal diagonal = diagonal_counts ? Diagonal::included : Diagonal::excluded;
    const bool skip_diagonal = !diagonal_counts && input.IsSquare();
    // Makes a visitor over the matrices first to last, counted from 1 with both ends included:
    // cells_of(2, 2) visits the second matrix alone. It refers to input and skip_diagonal, so it
    // must not outlive this call.
    const auto cells_of = [&](int first, int last) {
        return [&, first, last](auto&& add) {
            for (int k = first; k <= last; ++k) {
                const tsmat& m = input.levels()[k - 1];
                for (int i = 1; i <= m.nr(); ++i) {
                    for (int j = 1; j <= m.nc(); ++j) {
                        if (!(skip_diagonal && i == j)) add(double{m(i, j)});
                    }
                }
            }
        };
    };

    if (mode == Mode::columns || mode == Mode::rows) {
        DatasetWriter writer(call.output);
        for (int k = 1; k <= input.nm(); ++k) {
            const tsmat& m = input.levels()[k - 1];
            tsmat table = mode == Mode::columns ? ColumnStatistics(m, diagonal) : RowStatistics(m, diagonal);
            table.title = "Descriptive Statistics";
            writer.append(table, input.mdvn, k);
        }
        return writer.finish();
    }
    // Three matrices in matrix mode give 18 rows by 3 columns, one column per matrix, while the
    // whole dataset gives a single column over all its cells.
    tsmat result(statistic_count + 1, mode == Mode::whole ? 1 : input.nm());
    result.rdvn = univariate_labels();
    if (mode == Mode::whole) {
        storecol(result, 1, univariate_column(cells_of(1, input.nm())));
        result.cdvn = tstrvec{"Stats"};
    } else {
        for (int k = 1; k <= input.nm(); ++k) storecol(result, k, univariate_column(cells_of(k, k)));
        result.cdvn = input.mdvn;
        result.mdvn = tstrvec{"Stats"};
    }
    save_dataset(call.output, result);
}

}  // namespace kovalt::algebra
