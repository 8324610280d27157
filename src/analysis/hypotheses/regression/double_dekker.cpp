#include "analysis/hypotheses/regression/double_dekker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "analysis/hypotheses/regression/collinearity.h"
#include "analysis/hypotheses/regression/normal_equations.h"
#include "base/number_text.h"
#include "base/random.h"
#include "base/repeated_sum.h"
#include "core/vector_edits.h"
#include "numeric/regression/least_squares.h"
#include "numeric/regression/scaled_least_squares.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/permuted_dyads.h"
#include "numeric/significance/qap.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double negligible = 1e-7;
/// Statistics that agree to this share of their scale differ by rounding alone.
constexpr double tie_precision = 1e-10;
/// The cells of a variable's lists, measured as they stand, with the diagonal left out as 0.
constexpr DyadChoice listed_choice{.hasna = false};

/// The cells off the diagonal where neither the dependent nor any independent is missing.
tbmat complete_cells(const DekkerModel& model, DekkerResults& results) {
    const int n = model.dependent.nr();
    tbmat complete(n, n, 1);
    for (int i = 1; i <= n; ++i) {
        complete(i, i) = 0;
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            for (const tsmat& x : model.independents) {
                if (x.isna(i, j)) complete(i, j) = 0, ++results.missing_independent_cells;
            }
            if (model.dependent.isna(i, j)) complete(i, j) = 0, ++results.missing_dependent_cells;
        }
    }
    return complete;
}

/// Adds x x' below the diagonal of `lower` and y x to `with_target` for each case, in the order of the cases, where
/// each_case calls visit(y, x) with x(p) the value of column p (from 0). For a `width` of up to four the sums stay in
/// registers meanwhile; 0 stands for any width.
template <int width, class EachCase>
void sum_products(EachCase each_case, tdmat& lower, tevec& with_target) {
    if constexpr (width == 0) {
        each_case([&](double y, auto x) {
            for (int p = 1; p <= lower.nr(); ++p) {
                for (int q = 1; q <= p; ++q) lower(p, q) += x(p - 1) * x(q - 1);
                with_target[p] += y * x(p - 1);
            }
        });
    } else {
        std::array<double, width*(width + 1) / 2> products{};
        std::array<double, width> targets{};
        each_case([&](double y, auto x) {
            for (int p = 0, at = 0; p < width; ++p) {
                for (int q = 0; q <= p; ++q) products[at++] += x(p) * x(q);
                targets[p] += y * x(p);
            }
        });
        for (int p = 0, at = 0; p < width; ++p) {
            for (int q = 0; q <= p; ++q) lower(p + 1, q + 1) = products[at++];
            with_target[p + 1] = targets[p];
        }
    }
}

/// Which of the independents of the sums but `left_out` (from 1; 0 for none) are constant over the cases, and then the
/// intercept, which is: the columns of a fit of fit_cells or fit_ties.
std::vector<bool> constant_columns_of(const RegressionSums& sums, int left_out = 0) {
    std::vector<bool> constant;
    for (int l = 1; l <= sums.independents(); ++l) {
        if (l != left_out) constant.push_back(sums.spread(l) == 0);
    }
    constant.push_back(true);
    return constant;
}

/// One regression of `target` on the columns and an intercept, over the complete cells row by row, as OlsRegression
/// fits a table of the cases (the cross-products summed in double and solved by ScaledLeastSquares, R-square from the
/// residuals), without making the table.
OlsFit fit_cells(const std::vector<const tsmat*>& columns, const tsmat& target, const tbmat& complete,
                 std::int64_t cases, const std::vector<bool>& constant) {
    const int n = target.nr();
    const int width = static_cast<int>(columns.size()) + 1;
    std::vector<std::span<const float>> rows;
    const auto each_case = [&](auto visit) {
        for (int i = 1; i <= n; ++i) {
            const std::span<const std::uint8_t> complete_row = complete.row(i);
            const std::span<const float> target_row = target.row(i);
            rows.clear();
            for (const tsmat* column : columns) rows.push_back(column->row(i));
            for (int j = 0; j < n; ++j) {
                if (complete_row[j] == 0) continue;
                const auto x = [&](int l) { return l + 1 < width ? double{rows[l][j]} : 1.0; };
                visit(static_cast<double>(target_row[j]), x);
            }
        }
    };
    tdmat lower(width, width);
    tevec with_target(width);
    switch (width) {
        case 1: sum_products<1>(each_case, lower, with_target); break;
        case 2: sum_products<2>(each_case, lower, with_target); break;
        case 3: sum_products<3>(each_case, lower, with_target); break;
        case 4: sum_products<4>(each_case, lower, with_target); break;
        default: sum_products<0>(each_case, lower, with_target);
    }
    for (int p = 1; p <= width; ++p) {
        for (int q = 1; q < p; ++q) lower(q, p) = lower(p, q);
    }
    OlsFit fit{.coefficients = ScaledLeastSquares(lower, width, constant).solve(with_target)};

    double errors = 0, first = 0, sum = 0, squares = 0;
    bool started = false;
    each_case([&](double y, auto x) {
        double fitted = 0;
        for (int l = 1; l <= width; ++l) fitted += x(l - 1) * fit.coefficients[l];
        errors += (y - fitted) * (y - fitted);
        if (!started) first = y, started = true;
        sum += y - first;
        squares += (y - first) * (y - first);
    });
    const double total = cases > 0 ? squares - sum * sum / static_cast<double>(cases) : 0;
    if (total > 0) fit.rsquare = 1 - errors / total;
    return fit;
}

double fitted_value(const std::vector<const tsmat*>& columns, const tevec& b, int i, int j) {
    double sum = b[b.n()];
    for (int l = 1; l < b.n(); ++l) sum += b[l] * (*columns[l - 1])(i, j);
    return sum;
}

