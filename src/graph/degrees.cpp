/*
 * Computes walk counts by repeated summing over alters, and whole-network degree measures from the
 * adjacency lists. The measures use the number of arcs as the sum of the degrees.
 */
#include "graph/degrees.h"

#include <algorithm>
#include <functional>

#include "platform/progress.h"

namespace kovalt {

tsvec CountOutWalks(const Graph& graph, int k) {
    tsvec walks(graph.n(), 1);
    for (int length = 0; length < k; ++length) {
        checkpoint();
        // A walk of one more arc continues from an alter, so the alters' counts add up. Without
        // the copy, egos later in the loop would read counts already updated to the new length.
        const tsvec shorter = walks;
        for (int ego = 1; ego <= graph.n(); ++ego) {
            double total = 0;
            for (const int alter : graph.getalters(ego)) total += shorter[alter];
            walks[ego] = static_cast<float>(total);
        }
    }
    return walks;
}

float getavgdegree(const tnodelist& list) {
    return list.nr() < 2 ? 0 : static_cast<float>(static_cast<double>(list.countarcs()) / list.nr());
}

float getdensity(const tnodelist& list) {
    return list.nr() < 2 ? 0 : getavgdegree(list) / static_cast<float>(list.nr() - 1);
}

double offdiagonal_density(const tnodelist& list) {
    // The 1.0 makes the product a double, so it cannot overflow an int. One column gives 0 cells
    // and none a negative number; both end as missing.
    const double cells = list.nr() * (list.nc() - 1.0);
    return cells < 1 ? missing : static_cast<double>(list.countarcs()) / cells;
}

DegreeCentralization getdegcentralization(const tnodelist& list) {
    if (list.nr() < 2) return {};
    const double n = list.nr();
    // Equals the sum of highest minus own degree. An undirected star of four nodes has degrees 3,
    // 1, 1, 1: 3 x 4 - 6 = 6, which over 3 x 2 gives 1.
    const auto shortfall = [&](const tivec& degrees) {
        return (degrees.isempty() ? 0 : std::ranges::max(degrees)) * n - static_cast<double>(list.countarcs());
    };
    const double out = shortfall(getoutdegree(list)), in = shortfall(getindegree(list));
    return {.undirected = static_cast<float>(n > 2 ? out / ((n - 1) * (n - 2)) : missing),
            .out = static_cast<float>(out / ((n - 1) * (n - 1))),
            .in = static_cast<float>(in / ((n - 1) * (n - 1)))};
}

int getdegreeh(const tnodelist& list) {
    tivec degrees = getindegree(list);
    // In descending order the first h degrees are the ones to test: 5, 3, 2, 1 give 2, as the
    // third is not above 2.
    std::ranges::sort(degrees, std::greater{});
    int h = 0;
    while (h < degrees.n() && degrees[h + 1] > h) ++h;
    return h;
}

}  // namespace kovalt
