/*
 * Settles how many nodes each node names, then fills a graph row by row with random distinct
 * choices.
 */
#include "analysis/change/random/sociometric.h"

#include <algorithm>

#include "platform/progress.h"

namespace kovalt {

std::vector<int> sociometric_outdegrees(std::span<const float> values, int n, Diagonal diagonal, Seed& seed) {
    const int most = diagonal == Diagonal::included ? n : n - 1;
    std::vector<int> degrees(n);
    for (int i = 0; i < n; ++i) {
        double d = 0;
        if (values.empty()) {
            // Without loops, 10 nodes give most = 9, and a draw of 0.57 becomes trunc(5.7) = 5.
            d = std::trunc(double{ClockStartedSubtractiveRandom(seed)} * (most + 1));
        } else if (const float value = values[i % values.size()]; !is_missing(value) && value > 0) {
            d = std::trunc(value);
        }
        // The cap is applied in double, before the cast, so a huge value cannot overflow int.
        degrees[i] = static_cast<int>(std::min<double>(d, most));
    }
    return degrees;
}

tbmat sociometric_graph(std::span<const int> outdegrees, Diagonal diagonal, Seed& seed) {
    const int n = static_cast<int>(outdegrees.size());
    tbmat graph(n, n);
    for (int i = 1; i <= n; ++i) {
        checkpoint();
        const auto row = graph.row(i);
        // Ends only if the row has enough eligible nodes, which the cap in sociometric_outdegrees
        // ensures.
        for (int ties = 0; ties < outdegrees[i - 1];) {
            const int j = static_cast<int>(double{ClockStartedSubtractiveRandom(seed)} * n) + 1;
            if (j > n || row[j - 1] != 0 || (i == j && diagonal == Diagonal::excluded)) continue;
            row[j - 1] = 1;
            ++ties;
        }
    }
    return graph;
}

}  // namespace kovalt
