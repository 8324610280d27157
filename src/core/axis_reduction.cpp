/*
 * Summarises matrix cells along the axes that are not kept. Both reduce overloads end in
 * reduce_levels, a single matrix as a stack of one. It gives each result cell an Entry, feeds the
 * valid cells to the Entry that entry_of picks, and then turns the entries into the result.
 * entry_of and the last loop must number the entries alike, and one Reduction has to serve an
 * Entry from add to result, as it decides what the fields mean.
 */
#include "core/axis_reduction.h"

#include <algorithm>
#include <cmath>

#include "base/moments.h"

namespace kovalt {
namespace {

/// The running summary of one entry.
class Entry {
public:
    void add(double x, Reduction reduction, bool single_sums) {
        ++count_;
        switch (reduction) {
            case Reduction::sum:
            // Rounding after each step keeps the sum in single precision: 16777216 plus 1 stays
            // 16777216 with single_sums, but gives 16777217 without.
            case Reduction::average: sum_ = single_sums ? static_cast<float>(sum_ + x) : sum_ + x; break;
            // The count, raised above, marks the first value, so the 0 that sum_ starts with does
            // not compete as an extreme.
            case Reduction::minimum: sum_ = count_ == 1 ? x : std::min(sum_, x); break;
            case Reduction::maximum: sum_ = count_ == 1 ? x : std::max(sum_, x); break;
            case Reduction::sum_of_squares: sum_ += x * x; break;
            case Reduction::stddev:
            case Reduction::variance: moments_.add(x); break;
        }
    }

    double result(Reduction reduction) const {
        // Tested before the count, as an empty sum is 0 and not missing.
        if (reduction == Reduction::sum || reduction == Reduction::sum_of_squares) return sum_;
        if (count_ == 0) return missing;
        if (reduction == Reduction::average) return sum_ / static_cast<double>(count_);
        if (reduction != Reduction::stddev && reduction != Reduction::variance) return sum_;
        // A variance below 0 would make the square root not-a-number.
        const double variance = std::max(moments_.variance(), 0.0);
        return reduction == Reduction::variance ? variance : std::sqrt(variance);
    }

private:
    double sum_ = 0;
    std::int64_t count_ = 0;
    Moments moments_;
};

struct Shape {
    int first = 1;
    int second = 1;
};

Shape result_shape(int nr, int nc, int nm, KeptAxes kept) {
    switch (kept) {
        case KeptAxes::none: return {};
        // The second side stays 1, so a single kept axis gives one column.
        case KeptAxes::rows: return {nr};
        case KeptAxes::columns: return {nc};
        case KeptAxes::matrices: return {nm};
        case KeptAxes::rows_and_columns: return {nr, nc};
        case KeptAxes::rows_and_matrices: return {nr, nm};
        case KeptAxes::columns_and_matrices: return {nc, nm};
    }
    return {};
}

/// Where cell (k, i, j) goes in the result, from 0.
std::size_t entry_of(KeptAxes kept, const Shape& shape, int k, int i, int j) {
    // Row by row: with rows and 3 matrices kept, row 2 of matrix 3 goes to 1 * 3 + 2 = 5.
    const auto at = [&](int a, int b) { return static_cast<std::size_t>(a - 1) * shape.second + (b - 1); };
    switch (kept) {
        case KeptAxes::none: return 0;
        case KeptAxes::rows: return i - 1;
        case KeptAxes::columns: return j - 1;
        case KeptAxes::matrices: return k - 1;
        case KeptAxes::rows_and_columns: return at(i, j);
        case KeptAxes::rows_and_matrices: return at(i, k);
        case KeptAxes::columns_and_matrices: return at(j, k);
    }
    return 0;
}

/// The matrices all have nr rows and nc columns.
tdmat reduce_levels(std::span<const tsmat> levels, int nr, int nc, KeptAxes kept, Reduction reduction,
                    Diagonal diagonal) {
    const Shape shape = result_shape(nr, nc, static_cast<int>(levels.size()), kept);
    std::vector<Entry> entries(static_cast<std::size_t>(shape.first) * shape.second);
    const bool skip_diagonal = diagonal == Diagonal::excluded && nr == nc;
    // Results that are matrices keep their running sums in single cells.
    const bool single_sums = kept == KeptAxes::rows_and_columns || kept == KeptAxes::rows_and_matrices ||
                             kept == KeptAxes::columns_and_matrices;
    for (int k = 1; k <= std::ssize(levels); ++k) {
        const tsmat& m = levels[k - 1];
        for (int i = 1; i <= m.nr(); ++i) {
            const auto row = m.row(i);
            for (int j = 1; j <= m.nc(); ++j) {
                const double x = row[j - 1];
                // The negated test also drops not-a-number, which is_missing would let through.
                if ((skip_diagonal && i == j) || !(x < 1e37)) continue;
                entries[entry_of(kept, shape, k, i, j)].add(x, reduction, single_sums);
            }
        }
    }
    tdmat result(shape.first, shape.second);
    for (int a = 1; a <= shape.first; ++a) {
        for (int b = 1; b <= shape.second; ++b) {
            // No cell was added to these entries, so a mean or an extreme would come out as
            // missing here; skipping them leaves 0.
            if (skip_diagonal && kept == KeptAxes::rows_and_columns && a == b) continue;
            result(a, b) = entries[static_cast<std::size_t>(a - 1) * shape.second + (b - 1)].result(reduction);
        }
    }
    return result;
}

}  // namespace

tdmat reduce(const tsmat3& stack, KeptAxes kept, Reduction reduction, Diagonal diagonal) {
    return reduce_levels(stack.levels(), stack.nr(), stack.nc(), kept, reduction, diagonal);
}

tdmat reduce(const tsmat& m, KeptAxes kept, Reduction reduction, Diagonal diagonal) {
    // The caller's matrix is viewed as the only level, without a copy.
    return reduce_levels({&m, 1}, m.nr(), m.nc(), kept, reduction, diagonal);
}

}  // namespace kovalt
