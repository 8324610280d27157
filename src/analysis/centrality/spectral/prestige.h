#pragma once

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

enum class PrestigeFit { least_squares, correlation };

struct Prestige {
    /// Of unit length, unless all are 0.
    tsvec scores;
    /// The objective at the solution: 0 at best by least squares, 1 by correlation.
    double fit = 0;
    /// Between each score and the support for that node; missing if either is constant.
    double correlation = 0;
    /// Of the last search.
    int iterations = 0;
};

/// Fits scores that agree with each node's support: its own score and those of the nodes that choose it, weighted by
/// their ties. Three simplex searches, of which the later ones start from a point shaken by the generator,
/// which it does not seed. The network is square; missing cells count as 0.
[[nodiscard]] Prestige fit_prestige(const tsmat& network, PrestigeFit method, int max_iterations,
                                    SystemGenerator& generator = system_generator);

}  // namespace kovalt
