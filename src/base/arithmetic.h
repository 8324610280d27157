#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/datatype.h"
#include "base/values.h"

namespace kovalt {

inline double Log10OrZero(double x) { return x > 0 ? std::log10(x) : 0; }
inline bool IsWholeNumber(double x) { return x == std::trunc(x); }
inline bool DiffersByAtLeast(double a, double b, double gap) { return std::abs(a - b) >= gap; }
constexpr std::int64_t PairCount(std::int64_t n) { return n * (n - 1) / 2; }

/// 0 for x = 0, whatever y is. A negative x keeps its sign under an odd whole exponent and loses it otherwise.
inline double RealPower(double x, double y) {
    if (x == 0) return 0;
    return std::pow(IsWholeNumber(y) ? x : std::abs(x), y);
}

/// The magnitude of a, negated unless b is above 0.
inline double TransferSign(double a, double b) { return b > 0 ? std::abs(a) : -std::abs(a); }

/// The root of a² + b², without overflow on the way.
inline double Pythag(double a, double b) {
    const double larger = std::max(std::abs(a), std::abs(b));
    if (larger == 0) return 0;
    const double ratio = std::min(std::abs(a), std::abs(b)) / larger;
    return larger * std::sqrt(1 + ratio * ratio);
}

/// Equal but for rounding: within 1E-12, relative to the smaller magnitude where that is above 1.
inline bool SameValue(double a, double b) {
    return std::abs(a - b) <= 1e-12 * std::max(1.0, std::min(std::abs(a), std::abs(b)));
}

// Ways to combine two values. Each gives missing when either value is.

using TwoValueOperation = double (*)(double, double);

constexpr bool either_missing(double a, double b) { return is_missing(a) || is_missing(b); }

inline double EqualOrMissing(double a, double b) { return either_missing(a, b) ? missing : SameValue(a, b); }
inline double Difference(double a, double b) { return either_missing(a, b) ? missing : a - b; }
inline double AbsDifference(double a, double b) { return either_missing(a, b) ? missing : std::abs(a - b); }
inline double SquaredDifference(double a, double b) { return either_missing(a, b) ? missing : (a - b) * (a - b); }
inline double SumOfTwo(double a, double b) { return either_missing(a, b) ? missing : a + b; }
inline double ProductOfTwo(double a, double b) { return either_missing(a, b) ? missing : a * b; }
inline double MeanOfTwo(double a, double b) { return either_missing(a, b) ? missing : (a + b) / 2; }

/// What a byte, small-integer or integer cell keeps of x: the low bits of the nearest integer. 0 for a missing value
/// and for any other type.
inline int RoundToDatatype(double x, datatype type) {
    switch (type) {
        case datatype::bytedt: return to_cell<std::uint8_t>(x);
        case datatype::smallintdt: return to_cell<std::int16_t>(x);
        case datatype::integerdt: return to_cell<std::int32_t>(x);
        default: return 0;
    }
}

/// Present and not zero.
inline bool FloatToBoolean(double x) { return !is_missing(x) && std::abs(x) > 1e-12; }

}  // namespace kovalt
