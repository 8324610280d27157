/*
 * Rearranges and recodes the matrices of a dataset: unfolding them into rows, stacking them,
 * picking one row from each, symmetrizing and dichotomizing. The two commands that pick rows pair
 * rows with matrices through counterparts, by label if both dimensions are labelled and otherwise
 * by position, and begin with a result full of missing values so that unpaired rows stay missing.
 * The last two commands just parse a rule and hand it to transform_matrices.
 */
#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "base/keywords.h"
#include "core/recode.h"

namespace kovalt::algebra {
namespace {

/// For each of `count` positions, where its counterpart lies among `candidates`: by label, the first candidate whose
/// label equals its own letter for letter (0 if none does), or else the same position.
std::vector<int> counterparts(int count, const tstrvec& labels, const tstrvec& candidates, bool by_label) {
    // One entry more than count, so that positions index it from 1. With labels a, b and
    // candidates b, c, b the result is 0 for a and 1 for b, the first match.
    std::vector<int> found(count + 1);
    for (int i = 1; i <= count; ++i) {
        // By label, each position compares with all candidates.
        if (by_label) checkpoint();
        if (!by_label) {
            // Not checked against the number of candidates, so the position may lie past their
            // end; callers must allow for that.
            found[i] = i;
            continue;
        }
        for (int c = 1; c <= candidates.n() && found[i] == 0; ++c) {
            if (candidates[c] == labels[i]) found[i] = c;
        }
    }
    return found;
}

bool labels_both(const tstrvec& a, const tstrvec& b) { return a.hasval() && b.hasval(); }

std::string composite(const std::string& first, const std::string& second) { return first + "-" + second; }

}  // namespace

void AlgFold(Call& call) {
    tsmatds x = call.open();
    tsmat folded(x.nm(), x.nr() * x.nc());
    // A label for each cell: millions of them for a network of thousands of nodes.
    for (int k = 1; k <= x.nr(); ++k) {
        checkpoint();
        // Labels run row by row, as the cells do: in a 2 by 3 matrix cell (2, 1) lands in column
        // 4. Swapping the loops would label the wrong cells.
        for (int l = 1; l <= x.nc(); ++l) folded.cdvn.append(composite(x.rdvn.labelget(k), x.cdvn.labelget(l)));
    }
    for (int m = 1; m <= x.nm(); ++m) folded.rdvn.append(x.mdvn.labelget(m));
    for (const int m : x.matrices()) std::ranges::copy(x.cells(), folded.row(m).begin());
    save_dataset(call.output, folded);
}

void AlgLevelsToRows(Call& call) {
    tsmatds x = call.open();
    tsmat stacked(x.nr() * x.nm(), x.nc());
    stacked.cdvn = x.cdvn;
    for (const int j : x.matrices()) {
        for (int k = 1; k <= x.nr(); ++k) {
            // With 3 rows per matrix, row 1 of matrix 2 goes to row 4. Labels are appended in this
            // same ascending order.
            const int row = (j - 1) * x.nr() + k;
            std::ranges::copy(x.row(k), stacked.row(row).begin());
            // Own row labels recur for each matrix; without them that row is called "2-1", matrix
            // first.
            stacked.rdvn.append(x.rdvn.hasval() ? x.rdvn.labelget(k) : fmt::format("{}-{}", j, k));
        }
    }
    save_dataset(call.output, stacked);
}

void AlgRowFromOwnMatrix(Call& call) {
    if (call.peek().empty()) throw Refusal("Syntax is <outfile> = ROWLAS(<infile>)");
    tsmatds x = call.open();
    // None where the dataset has no rows or no columns.
    const int n = std::min(x.nr(), x.nc());
    const std::vector<int> source = counterparts(n, x.rdvn, x.mdvn, labels_both(x.rdvn, x.mdvn));
    tsmat rows(n, n);
    nafill(rows);
    rows.rdvn = rows.cdvn = x.rdvn;
    for (const int k : x.matrices()) {
        for (int i = 1; i <= n; ++i) {
            // The result is n wide, so a longer row is cut to its first n cells. A row whose
            // matrix does not exist matches no k and stays missing.
            if (source[i] == k) std::ranges::copy(x.row(i).first(n), rows.row(i).begin());
        }
    }
    save_dataset(call.output, rows);
}

void AlgRowOfEachMatrix(Call& call) {
    const std::string name = call.required("Syntax is <outfile> = rlas(<infile>])");
    tsmatds x = open_dataset(name);
    const bool by_label = labels_both(x.rdvn, x.mdvn);
    const std::vector<int> source = counterparts(x.nm(), x.mdvn, x.rdvn, by_label);
    // By position, matrix k needs a row k: 5 matrices with 3 rows are refused, naming matrix 4. By
    // label an unmatched matrix is no error, and its row stays missing.
    if (!by_label && x.nm() > x.nr())
        throw Refusal(fmt::format("ERROR: {} has {} matrices but only {} rows, so matrix {} has no row of its own.",
                                  name, x.nm(), x.nr(), x.nr() + 1));
    tsmat rows(x.nm(), x.nc());
    nafill(rows);
    rows.rdvn = x.mdvn;
    rows.cdvn = x.cdvn;
    for (const int k : x.matrices()) {
        // 0 marks a matrix whose label no row has; there is no row 0 to copy.
        if (source[k] != 0) std::ranges::copy(x.row(source[k]), rows.row(k).begin());
    }
    save_dataset(call.output, rows);
}

void AlgSymmetrize(Call& call) {
    if (call.peek().empty()) {
        call.log.put("Syntax is <outfile> = SYM(<infile>[max|min])");
        throw Refusal("Example: y = sym(orchard max)");
    }
    tsmatds x = call.open();
    const std::string rule = call.word();
    // An absent or unrecognized rule falls through to the union, which is also how "max" is
    // served.
    const symtype method = MatchKeywords(rule, "min|int")       ? symtype::sy_inter
                           : MatchKeywords(rule, "avg|mea|ave") ? symtype::sy_avg
                           : MatchKeywords(rule, "sum|tot")     ? symtype::sy_sum
                                                                : symtype::sy_union;
    transform_matrices(x, call.output, [method](tsmat& m) { symmetrize(m, method); });
}

void AlgDichotomize(Call& call) {
    if (call.peek().empty()) {
        call.log.put("Syntax is <outfile> = DICHOTOMIZE(<infile><operator><value>)");
        throw Refusal("Example: y = DICH(orchard92 le 3)");
    }
    tsmatds x = call.open();
    // The words are taken in order: dataset, operator, value. "orchard92 le 3" gives le and 3;
    // with neither operator nor value, cells are compared as greater than 0.
    const Comparison comparison = call.comparison().value_or(Comparison::greater);
    const Dichotomy rule{.comparison = comparison, .cutoff = call.number_or(0), .diagonal = DiagonalValue::zero};
    transform_matrices(x, call.output, [&rule](tsmat& m) { dichotomize(m, rule); });
}

}  // namespace kovalt::algebra
