#pragma once

#include <concepts>
#include <ranges>

#include "base/values.h"

namespace kovalt {

/// Any counted run of numbers: a tvec, a std::vector, a matrix row, a view.
template <class R>
concept Numbers = std::ranges::sized_range<const R> && std::is_arithmetic_v<std::ranges::range_value_t<const R>>;

/// A cell as a real; the integers' missing code becomes 1E38.
template <class T>
double as_real(T cell) {
    if constexpr (std::same_as<T, int>) {
        if (is_missing(cell)) return missing;
    }
    return static_cast<double>(cell);
}

/// A cell as one of another type. Missing stays missing in every type that has a code for it.
template <class To, class From>
To convert_cell(From cell) {
    if constexpr (std::same_as<To, From>) {
        return cell;
    } else {
        const double x = as_real(cell);
        return is_missing(x) ? missing_as<To> : to_cell<To>(x);
    }
}

/// A cut-off as cells of type T are held against it. For singles it is rounded as they were, or a cell of 0.1 would be
/// greater than 0.1, and a missing one less than 1E38.
template <class T>
auto cutoff_for(double cut) {
    using Cutoff = std::conditional_t<std::same_as<T, float>, float, double>;
    return static_cast<Cutoff>(cut);
}

/// Adds to a cell, a missing one counting as nothing yet.
template <class T>
void faddtona(T& cell, double x) {
    cell = to_cell<T>(static_cast<double>(zero_if_missing(cell)) + x);
}

}  // namespace kovalt
