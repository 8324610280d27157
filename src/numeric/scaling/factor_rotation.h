#pragma once

#include "core/matrix.h"

namespace kovalt {

enum class RotationCriterion { varimax, quartimax };

/// Rotates the first `factors` columns of a variables-by-factors matrix towards simple structure: pair by pair, with
/// rows of unit length ("The varimax criterion for analytic rotation in factor analysis", Psychometrika 23, 1958). Ends
/// when no pair turns, or after 1000 sweeps. A row with a missing loading among those columns takes no part, and its
/// rotated loadings are missing.
void VarimaxRotate(tsmat& loadings, int factors, RotationCriterion criterion = RotationCriterion::varimax);

}  // namespace kovalt
