/*
 * Converts arrays of cells between their types in memory and the bytes of a stored datatype. A
 * switch on the datatype picks the stored type once, and `unpack` or `pack` then runs over the
 * cells with a conversion for it. The generation alters how some values are converted. Decoding
 * accepts booleans but not labels, encoding labels but not booleans; a datatype outside a
 * function's switch throws std::logic_error.
 */
#include "storage/cell_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "base/values.h"

namespace kovalt {
namespace {

static_assert(std::endian::native == std::endian::little, "stored numbers are copied as they lie in memory");

/// The x87 80-bit format: a significand with its leading bit written out, then the exponent and the sign.
struct [[gnu::packed]] Extended {
    // The two fields take 8 and 2 bytes. Without `packed` the struct would be padded, and both
    // `element_size` and the copying would use the wrong step.
    std::uint64_t significand;
    std::uint16_t sign_and_exponent;

    static constexpr int bias = 16383;
    static constexpr int not_finite = 0x7FFF;
    static constexpr int sign = 0x8000;
    static constexpr std::uint64_t leading_bit = std::uint64_t{1} << 63;
};

double to_double(Extended x) {
    const int exponent = x.sign_and_exponent & ~Extended::sign;
    // The significand counts as a whole number, hence the further 63: for 1.0 it is 2^63 with
    // exponent 16383, and 2^63 * 2^(16383 - 16383 - 63) is 1. Digits beyond a double's precision
    // are rounded away.
    double magnitude = std::ldexp(static_cast<double>(x.significand), exponent - Extended::bias - 63);
    // The top exponent marks infinity or NaN. The leading bit is set in both, so it is masked off
    // before the rest is tested.
    if (exponent == Extended::not_finite) magnitude = (x.significand & ~Extended::leading_bit) != 0 ? NAN : INFINITY;
    return (x.sign_and_exponent & Extended::sign) != 0 ? -magnitude : magnitude;
}

Extended to_extended(double x) {
    const auto with_sign = [x](std::uint64_t significand, int exponent) {
        // `signbit` also sees the sign of -0.0, which a comparison with 0 would miss.
        return Extended{significand, static_cast<std::uint16_t>(exponent | (std::signbit(x) ? Extended::sign : 0))};
    };
    // Zero has no leading bit, and the general way below would give it a nonzero exponent.
    if (x == 0) return with_sign(0, 0);
    if (std::isinf(x)) return with_sign(Extended::leading_bit, Extended::not_finite);
    if (std::isnan(x)) return with_sign(Extended::leading_bit | Extended::leading_bit >> 1, Extended::not_finite);
    int exponent = 0;
    const double fraction = std::frexp(std::abs(x), &exponent);
    // `frexp` gives a fraction from 0.5 up to but not including 1, so scaling by 2^64 sets the top
    // bit and still fits. For 1.0 it gives 0.5 and exponent 1, hence 2^63 and 1 - 1 + 16383.
    return with_sign(static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 1 + Extended::bias);
}

/// A length byte and the text.
using LabelSlot = std::array<char, 256>;

template <class T>
LabelSlot to_label(T x) {
    std::string text;
    if constexpr (std::integral<T>) {
        text = std::to_string(x);
    } else {
        // Real numbers get eight decimals, so 0.5 becomes "0.50000000"; a missing one becomes
        // "NA".
        text = is_missing(cell_rules::held(x)) ? "NA" : fmt::format("{:.8f}", x);
    }
    LabelSlot slot{};
    // At most 255 characters are copied, which is as much as the length byte can count; a longer
    // text is cut. The slot starts out zeroed, so the bytes after the text are the same on every
    // save.
    slot[0] = static_cast<char>(text.copy(&slot[1], slot.size() - 1));
    return slot;
}

template <class Stored, class T>
Stored saved(T x, Generation generation) {
    if constexpr (std::integral<Stored> && std::floating_point<T>) {
        const bool too_large = static_cast<double>(x) > std::numeric_limits<Stored>::max();
        // In the older generation a real above the stored type's maximum becomes 0: 300.0 as a
        // byte, whose limit is 255, is stored as 0. Otherwise `to_cell` decides.
        return generation == Generation::older && too_large ? 0 : to_cell<Stored>(x);
    } else if constexpr (std::floating_point<Stored> && std::same_as<T, int>) {
        // A missing int is translated to the stored type's own missing value, as a plain cast
        // would turn it into an ordinary number.
        return is_missing(x) ? missing_as<Stored> : static_cast<Stored>(x);
    } else if constexpr (std::floating_point<Stored> && std::floating_point<T>) {
        return static_cast<Stored>(cell_rules::held(static_cast<double>(x)));
    } else {
        return static_cast<Stored>(x);
    }
}

// `bytes` must hold at least `cells.size()` elements of type Stored; the number of cells alone
// sets the length, and nothing is checked here.
template <class Stored, class T, class Convert>
void unpack(std::span<const std::byte> bytes, std::span<T> cells, Convert convert) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Stored stored;
        // Copied rather than read through a cast pointer, as the bytes need not be aligned for
        // Stored.
        std::memcpy(&stored, &bytes[i * sizeof stored], sizeof stored);
        cells[i] = convert(stored);
    }
}

