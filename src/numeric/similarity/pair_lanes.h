#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/matrix.h"
#include "numeric/similarity/pair_sums.h"
#include "numeric/similarity/profile_measures.h"
#include "platform/progress.h"

namespace kovalt::pair_sums {

/// How many blocks of rows a pass takes side by side, so that their sums form independent chains.
inline constexpr int blocks_a_pass = 2;

/// The rows of a matrix in blocks of `lane_count`, interleaved position by position so that a position of a block is
/// one load. Rows past the last are zeros, up to a whole pass of blocks.
template <class T>
class RowBlocks {
public:
    RowBlocks(int rows, int positions)
        : positions_(positions), cells_(static_cast<std::size_t>(blocks_for(rows)) * lane_count * positions) {}

    static int blocks_for(int rows) {
        constexpr int rows_a_pass = lane_count * blocks_a_pass;
        return (rows + rows_a_pass - 1) / rows_a_pass * blocks_a_pass;
    }

    /// Row r, position k, both from 0.
    T& at(int r, int k) {
        return cells_[(static_cast<std::size_t>(r / lane_count) * positions_ + k) * lane_count + r % lane_count];
    }

    Lanes lanes(int block, int k) const {
        const T* const cells = &cells_[(static_cast<std::size_t>(block) * positions_ + k) * lane_count];
        if constexpr (std::is_same_v<T, float>) {
            using Singles = float __attribute__((vector_size(lane_count * sizeof(float))));
            Singles singles;
            std::memcpy(&singles, cells, sizeof singles);
            return __builtin_convertvector(singles, Lanes);
        } else {
            Lanes doubles;
            std::memcpy(&doubles, cells, sizeof doubles);
            return doubles;
        }
    }

private:
    int positions_;
    std::vector<T> cells_;
};

template <class Sums>
using Pass = std::array<Sums, blocks_a_pass>;

/// Each row's own running moments, which are those of every pair it is in while neither has a missing value: the
/// deviation of each value from the mean before it and from the mean after it, and the final moments. A pair then
/// only adds the products of the first row's deviations before and the second's after.
class RowMoments {
public:
    explicit RowMoments(const tsmat& m)
        : positions_(m.nc()),
          before_(static_cast<std::size_t>(m.nr()) * m.nc()),
          after_(m.nr(), m.nc()),
          final_(m.nr()) {
        for (int r = 0; r < m.nr(); ++r) {
            const std::span<const float> row = m.row(r + 1);
            MomentSums<double>& sums = final_[r];
            for (int k = 0; k < m.nc(); ++k) {
                const double a = row[k];
                before_[static_cast<std::size_t>(r) * positions_ + k] = a - sums.x_mean;
                sums.add<false>(a, a);
                after_.at(r, k) = a - sums.x_mean;
            }
        }
    }

