/*
 * Reduces a matrix to a sum with its count, or to its largest cell, in one pass. The template
 * over_cells feeds spans of each row to an accumulator, which spreads them over 64 independent
 * lanes and merges the lanes only when the result is asked for. Cells that are not valid are
 * blended into neutral values instead of being skipped, so the inner loops have no branch.
 */
#include "core/cell_total.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

#include "base/branchless.h"
#include "core/cell_loops.h"

namespace kovalt {
namespace {

/// Sums in many lanes, so that no addition waits for the one before it.
class LanedTotal {
public:
    void add(std::span<const float> cells) {
        // The comparison is strict, so the call after the loop takes the last 1 to 64 cells, or
        // none of an empty span: 130 cells go as 64, 64 and 2.
        for (; cells.size() > lanes; cells = cells.subspan(lanes)) add_one_per_lane(cells.first(lanes));
        add_one_per_lane(cells);
    }

    CellTotal total() const { return {std::reduce(sums_.begin(), sums_.end()), count_}; }

private:
    // Takes at most 64 cells, because a cell's index is also its lane.
    void add_one_per_lane(std::span<const float> cells) {
        int count = 0;
        for (std::size_t lane = 0; lane < cells.size(); ++lane) {
            const bool present = is_valid_cell(cells[lane]);
            sums_[lane] += blend(present, cells[lane], 0.0f);
            count += present;
        }
        count_ += count;
    }

    static constexpr std::size_t lanes = 64;
    std::array<double, lanes> sums_{};
    std::int64_t count_ = 0;
};

/// The largest in many lanes, the cells that are no cases counting as the lowest float.
class LanedMaximum {
public:
    void add(std::span<const float> cells) {
        for (; cells.size() > lanes; cells = cells.subspan(lanes)) add_one_per_lane(cells.first(lanes));
        add_one_per_lane(cells);
    }

    double largest() const {
        const float largest = *std::max_element(largest_.begin(), largest_.end());
        // The flag decides, not the value, so that a matrix without a valid cell gives missing and
        // not the minus infinity that the lanes start from.
        return any_ ? largest : missing;
    }

private:
    void add_one_per_lane(std::span<const float> cells) {
        bool any = false;
        for (std::size_t lane = 0; lane < cells.size(); ++lane) {
            const bool present = is_valid_cell(cells[lane]);
            largest_[lane] = std::max(largest_[lane], blend(present, cells[lane], lowest));
            any |= present;
        }
        any_ |= any;
    }

    static constexpr std::size_t lanes = 64;
    static constexpr float lowest = -std::numeric_limits<float>::infinity();
    std::array<float, lanes> largest_ = filled(lowest);
    bool any_ = false;

    static std::array<float, lanes> filled(float value) {
        std::array<float, lanes> all;
        all.fill(value);
        return all;
    }
};

template <class Lanes>
Lanes over_cells(const tsmat& m, Diagonal diagonal) {
    Lanes lanes;
    for (int i = 1; i <= m.nr(); ++i) {
        if (if_square(m, diagonal) == Diagonal::included) {
            lanes.add(m.row(i));
        } else {
            // Leaves out the cell at offset i - 1. In row 3 of a 5 by 5 matrix the first span has
            // offsets 0 and 1, the second 3 and 4. Either may be empty.
            lanes.add(m.row(i).first(i - 1));
            lanes.add(m.row(i).subspan(i));
        }
    }
    return lanes;
}

}  // namespace

CellTotal cell_total(const tsmat& m, Diagonal diagonal) { return over_cells<LanedTotal>(m, diagonal).total(); }

double largest_cell(const tsmat& m, Diagonal diagonal) { return over_cells<LanedMaximum>(m, diagonal).largest(); }

}  // namespace kovalt
