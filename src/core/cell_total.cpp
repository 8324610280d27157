#include "core/cell_total.h"

#include <array>
#include <numeric>

#include "base/branchless.h"
#include "core/cell_loops.h"

namespace kovalt {
namespace {

/// Sums in many lanes, so that no addition waits for the one before it.
class LanedTotal {
public:
    void add(std::span<const float> cells) {
        for (; cells.size() > lanes; cells = cells.subspan(lanes)) add_one_per_lane(cells.first(lanes));
        add_one_per_lane(cells);
    }

    CellTotal total() const { return {std::reduce(sums_.begin(), sums_.end()), count_}; }

private:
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

}  // namespace

CellTotal cell_total(const tsmat& m, Diagonal diagonal) {
    LanedTotal lanes;
    for (int i = 1; i <= m.nr(); ++i) {
        if (if_square(m, diagonal) == Diagonal::included) {
            lanes.add(m.row(i));
        } else {
            lanes.add(m.row(i).first(i - 1));
            lanes.add(m.row(i).subspan(i));
        }
    }
    return lanes.total();
}

}  // namespace kovalt