/// A coefficient and its variance, from the codeviations of the independents and, last, the dependent.
struct CoefficientFit {
    double b = 0;
    /// Missing where the coefficient has no variance.
    double variance = missing;
};

/// Sweeps every other independent and then k ("A tutorial on the SWEEP operator", The American Statistician 33,
/// 1979); a column that those swept before determine is left out, and the residual's degrees of freedom count only
/// those swept.
CoefficientFit sweep_for(tdmat a, int k, std::int64_t cases) {
    const int y = a.nr();
    tevec own(y);
    for (int j = 1; j <= y; ++j) own[j] = a(j, j);
    const auto sweep = [&](int j) {
        const double d = a(j, j);
        if (!(own[j] > 0 && d > determined_share * own[j])) return false;
        for (int i = 1; i <= y; ++i) {
            if (i == j) continue;
            const double factor = a(i, j) / d;
            for (int l = 1; l <= y; ++l) {
                if (l != j) a(i, l) -= factor * a(j, l);
            }
        }
        for (int i = 1; i <= y; ++i) {
            if (i != j) a(i, j) /= d, a(j, i) /= d;
        }
        a(j, j) = -1 / d;
        return true;
    };
    int swept = 0;
    for (int j = 1; j < y; ++j) {
        if (j != k && sweep(j)) ++swept;
    }
    if (!sweep(k)) return {};
    ++swept;
    const double b = a(k, y);
    // Its standardized value decides whether a coefficient is distinguishable from 0.
    if (!(own[y] > 0) || std::abs(b) * std::sqrt(own[k] / own[y]) < negligible) return {};
    const double freedom = static_cast<double>(cases) - swept - 1;
    const double variance = freedom > 0 ? a(y, y) / freedom * -a(k, k) : missing;
    return {b, variance};
}

double complete_mean(const tsmat& m, const tbmat& complete) {
    double sum = 0;
    std::int64_t count = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (complete(i, j) != 0) sum += m(i, j), ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) : 0;
}

/// Over the complete cells; missing without one.
double population_sd(const tsmat& m, const tbmat& complete) {
    const double mean = complete_mean(m, complete);
    double squares = 0;
    std::int64_t count = 0;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (complete(i, j) != 0) squares += (m(i, j) - mean) * (m(i, j) - mean), ++count;
        }
    }
    return count > 0 ? std::sqrt(squares / static_cast<double>(count)) : missing;
}

/// Each variable less its mean over the complete cells; 0 elsewhere.
tdmat centred(const tsmat& m, const tbmat& complete) {
    const double mean = complete_mean(m, complete);
    tdmat d(m.nr(), m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) d(i, j) = complete(i, j) != 0 ? m(i, j) - mean : 0;
    }
    return d;
}

/// The sums of the regression of the last variable on the others over the complete cells, row by row.
RegressionSums sum_complete_cells(const std::vector<const tsmat*>& variables, const tbmat& complete) {
    RegressionSums sums(static_cast<int>(variables.size()) - 1);
    std::vector<std::span<const float>> rows;
    sums.add_each([&](auto add) {
        for (int i = 1; i <= complete.nr(); ++i) {
            const std::span<const std::uint8_t> complete_row = complete.row(i);
            rows.clear();
            for (const tsmat* v : variables) rows.push_back(v->row(i));
            for (std::size_t j = 0; j < complete_row.size(); ++j) {
                if (complete_row[j] != 0) add([&](std::size_t v) { return rows[v][j]; });
            }
        }
    });
    return sums;
}

/// Sums of the relabelled residual times each of M variables, in one pass with as many running sums. They are named
/// locals so that they stay in registers.
template <int M>
void add_products(const tdmat& residual, const std::array<const tdmat*, M>& variables, const tivec& p,
                  std::span<double> sums) {
    static_assert(M >= 1 && M <= 4);
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    const int n = p.n();
    const int* const to = &p[1];
    for (int i = 1; i <= n; ++i) {
        const double* const moved = residual.row(p[i]).data();
        const double* const v0 = variables[0]->row(i).data();
        const double* const v1 = variables[M > 1 ? 1 : 0]->row(i).data();
        const double* const v2 = variables[M > 2 ? 2 : 0]->row(i).data();
        const double* const v3 = variables[M > 3 ? 3 : 0]->row(i).data();
        for (int j = 0; j < n; ++j) {
            const double r = moved[to[j] - 1];
            s0 += r * v0[j];
            if constexpr (M > 1) s1 += r * v1[j];
            if constexpr (M > 2) s2 += r * v2[j];
            if constexpr (M > 3) s3 += r * v3[j];
        }
    }
    const std::array all{s0, s1, s2, s3};
    std::copy_n(all.begin(), M, sums.begin());
}

/// The codeviations of the regression that tests coefficient k, under any relabelling of its residual.
class PermutedCodeviations {
public:
    /// The variables as they were read, the dependent last, and the residual of k as it was computed; all must
    /// outlive it. Centred copies are made only for a path that visits every cell.
    PermutedCodeviations(const std::vector<const tsmat*>& read, const tsmat& residual, int k, const tbmat& complete,
                         bool complete_everywhere)
        : k_(k), complete_(complete), complete_everywhere_(complete_everywhere) {
        const int y = static_cast<int>(read.size());
        for (int v = 1; v <= y; ++v) {
            raw_.push_back(v == k ? &residual : read[v - 1]);
            means_.push_back(complete_mean(*raw_.back(), complete));
        }
        for (const tbmat::value_type cell : complete.cells()) cases_ += cell != 0;
        if (complete_everywhere) {
            // Every cell off the diagonal is complete, so measuring from the means is what centring does.
            const DyadChoice off_diagonal{.hasna = false};
            for (int v = 1; v <= y; ++v) {
                if (v != k) products_.emplace_back(*raw_[v - 1], residual, off_diagonal, means_[v - 1], means_[k - 1]);
            }
            // Where a product costs every cell, one pass gives four of them.
            if (!std::ranges::all_of(products_, &PermutedCrossProduct::costs_ties)) products_.clear();
        }
        if (products_.empty()) {
            for (int v = 1; v <= y; ++v) centred_.push_back(centred(*raw_[v - 1], complete));
            for (int v = 1; v <= y; ++v) {
                if (v != k) others_.push_back(&centred_[v - 1]);
            }
        }
        fixed_ = tdmat(y, y);
        for (int v = 1; v <= y; ++v) {
            for (int w = 1; w <= v; ++w) fixed_(v, w) = fixed_(w, v) = centred_dot(v, w);
        }
    }

