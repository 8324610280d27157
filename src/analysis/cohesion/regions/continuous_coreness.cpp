/*
 * Fits one coreness score per node to a square matrix, then derives an expected pattern and a
 * discrete core. The data should pass through prepare_coreness_data before fit_coreness, which
 * either takes the scores from a factor or searches for them by minimising objective. Both routes
 * end in the same treatment of signs, length and centre. recommended_core stands apart from the
 * fit and needs only a concentration table and an order of the nodes.
 */
#include "analysis/cohesion/regions/continuous_coreness.h"

#include <algorithm>
#include <cmath>

#include "base/statistics.h"
#include "numeric/scaling/minimum_residual.h"
#include "numeric/simplex.h"

namespace kovalt {
namespace {

// The cells are worked out as doubles and checked before they are narrowed to float. A value that
// is not a number fails the comparison too, and so becomes missing.
tsmat pattern_of(const tevec& c, const CorenessOptions& options, double scale) {
    const int n = c.n();
    tsmat pattern(n, n);
    const bool squared = options.algorithm == CorenessAlgorithm::squared_distance;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            double value = options.positive ? scale * c[i] * c[j] : c[i] - c[j];
            if (squared) value *= value;
            // Scores of data near the largest cells may give products beyond them.
            pattern(i, j) = std::abs(value) < missing ? static_cast<float>(value) : missing_as<float>;
        }
    }
    return pattern;
}

double objective(const tevec& c, const tsmat& x, const CorenessOptions& options) {
    const int n = x.nr();
    // The search may move to negative scores. Absolute values give such a point the same result as
    // its positive counterpart, so fit_coreness can drop the signs afterwards without altering the
    // fit found.
    const auto value = [&](int i) { return options.prevent_negatives ? std::abs(c[i]) : c[i]; };
    if (options.positive && options.algorithm == CorenessAlgorithm::correlation) {
        tcorr pairs;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (i != j || options.diagonal) pairs.addcase(value(i) * value(j), x(i, j));
            }
        }
        const double r = pairs.calc().corr;
        // The search minimises, so a correlation of 0.8 is returned as 0.2. Without variance there
        // is no correlation; counting it as 0 gives the point a value of 1.
        return 1 - (is_missing(r) ? 0 : r);
    }
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j && !options.diagonal) continue;
            double p = options.positive ? value(i) * value(j) : value(i) - value(j);
            if (options.positive && options.algorithm == CorenessAlgorithm::squared_distance) p *= p;
            sum += (p - x(i, j)) * (p - x(i, j));
        }
    }
    return sum;
}

}  // namespace

double pattern_correlation(const tsmat& pattern, const tsmat& data, bool diagonal) {
    tcorr pairs;
    for (int i = 1; i <= data.nr(); ++i) {
        for (int j = 1; j <= data.nc(); ++j) {
            if (i != j || diagonal) pairs.addcase(pattern(i, j), data(i, j));
        }
    }
    return pairs.calc().corr;
}

CorenessFit fit_coreness(const tsmat& x, const CorenessOptions& options) {
    const int n = x.nr();
    CorenessFit fit;
    tevec c(n, 1);
    if (options.algorithm == CorenessAlgorithm::minres) {
        // The factor routine is handed a matrix of its own to use up, so x stays unchanged for the
        // caller.
        tdmat cells(n, n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) cells(i, j) = x(i, j);
        }
        const Factor factor = ComreyFactor(std::move(cells), {.maxiter = 100, .tol = 0.00001});
        c = factor.loadings;
        fit.scale = factor.ssq > 0 ? std::sqrt(factor.ssq) : 0;
    } else {
        tevec y(n);
        for (int round = 1; round <= n / 2; ++round) {
            double largest = 0;
            for (int j = 1; j <= n; ++j) {
                for (int k = 1; k <= n; ++k) y[j] += x(j, k) * c[k];
                largest = std::max(largest, y[j]);
            }
            if (largest > 0) {
                for (int j = 1; j <= n; ++j) c[j] = y[j] / largest;
            }
        }
        fit.initial_correlation = pattern_correlation(pattern_of(c, options, 1), x, options.diagonal);
        const Minimum minimum = NelderMeadMinimize([&](const tevec& point) { return objective(point, x, options); }, c,
                                                   {.step = 1, .ftol = 1e-7, .itmax = options.max_iterations});
        c = minimum.point;
        fit.iterations = minimum.evaluations;
        fit.searched = true;
    }
    if (options.prevent_negatives) {
        for (double& score : c) score = std::abs(score);
    }
    // Scores that are all 0 have no length to divide by and stay as they are. The scores 3 and 4
    // have length 5 and become 0.6 and 0.8.
    double squares = 0;
    for (const double score : c) squares += score * score;
    if (squares > 0) {
        for (double& score : c) score /= std::sqrt(squares);
    }
    // The difference model depends only on c(i) - c(j), which subtracting the mean leaves alone:
    // 0.6 and 0.8 become -0.1 and 0.1. Coming after the scaling, it can leave the scores with a
    // length other than 1.
    if (!options.positive) {
        double mean = 0;
        for (const double score : c) mean += score / n;
        for (double& score : c) score -= mean;
    }
    fit.scores = c;
    return fit;
}

tsmat expected_pattern(const CorenessFit& fit, const CorenessOptions& options) {
    return pattern_of(fit.scores, options, fit.scale);
}

bool prepare_coreness_data(tsmat& x, bool diagonal) {
    const int n = x.nr();
    bool recoded = false;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if ((i != j || diagonal) && is_missing(x(i, j))) x(i, j) = 0, recoded = true;
        }
    }
    // Has to follow the recoding, or missing cells would enter the sums. The sums skip the
    // diagonal, so cells already replaced do not affect later ones. A node sending 2 and receiving
    // 1 gets 3.
    if (!diagonal) {
        for (int i = 1; i <= n; ++i) {
            double sum = 0;
            for (int j = 1; j <= n; ++j) {
                if (j != i) sum += static_cast<double>(x(i, j)) + x(j, i);
            }
            x(i, i) = static_cast<float>(sum);
        }
    }
    return recoded;
}

RecommendedCore recommended_core(const tsmat& concentration, const tivec& order) {
    const int n = order.n();
    RecommendedCore core{.size = n, .concentration = -1e34, .members = tivec(n)};
    for (int size = 1; size <= concentration.nr(); ++size) {
        // The strict comparison keeps the first of equal values: 0.4, 0.7, 0.7 gives size 2, and
        // with the order 3, 1, 2 the core is nodes 3 and 1.
        const float value = concentration(size, 3);
        if (!is_missing(value) && value > core.concentration) core.concentration = value, core.size = size;
    }
    for (int rank = 1; rank <= std::min(core.size, n); ++rank) core.members[order[rank]] = 1;
    return core;
}

}  // namespace kovalt
