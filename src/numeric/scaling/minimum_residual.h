#pragma once

#include <optional>

#include "core/matrix.h"

namespace kovalt {

// Factors of a square matrix of similarities that take no account of its diagonal (Comrey 1962, "The minimum
// residual method of factor analysis").

/// Maps the present cells onto lo..hi, if any of them lies outside -1..1. The diagonal of a square matrix becomes hi.
void RescaleToRange(tdmat& m, double lo, double hi, Diagonal diagonal);

struct ComreyLimits {
    /// For each factor.
    int maxiter = 100;
    /// A factor has converged when no loading moves by more; none is sought in a residual sum of squares this small.
    double tol = 0.00001;
};

struct Factor {
    tevec loadings;
    /// The sum of the squared loadings, as they entered the last iteration.
    double ssq = 0;
    bool converged = false;
};

/// Without a start, each loading starts at the cell of the largest magnitude in its row.
Factor ComreyFactor(tdmat m, const ComreyLimits& limits = {}, std::optional<tevec> start = {});

struct Factoring {
    /// A column for each factor; no labels.
    tdmat loadings;
    tevec eigenvalues;
    /// What the factors leave of the matrix, with its labels.
    tdmat residuals;
};

/// Up to `nfactors` factors, each from the residuals of those before. The first that does not converge ends the list.
Factoring ComreyFactoring(tdmat m, int nfactors, const ComreyLimits& limits = {});

}  // namespace kovalt
