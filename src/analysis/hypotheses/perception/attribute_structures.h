#pragma once

#include "core/matrix3.h"

namespace kovalt {

// A cognitive attribute structure holds, for each respondent, that respondent's view of every person's value on every
// attribute: persons by attributes by respondents.

/// For each person, the respondent whose view is that person's own, or 0.
using OwnViews = tivec;

/// Person j's own view of everyone, row by row: each person's row as that person sees it; missing without an own view.
[[nodiscard]] tsmat true_values(const tsmat3& views, const OwnViews& own);

/// Respondents by persons by "Pearson" and "Euclid": how each respondent's view of each person agrees with that
/// person's own values, over the attributes where both are present. O(respondents x persons x attributes).
[[nodiscard]] tsmat3 dyadic_accuracy(const tsmat3& views, const tsmat& truth);
/// Respondents by "Pearson" and "Euclid", over every person whose own view is not the respondent's.
[[nodiscard]] tsmat overall_accuracy(const tsmat3& views, const tsmat& truth, const OwnViews& own);

}  // namespace kovalt
