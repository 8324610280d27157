#pragma once

#include <functional>

#include "core/vector.h"
#include "numeric/on_stop.h"

namespace kovalt {

using Objective = std::function<double(const tevec& point)>;

struct SimplexOptions {
    /// The distance of the other start vertices from the start point, each along one axis.
    double step = 1;
    /// The search ends when the values at the best and worst vertex differ by less than this share of their mean
    /// magnitude, or when their magnitudes sum to less than 0.0001 ...
    double ftol = 1e-7;
    /// ... or after this many evaluations.
    int itmax = 500;
    OnStop on_stop = OnStop::abandon;
};

struct Minimum {
    /// The best vertex, in single precision.
    tevec point;
    /// Not counting those of the start simplex.
    int evaluations = 0;
    /// Whether STOP ended the search, which then keeps what it found.
    bool stopped = false;
};

/// The downhill simplex method ("A simplex method for function minimization", Computer Journal 7, 1965).
Minimum NelderMeadMinimize(const Objective& objective, const tevec& start, const SimplexOptions& options);

}  // namespace kovalt
