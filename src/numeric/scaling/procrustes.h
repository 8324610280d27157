#pragma once

#include <optional>

#include "core/matrix.h"

namespace kovalt {

struct ProcrustesFit {
    /// x times the transformation. Neither has labels.
    tsmat fitted;
    /// Orthogonal, unless x' target is singular: its null directions are dropped.
    tsmat transformation;
    /// The proportional reduction of the squared error; nothing if x equals the target.
    std::optional<double> pre;
};

/// Rotates x as close as it gets to a target of the same shape ("A generalized solution of the orthogonal Procrustes
/// problem", Psychometrika 31, 1966).
/// Throws Error "Not conformable" or NoConvergence.
ProcrustesFit ProcrustesTransform(const tsmat& target, const tsmat& x);

}  // namespace kovalt