    /// Row i against a pass of blocks from `first`, as MomentSums would have them.
    void add_pass(Pass<MomentSums<Lanes>>& pass, int i, int first) const {
        // data() and not [], since a row of no positions has no first value.
        const double* const before = before_.data() + static_cast<std::size_t>(i - 1) * positions_;
        Lanes codeviation[blocks_a_pass] = {};
        for (int k = 0; k < positions_; ++k) {
            for (int b = 0; b < blocks_a_pass; ++b) {
                codeviation[b] = codeviation[b] + splat(before[k]) * after_.lanes(first + b, k);
            }
        }
        const MomentSums<double>& x = final_[i - 1];
        for (int b = 0; b < blocks_a_pass; ++b) {
            MomentSums<Lanes>& lanes = pass[b];
            lanes.x_weight = splat(x.x_weight);
            lanes.x_mean = splat(x.x_mean);
            lanes.x_ssq = splat(x.x_ssq);
            for (int l = 0; l < lane_count; ++l) {
                const std::size_t j = static_cast<std::size_t>(first + b) * lane_count + l;
                if (j >= final_.size()) break;
                lanes.y_weight[l] = final_[j].x_weight;
                lanes.y_mean[l] = final_[j].x_mean;
                lanes.y_ssq[l] = final_[j].x_ssq;
            }
            lanes.codeviation = codeviation[b];
        }
    }

private:
    int positions_;
    std::vector<double> before_;
    RowBlocks<double> after_;
    std::vector<MomentSums<double>> final_;
};

/// Row x against the pass of blocks from `first`, leaving out position `own` and each partner's own; with `checked`
/// false every position counts. Checked, a position where x and the whole pass are present, and which is no one's own,
/// is added unchecked: a missing value is rare. The sums are kept apart from the pass while they add up, which lets
/// them stay in registers.
template <bool checked, class Sums>
Pass<Sums> sums_of_pass(Pass<Sums> pass, std::span<const float> x, const RowBlocks<float>& rows, int first, int own,
                        const char* x_present, const char* pass_present) {
    static_assert(blocks_a_pass == 2);
    constexpr int rows_a_pass = lane_count * blocks_a_pass;
    Sums low = pass[0], high = pass[1];
    const LaneMask low_rows = LaneMask{1, 2} + first * lane_count, high_rows = low_rows + lane_count;
    for (int k = 0; k < std::ssize(x); ++k) {
        const Lanes a = splat(x[k]), low_b = rows.lanes(first, k), high_b = rows.lanes(first + 1, k);
        if constexpr (checked) {
            const bool own_position =
                own != 0 && (k + 1 == own || static_cast<unsigned>(k - first * lane_count) < rows_a_pass);
            if (!(x_present[k] && pass_present[k]) || own_position) {
                LaneMask low_in = all_positions<Lanes>(), high_in = low_in;
                if (own != 0) {
                    low_in = k + 1 == own ? LaneMask{} : LaneMask(low_rows != k + 1);
                    high_in = k + 1 == own ? LaneMask{} : LaneMask(high_rows != k + 1);
                }
                low.template add<true>(a, low_b, low_in);
                high.template add<true>(a, high_b, high_in);
                continue;
            }
        }
        low.template add<false>(a, low_b);
        high.template add<false>(a, high_b);
    }
    return {low, high};
}

template <class Measure>
concept ByMoments = std::is_same_v<typename Measure::template Sums<double>, MomentSums<double>>;

/// The measure between every pair of rows, a row with itself included, as a symmetric matrix: row i against rows j <=
/// i, a pass of blocks at a time. Polls for STOP once a row, and calls before_row(i) as row i begins.
template <class Measure>
tsmat lane_table(const tsmat& m, PairPositions positions, const std::function<void(int)>& before_row) {
    using Sums = typename Measure::template Sums<Lanes>;
    const int n = m.nr(), c = m.nc();
    const bool own_left_out = positions == PairPositions::without_own;
    RowBlocks<float> rows(n, c);
    const int blocks = RowBlocks<float>::blocks_for(n);
    std::vector<char> complete(n, 1), block_complete(blocks, 1);
    // Whether each row, and each pass of blocks as a whole, is present at each position.
    std::vector<char> present(static_cast<std::size_t>(n) * c, 1), pass_present(blocks / blocks_a_pass * c, 1);
    for (int r = 0; r < n; ++r) {
        const std::span<const float> row = m.row(r + 1);
        for (int k = 0; k < c; ++k) {
            rows.at(r, k) = row[k];
            if (!is_missing(static_cast<double>(row[k]))) continue;
            complete[r] = block_complete[r / lane_count] = 0;
            present[static_cast<std::size_t>(r) * c + k] = 0;
            pass_present[static_cast<std::size_t>(r / (lane_count * blocks_a_pass)) * c + k] = 0;
        }
    }
    // Only a pair of complete rows compared over all positions can take the rows' own moments.
    std::optional<RowMoments> moments;
    if constexpr (ByMoments<Measure>) {
        if (!own_left_out && std::ranges::find(complete, 1) != complete.end()) moments.emplace(m);
    }

    tsmat table(n, n);
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        if (before_row) before_row(i);
        const std::span<const float> x = m.row(i);
        for (int first = 0; first * lane_count < i; first += blocks_a_pass) {
            Pass<Sums> pass{};
            bool checked = own_left_out || !complete[i - 1];
            for (int b = 0; b < blocks_a_pass; ++b) checked = checked || !block_complete[first + b];
            if (moments && !checked) {
                if constexpr (ByMoments<Measure>) moments->add_pass(pass, i, first);
            } else {
                const char* const x_present = present.data() + static_cast<std::size_t>(i - 1) * c;
                const char* const whole_pass =
                    pass_present.data() + static_cast<std::size_t>(first / blocks_a_pass) * c;
                pass = checked ? sums_of_pass<true>(pass, x, rows, first, own_left_out ? i : 0, x_present, whole_pass)
                               : sums_of_pass<false>(pass, x, rows, first, 0, x_present, whole_pass);
            }
            for (int b = 0; b < blocks_a_pass; ++b) {
                for (int l = 0; l < lane_count; ++l) {
                    const int j = (first + b) * lane_count + l + 1;
                    if (j > i) break;
                    const int left_out = own_left_out ? (i <= c) + (j != i && j <= c) : 0;
                    const double value = Measure::value(lane_of<Measure::template Sums>(pass[b], l), c - left_out);
                    table(i, j) = table(j, i) = static_cast<float>(value);
                }
            }
        }
    }
    return table;
}

}  // namespace kovalt::pair_sums
