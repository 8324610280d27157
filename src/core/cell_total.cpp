#include "core/cell_total.h"

#include <array>
#include <numeric>

#include "core/cell_loops.h"

namespace kovalt {
namespace {

/// Sums in several lanes, so that no addition waits for the one before it.
void add_cells(CellTotal& total, std::span<const float> cells) {
    constexpr std::size_t lanes = 8;
    std::array<double, lanes> sums{};
    std::array<int, lanes> counts{};
    const auto add = [&](std::size_t lane, float x) {
        const bool present = x <= 1e37f;
        sums[lane] += present ? x : 0.0f;
        counts[lane] += present;
    };
    for (; cells.size() >= lanes; cells = cells.subspan(lanes)) {
        for (std::size_t lane = 0; lane < lanes; ++lane) add(lane, cells[lane]);
    }
    for (const float x : cells) add(0, x);
    total.sum += std::reduce(sums.begin(), sums.end());
    total.count += std::reduce(counts.begin(), counts.end());
}

}  // namespace

CellTotal cell_total(const tsmat& m, Diagonal diagonal) {
    CellTotal total;
    for (int i = 1; i <= m.nr(); ++i) {
        if (if_square(m, diagonal) == Diagonal::included) {
            add_cells(total, m.row(i));
        } else {
            add_cells(total, m.row(i).first(i - 1));
            add_cells(total, m.row(i).subspan(i));
        }
    }
    return total;
}

}  // namespace kovalt
