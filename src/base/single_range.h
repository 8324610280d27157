#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

namespace kovalt {

/// Whether a real lies beyond the single range, as an infinity of either sign does. No cell holds one
/// (cell_rules::held).
template <std::floating_point Real>
constexpr bool beyond_single(Real x) {
    constexpr Real limit = std::numeric_limits<float>::max();
    return x > limit || x < -limit;
}

/// x with a single's rounding where a single holds it, else x itself: for a computation that keeps to single
/// precision midway, and would overflow there.
inline double single_rounded(double x) { return beyond_single(x) ? x : static_cast<float>(x); }

/// a + b, where two overflows of opposite signs meet: beyond the range (+inf, which a cell holds as missing) rather
/// than not-a-number, which only an operand that is none gives.
template <std::floating_point Real>
Real sum_beyond(Real a, Real b) {
    const Real sum = a + b;
    return std::isnan(sum) && !std::isnan(a) && !std::isnan(b) ? std::numeric_limits<Real>::infinity() : sum;
}

/// The power of 2 whose division brings the largest magnitude among the values below 2, where that reaches `from`,
/// else 0, as where it is no finite number. A computation whose squares or products of such values would leave the
/// single range runs on the values so divided, which changes no digit of them.
template <class Values>
int exponent_from(const Values& values, double from) {
    double largest = 0;
    for (const double x : values) largest = std::max(largest, std::abs(x));
    return std::isfinite(largest) && largest >= from ? std::ilogb(largest) : 0;
}

}  // namespace kovalt
