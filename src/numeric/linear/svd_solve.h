#pragma once

#include "numeric/linear/svd.h"

namespace kovalt {

// Those of these routines that decompose a matrix throw NoConvergence.

/// Singular values up to these take no part in a solution and in a pseudo-inverse.
inline constexpr double solution_cut_off = 1e-4;
inline constexpr double pseudo_inverse_cut_off = 1e-7;

/// The shortest x that minimises |A x - b|. O((nr + nc) nc): decompose once, solve often.
tevec SvdBackSubstitute(const Svd& a, const tevec& b);
tevec SvdSolve(tsmat a, const tevec& b);

/// The least-squares coefficients of y on the columns of x, from the normal equations. The caller supplies complete
/// cases, and a column of ones if there is to be a constant.
tevec RegressionCoefficientsSvd(const tevec& y, const tsmat& x);

/// V diag(1 / w) U', without labels.
tsmat PseudoInverseFromSvd(const Svd& a, double cut_off = pseudo_inverse_cut_off,
                           const ProgressLines& memo = no_progress_lines);

/// The pseudo-inverse: nc x nr, its rows labelled like the columns of the matrix and the other way round.
/// In a singular matrix of some hundred rows, rounding can lift a zero above the cut-off, which gives huge cells.
tsmat PseudoInverse(tsmat a, const ProgressLines& memo = no_progress_lines);

}  // namespace kovalt