template <class T, class Convert>
void pack(std::span<const T> cells, std::span<std::byte> bytes, Convert convert) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto stored = convert(cells[i]);
        std::memcpy(&bytes[i * sizeof stored], &stored, sizeof stored);
    }
}

}  // namespace

std::size_t element_size(datatype dt) {
    using enum datatype;
    switch (dt) {
        case bytedt:
        case booleandt: return 1;
        case smallintdt: return 2;
        case integerdt:
        case nodelistdt:
        case singledt: return 4;
        case doubledt: return 8;
        case extendeddt: return sizeof(Extended);
        case setdt: return sizeof(MemberSet);
        case labeldt: return sizeof(LabelSlot);
        // Zero means that the datatype has no fixed size here, so test for it before dividing by
        // the result.
        default: return 0;
    }
}

template <class T>
void decode_cells(datatype stored, std::span<const std::byte> bytes, std::span<T> cells, Generation generation) {
    const auto number = [=](auto x) { return decode_cell<T>(x, generation); };
    // The older generation keeps the byte's number, so 5 stays 5; otherwise each nonzero byte
    // becomes 1.
    const auto truth = [=](std::uint8_t x) { return generation == Generation::older ? T(x) : T(x != 0); };
    using enum datatype;
    switch (stored) {
        case bytedt: return unpack<std::uint8_t>(bytes, cells, number);
        case booleandt: return unpack<std::uint8_t>(bytes, cells, truth);
        case smallintdt: return unpack<std::int16_t>(bytes, cells, number);
        case integerdt: return unpack<int>(bytes, cells, number);
        case singledt: return unpack<float>(bytes, cells, number);
        case doubledt: return unpack<double>(bytes, cells, number);
        // Goes through double first, then takes the same path as the other numbers.
        case extendeddt: return unpack<Extended>(bytes, cells, [=](Extended x) { return number(to_double(x)); });
        default: throw std::logic_error("The stored cells are not numbers.");
    }
}

template <class T>
void encode_cells(std::span<const T> cells, datatype stored, std::span<std::byte> bytes, Generation generation) {
    using enum datatype;
    switch (stored) {
        case bytedt: return pack(cells, bytes, [=](T x) { return saved<std::uint8_t>(x, generation); });
        case smallintdt: return pack(cells, bytes, [=](T x) { return saved<std::int16_t>(x, generation); });
        case integerdt: return pack(cells, bytes, [=](T x) { return saved<int>(x, generation); });
        case singledt: return pack(cells, bytes, [=](T x) { return saved<float>(x, generation); });
        case doubledt: return pack(cells, bytes, [=](T x) { return saved<double>(x, generation); });
        case extendeddt: return pack(cells, bytes, [=](T x) { return to_extended(saved<double>(x, generation)); });
        case labeldt: return pack(cells, bytes, to_label<T>);
        default: throw std::logic_error("The cells are not stored one by one.");
    }
}

#define KOVALT_INSTANTIATE(T)                                                                   \
    template void decode_cells(datatype, std::span<const std::byte>, std::span<T>, Generation); \
    template void encode_cells(std::span<const T>, datatype, std::span<std::byte>, Generation);
// The template bodies are visible only here, so a cell type missing from this macro's list
// compiles elsewhere but does not link.
KOVALT_FOR_EACH_CELL_TYPE(KOVALT_INSTANTIATE)

}  // namespace kovalt