    /// The codeviations and the number of cases.
    std::pair<tdmat, std::int64_t> operator()(const tivec& p) const {
        if (!complete_everywhere_) return with_gaps(p);
        tdmat a = fixed_;
        std::vector<double> sums(products_.empty() ? others_.size() : products_.size());
        if (!products_.empty()) {
            std::ranges::transform(products_, sums.begin(),
                                   [&](const PermutedCrossProduct& product) { return product(p); });
        } else {
            for (std::size_t start = 0; start < others_.size(); start += 4) {
                const std::span<double> out(sums.data() + start, std::min<std::size_t>(4, others_.size() - start));
                const auto from = others_.begin() + static_cast<std::ptrdiff_t>(start);
                switch (out.size()) {
                    case 4: add_products<4>(centred_[k_ - 1], {from[0], from[1], from[2], from[3]}, p, out); break;
                    case 3: add_products<3>(centred_[k_ - 1], {from[0], from[1], from[2]}, p, out); break;
                    case 2: add_products<2>(centred_[k_ - 1], {from[0], from[1]}, p, out); break;
                    default: add_products<1>(centred_[k_ - 1], {from[0]}, p, out); break;
                }
            }
        }
        for (int v = 1, m = 0; v <= a.nr(); ++v) {
            if (v != k_) a(k_, v) = a(v, k_) = sums[m++];
        }
        return {a, cases_};
    }

private:
    /// The sum of the products of two centred variables over the cells in their order, from the copies or as each
    /// cell is centred: the same sum either way, since an incomplete cell adds 0.
    double centred_dot(int v, int w) const {
        double sum = 0;
        if (!centred_.empty()) {
            const std::span<const double> a = centred_[v - 1].cells(), b = centred_[w - 1].cells();
            for (std::size_t c = 0; c < a.size(); ++c) sum += a[c] * b[c];
            return sum;
        }
        const tsmat &a = *raw_[v - 1], &b = *raw_[w - 1];
        const double mean_a = means_[v - 1], mean_b = means_[w - 1];
        for (int i = 1; i <= a.nr(); ++i) {
            for (int j = 1; j <= a.nc(); ++j) {
                if (complete_(i, j) != 0) sum += (a(i, j) - mean_a) * (b(i, j) - mean_b);
            }
        }
        return sum;
    }

    /// The row of cell (a, b) takes the residual at (p[a], p[b]), and sits out where that is missing.
    std::pair<tdmat, std::int64_t> with_gaps(const tivec& p) const {
        const int y = static_cast<int>(centred_.size());
        const int n = p.n();
        tdvec sums(y);
        tdmat products(y, y);
        std::vector<double> values(y + 1);
        std::int64_t cases = 0;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (complete_(i, j) == 0 || complete_(p[i], p[j]) == 0) continue;
                ++cases;
                for (int v = 1; v <= y; ++v) values[v] = v == k_ ? centred_[v - 1](p[i], p[j]) : centred_[v - 1](i, j);
                for (int v = 1; v <= y; ++v) {
                    sums[v] += values[v];
                    for (int w = 1; w <= v; ++w) products(v, w) += values[v] * values[w];
                }
            }
        }
        for (int v = 1; v <= y; ++v) {
            for (int w = 1; w <= v; ++w) {
                products(v, w) -= cases > 0 ? sums[v] * sums[w] / static_cast<double>(cases) : 0;
                products(w, v) = products(v, w);
            }
        }
        return {products, cases};
    }

    int k_;
    const tbmat& complete_;
    bool complete_everywhere_;
    /// The residual in place of variable k.
    std::vector<const tsmat*> raw_;
    std::vector<double> means_;
    /// Each of them centred, for the paths that visit every cell; others_ points to all but the residual.
    std::vector<tdmat> centred_;
    std::vector<const tdmat*> others_;
    tdmat fixed_;
    /// Of the residual, relabelled, with each other variable, where all of them cost their ties.
    std::vector<PermutedCrossProduct> products_;
    std::int64_t cases_ = 0;
};

/// Tests coefficient k by relabelling its residual, whose codeviations with the other variables under a relabelling
/// p codeviations(p) gives; residual_sd() gives the residual's population standard deviation.
template <class Codeviations, class ResidualSd>
void test_coefficient(int k, int n, const Codeviations& codeviations, ResidualSd residual_sd, double sd_y,
                      TrackedStatistic statistic, int permutations, GroupedShuffle& shuffle, DekkerCoefficient& c) {
    const auto regression = [&](const tivec& p) {
        const auto [a, rows] = codeviations(p);
        const CoefficientFit fit = sweep_for(a, k, rows);
        const double tracked = statistic == TrackedStatistic::betas              ? fit.b
                               : is_missing(fit.variance) || !(fit.variance > 0) ? missing
                                                                                 : fit.b / std::sqrt(fit.variance);
        return std::array{tracked, fit.b};
    };
    const double observed = regression(one2n(n))[0];
    const double scale = is_missing(observed) ? 1
                                              : std::abs(observed) + (statistic == TrackedStatistic::betas
                                                                          ? sd_y / std::max(residual_sd(), negligible)
                                                                          : 1);
    const PermutationPlan plan{.count = permutations, .rule = {.tolerance = tie_precision * scale}};
    const auto tallies = permutation_test(n, plan, shuffle, regression);
    c.as_large = tallies[0].pgreat();
    c.as_small = tallies[0].pless();
    c.p_value = c.standardized < 0 ? c.as_small : c.as_large;
    c.std_err = tallies[1].distribution().sd;
}

