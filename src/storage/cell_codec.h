#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

#include "base/datatype.h"
#include "base/single_range.h"
#include "base/values.h"

namespace kovalt {

/// The two generations of matrix classes share their files, but differ in how a real becomes an integer cell.
enum class Generation {
    /// The nearest integer, cut to the cell's width; missing gives 0.
    newer,
    /// On loading, a small positive value still counts as 1, negative values and missing give 0, and large values
    /// stop just short of the cell's limit. On saving, a value above the limit gives 0.
    older,
};

/// The types that cells have in memory, for explicit instantiations.
#define KOVALT_FOR_EACH_CELL_TYPE(APPLY) APPLY(std::uint8_t) APPLY(std::int16_t) APPLY(int) APPLY(float) APPLY(double)

/// The file type that holds cells of type T as they are in memory.
template <class T>
inline constexpr datatype datatype_of = std::is_same_v<T, std::uint8_t>   ? datatype::bytedt
                                        : std::is_same_v<T, std::int16_t> ? datatype::smallintdt
                                        : std::is_same_v<T, int>          ? datatype::integerdt
                                        : std::is_same_v<T, float>        ? datatype::singledt
                                        : std::is_same_v<T, double>       ? datatype::doubledt
                                                                          : datatype::nodt;

/// Set and node-list files hold one record for each row, naming the columns that have a tie.
constexpr bool lists_members(datatype dt) { return dt == datatype::setdt || dt == datatype::nodelistdt; }

/// A row of a set file: bit j stands for column j.
using MemberSet = std::array<std::uint8_t, 32>;
inline constexpr int largest_set_member = 255;

/// The bytes of one cell; for a set, of one row; for a node list, of one number. 0 for a type that no file holds.
std::size_t element_size(datatype dt);

namespace cell_rules {

/// What a real cell holds for a real: the number itself within the single range, and missing beyond it. Loading
/// converts a stored cell by it and saving a result, so that a double cell of 1E300 or -1E300 reads as missing and
/// an overflow is saved as missing. Not-a-number stays what it is.
template <std::floating_point Real>
constexpr Real held(Real x) {
    return beyond_single(x) ? missing_as<Real> : x;
}

/// Whether held changes any of the cells.
template <std::floating_point Real>
bool any_beyond_cells(std::span<const Real> cells) {
    bool beyond = false;
    for (const Real x : cells) beyond |= beyond_single(x);  // no early exit, so that the pass vectorizes
    return beyond;
}

/// Converts cells in place by held.
template <std::floating_point Real>
void hold_in_cells(std::span<Real> cells) {
    for (Real& x : cells) x = held(x);
}

/// The older rule for loading a real into an integer cell. Its limits depend a little on the stored precision.
template <std::integral T, std::floating_point Real>
T clamp_to_cell(Real stored) {
    constexpr T lowest = std::numeric_limits<T>::min(), highest = std::numeric_limits<T>::max();
    constexpr bool from_single = std::same_as<Real, float>;
    constexpr bool limits_overflow = from_single && std::same_as<T, std::int16_t>;
    const double x = stored;
    if (is_missing(x)) return 0;
    if (x > highest || (limits_overflow && x == highest))
        return std::is_unsigned_v<T> && !from_single ? highest : highest - 1;
    if (x < lowest || (limits_overflow && x == lowest)) return std::is_unsigned_v<T> ? 0 : lowest + 1;
    return x > 0.5 ? to_cell<T>(x) : x > 1e-7;
}

}  // namespace cell_rules

/// One stored number, of a file of bytes, integers or reals, as a cell of type T: what decode_cells makes of it. A
/// stored 0 is always 0, and a real beyond the single range is missing.
template <class T, class Stored>
T decode_cell(Stored x, Generation generation) {
    if constexpr (std::integral<T> && std::floating_point<Stored>) {
        return generation == Generation::older ? cell_rules::clamp_to_cell<T>(x) : to_cell<T>(x);
    } else if constexpr (std::floating_point<T> && std::floating_point<Stored>) {
        return static_cast<T>(cell_rules::held(static_cast<double>(x)));
    } else {
        return static_cast<T>(x);
    }
}

/// Converts cells from their stored form, which is one number each.
template <class T>
void decode_cells(datatype stored, std::span<const std::byte> bytes, std::span<T> cells, Generation generation);

/// Converts cells to their stored form, which is one number or one label each.
template <class T>
void encode_cells(std::span<const T> cells, datatype stored, std::span<std::byte> bytes, Generation generation);

}  // namespace kovalt
