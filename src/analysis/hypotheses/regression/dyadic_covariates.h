#pragma once

#include "core/matrix.h"

namespace kovalt {

// Covariates that a logistic regression of a network builds from another network or from an attribute of its nodes.

enum class RelationalEffect { reciprocity, transitivity, preferential_attachment };

/// Reciprocity is the transpose; transitivity is 1 where a path of two ties (non-zero cells) leads from the row node
/// to the column node through a third; preferential attachment gives each cell off the diagonal the sum of the present
/// cells of its column off the diagonal. The shape and labels stay. O(cells), transitivity O(n ties).
[[nodiscard]] tsmat relational_covariate(const tsmat& source, RelationalEffect effect);

enum class AttributeEffect { sender, receiver, same_category, absolute_difference, difference, squared_difference };

/// An n x n covariate of the attribute's values a: a(i) of the sender or a(j) of the receiver off the diagonal (0 on
/// it), or, for the homophily forms, whether a(i) and a(j) agree to 1E-12 of the smaller magnitude (and at least
/// 1E-12), |a(i) - a(j)|, a(i) - a(j) or its square. Missing wherever a value it needs is.
[[nodiscard]] tsmat attribute_covariate(const tsvec& a, AttributeEffect effect);

}  // namespace kovalt
