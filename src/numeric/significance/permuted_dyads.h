#pragma once

#include <optional>
#include <vector>

#include "base/statistics.h"
#include "core/matrix.h"

namespace kovalt {

// Statistics of two networks on the same nodes, the second of them relabelled: under the permutation p, cell (i, j)
// of a is paired with cell (p[i], p[j]) of b.

struct DyadChoice {
    /// None of the cells above the diagonal.
    bool sym = false;
    /// Pairs with a missing cell are left out; otherwise it counts as the number 1E38.
    bool hasna = true;
    Diagonal diagonal = Diagonal::excluded;
};

/// Throws Error unless the matrices are square and of one size.
void check_same_nodes(const tmat& a, const tmat& b);

/// Calls visit(x, y) for the chosen pairs of cells, row by row.
template <class Visit>
void for_each_dyad(const tsmat& a, const tsmat& b, const tivec& p, DyadChoice choice, Visit visit) {
    for (int i = 1; i <= p.n(); ++i) {
        const auto row_a = a.row(i);
        const auto row_b = b.row(p[i]);
        const int last = choice.sym ? i : p.n();
        const int skipped = choice.diagonal == Diagonal::excluded ? i : 0;
        for (int j = 1; j <= last; ++j) {
            const float x = row_a[j - 1];
            const float y = row_b[p[j] - 1];
            if (j != skipped && !(choice.hasna && (is_missing(x) || is_missing(y)))) visit(x, y);
        }
    }
}

/// The moments and the correlation of the pairs, for a single permutation.
tcorrrec correlate_dyads(const tsmat& a, const tsmat& b, const tivec& p, DyadChoice choice);

/// The sum of the pairs' products, at one multiply-add a cell. It keeps its own copies of the matrices.
class PermutedCrossProduct {
public:
    /// The origins are subtracted from the cells first.
    PermutedCrossProduct(const tmat& a, const tmat& b, DyadChoice choice, double origin_a = 0, double origin_b = 0);

    /// When few cells of b are other than 0 and a is finite, a permutation costs those cells alone, with the same sums.
    double operator()(const tivec& p) const;

private:
    double over_stored_cells(const tivec& p) const;

    /// Zero in the cells that take no part. b_ is let go once its stored cells are listed.
    tdmat a_, b_;
    bool sym_;
    /// The columns and values of b's cells that are not 0, row after row; row i ends at b_ends_[i].
    std::vector<std::size_t> b_ends_;
    std::vector<int> b_columns_;
    std::vector<double> b_values_;
};

/// The correlation of the pairs, for many permutations. The matrices must outlive it.
class PermutedCorrelation {
public:
    PermutedCorrelation(const tsmat& a, const tsmat& b, DyadChoice choice);

    struct Result {
        /// Missing if there is no pair or no variance.
        double corr;
        double pairs;
    };
    Result operator()(const tivec& p) const;

private:
    Result from_sums(const tivec& p) const;

    const tsmat& a_;
    const tsmat& b_;
    DyadChoice choice_;
    tcorrrec observed_;
    /// Present when no permutation changes the means and variances.
    std::optional<PermutedCrossProduct> codeviation_;
};

}  // namespace kovalt
