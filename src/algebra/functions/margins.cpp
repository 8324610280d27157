/*
 * Works on the diagonal, the margins and the columns of matrices, and compares whole datasets by
 * correlation. The functions that change cells in place pass a lambda to transform_matrices, which
 * loads and writes each matrix in turn, while the ones whose result has another shape build a new
 * matrix and save it themselves. Whether diagonal cells count is settled by one shared rule for
 * marginals and proportional fitting, whereas the dataset correlations leave them out unless
 * asked.
 */
#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "base/keywords.h"
#include "base/number_text.h"
#include "base/option_values.h"
#include "core/label_ops.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
#include "numeric/clustering/greedy_modularity.h"
#include "numeric/fitting/proportional_fit.h"
#include "numeric/similarity/correlations.h"
#include "report/matrix_printer.h"

namespace kovalt::algebra {
namespace {

tsmatds open_square(Call& call, std::string_view syntax) {
    tsmatds m = call.open_or_unable(syntax);
    if (!m.IsSquare()) throw Error("Matrix must be square");
    return m;
}

/// The diagonal counts unless the dataset is one-mode; "diag" alone or with a value matching v, y or t turns it on,
/// with any other value off. IGNOREDIAG says off.
bool diagonal_counts(std::string_view word, bool counts) {
    // A word that is neither keyword hands counts back unchanged, so a caller can start from its
    // default and feed in one word after another; the last word that matches decides.
    if (MatchKeywords(word, "ignorediag")) return false;
    if (!MatchKeywords(word, "diag")) return counts;
    return OptionValueMatches(word, "v|y|t").value_or(true);
}

Diagonal as_diagonal(bool counts) { return counts ? Diagonal::included : Diagonal::excluded; }

}  // namespace

void AlgSetDiagonal(Call& call) {
    tsmatds x = call.open_or_unable();
    const double value = call.number_or(0);
    if (!x.IsSquare()) throw Error("Matrix must be square");
    transform_matrices(x, call.output, [value](tsmat& m) { setdiagonal(m, value); });
}

void AlgGetDiagonals(Call& call) {
    tsmatds x = open_square(call, "Syntax is <outfile> = getdiagonal(<infile>)");
    // One column per matrix: a 4 x 4 dataset of 3 matrices gives 4 rows and 3 columns. The loop
    // over matrices() brings in matrix k before its cells are read.
    tsmat diagonals(x.nr(), x.nm());
    for (const int k : x.matrices()) {
        for (int j = 1; j <= x.calcn(); ++j) diagonals(j, k) = x(j, j);
    }
    save_dataset(call.output, diagonals);
}

void AlgMarginals(Call& call) {
    tsmatds x = call.open_or_unable("Syntax is -><outfile> = marginals(<infile>)");
    const bool diagonal = diagonal_counts(call.word(), !Is1mode(x));
    // A two-mode matrix keeps all its sums: as many rows as its longer side, the shorter column padded with 0.
    const int n = std::max(x.nr(), x.nc());
    const tstrvec labels = x.nr() >= x.nc() ? x.rdvn : x.cdvn;
    const tstrvec matrix_labels = x.mdvn;
    DatasetWriter writer(call.output);
    for (const int k : x.matrices()) {
        tsmat sums(n, 2);
        sums.rdvn = labels;
        sums.cdvn = tstrvec{"Rows", "Cols"};
        for (int i = 1; i <= x.nr(); ++i) {
            const std::span<const float> row = x.row(i);
            for (int j = 1; j <= x.nc(); ++j) {
                // A skipped cell adds to neither total. With rows (1, 2) and (3, 4) and the
                // diagonal off, Rows is 2, 3 and Cols is 3, 2; with it on, they are 3, 7 and 4, 6.
                if (is_missing(row[j - 1]) || (i == j && !diagonal)) continue;
                sums(i, 1) += row[j - 1];
                sums(j, 2) += row[j - 1];
            }
        }
        matrix_labels.hasval() ? writer.append(sums, matrix_labels.labelget(k)) : writer.append(sums);
    }
    writer.finish();
}

void AlgSplit(Call& call) {
    tsmatds x = call.open_or_unable();
    transform_matrices(x, call.output, [](tsmat& m) {
        for (int c = 1; c <= m.nc(); ++c) {
            checkpoint(c - 1, m.nc());
            tsvec scores(m.nr());
            // The scores are copied out because the column is overwritten with class values below,
            // and the label still needs the original score.
            for (int i = 1; i <= m.nr(); ++i) scores[i] = m(i, c);
            tivec top;
            const int last = BestTwoClassSplit(top, scores);
            for (int i = 1; i <= m.nr(); ++i) m(i, c) = is_missing(scores[i]) ? float{missing} : float(top[i]);
            // With last at 0 there is no score to name the column by, so its label stays, although
            // its cells have already been replaced.
            if (last == 0) continue;
            // Labelling one column labels them all: the others keep the names they are shown under.
            m.cdvn = all_labels(m.cdvn, m.nc());
            m.cdvn[c] = FloatToStr(scores[last]);
        }
    });
}

void AlgCorrelateDatasets(Call& call) {
    std::vector<std::string> names = call.rest();
    if (names.size() < 2) throw Error("Syntax is corrmat(<matrix> <matrix> ... [Diagok]");
    const bool diagonal = MatchKeywords(names.back(), "diag");
    if (diagonal) names.pop_back();
    // All headers are read before the first pair is correlated, so an error here comes before any
    // of the long work.
    for (const std::string& name : names) load_header(name);
    const int k = static_cast<int>(names.size());
    tsmat correlations(k, k);
    for (int i = 1; i <= k; ++i) {
        correlations(i, i) = 1;
        // Only pairs below the diagonal are computed and then mirrored, so 4 datasets take 6
        // comparisons; the diagonal is set to 1 without one.
        for (int j = 1; j < i; ++j) {
            correlations(i, j) = correlations(j, i) =
                static_cast<float>(CorrelateDatasetFiles(names[i - 1], names[j - 1], as_diagonal(diagonal)));
        }
    }
    save_dataset(call.output, correlations);
}

void AlgProportionalFit(Call& call) {
    tsmatds x = call.open_or_unable("Syntax is ipf(<matrix> [IGNOREDIAG]");
    bool diagonal = !Is1mode(x);
    IpfLimits limits;
    for (const std::string& word : call.rest()) {
        // The keyword without a usable value sets the fallback given here. Each word goes through
        // all three tests, and the diagonal setting carries over from word to word.
        if (MatchKeywords(word, "crit")) limits.crit = OptionValueReal(word).value_or(0.0001f);
        if (MatchKeywords(word, "max")) limits.max = OptionValueInteger(word).value_or(1000);
        diagonal = diagonal_counts(word, diagonal);
    }
    transform_matrices(x, call.output, [&](tsmat& m) {
        DisplayMatrix(call.log, m);
        // The marginals are worked out from m before the fit starts to change it. A result that
        // reaches limits.max is logged, but the matrix is still written as the fit left it.
        if (IpfFit(m, IpfDefaultMarginals(m), as_diagonal(diagonal), limits) >= limits.max)
            call.log.put("Failed to converge.");
    });
    call.log.put(diagonal ? "Diagonal valid" : "Diagonal ignored");
}

}  // namespace kovalt::algebra
