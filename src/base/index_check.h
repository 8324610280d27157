#pragma once

#include <cstdint>

namespace kovalt {

[[noreturn]] void throw_out_of_range(std::int64_t index, std::int64_t size);

/// Throws Error unless 1 <= index <= size. For indices that come from the user or from a file.
inline void check_index(std::int64_t index, std::int64_t size) {
    if (index < 1 || index > size) [[unlikely]]
        throw_out_of_range(index, size);
}

[[noreturn]] void throw_length_mismatch(std::int64_t length, std::int64_t expected);

/// Throws Error unless a vector that must match a dimension does.
inline void check_length(std::int64_t length, std::int64_t expected) {
    if (length != expected) [[unlikely]]
        throw_length_mismatch(length, expected);
}

[[noreturn]] void abort_out_of_range(std::int64_t index, std::int64_t size);

/// Aborts a checked build unless 1 <= index <= size, and costs nothing otherwise. For indices that we computed.
inline void assert_index([[maybe_unused]] std::int64_t index, [[maybe_unused]] std::int64_t size) {
#ifdef KOVALT_CHECKED
    if (index < 1 || index > size) abort_out_of_range(index, size);
#endif
}

}  // namespace kovalt
