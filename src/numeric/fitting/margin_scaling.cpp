/*
 * Sums and scales the lines of a matrix for margin fitting. Sums and scalings share one traversal,
 * so a scaling touches just the cells that its sum counted, provided that the caller passes the
 * same diagonal setting to both. Matrix rows count from 1, but sums and factors from 0.
 */
#include "numeric/fitting/margin_scaling.h"

#include <cmath>

namespace kovalt {
namespace {

// In single precision 16777216 + 1 stays 16777216, while the double sum reaches 16777217.
double add(double sum, float cell, SumPrecision precision) {
    return precision == SumPrecision::single ? static_cast<float>(static_cast<float>(sum) + cell) : sum + cell;
}

/// Calls visit(i, j, cell) for each present cell in row order, an excluded diagonal left out.
template <class Matrix, class Visit>
void for_each_counted(Matrix& m, Diagonal diagonal, Visit visit) {
    // In a rectangular matrix the cells (i, i) are counted even if the diagonal is excluded.
    const bool skips_diagonal = diagonal == Diagonal::excluded && m.IsSquare();
    for (int i = 1; i <= m.nr(); ++i) {
        const auto row = m.row(i);
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (is_missing(row[j]) || (skips_diagonal && static_cast<int>(j) + 1 == i)) continue;
            // The cell is passed by reference, which lets the scaling visitors change it in place.
            visit(i - 1, j, row[j]);
        }
    }
}

}  // namespace

std::vector<double> row_sums(const tsmat& m, SumPrecision precision, Diagonal diagonal) {
    std::vector<double> sums(m.nr());
    for_each_counted(m, diagonal, [&](int i, std::size_t, float cell) { sums[i] = add(sums[i], cell, precision); });
    return sums;
}

std::vector<double> column_sums(const tsmat& m, SumPrecision precision, Diagonal diagonal) {
    std::vector<double> sums(m.nc());
    for_each_counted(m, diagonal, [&](int, std::size_t j, float cell) { sums[j] = add(sums[j], cell, precision); });
    return sums;
}

void scale_rows(tsmat& m, std::span<const double> factors, Diagonal diagonal) {
    for_each_counted(m, diagonal,
                     [&](int i, std::size_t, float& cell) { cell = static_cast<float>(cell * factors[i]); });
}

void scale_columns(tsmat& m, std::span<const double> factors, Diagonal diagonal) {
    for_each_counted(m, diagonal,
                     [&](int, std::size_t j, float& cell) { cell = static_cast<float>(cell * factors[j]); });
}

bool sums_meet(std::span<const double> sums, std::span<const double> targets, double tolerance, bool inclusive) {
    for (std::size_t k = 0; k < sums.size(); ++k) {
        const double difference = std::abs(sums[k] - targets[k]);
        // With a tolerance of 0.5, a sum of 1.5 meets a target of 1 only if inclusive.
        if (inclusive ? difference > tolerance : difference >= tolerance) return false;
    }
    return true;
}

}  // namespace kovalt
