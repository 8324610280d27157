#pragma once

#include <span>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

// The two half-steps of iterative proportional fitting, which scales the rows of a matrix and then its columns until
// both margins meet their targets ("On a least squares adjustment of a sampled frequency table when the expected
// marginal totals are known", Annals of Mathematical Statistics 11, 1940). Each caller keeps its own loop, tests and
// stopping rule. Missing cells are left out of every sum and stay missing. O(cells) each.

/// How a margin's sums are accumulated.
enum class SumPrecision {
    /// Each partial sum rounded to a float, as a single-precision accumulator gives it.
    single,
    double_,
};

// An excluded diagonal (cells (i, i) of a square matrix) takes no part in the sums and is never scaled.

[[nodiscard]] std::vector<double> row_sums(const tsmat& m, SumPrecision precision,
                                           Diagonal diagonal = Diagonal::included);
[[nodiscard]] std::vector<double> column_sums(const tsmat& m, SumPrecision precision,
                                              Diagonal diagonal = Diagonal::included);

/// Factor target / sum for each line whose sum the caller's test takes for a number to divide by, else 1.
template <class Scalable>
[[nodiscard]] std::vector<double> scaling_factors(std::span<const double> sums, std::span<const double> targets,
                                                  Scalable scalable) {
    std::vector<double> factors(sums.size(), 1.0);
    for (std::size_t k = 0; k < sums.size(); ++k) {
        if (scalable(sums[k])) factors[k] = targets[k] / sums[k];
    }
    return factors;
}

/// Multiplies each cell of row i (or column j) by factor i - 1 (or j - 1); each product is rounded to a float.
void scale_rows(tsmat& m, std::span<const double> factors, Diagonal diagonal = Diagonal::included);
void scale_columns(tsmat& m, std::span<const double> factors, Diagonal diagonal = Diagonal::included);

/// Whether every sum lies within `tolerance` of its target; `inclusive` lets a difference of exactly the tolerance
/// pass.
[[nodiscard]] bool sums_meet(std::span<const double> sums, std::span<const double> targets, double tolerance,
                             bool inclusive);

}  // namespace kovalt
