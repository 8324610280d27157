/*
 * Fits least squares regressions with an intercept from running sums, so that no case has to be
 * read again. Cases enter RegressionSums through add or, for matrices held as stored cells,
 * through sum_stored_cells; codeviation then turns the sums into sums about the means, on which
 * the fits rest. NormalEquations factors the independents' part on construction, and solve brings
 * in the dependent. Coefficients keep the variables' numbering from 1, with the intercept at the
 * dependent's index. At least one case must be in before mean or codeviation, which divide by
 * cases_.
 */
#include "analysis/hypotheses/regression/normal_equations.h"

#include <algorithm>
#include <cmath>

#include "numeric/linear/row_operations.h"

namespace kovalt {

RegressionSums::RegressionSums(int independents)
    : origins_(independents + 1),
      sums_(independents + 1),
      products_(independents + 1, independents + 1),
      latest_(independents + 1) {}

void RegressionSums::add(std::span<const float> values) {
    if (cases_++ == 0) std::ranges::copy(values, origins_.begin());
    for (int v = 1; v <= dependent(); ++v) {
        const double value = latest_[v] = values[v - 1] - origins_[v];
        sums_[v] += value;
        // Row v needs the deviations of variables 1 to v, which latest_ holds by now because v
        // runs upwards.
        add_multiple(products_.row(v), value, std::span(latest_).first(v));
    }
}

double RegressionSums::codeviation(int v, int w) const {
    // The origins cancel out: 5, 7, 9 measured from 5 have the sum 6 and the squares' sum 20, and
    // 20 - 6 * 6 / 3 = 8, the same as about their mean of 7.
    return products_(std::max(v, w), std::min(v, w)) - sums_[v] * sums_[w] / static_cast<double>(cases_);
}

tdmat RegressionSums::independent_codeviations() const {
    const int p = independents();
    tdmat codeviations(p, p);
    for (int v = 1; v <= p; ++v) {
        for (int w = 1; w <= p; ++w) codeviations(v, w) = codeviation(v, w);
    }
    return codeviations;
}

// Rounding can leave a tiny negative codeviation, whose root would be NaN.
double RegressionSums::spread(int v) const { return std::sqrt(std::max(codeviation(v, v), 0.0)); }

NormalEquations::NormalEquations(const RegressionSums& sums) : solver_(sums.independent_codeviations()) {}

RegressionFit NormalEquations::solve(const RegressionSums& sums) const {
    const int y = sums.dependent();
    tevec with_dependent(sums.independents());
    for (int l = 1; l < y; ++l) with_dependent[l] = sums.codeviation(l, y);

    tevec b = solver_.solve(with_dependent);
    const double explained = dot(b, with_dependent);
    // The intercept becomes entry y, so the dot product is taken before b grows. An independent 0,
    // 1, 2 and a dependent 1, 3, 5 give the slope 4 / 2 = 2 and the intercept 3 - 2 * 1 = 1.
    b.append(sums.mean(y));
    for (int l = 1; l < y; ++l) b[y] -= b[l] * sums.mean(l);

    const double total = sums.codeviation(y, y);
    return {total > 0 ? std::min(explained / total, 1.0) : missing, std::move(b)};
}

void give_constants_to_intercept(tevec& coefficients, const RegressionSums& sums) {
    const int intercept = sums.dependent();
    for (int l = 1; l < intercept; ++l) {
        if (sums.spread(l) == 0) coefficients[intercept] += coefficients[l] * sums.mean(l), coefficients[l] = 0;
    }
}

RegressionSums sum_stored_cells(const std::vector<const StoredCells*>& cells, int n, Diagonal diagonal) {
    const std::size_t variables = cells.size();
    RegressionSums sums(static_cast<int>(variables) - 1);
    const bool excluded = diagonal == Diagonal::excluded;
    const int first_column = excluded ? 2 : 1;
    if (n < first_column) return sums;
    const auto zero_first = [&](const StoredCells* c) {
        const std::span<const int> first_row = std::span(c->columns).first(c->ends[1]);
        return std::ranges::find(first_row, first_column) == first_row.end();
    };
    const bool skip_zeros = std::ranges::all_of(cells, zero_first);

    std::vector<std::size_t> at(variables);
    std::vector<float> values(variables);
    // Added to the sums only after add_each returns: add_each_of works on its own copy of cases_
    // and writes it back at the end, over anything counted meanwhile.
    std::int64_t skipped = 0;
    sums.add_each([&](auto add) {
        const auto zero = [](std::size_t) { return 0.0F; };
        // The first case, which makes every origin 0.
        if (skip_zeros) add(zero);
        for (int i = 1; i <= n; ++i) {
            for (std::size_t v = 0; v < variables; ++v) at[v] = cells[v]->ends[i - 1];
            int next = 1;
            // The cells from next up to column, which no matrix stores.
            const auto zeros_before = [&](int column) {
                // The diagonal is taken off only if it lies in the gap: in row 3, from next = 2 up
                // to column = 6, the cells are 2, 4 and 5, so 3.
                const int count = column - next - (excluded && next <= i && i < column ? 1 : 0);
                if (skip_zeros) {
                    skipped += count;
                } else {
                    add(zero, count);
                }
            };
            while (true) {
                int column = n + 1;
                for (std::size_t v = 0; v < variables; ++v) {
                    if (at[v] < cells[v]->ends[i]) column = std::min(column, cells[v]->columns[at[v]]);
                }
                zeros_before(column);
                if (column > n) break;
                next = column + 1;
                for (std::size_t v = 0; v < variables; ++v) {
                    const bool stored = at[v] < cells[v]->ends[i] && cells[v]->columns[at[v]] == column;
                    // The position moves on even for a diagonal cell that is then left out;
                    // otherwise the same column would be found again without end.
                    values[v] = stored ? cells[v]->values[at[v]++] : 0.0F;
                }
                if (!(excluded && column == i)) add([&](std::size_t v) { return values[v]; });
            }
        }
    });
    // The first case was among those counted.
    if (skip_zeros) sums.add_zero_cases(skipped - 1);
    return sums;
}

tevec standardized_coefficients(const RegressionFit& fit, const RegressionSums& sums) {
    const int y = sums.dependent();
    tevec standardized(y);
    // A constant dependent ends the loop at once, before any division by its spread.
    for (int l = 1; l < y && sums.spread(y) > 0; ++l) {
        standardized[l] = fit.coefficients[l] * sums.spread(l) / sums.spread(y);
    }
    return standardized;
}

}  // namespace kovalt
