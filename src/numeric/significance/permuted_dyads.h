#pragma once

#include <cstdint>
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

/// The sums of the pairs of one arrangement, in the order of for_each_dyad; a pair that the choice keeps counts even
/// with a missing cell. Sums is any of the sums of `pair_sums.h`.
template <class Sums>
Sums dyad_sums(const tsmat& a, const tsmat& b, const tivec& p, DyadChoice choice) {
    Sums sums;
    for_each_dyad(a, b, p, choice, [&](double x, double y) { sums.template add<false>(x, y); });
    return sums;
}

/// The moments and the correlation of the pairs, for a single permutation.
tcorrrec correlate_dyads(const tsmat& a, const tsmat& b, const tivec& p, DyadChoice choice);

/// The cells of a matrix that are not 0, missing ones included, row by row in column order. Listed once, the ties of a
/// network serve every sum that needs them.
struct StoredCells {
    /// Row i ends at ends[i].
    std::vector<std::size_t> ends;
    std::vector<int> columns;
    std::vector<float> values;
    /// What the cells that are not listed hold: 0 in the lists that `of` makes, which are all that the regressions'
    /// observed sums take. A cross-product and correlate_with_each take lists around any background, such as the
    /// cells of a prediction that depart from its intercept.
    float background = 0;

    /// Nothing if more than one cell in eight is listed.
    static std::optional<StoredCells> of(const tsmat& m);

    /// Row i of the n x n matrix that they describe, into `row` (n cells).
    void set_out_row(int i, std::span<float> row) const;
    /// That matrix.
    tsmat set_out(int n) const;
};

/// correlate_dyads of a with each of the others as they stand, to the bit, in one pass: the running moments of a's
/// cells, which every pair shares where no cell is missing, are worked out once. An other that has no cells of its own
/// is described by its listed cells, listed[k].
std::vector<tcorrrec> correlate_with_each(const tsmat& a, const std::vector<const tsmat*>& others, DyadChoice choice,
                                          const std::vector<const StoredCells*>& listed = {});

/// The sum of the pairs' products, the cells of a measured from origin_a and those of b from origin_b; a cell that
/// takes no part counts as 0.
///
/// Most networks are sparse: most cells of each matrix hold one value, its background (0 for a network, another
/// value for a network measured from its mean or for a prediction with an intercept). When at most one cell in eight
/// of each departs from its background and all are finite, a permutation costs O(n + the departing cells of both):
/// with both backgrounds 0 the sum is that of every cell, to the bit; otherwise it is the same sum taken apart
/// around the backgrounds, equal up to rounding. When only b is sparse around 0 and a is finite, a permutation costs
/// O(n + b's stored cells x log), again to the bit. Otherwise it costs one multiply-add a cell, over copies in double.
/// Finding out costs a pass over the cells of each matrix, and a second where 0 is not what most cells hold; a matrix
/// whose stored cells are given costs only those; such a matrix may have no cells of its own, and is set out only where
/// every cell is needed.
class PermutedCrossProduct {
public:
    PermutedCrossProduct(const tmat& a, const tmat& b, DyadChoice choice, double origin_a = 0, double origin_b = 0,
                         const StoredCells* a_cells = nullptr, const StoredCells* b_cells = nullptr);

    double operator()(const tivec& p) const;

    /// Whether a permutation costs the stored cells rather than every cell.
    bool costs_ties() const { return a_departures_.has_value() || !b_ends_.empty(); }

private:
    /// The cells of one matrix that depart from its background, row by row in column order; row i ends at ends[i].
    struct Departures {
        double background = 0;
        std::vector<std::size_t> ends;
        std::vector<int> columns;
        /// Less the background, and their sum.
        std::vector<double> values;
        double total = 0;
        /// In place of columns and values where each departure is exactly a value in single precision less the
        /// background: the columns and those values, half the memory to read.
        std::vector<std::pair<int, float>> packed;
    };

    static std::optional<Departures> departures_of(const tmat& m, DyadChoice choice, double origin, bool lower_only);
    /// departures_of, from the stored cells where they are given.
    static std::optional<Departures> departures_of(const tmat& m, const StoredCells* cells, DyadChoice choice,
                                                   double origin, bool lower_only);
    /// Takes the values from the background and sums them.
    static void measure_from(Departures& departures, double background);
    /// Packs the departures where they fit.
    static void pack(Departures& departures);
    double over_stored_cells(const tivec& p) const;
    double over_departures(const tivec& p) const;
    template <class Cell>
    double sum_departures(const tivec& p, std::vector<Cell>& spread) const;

    /// Zero in the cells that take no part. Both are let go when the departures serve.
    tdmat a_, b_;
    bool sym_;
    /// The columns and values of b's cells that are not 0, row after row; row i ends at b_ends_[i].
    std::vector<std::size_t> b_ends_;
    std::vector<int> b_columns_;
    std::vector<double> b_values_;
    /// When both are sparse: a's within the chosen cells, b's everywhere.
    std::optional<Departures> a_departures_, b_departures_;
    /// Whether each of b's departures is 1.
    bool b_unit_ = false;
    /// A row of b spread out for over_departures, each cell stamped with the last row to write it; kept between
    /// permutations, so that it is never cleared. Where each departure is 1, the stamp alone; where they are packed,
    /// their values in single precision; otherwise as they are.
    struct Stamp {
        std::uint32_t stamp = 0;
    };
    struct PackedSlot {
        float value = 0;
        std::uint32_t stamp = 0;
    };
    struct Slot {
        double value = 0;
        std::uint32_t stamp = 0;
    };
    mutable std::vector<Stamp> stamps_;
    mutable std::vector<PackedSlot> packed_spread_;
    mutable std::vector<Slot> spread_;
    mutable std::uint32_t stamp_ = 0;
    /// The chosen cells.
    double cells_ = 0;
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
