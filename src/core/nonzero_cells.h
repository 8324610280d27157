#pragma once

#include <algorithm>
#include <span>

namespace kovalt {

/// Calls visit(j, cell) for each cell of a row that is not zero, j counting from 1. Most rows of a network are nearly
/// all zeros, which this passes over many at a time.
template <class T, class Visit>
void for_each_nonzero(std::span<T> row, Visit visit) {
    constexpr std::size_t block = 32;
    const auto is_blank = [](std::span<T, block> cells) {
        int nonzero = 0;  // counted without branches, so that the loop is vectorized
        for (const T cell : cells) nonzero += cell != 0;
        return nonzero == 0;
    };
    for (std::size_t first = 0; first < row.size(); first += block) {
        const std::size_t end = std::min(first + block, row.size());
        if (end - first == block && is_blank(row.subspan(first).template first<block>())) continue;
        for (std::size_t j = first; j < end; ++j) {
            if (row[j] != 0) visit(static_cast<int>(j) + 1, row[j]);
        }
    }
}

}  // namespace kovalt