/// The residual of an independent that the others determine is rounding, which no test can judge. Its draws are
/// passed over, so that the tests after it draw as they would after its test.
void pass_over_test(int n, int permutations, GroupedShuffle& shuffle, DekkerCoefficient& c) {
    c.determined = true;
    for_each_permutation(n, {.count = permutations}, shuffle, [](const tivec&) {});
}

/// The observed fit as the tables give it, from its sums. The coefficients: a constant independent's part goes to the
/// intercept, in the fit too, and a coefficient whose standardized value is below 1E-7 is 0. The adjusted R-square
/// counts the independents that the data determine.
void set_fit(DekkerResults& results, OlsFit& fit, const RegressionSums& sums, double sd_y,
             const std::vector<double>& sds) {
    results.rsquare = fit.rsquare;
    results.adjusted_rsquare = adjusted_rsquare(fit.rsquare, results.observations, independent_rank(sums));
    give_constants_to_intercept(fit.coefficients, sums);
    const std::vector<bool> determined = determined_independents(sums);
    const int nx = sums.independents();
    for (int l = 1; l <= nx + 1; ++l) {
        DekkerCoefficient& c = results.coefficients.emplace_back();
        c.value = fit.coefficients[l];
        if (l > nx) break;
        c.determined = determined[l - 1];
        if (sd_y > 0) c.standardized = c.value * sds[l - 1] / sd_y;
        if (std::abs(c.standardized) < negligible) c.value = 0;
    }
}

// Most networks are sparse and complete. Then every case that no matrix lists is 0 in every variable, and each sum
// over the cases is taken from the listed cells, with the runs of cases between them added at once by
// add_repeatedly: the same additions in the same order as the pass over every cell, to the bit.

/// A variable over the cases off the diagonal: `fill` in every case that is not listed.
struct TieValues {
    float fill = 0;
    /// For each listed cell.
    std::vector<float> listed;
};

/// The cells off the diagonal where some matrix of the model is not 0, row by row in column order, with each
/// matrix's value there: the independents in order, then the dependent.
class ModelTies {
public:
    /// Nothing unless every matrix lists at most one cell in eight off its diagonal, none of them missing, infinite,
    /// not a number or a negative zero.
    static std::optional<ModelTies> of(const DekkerModel& model) {
        const int n = model.dependent.nr();
        if (n < 2) return std::nullopt;
        std::vector<const tsmat*> matrices;
        for (const tsmat& x : model.independents) matrices.push_back(&x);
        matrices.push_back(&model.dependent);
        std::vector<StoredCells> each;
        for (const tsmat* m : matrices) {
            std::optional<StoredCells> cells = listed_off_diagonal(*m);
            if (!cells) return std::nullopt;
            each.push_back(std::move(*cells));
        }
        return of(n, each);
    }

    /// Of the lists of the matrices, as DekkerTieListing makes them.
    static ModelTies of(int n, const std::vector<StoredCells>& each) {
        ModelTies ties;
        ties.n_ = n;
        ties.cases_ = static_cast<std::int64_t>(n) * (n - 1);
        ties.cells_.ends.push_back(0);
        ties.values_.resize(each.size());
        std::vector<int> row;
        for (int i = 1; i <= n; ++i) {
            row.clear();
            for (const StoredCells& cells : each) {
                row.insert(row.end(), cells.columns.begin() + static_cast<std::ptrdiff_t>(cells.ends[i - 1]),
                           cells.columns.begin() + static_cast<std::ptrdiff_t>(cells.ends[i]));
            }
            std::ranges::sort(row);
            row.erase(std::unique(row.begin(), row.end()), row.end());
            for (std::size_t v = 0; v < each.size(); ++v) {
                std::size_t k = each[v].ends[i - 1];
                for (const int j : row) {
                    const bool stored = k < each[v].ends[i] && each[v].columns[k] == j;
                    ties.values_[v].listed.push_back(stored ? each[v].values[k++] : 0.0f);
                }
            }
            for (const int j : row) {
                ties.cells_.columns.push_back(j);
                ties.case_of_.push_back(static_cast<std::int64_t>(i - 1) * (n - 1) + (j - 1) - (j > i));
            }
            ties.cells_.ends.push_back(ties.cells_.columns.size());
        }
        return ties;
    }

    int n() const { return n_; }
    /// The value of the variable in case (1, 2), the first.
    float first_case(const TieValues& values) const {
        return !case_of_.empty() && case_of_.front() == 0 ? values.listed.front() : values.fill;
    }
    std::int64_t cases() const { return cases_; }
    std::size_t size() const { return case_of_.size(); }
    int variables() const { return static_cast<int>(values_.size()); }
    /// Variable v, counted from 0.
    const TieValues& variable(int v) const { return values_[v]; }

    /// The sum of background over the cases that are not listed and of term(c) over each listed cell c, added case by
    /// case in their order.
    template <class Term>
    double sum(double background, Term term) const {
        // Zeros change a sum only from -0 to +0, which the first of them does.
        const auto add_run = [&](double total, std::int64_t times) {
            return background != 0 ? add_repeatedly(total, background, times) : times > 0 ? total + background : total;
        };
        double total = 0;
        std::int64_t next = 0;
        for (std::size_t c = 0; c < case_of_.size(); ++c) {
            total = add_run(total, case_of_[c] - next);
            total += term(c);
            next = case_of_[c] + 1;
        }
        return add_run(total, cases_ - next);
    }

    /// Those of the regression of the last variable on the others over every case.
    RegressionSums sums() const {
        std::vector<StoredCells> each;
        for (const TieValues& v : values_) each.push_back(listed(v));
        std::vector<const StoredCells*> cells;
        for (const StoredCells& c : each) cells.push_back(&c);
        return sum_stored_cells(cells, n_, Diagonal::excluded);
    }

