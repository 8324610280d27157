#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/matrix.h"

namespace kovalt {

// Factors of a square matrix of similarities that take no account of its diagonal ("The minimum residual method of
// factor analysis", Psychological Reports 11, 1962).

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

/// Without a start, each loading starts at the cell of the largest magnitude in its row. Where the fits grow beyond
/// any number, it ends unconverged with the last loadings that were numbers.
Factor ComreyFactor(tdmat m, const ComreyLimits& limits = {}, std::optional<tevec> start = {});

struct Factoring {
    /// A column for each factor; no labels.
    tdmat loadings;
    tevec eigenvalues;
    /// What the factors leave of the matrix, with its labels.
    tdmat residuals;
};

/// One factor of a symmetric matrix by alternating least squares: the loadings v whose products v(i) v(j) fit the cells
/// (i, j), i != j, best. Each half-step refits every loading to its row given the other vector, and a rescaling keeps
/// the two vectors of like size; the loop ends when they agree, or agree but for their signs, or when the loadings
/// vanish, or at `maxit`. Missing cells count as 0 and the diagonal is never read. O(n^2) for each iteration.
class tminres {
public:
    /// The last run ended because the two vectors had become equal with opposite signs.
    bool oppsign = false;
    /// The last run ended before its `maxit`-th iteration, whatever ended it there.
    bool converged = false;
    /// Of the element-wise stopping tests.
    double crit = 0.0005;
    /// The loop ends when the sum of the squared loadings falls to this or below.
    double mineigen = 1e-7;
    /// Of the last run.
    int it = 0;
    int maxit = 1000;
    /// Receives "Iterations:", each iteration's number and "Done!", if set.
    std::function<void(std::string_view line)> memo;

    void writememo(std::string_view line) const {
        if (memo) memo(line);
    }

    /// Each loading starts at the largest present cell off the diagonal of its row. v receives the n loadings, e the
    /// sum of their squares. Throws Error for a matrix that is not square.
    void execute(const tsmat& agree, tevec& v, double& e);
};

/// Up to `nfactors` factors, each from the residuals of those before. The first that does not converge ends the list.
Factoring ComreyFactoring(tdmat m, int nfactors, const ComreyLimits& limits = {});

}  // namespace kovalt
