#include "analysis/hypotheses/regression/double_dekker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "base/number_text.h"
#include "base/random.h"
#include "numeric/linear/svd_solve.h"
#include "numeric/regression/least_squares.h"
#include "numeric/significance/permutation_test.h"
#include "numeric/significance/permuted_dyads.h"
#include "numeric/significance/qap.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double negligible = 1e-7;
/// A pivot that keeps no more than this share of its own sum of squares belongs to a collinear column.
constexpr double collinear = 1e-10;
/// Statistics that agree to this share of their scale differ by rounding alone.
constexpr double tie_precision = 1e-10;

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

/// One regression of `target` on the columns and an intercept, over the complete cells row by row, as OlsRegression
/// fits a table of the cases (the cross-products summed in double and kept in single precision, solved by SvdSolve,
/// R-square from the residuals), without making the table.
OlsFit fit_cells(const std::vector<const tsmat*>& columns, const tsmat& target, const tbmat& complete,
                 std::int64_t cases) {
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
    tsmat products(width, width);
    for (int p = 1; p <= width; ++p) {
        for (int q = 1; q <= p; ++q) products(p, q) = products(q, p) = static_cast<float>(lower(p, q));
    }
    OlsFit fit{.coefficients = SvdSolve(products, with_target)};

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
/// 1979); a column collinear with those swept before is left out.
CoefficientFit sweep_for(tdmat a, int k, std::int64_t cases) {
    const int y = a.nr();
    tevec own(y);
    for (int j = 1; j <= y; ++j) own[j] = a(j, j);
    const auto sweep = [&](int j) {
        const double d = a(j, j);
        if (!(own[j] > 0 && d > collinear * own[j])) return false;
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
    for (int j = 1; j < y; ++j) {
        if (j != k) sweep(j);
    }
    if (!sweep(k)) return {};
    const double b = a(k, y);
    // Its standardized value decides whether a coefficient is distinguishable from 0.
    if (!(own[y] > 0) || std::abs(b) * std::sqrt(own[k] / own[y]) < negligible) return {};
    const double freedom = static_cast<double>(cases) - y;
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

}  // namespace

DekkerResults mrqap_double_dekker(const DekkerModel& model, TrackedStatistic statistic, int permutations, int seed,
                                  SystemGenerator& generator) {
    const int n = model.dependent.nr();
    const int nx = static_cast<int>(model.independents.size());
    DekkerResults results;
    const tbmat complete = complete_cells(model, results);
    for (const tbmat::value_type cell : complete.cells()) results.observations += cell != 0;
    const bool complete_everywhere = results.observations == static_cast<std::int64_t>(n) * (n - 1);

    std::vector<const tsmat*> columns;
    for (const tsmat& x : model.independents) columns.push_back(&x);
    const OlsFit fit = fit_cells(columns, model.dependent, complete, results.observations);
    results.rsquare = fit.rsquare;
    const auto cases = static_cast<double>(results.observations);
    if (cases - nx - 1 > 0 && !is_missing(fit.rsquare)) {
        results.adjusted_rsquare = 1 - (1 - fit.rsquare) * (cases - 1) / (cases - nx - 1);
    }
    const double sd_y = population_sd(model.dependent, complete);
    for (int l = 1; l <= nx + 1; ++l) {
        DekkerCoefficient& c = results.coefficients.emplace_back();
        c.value = fit.coefficients[l];
        if (l > nx) break;
        if (sd_y > negligible) c.standardized = c.value * population_sd(model.independents[l - 1], complete) / sd_y;
        if (std::abs(c.standardized) < negligible) c.value = 0;
    }

    results.predicted = tsmat(n, n, missing_as<float>);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (complete(i, j) != 0)
                results.predicted(i, j) = static_cast<float>(fitted_value(columns, fit.coefficients, i, j));
        }
    }

    generator.seed(static_cast<std::uint32_t>(seed));
    results.rsquare_probability =
        qap_within_groups(model.dependent, results.predicted, model.classes, permutations, generator).pgreat;
    report_progress("R-square = " + FloatToStrPad(results.rsquare, 0, 3));

    std::vector<const tsmat*> read = columns;
    read.push_back(&model.dependent);
    GroupedShuffle shuffle(model.classes.isempty() ? tivec(n, 1) : model.classes, generator);
    for (int k = 1; k <= nx; ++k) {
        report_progress(fmt::format("Calculating coefficient {} of {}", k, nx));
        std::vector<const tsmat*> others = columns;
        others.erase(others.begin() + k - 1);
        const OlsFit partial = fit_cells(others, model.independents[k - 1], complete, results.observations);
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
        const auto regression = [&](const tivec& p) {
            const auto [a, rows] = codeviations(p);
            const CoefficientFit c = sweep_for(a, k, rows);
            const double tracked = statistic == TrackedStatistic::betas          ? c.b
                                   : is_missing(c.variance) || !(c.variance > 0) ? missing
                                                                                 : c.b / std::sqrt(c.variance);
            return std::array{tracked, c.b};
        };
        const double observed = regression(one2n(n))[0];
        const double scale =
            is_missing(observed)
                ? 1
                : std::abs(observed) + (statistic == TrackedStatistic::betas
                                            ? sd_y / std::max(population_sd(residual, complete), negligible)
                                            : 1);
        const PermutationPlan plan{.count = permutations, .rule = {.tolerance = tie_precision * scale}};
        const auto tallies = permutation_test(n, plan, shuffle, regression);
        DekkerCoefficient& c = results.coefficients[k - 1];
        c.as_large = tallies[0].pgreat();
        c.as_small = tallies[0].pless();
        c.p_value = c.standardized < 0 ? c.as_small : c.as_large;
        c.std_err = tallies[1].distribution().sd;
    }
    // Made last, when no residual of an independent is held beside them.
    results.residuals = tsmat(n, n, missing_as<float>);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (complete(i, j) != 0)
                results.residuals(i, j) =
                    static_cast<float>(model.dependent(i, j) - fitted_value(columns, fit.coefficients, i, j));
        }
    }
    return results;
}

}  // namespace kovalt
