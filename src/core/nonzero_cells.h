#pragma once

#include <algorithm>
#include <bit>
#include <span>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kovalt {

/// Calls visit(j, cell) for each cell of a row that is not zero, j counting from 1. Most rows of a network are nearly
/// all zeros, which this passes over many at a time.
template <class T, class Visit>
void for_each_nonzero(std::span<T> row, Visit visit) {
    std::size_t first = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<std::remove_const_t<T>, float>) {
        // One bit for each of 16 cells, so that a block costs its non-zero cells and not a test of each one. An
        // unordered comparison, as !=, so that not-a-number counts as non-zero.
        const __m128 zero = _mm_setzero_ps();
        const auto nonzero = [&](const float* cells) {
            return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpneq_ps(_mm_loadu_ps(cells), zero)));
        };
        for (; first + 16 <= row.size(); first += 16) {
            const float* cells = row.data() + first;
            unsigned mask =
                nonzero(cells) | nonzero(cells + 4) << 4 | nonzero(cells + 8) << 8 | nonzero(cells + 12) << 12;
            for (; mask != 0; mask &= mask - 1) {
                const int j = std::countr_zero(mask);
                visit(static_cast<int>(first) + j + 1, cells[j]);
            }
        }
    }
#endif
    constexpr std::size_t block = 32;
    const auto is_blank = [](std::span<T, block> cells) {
        int nonzero = 0;  // counted without branches, so that the loop is vectorized
        for (const T cell : cells) nonzero += cell != 0;
        return nonzero == 0;
    };
    for (; first < row.size(); first += block) {
        const std::size_t end = std::min(first + block, row.size());
        if (end - first == block && is_blank(row.subspan(first).template first<block>())) continue;
        for (std::size_t j = first; j < end; ++j) {
            if (row[j] != 0) visit(static_cast<int>(j) + 1, row[j]);
        }
    }
}

}  // namespace kovalt