    /// The listed cells with the values of a variable.
    StoredCells listed(const TieValues& values) const {
        StoredCells cells = cells_;
        cells.values = values.listed;
        return cells;
    }

    /// The n x n matrix of a variable, missing on the diagonal.
    tsmat matrix(const TieValues& values) const {
        tsmat m(n_, n_);
        for (int i = 1; i <= n_; ++i) set_out_row(values, i, m.row(i));
        return m;
    }

    /// Row i of that matrix, into `row` (n cells).
    void set_out_row(const TieValues& values, int i, std::span<float> row) const {
        std::ranges::fill(row, values.fill);
        row[static_cast<std::size_t>(i) - 1] = missing_as<float>;
        for (std::size_t c = cells_.ends[i - 1]; c < cells_.ends[i]; ++c)
            row[static_cast<std::size_t>(cells_.columns[c]) - 1] = values.listed[c];
    }

    /// The value of a variable in cell (i, j) off the diagonal.
    float at(const TieValues& values, int i, int j) const {
        const auto first = cells_.columns.begin() + static_cast<std::ptrdiff_t>(cells_.ends[i - 1]);
        const auto last = cells_.columns.begin() + static_cast<std::ptrdiff_t>(cells_.ends[i]);
        const auto found = std::lower_bound(first, last, j);
        return found != last && *found == j ? values.listed[static_cast<std::size_t>(found - cells_.columns.begin())]
                                            : values.fill;
    }

    /// Whether each cell off the diagonal agrees with its mirror image, by `agree`, as a pass over the whole matrix
    /// finds for a finite fill, which agrees with itself.
    template <class Agree>
    bool mirrored(const TieValues& values, Agree agree) const {
        for (int i = 1; i <= n_; ++i) {
            for (std::size_t c = cells_.ends[i - 1]; c < cells_.ends[i]; ++c) {
                if (!agree(values.listed[c], at(values, cells_.columns[c], i))) return false;
            }
        }
        return true;
    }

    /// correlate_dyads of two variables under no relabelling, pairs with a missing value left out: the same pairs in
    /// the same order, row by row over the cells off the diagonal, or over the lower half.
    tcorrrec correlate(const TieValues& x, const TieValues& y, bool lower_half) const {
        tcorr pairs;
        for (int i = 1; i <= n_; ++i) {
            std::size_t c = cells_.ends[i - 1];
            const std::size_t end = cells_.ends[i];
            const int last = lower_half ? i - 1 : n_;
            for (int j = 1; j <= last; ++j) {
                if (j == i) continue;
                const bool listed = c < end && cells_.columns[c] == j;
                const float a = listed ? x.listed[c] : x.fill, b = listed ? y.listed[c] : y.fill;
                c += listed;
                if (!is_missing(a) && !is_missing(b)) pairs.addcase(a, b);
            }
        }
        return pairs.calc();
    }

private:
    /// The cells off the diagonal that are not 0, within the limits of `of`.
    static std::optional<StoredCells> listed_off_diagonal(const tsmat& m) {
        DekkerTieListing listing(m.nr());
        for (int i = 1; i <= m.nr(); ++i) {
            const std::span<const float> row = m.row(i);
            const auto list = [&](std::size_t j) { return listing.add(i, static_cast<int>(j) + 1, row[j]); };
            // Runs of eight cells whose bits are all 0, which most are, are passed over at once.
            std::size_t j = 0;
            for (; j + 8 <= row.size(); j += 8) {
                std::uint32_t bits = 0;
                for (std::size_t t = 0; t < 8; ++t) bits |= std::bit_cast<std::uint32_t>(row[j + t]);
                for (std::size_t t = 0; bits != 0 && t < 8; ++t) {
                    if (!list(j + t)) return std::nullopt;
                }
            }
            for (; j < row.size(); ++j) {
                if (!list(j)) return std::nullopt;
            }
        }
        return std::move(listing).finish();
    }

    int n_ = 0;
    std::int64_t cases_ = 0;
    /// The positions of the listed cells (their values unused) and each one's number among the cases.
    StoredCells cells_;
    std::vector<std::int64_t> case_of_;
    std::vector<TieValues> values_;
};

bool has_negative_zero(const TieValues& values) {
    const auto negative_zero = [](float x) { return x == 0 && std::signbit(x); };
    return negative_zero(values.fill) || std::ranges::any_of(values.listed, negative_zero);
}

/// fit_cells over the cases of the listed cells.
OlsFit fit_ties(const ModelTies& ties, const std::vector<const TieValues*>& columns, const TieValues& target,
                const std::vector<bool>& constant) {
    const int width = static_cast<int>(columns.size()) + 1;
    const auto x = [&](int l, std::size_t c) { return l + 1 < width ? double{columns[l]->listed[c]} : 1.0; };
    const auto x0 = [&](int l) { return l + 1 < width ? double{columns[l]->fill} : 1.0; };
    const auto y = [&](std::size_t c) { return static_cast<double>(target.listed[c]); };
    const double y0 = target.fill;
    tdmat products(width, width);
    tevec with_target(width);
    for (int p = 0; p < width; ++p) {
        for (int q = 0; q <= p; ++q) {
            const double sum = ties.sum(x0(p) * x0(q), [&](std::size_t c) { return x(p, c) * x(q, c); });
            products(p + 1, q + 1) = products(q + 1, p + 1) = sum;
        }
        with_target[p + 1] = ties.sum(y0 * x0(p), [&](std::size_t c) { return y(c) * x(p, c); });
    }
    OlsFit fit{.coefficients = ScaledLeastSquares(products, width, constant).solve(with_target)};

    const auto squared_error = [&](double value, auto x_of) {
        double fitted = 0;
        for (int l = 1; l <= width; ++l) fitted += x_of(l - 1) * fit.coefficients[l];
        return (value - fitted) * (value - fitted);
    };
    const double errors = ties.sum(squared_error(y0, x0),
                                   [&](std::size_t c) { return squared_error(y(c), [&](int l) { return x(l, c); }); });
    const double start = ties.first_case(target);
    const double sum = ties.sum(y0 - start, [&](std::size_t c) { return y(c) - start; });
    const double squares =
        ties.sum((y0 - start) * (y0 - start), [&](std::size_t c) { return (y(c) - start) * (y(c) - start); });
    const auto cases = static_cast<double>(ties.cases());
    const double total = squares - sum * sum / cases;
    if (total > 0) fit.rsquare = 1 - errors / total;
    return fit;
}

