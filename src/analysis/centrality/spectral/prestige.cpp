/*
 * Fits prestige scores by minimising one of two objectives with repeated simplex searches. Both
 * objectives compare a candidate vector with the support it implies, that is, what nodes receive
 * from themselves and from those who choose them. The search works on vectors of free length, and
 * the result is brought to unit length only after its fit has been measured.
 */
#include "analysis/centrality/spectral/prestige.h"

#include <cmath>
#include <limits>

#include "base/random.h"
#include "core/marginals.h"
#include "core/vector_edits.h"
#include "core/vector_math.h"
#include "graph/graph.h"
#include "numeric/linear/row_operations.h"
#include "numeric/simplex.h"

namespace kovalt {
namespace {

/// The value of a point that is no candidate.
constexpr double penalty = 99;

class PrestigeModel {
public:
    explicit PrestigeModel(const tsmat& network)
        : network_(network), choices_(network, [](float x) { return x != 0; }) {}

    // Dividing by the length L gives the support of the unit vector, from which L squared times
    // that unit vector is taken; the length thus carries the ratio of support to score. Two nodes
    // that choose each other with ties of 1 fit exactly at (1, 1): support (2, 2) / 1.414 equals
    // 1.414 x (1, 1). Each negative score adds the squared error once more.
    double squared_error(const tevec& x) const {
        const double length = euclidean_length(x);
        if (length < tolerance) return penalty;
        tevec magnitudes = x;
        change_values(magnitudes, [](double value) { return std::abs(value); });
        tevec errors = support(magnitudes);
        divide_by(errors, length);
        add_multiple(errors, -length, x);
        return (1 + negcount(x)) * dot(errors, errors);
    }

    // A usable correlation r gives 2 - r, from 1 to 3, so the penalty is worse than any real
    // candidate.
    double lack_of_correlation(const tevec& x) const {
        if (euclidean_length(x) < tolerance || negcount(x) > 0) return penalty;
        const double r = correlation(x);
        return is_missing(r) ? penalty : 2 - r;
    }

    double correlation(tevec x) const {
        normalize(x);
        const tevec supports = support(x);
        tcorr pairs;
        for (int i = 1; i <= x.n(); ++i) pairs.addcase(supports[i], x[i]);
        return pairs.calc().corr;
    }

private:
    tevec support(const tevec& x) const {
        tevec sums = x;
        // Sums start from the node's own score, so self-ties are skipped. If nodes 1 and 3,
        // scoring 0.5 and 0.1, choose node 2, scoring 0.2, with ties of 1 and 2, its support is
        // 0.2 + 0.5 + 0.2 = 0.9.
        for (int chooser = 1; chooser <= x.n(); ++chooser) {
            for (const int chosen : choices_.getalters(chooser)) {
                if (chosen != chooser) sums[chosen] += network_(chooser, chosen) * x[chooser];
            }
        }
        return sums;
    }

    const tsmat& network_;
    Graph choices_;
};

// Each coordinate gets its own random factor, which changes the direction of the vector and not
// just its length. A coordinate of 0 stays 0.
tevec shaken(tevec x, SystemGenerator& generator) {
    for (double& value : x) value *= generator.real();
    return x;
}

}  // namespace

Prestige fit_prestige(const tsmat& network, PrestigeFit method, int max_iterations, SystemGenerator& generator) {
    const PrestigeModel model(network);
    const Objective objective = [&](const tevec& x) {
        const double value =
            method == PrestigeFit::least_squares ? model.squared_error(x) : model.lack_of_correlation(x);
        // Ties near the end of the single range take the search where errors overflow: no candidate there either.
        return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
    };
    const auto search = [&](const tevec& start, double step, int limit) {
        return NelderMeadMinimize(objective, start, {.step = step, .ftol = 0.0001, .itmax = limit});
    };

    tevec start = getmarginals(network, Diagonal::excluded).columns;
    const double step = getstats(start).mean;
    // The correlation objective penalises any negative score, so a start with negative column sums
    // is first raised to 0 there.
    if (method == PrestigeFit::correlation) change_values(start, [](double x) { return std::max(x, 0.0); });
    Minimum best = search(start, step, max_iterations);
    best = search(shaken(best.point, generator), step, max_iterations / 2);
    best = search(shaken(best.point, generator), 2 * step, max_iterations);

    // The fit must be taken before normalizing, because squared_error depends on length: the exact
    // solution (1, 1) above has error 0, but at unit length its error would be 1.
    const double fit = objective(best.point);
    normalize(best.point);
    return {to_vector<float>(best.point), fit, model.correlation(best.point), best.evaluations};
}

}  // namespace kovalt
