#pragma once

#include <optional>

#include "core/matrix.h"

namespace kovalt {

enum class InfluenceMethod {
    /// (I - beta A)^-1 ("An input-output approach to clique identification", Sociometry 28, 1965).
    hubbell,
    /// That less the identity ("A new status index derived from sociometric analysis", Psychometrika 18, 1953).
    katz,
    /// The status matrix above less its transpose, over the sum of its cells unless that is 0 ("Influence
    /// structures", Sociometry 32, 1969).
    taylor,
};

struct InfluenceOptions {
    InfluenceMethod method = InfluenceMethod::hubbell;
    double beta = 1;
    /// Divides A by the sum of its cells first.
    bool divide_by_sum = false;
};

/// The influence of each row on each column of a square network, with its title and labels; nothing if I - beta A is
/// singular. Missing cells count as 0. O(n^3).
[[nodiscard]] std::optional<tsmat> dyadic_influence(const tsmat& network, const InfluenceOptions& options);

/// The columns "Row Sums" and "Col Sums", with the row and matrix labels.
[[nodiscard]] tsmat overall_influence(const tsmat& dyadic);

}  // namespace kovalt
