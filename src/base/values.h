#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace kovalt {

/// What a missing cell holds. Anything from 1E37 up reads as missing; not-a-number does not.
inline constexpr double missing = 1e38;
inline constexpr int missing_integer = std::numeric_limits<int>::max();

constexpr bool is_missing(double x) { return x >= 1e37; }
constexpr bool is_missing(float x) { return x > 1e37f; }  // 1e37f lies just below 1E37
constexpr bool is_missing(int x) { return x == missing_integer; }

/// The missing value of a cell type; 0 for the types that have none.
template <class T>
inline constexpr T missing_as = std::floating_point<T> ? T(std::floating_point<T> ? missing : 0)
                                                       : T(std::same_as<T, int> ? missing_integer : 0);

/// A present, positive cell.
template <class T>
constexpr bool is_tie(T x) {
    return x > 0 && !is_missing(x);
}

template <class T>
constexpr T zero_if_missing(T x) {
    return is_missing(x) ? T{} : x;
}

inline constexpr double tolerance = 0.0001;
inline bool NearlyEqual(double a, double b) { return std::abs(a - b) < tolerance; }
inline bool NotNearlyEqual(double a, double b) { return !NearlyEqual(a, b); }
inline bool IsNonZero(double x) { return std::abs(x) > tolerance; }

/// The nearest integer, halves to even; 0 for what has none (missing, huge, not-a-number).
inline std::int64_t round_to_integer(double x) { return std::abs(x) < 9e18 ? std::llrint(x) : 0; }

/// A real as a cell of type T. Integer cells keep the low bits of the rounded value.
template <class T>
T to_cell(double x) {
    if constexpr (std::floating_point<T>) {
        return static_cast<T>(x);
    } else {
        return static_cast<T>(round_to_integer(x));
    }
}

/// Whether an operation includes the cells (i, i).
enum class Diagonal { excluded, included };

constexpr Diagonal diagonal_if(bool included) { return included ? Diagonal::included : Diagonal::excluded; }

}  // namespace kovalt