double tie_mean(const ModelTies& ties, const TieValues& v) {
    return ties.sum(v.fill, [&](std::size_t c) { return double{v.listed[c]}; }) / static_cast<double>(ties.cases());
}

double tie_sd(const ModelTies& ties, const TieValues& v) {
    const double mean = tie_mean(ties, v);
    const auto square = [&](double x) { return (x - mean) * (x - mean); };
    const double squares = ties.sum(square(v.fill), [&](std::size_t c) { return square(v.listed[c]); });
    return std::sqrt(squares / static_cast<double>(ties.cases()));
}

/// fitted_value at every case, each rounded to a float by rounded(value, c), where c is the listed cell or -1 for the
/// cases that are not listed.
template <class Rounded>
TieValues fitted_ties(const ModelTies& ties, const std::vector<const TieValues*>& columns, const tevec& b,
                      Rounded rounded) {
    const auto at = [&](auto value_of) {
        double sum = b[b.n()];
        for (int l = 1; l < b.n(); ++l) sum += b[l] * value_of(l - 1);
        return sum;
    };
    TieValues fitted{.fill = rounded(at([&](int l) { return double{columns[l]->fill}; }), -1)};
    fitted.listed.resize(ties.size());
    for (std::size_t c = 0; c < ties.size(); ++c) {
        fitted.listed[c] =
            rounded(at([&](int l) { return double{columns[l]->listed[c]}; }), static_cast<std::ptrdiff_t>(c));
    }
    return fitted;
}

/// A variable less its fitted values, as floats.
TieValues residual_ties(const ModelTies& ties, const std::vector<const TieValues*>& columns, const tevec& b,
                        const TieValues& target) {
    return fitted_ties(ties, columns, b, [&](double fitted, std::ptrdiff_t c) {
        const float value = c < 0 ? target.fill : target.listed[static_cast<std::size_t>(c)];
        return static_cast<float>(value - fitted);
    });
}

/// PermutedCodeviations over the departures of the listed cells, to the bit.
class TieCodeviations {
public:
    /// The departures of the variables that stay in place, each measured from its mean, and of the residual of k from
    /// its own; the residual's are given as those of variable k. All must outlive it.
    TieCodeviations(const ModelTies& ties, const std::vector<const TieValues*>& read, const std::vector<double>& means,
                    const std::vector<const Departures*>& departures, int k)
        : k_(k), cases_(ties.cases()) {
        const int y = static_cast<int>(read.size());
        for (int v = 1; v <= y; ++v) {
            if (v != k) products_.emplace_back(*departures[v - 1], *departures[k - 1], false);
        }
        fixed_ = tdmat(y, y);
        for (int v = 1; v <= y; ++v) {
            for (int w = 1; w <= v; ++w) {
                const TieValues &a = *read[v - 1], &b = *read[w - 1];
                const double mean_a = means[v - 1], mean_b = means[w - 1];
                const auto term = [&](double x, double z) { return (x - mean_a) * (z - mean_b); };
                fixed_(v, w) = fixed_(w, v) =
                    ties.sum(term(a.fill, b.fill), [&](std::size_t c) { return term(a.listed[c], b.listed[c]); });
            }
        }
    }

    std::pair<tdmat, std::int64_t> operator()(const tivec& p) const {
        tdmat a = fixed_;
        for (int v = 1, m = 0; v <= a.nr(); ++v) {
            if (v != k_) a(k_, v) = a(v, k_) = products_[m++](p);
        }
        return {a, cases_};
    }

private:
    int k_;
    std::int64_t cases_;
    tdmat fixed_;
    std::vector<DepartureCrossProduct> products_;
};

/// The probability of the R-square: qap_within_groups of the dependent and the predictions, from the listed cells
/// where the relabelled predictions keep their values; otherwise by that routine over the whole matrices.
double prediction_probability(const tivec& classes, const ModelTies& ties, const TieValues& fitted, int permutations,
                              SystemGenerator& generator) {
    const int n = ties.n();
    const TieValues& y = ties.variable(ties.variables() - 1);
    const auto whole = [&] {
        return qap_within_groups(ties.matrix(y), ties.matrix(fitted), classes, permutations, generator).pgreat;
    };
    const auto unusual = [](float x) { return !std::isfinite(x) || is_missing(x) || (x == 0 && std::signbit(x)); };
    if (unusual(fitted.fill) || std::ranges::any_of(fitted.listed, unusual)) return whole();
    const auto nearly = [](float a, float b) { return NearlyEqual(a, b); };
    const bool sym = ties.mirrored(y, nearly) && ties.mirrored(fitted, nearly);
    if (sym && !ties.mirrored(fitted, std::equal_to())) return whole();
    if (!classes.isempty() && classes.n() < n) throw Error("The groups must have a value for every node.");
    const tcorrrec chosen = ties.correlate(y, fitted, sym);
    // The test runs only where the correlation over every cell is defined. With both matrices mirrored, every cell's
    // pairs are the lower half's twice over, so their variances differ by rounding alone.
    const auto clearly = [](double variance, double mean) {
        return std::abs(variance - 1e-7) > 1e-6 * (variance + mean * mean);
    };
    const bool decided =
        !sym || (ties.mirrored(y, std::equal_to()) && clearly(chosen.vx, chosen.mx) && clearly(chosen.vy, chosen.my));
    const bool defined = decided ? !is_missing(chosen.corr) : !is_missing(ties.correlate(y, fitted, false).corr);

    std::optional<Departures> a, b;
    if (!is_missing(chosen.corr)) {
        a = departures_around(ties.listed(y), y.fill, listed_choice, chosen.mx, sym);
        b = departures_around(ties.listed(fitted), fitted.fill, listed_choice, chosen.my, false);
        if (!a || !b) return whole();
        prepare_to_relabel(*b);
    }
    std::optional<DepartureCrossProduct> codeviation;
    if (a) codeviation.emplace(*a, *b, sym);
    GroupedShuffle shuffle(classes.isempty() ? tivec(n, 1) : copydsl(classes, one2n(n)), generator);
    const PermutationPlan plan{.count = defined ? permutations : 0, .rule = correlation_rule};
    const auto tallies = permutation_test(n, plan, shuffle, [&](const tivec& p) {
        if (!codeviation) return std::array{missing, chosen.n};
        return std::array{(*codeviation)(p) / (chosen.n * chosen.sx * chosen.sy), chosen.n};
    });
    return tallies[0].counted() > 0 ? tallies[0].pgreat() : tqapcorr{}.pgreat;
}

