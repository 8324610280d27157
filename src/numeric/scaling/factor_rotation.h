#pragma once

#include "core/matrix.h"

namespace kovalt {

enum class RotationCriterion { varimax, quartimax };

/// Rotates the first `factors` columns of a variables-by-factors matrix towards simple structure: pair by pair, with
/// rows of unit length (Kaiser 1958, Psychometrika 23). Ends when no pair turns, or after 1000 sweeps.
void VarimaxRotate(tsmat& loadings, int factors, RotationCriterion criterion = RotationCriterion::varimax);

}  // namespace kovalt
