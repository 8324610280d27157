/*
 * Fits a logistic regression to the off-diagonal cells of a network, then refits it with the nodes
 * of the dependent relabelled and ranks the observed statistics among the results. The covariates
 * are laid out once, one row per dyad, and only the dependent's values move. A single lambda does
 * the fitting and updates the shared counter, history and averages, so its first call has to be
 * the observed order: that call supplies the reference values of the tallies. Rows with missing
 * values are selected out, anew for each relabelling if the dependent has gaps.
 */
#include "analysis/hypotheses/regression/logistic_qap.h"

#include <cmath>

#include "analysis/hypotheses/regression/collinearity.h"
#include "base/statistics.h"
#include "core/shuffle.h"
#include "numeric/regression/logistic_regression.h"
#include "numeric/significance/permutation_test.h"
#include "platform/error.h"

namespace kovalt {
namespace {

struct Dyad {
    int row, column;
};

// With n = 3, symmetric data give (2, 1), (3, 1) and (3, 2), and directed data give all six
// ordered pairs.
std::vector<Dyad> dyads_of(int n, bool symmetric) {
    std::vector<Dyad> dyads;
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= (symmetric ? j - 1 : n); ++k) {
            if (k != j) dyads.push_back({j, k});
        }
    }
    return dyads;
}

double odds_ratio(double coefficient) {
    const double odds = std::exp(coefficient);
    // The exponential overflows for a coefficient above about 709.8; the ratio is then reported as
    // missing.
    return std::isfinite(odds) ? odds : missing;
}

/// The share of the fits, the observed one included, in a tail; missing for an undefined observed value.
double share(const PermutationTally& tally, int tail) {
    // With 4 of 99 counted permutations in the tail this is 5 / 100 = 0.05; the added ones also
    // keep the share above 0.
    return is_missing(tally.observed()) ? missing : (tail + 1.0) / (tally.counted() + 1.0);
}
double as_large(const PermutationTally& tally) { return share(tally, tally.ge()); }
double as_small(const PermutationTally& tally) { return share(tally, tally.le()); }

/// Set when the data have a value.
void put(tsmat& table, int i, int j, double value) {
    // The result tables start out filled with missing, so a skipped cell stays missing.
    if (!is_missing(value)) table(i, j) = static_cast<float>(value);
}

}  // namespace

