#pragma once

#include "core/matrix.h"
#include "core/vector.h"

namespace kovalt {

/// How cell (i, j) relates the values of nodes i and j. The order is that of the form's list.
enum class AttributeRelation {
    /// 1 where the two differ by less than 0.0001, else 0.
    exact_matches,
    /// x_i - x_j.
    difference,
    absolute_difference,
    squared_difference,
    product,
    sum,
    /// 2 x_i x_j / (x_i^2 + x_j^2), missing where the denominator is not positive.
    identity_coefficient,
    /// x_j in every row, missing values included.
    receiver,
    /// x_i in every column.
    sender,
};

/// The n x n matrix of a vector of n values. For all but the last two relations a cell with a missing value on either
/// side is missing. Costs n^2, since the result is dense by nature.
[[nodiscard]] tsmat attribute_matrix(const tsvec& x, AttributeRelation relation);

enum class AttributeNormalization { none, center, standardize };

/// Subtracts the mean of the valid entries or, standardizing, also divides by their population standard deviation
/// unless it is 0. Missing entries stay missing.
void normalize_attribute(tsvec& x, AttributeNormalization normalization);

}  // namespace kovalt
