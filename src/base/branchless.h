#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

// For loops over all cells that are to be vectorized, which one branch or one double among the singles prevents.

namespace kovalt {

/// is_valid_case in single precision: neither missing nor not-a-number.
constexpr bool is_valid_cell(float x) { return x <= 1e37f; }

/// `condition ? a : b`, which for singles the compiler would turn into a jump.
template <class T>
constexpr T blend(bool condition, T a, T b) {
    if constexpr (std::same_as<T, float>) {
        const std::uint32_t mask = -static_cast<std::uint32_t>(condition);
        return std::bit_cast<T>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
    } else {
        return condition ? a : b;
    }
}

}  // namespace kovalt
