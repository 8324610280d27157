#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// The dyads of two networks cross-classified by their values, and the table's statistics tested by relabelling the
// nodes of the second network.

/// Counts, a row for each category of x and a column for each of y, with the category values; a missing category
/// (1E38) comes last.
struct CrossTable {
    timat counts;
    tsvec row_values, column_values;
};

struct CrossTabStatistics {
    double chisq = 0;
    /// The product-moment correlation of the category values, weighted by the counts.
    double correlation = missing;
    double jaccard = missing;
    /// The share of the dyads with a positive x that have a positive y, and the converse.
    double entail_xy = missing;
    double entail_yx = missing;
};

/// A missing last row or column counts in the totals from which the expected counts come, and nowhere else. An
/// expected count of 1E-4 or less takes no part in chi-square. Positive category values are ties. O(cells of the
/// table).
[[nodiscard]] CrossTabStatistics crosstab_statistics(const timat& counts, const tsvec& row_values,
                                                     const tsvec& column_values);
[[nodiscard]] inline CrossTabStatistics crosstab_statistics(const CrossTable& table) {
    return crosstab_statistics(table.counts, table.row_values, table.column_values);
}

/// The cells that take part: below the diagonal for symmetric data, else all off the diagonal.
struct CrossTabChoice {
    bool sym = false;
    /// A missing value forms a category of its own; otherwise a dyad missing in either network is left out.
    bool naok = true;
};

/// The observed table and its QAP test. x stays and y is relabelled: cell (i, j) of x meets (p[i], p[j]) of y.
class RelationalCrossTab {
public:
    /// Square matrices of one size.
    RelationalCrossTab(const tsmat& x, const tsmat& y, CrossTabChoice choice);

    const CrossTable& observed() const { return observed_; }

    /// Rows "Chi-Square", "Correlation", "Jaccard", "EntailXY", "EntailYX"; columns "Obs Value", "Significance",
    /// "Average", "Std Dev", "Minimum", "Maximum", "Prop >= Obs", "Prop <= Obs". Each proportion is (count + 1) /
    /// (counted + 1) in single precision, a tie counting in both tails; a permutation for which a statistic is
    /// undefined is not counted for it, and an undefined observed statistic has no significance or proportions.
    /// Draws in-place shuffles (swap_each_with_later) from the generator, which it seeds with `seed`. Each cell is
    /// coded once, so a permutation costs a table look-up a cell.
    [[nodiscard]] tsmat test(int permutations, int seed, SystemGenerator& generator = system_generator) const;

private:
    /// The counts of the relabelled y.
    void count(const tivec& p, timat& counts) const;

    int n_;
    bool sym_;
    /// For each cell that takes part, its row category in the table; -1 for a cell that is left out.
    std::vector<int> x_codes_;
    /// For each cell of y, its column category; -1 for one that is left out.
    std::vector<int> y_codes_;
    CrossTable observed_;
    /// Four tables of counts in turn, and a spare bin in each for the dyads left out.
    mutable std::vector<int> bins_;
};

}  // namespace kovalt
