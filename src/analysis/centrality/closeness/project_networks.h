#pragma once

#include "core/matrix.h"

namespace kovalt {

// Projects are the rows of a table whose columns are actors. Both results take their labels from it.

/// For each project: both fragmentations, the density and the degree centralization of the ties above the cut-off
/// among its members, self-ties aside. A member is a cell of 1. What too few members leave undefined is missing.
/// Throws Error unless the table has a column for each node of the square network.
[[nodiscard]] tsmat project_measures(const tsmat& network, const timat& projects, float cutoff);

/// Cell (a, b): in how many projects actor b has the next lower stamp after actor a. The diagonal counts each actor's
/// projects. A stamp is a present cell above 0.
[[nodiscard]] tsmat project_flows(const tsmat& stamps);

}  // namespace kovalt
