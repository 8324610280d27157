#pragma once

#include "core/matrix.h"

namespace kovalt {

enum class TieChangeMethod { difference, improvement, formation };

/// The largest present cell, counted from 0.
float period_maximum(const tsmat& m);

/// How each cell changed from `before` to `after`; missing where either is missing. `top` is the period maximum of
/// `before`: improvement leaves a decline from it missing, and formation a tie at it (when there is any tie at all).
tsmat tie_change(const tsmat& before, const tsmat& after, float top, TieChangeMethod method);

}  // namespace kovalt