/// The matrices of the model are let go once their ties are listed.
DekkerResults over_ties(const tivec& classes, std::shared_ptr<const ModelTies> shared, TrackedStatistic statistic,
                        int permutations, int seed, SystemGenerator& generator) {
    const ModelTies& ties = *shared;
    const int n = ties.n();
    const int nx = ties.variables() - 1;
    DekkerResults results;
    results.observations = ties.cases();
    std::vector<const TieValues*> columns;
    for (int l = 0; l < nx; ++l) columns.push_back(&ties.variable(l));
    const TieValues& dependent = ties.variable(nx);
    const RegressionSums sums = ties.sums();
    OlsFit fit = fit_ties(ties, columns, dependent, constant_columns_of(sums));
    const double sd_y = tie_sd(ties, dependent);
    std::vector<double> sds;
    for (const TieValues* x : columns) sds.push_back(tie_sd(ties, *x));
    set_fit(results, fit, sums, sd_y, sds);

    const TieValues fitted = fitted_ties(ties, columns, fit.coefficients,
                                         [](double value, std::ptrdiff_t) { return static_cast<float>(value); });
    generator.seed(static_cast<std::uint32_t>(seed));
    results.rsquare_probability = prediction_probability(classes, ties, fitted, permutations, generator);
    report_progress("R-square = " + FloatToStrPad(results.rsquare, 0, 3));

    // Each variable that stays in place is measured from its mean, and its departures serve every coefficient.
    std::vector<const TieValues*> read = columns;
    read.push_back(&dependent);
    std::vector<double> means;
    for (const TieValues* v : read) means.push_back(tie_mean(ties, *v));
    std::vector<std::optional<Departures>> kept(read.size());
    GroupedShuffle shuffle(classes.isempty() ? tivec(n, 1) : classes, generator);
    std::optional<tbmat> complete;
    std::vector<tsmat> whole;
    for (int k = 1; k <= nx; ++k) {
        report_progress(fmt::format("Calculating coefficient {} of {}", k, nx));
        if (results.coefficients[k - 1].determined) {
            pass_over_test(n, permutations, shuffle, results.coefficients[k - 1]);
            continue;
        }
        std::vector<const TieValues*> others = columns;
        others.erase(others.begin() + k - 1);
        const OlsFit partial = fit_ties(ties, others, *columns[k - 1], constant_columns_of(sums, k));
        const TieValues residual = residual_ties(ties, others, partial.coefficients, *columns[k - 1]);
        std::vector<const TieValues*> variables = read;
        variables[k - 1] = &residual;
        std::vector<double> centres = means;
        centres[k - 1] = tie_mean(ties, residual);
        std::optional<Departures> own;
        bool listed = !has_negative_zero(residual);
        if (listed) own = departures_around(ties.listed(residual), residual.fill, listed_choice, centres[k - 1], false);
        listed = listed && own.has_value();
        if (listed) prepare_to_relabel(*own);
        std::vector<const Departures*> departures(read.size());
        for (std::size_t v = 0; listed && v < read.size(); ++v) {
            if (static_cast<int>(v) == k - 1) {
                departures[v] = &*own;
                continue;
            }
            if (!kept[v])
                kept[v] = departures_around(ties.listed(*read[v]), read[v]->fill, listed_choice, means[v], false);
            listed = kept[v].has_value();
            if (listed) departures[v] = &*kept[v];
        }
        const auto residual_sd = [&] { return tie_sd(ties, residual); };
        DekkerCoefficient& c = results.coefficients[k - 1];
        if (listed) {
            const TieCodeviations codeviations(ties, variables, centres, departures, k);
            test_coefficient(k, n, codeviations, residual_sd, sd_y, statistic, permutations, shuffle, c);
        } else {
            // Some departures are not listed: the same test over the whole matrices, made once.
            if (!complete) {
                complete.emplace(n, n, 1);
                for (int i = 1; i <= n; ++i) (*complete)(i, i) = 0;
                for (const TieValues* v : read) whole.push_back(ties.matrix(*v));
            }
            std::vector<const tsmat*> matrices;
            for (const tsmat& m : whole) matrices.push_back(&m);
            const tsmat residual_matrix = ties.matrix(residual);
            const PermutedCodeviations codeviations(matrices, residual_matrix, k, *complete, true);
            test_coefficient(k, n, codeviations, residual_sd, sd_y, statistic, permutations, shuffle, c);
        }
    }
    const auto rows_of = [&](TieValues values) {
        return DekkerMatrix{.n = n, .set_out_row = [shared, values = std::move(values)](int i, std::span<float> row) {
                                shared->set_out_row(values, i, row);
                            }};
    };
    results.predicted = rows_of(fitted);
    results.residuals = rows_of(residual_ties(ties, columns, fit.coefficients, dependent));
    return results;
}

