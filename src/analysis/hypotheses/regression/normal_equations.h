#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/repeated_sum.h"
#include "core/matrix.h"
#include "numeric/regression/scaled_least_squares.h"
#include "numeric/significance/permuted_dyads.h"

namespace kovalt {

// Least squares with an intercept for the QAP regressions, which fit a great many cases again and again.

/// All that a regression needs of its cases. Variables 1..independents() are the independents; the dependent follows.
///
/// Values are measured from those of the first case: distance from zero then costs no digits, the sums of whole numbers
/// stay exact, and a constant has no spread at all.
class RegressionSums {
public:
    explicit RegressionSums(int independents);

    /// A value for each variable, none of them missing.
    void add(std::span<const float> values);
    /// Calls visit(add) for the many cases of a network, where add(value_of) adds the case whose variable v (from 0)
    /// has the float value_of(v), as add(values) would: with up to four variables the sums stay in registers
    /// meanwhile, and each takes the same terms in the same order. add(value_of, count) adds count such cases, as
    /// as many calls would.
    template <class Visit>
    void add_each(Visit visit) {
        switch (dependent()) {
            case 1: add_each_of<1>(visit); break;
            case 2: add_each_of<2>(visit); break;
            case 3: add_each_of<3>(visit); break;
            case 4: add_each_of<4>(visit); break;
            default: {
                std::vector<float> values(sums_.n());
                visit([&](auto value_of, std::int64_t count = 1) {
                    for (std::size_t v = 0; v < values.size(); ++v) values[v] = value_of(v);
                    for (std::int64_t c = 0; c < count; ++c) add(values);
                });
            }
        }
    }
    /// Counts cases whose every variable is 0, after a first case that was all 0: measured from it, each adds only
    /// zeros, which change no sum, so that skipping them leaves the sums of add to the bit.
    void add_zero_cases(std::int64_t count) { cases_ += count; }
    /// Replaces the sum of the products of an independent and the dependent, both measured from their origins. That is
    /// all that changes when the same dependent values are dealt to the cases in another order.
    void set_cross_product(int independent, double sum) { products_(dependent(), independent) = sum; }

    int independents() const { return dependent() - 1; }
    int dependent() const { return sums_.n(); }
    std::int64_t cases() const { return cases_; }

    double origin(int v) const { return origins_[v]; }
    double mean(int v) const { return origins_[v] + sums_[v] / static_cast<double>(cases_); }
    /// The sum of the products of the deviations from the means.
    double codeviation(int v, int w) const;
    /// Of each pair of independents.
    tdmat independent_codeviations() const;
    /// The root of the sum of the squared deviations.
    double spread(int v) const;

private:
    template <int y, class Visit>
    void add_each_of(Visit visit) {
        std::array<double, y> origins{}, sums{};
        std::array<double, y*(y + 1) / 2> products{};
        for (int v = 0, at = 0; v < y; ++v) {
            origins[v] = origins_.data()[v];
            sums[v] = sums_.data()[v];
            for (int w = 0; w <= v; ++w) products[at++] = products_(v + 1, w + 1);
        }
        std::int64_t cases = cases_;
        const auto add_case = [&](auto value_of) {
            if (cases++ == 0) {
                for (int v = 0; v < y; ++v) origins[v] = value_of(v);
            }
            // Each deviation is worked out again where it is needed rather than stored, which would cost more.
            const auto deviation = [&](int v) { return static_cast<float>(value_of(v)) - origins[v]; };
            for (int v = 0, at = 0; v < y; ++v) {
                const double value = deviation(v);
                sums[v] += value;
                for (int w = 0; w <= v; ++w) products[at++] += value * deviation(w);
            }
        };
        visit([&](auto value_of, std::int64_t count = 1) {
            if (count <= 0) return;
            if (cases == 0 || count == 1) add_case(value_of), --count;
            if (count == 0) return;
            // The same terms again and again, each sum taking them as the additions one by one would.
            cases += count;
            const auto deviation = [&](int v) { return static_cast<float>(value_of(v)) - origins[v]; };
            for (int v = 0, at = 0; v < y; ++v) {
                const double value = deviation(v);
                sums[v] = add_repeatedly(sums[v], value, count);
                for (int w = 0; w <= v; ++w, ++at)
                    products[at] = add_repeatedly(products[at], value * deviation(w), count);
            }
        });
        cases_ = cases;
        for (int v = 0, at = 0; v < y; ++v) {
            origins_.data()[v] = origins[v];
            sums_.data()[v] = sums[v];
            for (int w = 0; w <= v; ++w) products_(v + 1, w + 1) = products[at++];
        }
    }

    std::int64_t cases_ = 0;
    tdvec origins_;
    tdvec sums_;
    /// On and below the diagonal.
    tdmat products_;
    tdvec latest_;
};

struct RegressionFit {
    /// Between 0 and 1; missing if the dependent is constant.
    double rsquare = missing;
    /// The intercept comes last.
    tevec coefficients;
};

/// X'X of the independents about their means, factored by ScaledLeastSquares: an independent that those taken before it
/// determine is dropped, whatever its units, and of the solutions that remain the shortest in units of the
/// independents' spreads is given, so that collinear independents share their coefficient. A constant independent gets
/// 0, and the intercept its part.
class NormalEquations {
public:
    /// O(independents^3).
    explicit NormalEquations(const RegressionSums& sums);

    /// For sums over the same values of the independents. O(independents^2).
    [[nodiscard]] RegressionFit solve(const RegressionSums& sums) const;

private:
    ScaledLeastSquares solver_;
};

/// A constant independent cannot be told from the intercept, which takes its part: coefficients for the sums'
/// variables, the intercept last, change so that each constant independent's is 0 and the predictions stay as they
/// were.
void give_constants_to_intercept(tevec& coefficients, const RegressionSums& sums);

[[nodiscard]] inline RegressionFit SolveRegressionNormalEquations(const RegressionSums& sums) {
    return NormalEquations(sums).solve(sums);
}

/// The sums of add over the cells of n x n matrices, row by row, a case taking cell (i, j) of each matrix in turn and
/// an excluded diagonal left out, from the matrices' stored cells. The cells that no matrix stores are all 0 and are
/// not read; where the first case is all 0 as well, they add nothing and are only counted. No cell may be missing.
[[nodiscard]] RegressionSums sum_stored_cells(const std::vector<const StoredCells*>& cells, int n, Diagonal diagonal);

/// In standard deviations of their independent and of the dependent; 0 for the intercept and if the latter is constant.
[[nodiscard]] tevec standardized_coefficients(const RegressionFit& fit, const RegressionSums& sums);

}  // namespace kovalt