LogisticQapTables RunLogisticQAPRegression(const tsmat& y, const std::vector<tsmat>& covariates,
                                           const std::vector<std::string>& labels, TrackedStatistic tracked, int fits,
                                           bool symmetric, std::optional<std::uint32_t> seed,
                                           SystemGenerator& generator) {
    if (seed) generator.seed(*seed);
    const int n = y.nr();
    const int nv = static_cast<int>(covariates.size()) + 1;
    const std::vector<Dyad> dyads = dyads_of(n, symmetric);
    const int cells = static_cast<int>(dyads.size());

    // The fill of 1 is what makes column 1 the intercept; the loop below overwrites the other
    // columns, with covariates[0] in column 2.
    tsmat x(cells, nv, 1);
    x.cdvn.append("Intercept");
    for (const std::string& label : labels) x.cdvn.append(label);
    std::vector<bool> valid(cells + 1, true);
    for (int m = 1; m <= cells; ++m) {
        for (int v = 2; v <= nv; ++v) {
            x(m, v) = covariates[v - 2](dyads[m - 1].row, dyads[m - 1].column);
            if (is_missing(x(m, v))) valid[m] = false;
        }
    }

    tsvec y_values(cells);
    const auto dependent = [&](const tivec& p) {
        // Rows and columns move by the same relabelling, which keeps the ties of a node together.
        // With p = (3, 1, 2), dyad (2, 1) reads y(1, 3), above the diagonal, so symmetric data
        // need both halves filled.
        for (int m = 1; m <= cells; ++m) y_values[m] = y(p[dyads[m - 1].row], p[dyads[m - 1].column]);
    };
    // The cases change with the relabelling only where the dependent is missing.
    bool complete = true;
    // Both halves are checked even for symmetric data, as a relabelling can bring in cells of
    // either.
    for (const auto& [j, k] : dyads_of(n, false)) complete = complete && !y.isna(j, k);
    /// Whether any case is left; an empty selection would select them all.
    const auto select = [&] {
        // The selection depends on y_values, so dependent() has to run first.
        tivec rows;
        for (int m = 1; m <= cells; ++m) {
            if (valid[m] && !is_missing(y_values[m])) rows.append(m);
        }
        x.rdsl = rows;
        return rows.n() > 0;
    };
    dependent(one2n(n));
    if (!select()) throw Error("Unable to run logistic regression");
    // The permuted fits reuse this design when the dependent is complete, since the selected rows
    // then stay the same.
    const LogisticDesign design(x, {.needfit = false});
    // Judged over the observed cases, with the dependent last; column 1 is the intercept.
    RegressionSums sums(nv - 1);
    std::vector<float> values(static_cast<std::size_t>(nv));
    for (const int m : x.rdsl) {
        for (int v = 2; v <= nv; ++v) values[v - 2] = x(m, v);
        values.back() = y_values[m];
        sums.add(values);
    }
    const std::vector<bool> determined = determined_independents(sums);
    // A coefficient that moves the log-odds by less than this over a standard deviation of its covariate is 0.
    tevec spreads(nv, 1);
    for (int v = 2; v <= nv; ++v) spreads[v] = sums.spread(v - 1) / std::sqrt(static_cast<double>(sums.cases()));
    // A covariate that is constant wherever the covariates are present cannot be told from the intercept in any fit.
    std::vector<std::optional<float>> constant(static_cast<std::size_t>(nv));
    // Looks at all valid rows and not just the observed cases, because a permutation can bring in
    // rows whose dependent is missing now.
    for (int v = 2; v <= nv; ++v) {
        std::optional<float> seen;
        bool same = true;
        for (int m = 1; m <= cells && same; ++m) {
            if (!valid[m]) continue;
            if (!seen) seen = x(m, v);
            same = x(m, v) == *seen;
        }
        if (same) constant[v - 1] = seen;
    }

    // The observed fit runs even when fits is 0, so there is at least one row.
    tsmat history(std::max(fits, 1), nv);
    history.cdvn = x.cdvn;
    LogisticFit observed;
    int fitted = 0;
    // Every value with the observed one first, for the averages and extremes.
    std::vector<tunivariate> coefficients(nv), t_values(nv);
    tunivariate logliks;
    // Returns nv coefficients, then nv t statistics, then the log likelihood, an order that the
    // tallies follow by position. What a fit does not provide stays missing.
    const auto statistics = [&](const tivec& p) {
        const bool first = fitted == 0;
        dependent(p);
        const bool any = complete || first || select();
        LogisticFit fit = !any       ? LogisticFit{.beta = tevec(nv)}
                          : complete ? design.fit(y_values, {.needfit = first})
                                     : LogisticDesign(x, {.needfit = first}).fit(y_values);
        for (int v = 2; v <= nv; ++v) {
            // With an intercept of 0.5, a coefficient of 0.2 and a constant of 3, the intercept
            // becomes 1.1 and the coefficient 0, so the fitted log-odds do not change.
            if (constant[v - 1]) fit.beta[1] += fit.beta[v] * *constant[v - 1], fit.beta[v] = 0;
        }
        ++fitted;
        // Written before the test of convergence, so a permuted fit that fails still has its row
        // and rows stay in step with fits.
        for (int v = 1; v <= nv; ++v) history(fitted, v) = static_cast<float>(fit.beta[v]);
        if (first) {
            if (!fit.convergence) throw Error("Unable to run logistic regression");
            observed = fit;
        }
        std::vector<double> values(2 * nv + 1, missing);
        if (!fit.convergence) return values;
        for (int v = 1; v <= nv; ++v) {
            // A coefficient of 1e-6 with a spread of 0.05 gives 5e-8 and becomes 0, so that
            // rounding noise around 0 ties in the tallies. The history keeps the value as fitted.
            const double b = std::abs(fit.beta[v]) * spreads[v] < 1e-7 ? 0 : fit.beta[v];
            values[v - 1] = b;
            coefficients[v - 1].addcase(b);
            if (tracked == TrackedStatistic::t_statistics && fit.se[v] > 0) {
                values[nv + v - 1] = b / fit.se[v];
                t_values[v - 1].addcase(values[nv + v - 1]);
            }
        }
        values.back() = fit.stepped_loglik;
        logliks.addcase(fit.stepped_loglik);
        return values;
    };
    // Fits that differ only in the order of their cases, as every fit of the intercept alone, differ in their log
    // likelihoods by rounding alone: those tie.
    std::vector<PermutationTally> tallies;
    const std::vector<double> observed_values = statistics(one2n(n));
    for (const double value : observed_values) tallies.emplace_back(value);
    // An observed log likelihood of -200 gets a tolerance of 2e-7.
    tallies.back() = PermutationTally(observed_values.back(), {.tolerance = 1e-9 * std::abs(observed_values.back())});
    for_each_permutation(
        n, {.count = std::max(fits - 1, 0)}, [&](tivec& p) { swap_each_with_later(p, generator); },
        [&](const tivec& p) {
            for (std::size_t k = 0; const double value : statistics(p)) tallies[k++].add(value);
        });

    LogisticQapTables tables{
        .fit = tsmat(1, 5, missing_as<float>), .history = std::move(history), .determined = determined};
    tables.fit.title = "Overall fit of the logistic regression model";
    tables.fit.cdvn = {"LL", "R-Sqr", "Sig", "Obs", "Perms"};
    tables.fit.rdvn = {"Statistics:"};
    const tstatsrec ll = logliks.calc();
    // The order follows the column labels above. The last value counts the fits that entered the
    // averages, the observed one included, so permuted fits that fail lower it.
    for (int c = 1; const double value : {observed.loglik, observed.pseudorsq, as_large(tallies.back()),
                                          static_cast<double>(design.cases()), ll.n}) {
        put(tables.fit, 1, c++, value);
    }

    tsmat& coef = tables.coefficients;
    const bool by_t = tracked == TrackedStatistic::t_statistics;
    // The two layouts differ in order as well as width (SD comes before Avg without t statistics),
    // and the rows built below have to match them.
    coef = tsmat(nv, by_t ? 11 : 9, missing_as<float>);
    coef.rdvn = x.cdvn;
    if (by_t) {
        coef.title = "LR Coefficients & Permutation Results (T-stats used in permutations)";
        coef.cdvn = {"Coef", "OddsRat", "T", "Sig", "Avg", "Min", "Max", "SD", "P(ge)", "P(le)", "Perms"};
    } else {
        coef.title = "LR Coefficients & Permutation Results (betas used in the permutations)";
        coef.cdvn = {"Coef", "OddsRat", "Sig", "SD", "Avg", "Min", "Max", "P(ge)", "P(le)"};
    }
    for (int v = 1; v <= nv; ++v) {
        const PermutationTally& b = tallies[v - 1];
        const PermutationTally& t = tallies[nv + v - 1];
        const tstatsrec bs = coefficients[v - 1].calc();
        const double value = b.observed();
        const auto significance = [](const PermutationTally& tally) {
            // The sign of the observed value picks the tail, so this is a one-tailed proportion.
            return tally.observed() < 0 ? as_small(tally) : as_large(tally);
        };
        std::vector<double> row;
        // The list has no entry for the intercept, hence v > 1. The short row leaves the other
        // columns missing.
        if (v > 1 && determined[v - 2]) {
            // Not tested: the other covariates determine it.
            row = {value, odds_ratio(value)};
        } else if (by_t) {
            // With t statistics the intercept shows just its coefficient, odds ratio, t and count;
            // with betas it gets the full row.
            const bool tested = v > 1;
            const auto tested_only = [&](double x) { return tested ? x : missing; };
            row = {value,
                   odds_ratio(value),
                   t.observed(),
                   tested_only(significance(t)),
                   tested_only(bs.mean),
                   tested_only(bs.min),
                   tested_only(bs.max),
                   tested_only(bs.sd),
                   tested_only(as_large(t)),
                   tested_only(as_small(t)),
                   t_values[v - 1].calc().n};
        } else {
            row = {value, odds_ratio(value), significance(b), bs.sd, bs.mean, bs.min, bs.max, as_large(b), as_small(b)};
        }
        for (int c = 1; const double cell : row) put(coef, v, c++, cell);
    }
    return tables;
}

}  // namespace kovalt
