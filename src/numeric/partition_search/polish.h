#pragma once

#include "numeric/partition_search/tabu_partition.h"

namespace kovalt {

// Local searches that polish what a tabu search reached, for any fit that it takes.

/// Moves one node at a time to the first other class, in class order, that lowers the fit, for up to `rounds` rounds
/// over the nodes; a round without a move ends it. Returns the fit reached. A fit that prices moves tries each class at
/// the cost of a price.
template <TabuFit Fit>
float FirstImprovementDescent(tivec& partition, int k, Fit& fit, int rounds = 50) {
    int stop = 0;
    float best = fit(partition, stop);
    for (int round = 1; round <= rounds; ++round) {
        bool moved = false;
        for (int i = 1; i <= partition.n(); ++i) {
            if (i % 16 == 0) checkpoint();
            const int own = partition[i];
            bool kept = false;
            for (int c = 1; c <= k && !kept; ++c) {
                if (c == own) continue;
                float f;
                if constexpr (PricesMoves<Fit>) {
                    f = fit.move_fit(partition, i, c, stop);
                } else {
                    partition[i] = c;
                    f = fit(partition, stop);
                }
                if (f < best) {
                    best = f, kept = moved = true;
                    if constexpr (PricesMoves<Fit>) partition[i] = c, fit.moved(partition, i, own);
                }
            }
            if (!kept) partition[i] = own;
        }
        if (!moved) break;
    }
    return best;
}

/// Improves a partition by swapping the classes of two nodes while that lowers the fit: each pass tries every pair
/// (j, m), m < j, in order and keeps each swap that helps; at most `passes` passes, ending after one without a gain.
/// Returns the fit reached. A fit that prices moves swaps by two moves, costing what its moves cost.
template <TabuFit Fit>
float PairSwapImprovement(tivec& partition, int passes, Fit& fit) {
    int stop = 0;
    float best = fit(partition, stop);
    const int n = partition.n();
    const auto swap = [&](int j, int m) {
        const int a = partition[j], b = partition[m];
        partition[j] = b;
        if constexpr (PricesMoves<Fit>) fit.moved(partition, j, a);
        partition[m] = a;
        if constexpr (PricesMoves<Fit>) fit.moved(partition, m, b);
    };
    const auto fit_now = [&] {
        if constexpr (requires { fit.current(); })
            return fit.current();
        else
            return static_cast<float>(fit(partition, stop));
    };
    for (int pass = 1; pass <= passes; ++pass) {
        bool improved = false;
        for (int j = 2; j <= n; ++j) {
            checkpoint();
            for (int m = 1; m < j; ++m) {
                if (partition[j] == partition[m]) continue;
                swap(j, m);
                const float f = fit_now();
                if (f < best) {
                    best = f;
                    improved = true;
                } else {
                    swap(j, m);
                }
            }
        }
        if (!improved) break;
    }
    return best;
}

}  // namespace kovalt
