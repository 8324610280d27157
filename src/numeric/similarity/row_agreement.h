#pragma once

#include <optional>

#include "core/matrix.h"

namespace kovalt {

// How far the rows of a matrix agree, over the columns where both have a value. A result has the row labels on both
// sides and 1 on its diagonal; a pair with too few such columns is missing.

/// The share of nearly equal values, corrected for chance if the number of answer categories (2 or more) is given.
[[nodiscard]] tsmat MatchesAmongRows(const tsmat& data, std::optional<double> categories = {});

// A pair with a constant row is missing in these two.

[[nodiscard]] tsmat AgreementCorrelationMatrix(const tsmat& data);
/// The sample covariance, over p (1 - p) if that is positive; p is the chance of a correct answer.
[[nodiscard]] tsmat AgreementCovarianceMatrix(const tsmat& data, double p);

}  // namespace kovalt
