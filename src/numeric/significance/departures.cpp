#include "numeric/significance/departures.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/error.h"

namespace kovalt {

// PermutedCrossProduct's pass over every cell votes for the background and lists the cells whose deviation differs
// from it. When at most one cell in eight of those chosen depart from what the unlisted cells become, that value holds
// the majority, so the vote ends on it and the same cells are listed, in the same order, with the same values.
std::optional<CellDepartures> departures_around(const StoredCells& listed, float fill, double origin, bool lower_only) {
    const int n = static_cast<int>(listed.ends.size()) - 1;
    const double chosen = lower_only ? static_cast<double>(n) * (n + 1) / 2 : static_cast<double>(n) * n;
    const auto most = static_cast<std::size_t>(chosen / 8);
    CellDepartures departures;
    departures.background = static_cast<double>(fill) - origin;
    if (!std::isfinite(departures.background)) return std::nullopt;
    departures.ends.reserve(n + 1);
    departures.ends.push_back(0);
    const auto visit = [&](int j, double x) {
        if (!std::isfinite(x)) return false;
        if (x != departures.background) {
            departures.columns.push_back(j);
            departures.values.push_back(x);
        }
        return departures.columns.size() <= most;
    };
    for (int i = 1; i <= n; ++i) {
        const int last = lower_only ? i : n;
        bool diagonal_done = false;
        for (std::size_t k = listed.ends[i - 1]; k < listed.ends[i]; ++k) {
            const int j = listed.columns[k];
            if (j > last) break;
            if (j == i) continue;
            if (!diagonal_done && j > i) {
                diagonal_done = true;
                if (!visit(i, 0.0)) return std::nullopt;
            }
            if (!visit(j, static_cast<double>(listed.values[k]) - origin)) return std::nullopt;
        }
        if (!diagonal_done && !visit(i, 0.0)) return std::nullopt;
        departures.ends.push_back(departures.columns.size());
    }
    for (double& x : departures.values) {
        departures.total += x - departures.background;
        x -= departures.background;
    }
    return departures;
}

DepartureCrossProduct::DepartureCrossProduct(const CellDepartures& a, const CellDepartures& b, bool sym)
    : a_(a), b_(b), sym_(sym) {
    const double n = static_cast<double>(a.ends.size()) - 1;
    cells_ = sym ? n * (n + 1) / 2 : n * n;
    if (b.columns.size() >= std::numeric_limits<std::uint32_t>::max()) throw Error("Too many ties to relabel.");
}

// Each row of b that the permutation brings in marks its columns with the places of their departures, and the
// departures of a's row read b's values through those marks; a mark outside the row's range is another row's. The
// terms go to the four partial sums that PermutedCrossProduct uses, in its order.
template <bool count_b>
double DepartureCrossProduct::over(const tivec& p) const {
    const CellDepartures& a = a_;
    const CellDepartures& b = b_;
    const int n = p.n();
    std::vector<int> position(count_b ? n + 1 : 0);
    if constexpr (count_b) {
        for (int j = 1; j <= n; ++j) position[p[j]] = j;
    }
    std::vector<std::uint32_t> mark(n + 1, std::numeric_limits<std::uint32_t>::max());
    const std::size_t* const ends = b.ends.data();
    const int* const b_columns = b.columns.data();
    const double* const b_values = b.values.data();
    const int* const to = &p[1] - 1;
    constexpr int ahead = 8;
    double b_total = sym_ ? 0 : b.total;
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        if (i + ahead <= n) {
            const std::size_t later = ends[to[i + ahead] - 1];
            __builtin_prefetch(b_columns + later);
            __builtin_prefetch(b_values + later);
        }
        const std::size_t begin = ends[to[i] - 1], end = ends[to[i]];
        for (std::size_t k = begin; k < end; ++k) {
            const int c = b_columns[k];
            mark[c] = static_cast<std::uint32_t>(k);
            if constexpr (count_b) {
                // The value where the cell comes into the lower half, else +0, which leaves the sum as it is: the
                // same sum as a branch would give, without its mispredictions on a relabelled half.
                const std::uint64_t kept = position[c] <= i ? ~std::uint64_t{0} : 0;
                b_total += std::bit_cast<double>(std::bit_cast<std::uint64_t>(b_values[k]) & kept);
            }
        }
        const auto first = static_cast<std::uint32_t>(begin), length = static_cast<std::uint32_t>(end - begin);
        const int in_fours = (sym_ ? i : n) / 4 * 4;
        std::array<double, 4> lanes{};
        for (std::size_t k = a.ends[i - 1]; k < a.ends[i]; ++k) {
            const int j = a.columns[k];
            const std::uint32_t m = mark[to[j]];
            if (m - first < length) lanes[j <= in_fours ? (j - 1) % 4 : 0] += a.values[k] * b_values[m];
        }
        sum += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
    if (a.background == 0 && b.background == 0) return sum;
    return sum + b.background * a.total + a.background * b_total + a.background * b.background * cells_;
}

double DepartureCrossProduct::operator()(const tivec& p) const {
    return sym_ && a_.background != 0 ? over<true>(p) : over<false>(p);
}

}  // namespace kovalt
