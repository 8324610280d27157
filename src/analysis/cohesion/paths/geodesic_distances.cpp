/*
 * Turns the shortest-path lengths of a graph into the requested distances and summarises them.
 * After the search everything rests on a count of cells per length: each length is converted once,
 * and the statistics are weighted sums over the counts, so the matrix is passed over only twice.
 * The counting has to precede the recoding, since only the raw lengths can serve as indices.
 */
#include "analysis/cohesion/paths/geodesic_distances.h"

#include <cmath>
#include <cstdint>

#include "graph/distances.h"

namespace kovalt {

GeodesicDistanceTable geodesic_distance_table(const Graph& graph, const GeodesicDistanceOptions& options) {
    const int n = graph.n();
    GeodesicDistanceTable table{getdistances<float>(graph, n).d};
    tsmat& d = table.distances;

    // Distances run from 1 to n - 1; n stands for no path.
    std::vector<std::int64_t> by_distance(n + 1);
    for (int i = 1; i <= n; ++i) {
        const std::span<const float> row = d.row(i);
        for (int j = 0; j < n; ++j) ++by_distance[static_cast<int>(row[j])];
    }
    // Slot 0 holds the diagonal cells, which take no part in the statistics.
    by_distance[0] = 0;
    int largest = 0;
    for (int distance = 1; distance < n; ++distance) largest = by_distance[distance] > 0 ? distance : largest;

    const auto reciprocal = [&](double x) { return options.reciprocal && !is_missing(x) ? 1 / x : x; };
    double undefined = missing;
    // With n = 5 and a largest distance of 3, a pair without a path gets 5 or 4, and with
    // reciprocals 1/5, 1/4 or 0.
    switch (options.undefined) {
        case UndefinedDistance::missing: break;
        case UndefinedDistance::node_count: undefined = reciprocal(n); break;
        case UndefinedDistance::largest_plus_one: undefined = largest > 0 ? reciprocal(largest + 1) : missing; break;
        case UndefinedDistance::zero: undefined = 0; break;
    }
    const auto code = static_cast<float>(undefined);
    // The cells and the frequencies both take their values from here, so a distance has exactly
    // the same float in both.
    const auto value_of = [&](int distance) {
        return static_cast<float>(distance == n ? undefined : reciprocal(distance));
    };

    std::vector<float> lookup(n + 1);
    for (int distance = 1; distance <= n; ++distance) lookup[distance] = value_of(distance);
    for (int i = 1; i <= n; ++i) {
        const std::span<float> row = d.row(i);
        for (int j = 0; j < n; ++j) row[j] = lookup[static_cast<int>(row[j])];
        row[i - 1] = 0;
    }

    // Reciprocals reverse the order of the distances; the stand-in takes its place among them by value.
    std::vector<std::pair<float, std::int64_t>> frequencies;
    for (int distance = 1; distance < n; ++distance) {
        if (by_distance[distance] > 0) frequencies.emplace_back(value_of(distance), by_distance[distance]);
    }
    if (by_distance[n] > 0) {
        // If the code equals a value already listed, its cells are added there, so no value is
        // listed twice.
        const auto same = std::ranges::find(frequencies, code, &std::pair<float, std::int64_t>::first);
        if (same != frequencies.end()) {
            same->second += by_distance[n];
        } else {
            frequencies.emplace_back(code, by_distance[n]);
        }
    }
    std::ranges::sort(frequencies);

    // Three nodes in a line, tied in both directions, have 4 cells of 1 and 2 cells of 2: the mean
    // is 8 / 6 = 1.33 and the deviation sqrt(1.33 / 6) = 0.47.
    double count = 0, sum = 0;
    for (const auto& [value, cells] : frequencies) {
        table.values.append(value);
        table.counts.append(static_cast<double>(cells));
        if (is_missing(value)) continue;
        count += static_cast<double>(cells);
        sum += static_cast<double>(cells) * value;
    }
    if (count > 0) {
        table.mean = sum / count;
        double squares = 0;
        for (const auto& [value, cells] : frequencies) {
            if (!is_missing(value)) squares += static_cast<double>(cells) * (value - table.mean) * (value - table.mean);
        }
        table.sd = std::sqrt(squares / count);
    }
    return table;
}

}  // namespace kovalt
