#pragma once

#include "core/matrix3.h"

namespace kovalt {

/// The left ("Hub") and right ("Authority") singular vectors of a square network ("Authoritative sources in a
/// hyperlinked environment", Journal of the ACM 46, 1999), with the signs that the decomposition gives: a matrix for
/// each of the first `dimensions`, which are kept within 1..n. Those beyond the rank hold zeros. Missing cells count as
/// 0. O(n^3).
[[nodiscard]] tsmat3 hubs_and_authorities(const tsmat& network, int dimensions);

}  // namespace kovalt
