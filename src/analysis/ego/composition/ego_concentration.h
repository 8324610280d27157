#pragma once

#include "core/matrix.h"

namespace kovalt {

/// For each ego with two alters or more (nodes j whose cell from ego is present and above 0): Pairs, the arcs among its
/// alters; Sum, those that start or end at a target, a node whose value is above 0; and Ratio, Sum / Pairs. Sum and
/// Ratio are missing if a node of such an arc has a missing value, Ratio also without arcs; an ego with fewer alters
/// has a missing row. O(sum over egos of Size^2).
tsmat ego_concentration(const tsmat& network, const tsvec& attribute);

}  // namespace kovalt
