#pragma once

#include <span>

#include "core/matrix.h"

namespace kovalt {

/// What a two-mode block image holds for a row and a column of classes 1 or 2.
enum class TwoModeIdeal {
    /// 1 for a core row and a core column, 0 for two periphery ones; a mixed pair has no ideal and drops out.
    core_periphery,
    /// 1 for a row and a column of one faction, 0 otherwise.
    factions,
};

/// The fitness of a pair of partitions of the rows and columns of a matrix without missing cells: the correlation r of
/// the cells with the ideal, at least 0. A partition with fewer than 3 rows, or columns, on either side, or an
/// undefined r, gives 0. The running moments walk the cells in row order, as their last bits depend on it. O(rows x
/// columns).
class TwoModeFitness {
public:
    TwoModeFitness(const tsmat& data, TwoModeIdeal ideal) : data_(data), ideal_(ideal) {}

    /// The row classes, then the column classes.
    double operator()(std::span<const int> genes) const;

private:
    const tsmat& data_;
    TwoModeIdeal ideal_;
};

/// The start of a search: the half of the rows (rounded down) with the largest sums, ranked by the Shell sort, in
/// class 1 and the others in 2; the same for the columns. Every cell counts. Rows first, then columns.
[[nodiscard]] tivec marginal_split(const tsmat& data);

}  // namespace kovalt