/// Over every cell of the matrices.
DekkerResults over_every_cell(const DekkerModel& model, TrackedStatistic statistic, int permutations, int seed,
                              SystemGenerator& generator) {
    const int n = model.dependent.nr();
    const int nx = static_cast<int>(model.independents.size());
    DekkerResults results;
    const tbmat complete = complete_cells(model, results);
    for (const tbmat::value_type cell : complete.cells()) results.observations += cell != 0;
    const bool complete_everywhere = results.observations == static_cast<std::int64_t>(n) * (n - 1);

    std::vector<const tsmat*> columns;
    for (const tsmat& x : model.independents) columns.push_back(&x);
    std::vector<const tsmat*> read = columns;
    read.push_back(&model.dependent);
    const RegressionSums sums = sum_complete_cells(read, complete);
    OlsFit fit = fit_cells(columns, model.dependent, complete, results.observations, constant_columns_of(sums));
    const double sd_y = population_sd(model.dependent, complete);
    std::vector<double> sds;
    for (const tsmat* x : columns) sds.push_back(population_sd(*x, complete));
    set_fit(results, fit, sums, sd_y, sds);

    tsmat predicted(n, n, missing_as<float>);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (complete(i, j) != 0)
                predicted(i, j) = static_cast<float>(fitted_value(columns, fit.coefficients, i, j));
        }
    }

    generator.seed(static_cast<std::uint32_t>(seed));
    results.rsquare_probability =
        qap_within_groups(model.dependent, predicted, model.classes, permutations, generator).pgreat;
    report_progress("R-square = " + FloatToStrPad(results.rsquare, 0, 3));

    GroupedShuffle shuffle(model.classes.isempty() ? tivec(n, 1) : model.classes, generator);
    for (int k = 1; k <= nx; ++k) {
        report_progress(fmt::format("Calculating coefficient {} of {}", k, nx));
        if (results.coefficients[k - 1].determined) {
            pass_over_test(n, permutations, shuffle, results.coefficients[k - 1]);
            continue;
        }
        std::vector<const tsmat*> others = columns;
        others.erase(others.begin() + k - 1);
        const OlsFit partial =
            fit_cells(others, model.independents[k - 1], complete, results.observations, constant_columns_of(sums, k));
        tsmat residual = model.independents[k - 1];
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (complete(i, j) != 0) {
                    residual(i, j) =
                        static_cast<float>(residual(i, j) - fitted_value(others, partial.coefficients, i, j));
                }
            }
        }
        const PermutedCodeviations codeviations(read, residual, k, complete, complete_everywhere);
        const auto residual_sd = [&] { return population_sd(residual, complete); };
        test_coefficient(k, n, codeviations, residual_sd, sd_y, statistic, permutations, shuffle,
                         results.coefficients[k - 1]);
    }
    // Made last, when no residual of an independent is held beside them.
    tsmat residuals(n, n, missing_as<float>);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (complete(i, j) != 0)
                residuals(i, j) =
                    static_cast<float>(model.dependent(i, j) - fitted_value(columns, fit.coefficients, i, j));
        }
    }
    const auto rows_of = [&](tsmat m) {
        return DekkerMatrix{
            .n = n, .set_out_row = [m = std::make_shared<const tsmat>(std::move(m))](int i, std::span<float> row) {
                std::ranges::copy(m->row(i), row.begin());
            }};
    };
    results.predicted = rows_of(std::move(predicted));
    results.residuals = rows_of(std::move(residuals));
    return results;
}

}  // namespace

tsmat DekkerMatrix::operator()() const {
    tsmat m(n, n);
    for (int i = 1; i <= n; ++i) set_out_row(i, m.row(i));
    return m;
}

DekkerTieListing::DekkerTieListing(int n)
    : n_(n), most_(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) / 8) {
    cells_.ends.reserve(static_cast<std::size_t>(n) + 1);
    cells_.ends.push_back(0);
}

bool DekkerTieListing::add(int i, int j, float x) {
    if (x == 0 && !std::signbit(x)) return true;
    if (j == i) return true;
    if (x == 0 || !std::isfinite(x) || is_missing(x) || cells_.columns.size() == most_) return false;
    while (cells_.ends.size() < static_cast<std::size_t>(i)) cells_.ends.push_back(cells_.columns.size());
    cells_.columns.push_back(j);
    cells_.values.push_back(x);
    return true;
}

StoredCells DekkerTieListing::finish() && {
    while (cells_.ends.size() <= static_cast<std::size_t>(n_)) cells_.ends.push_back(cells_.columns.size());
    return std::move(cells_);
}

DekkerResults mrqap_double_dekker(DekkerModel model, TrackedStatistic statistic, int permutations, int seed,
                                  SystemGenerator& generator, DekkerCells cells) {
    if (cells == DekkerCells::listed_where_they_serve) {
        if (std::optional<ModelTies> ties = ModelTies::of(model)) {
            model.dependent = tsmat();
            model.independents.clear();
            return over_ties(model.classes, std::make_shared<const ModelTies>(std::move(*ties)), statistic,
                             permutations, seed, generator);
        }
    }
    return over_every_cell(model, statistic, permutations, seed, generator);
}

DekkerResults mrqap_double_dekker(DekkerTies ties, TrackedStatistic statistic, int permutations, int seed,
                                  SystemGenerator& generator) {
    auto listed = std::make_shared<const ModelTies>(ModelTies::of(ties.n, ties.networks));
    ties.networks.clear();
    return over_ties(ties.classes, std::move(listed), statistic, permutations, seed, generator);
}

}  // namespace kovalt
