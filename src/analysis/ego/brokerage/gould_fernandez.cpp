/*
 * Scores each node as a broker on open two-paths and supplies two yardsticks for the scores.
 * count_brokerage walks the two-paths source by source, drops those whose ends are directly linked
 * and credits the broker by the role that role_of finds. classical_expectations gives means and
 * variances under random ties, while relative_brokerage spreads a broker's own total over the
 * roles by group sizes. The columns are shared by all of them: the roles in enum order, then the
 * total in column 6.
 */
#include "analysis/ego/brokerage/gould_fernandez.h"

#include <algorithm>
#include <vector>

#include "graph/two_paths.h"

namespace kovalt {

// Only equality of the codes matters. For source, broker, target: 1,1,1 is coordinator, 2,1,1
// gatekeeper, 1,1,2 representative, 2,1,2 consultant and 2,1,3 liaison.
BrokerageRole role_of(int source, int broker, int target) {
    using enum BrokerageRole;
    if (broker == target) return source == broker ? coordinator : gatekeeper;
    if (source == broker) return representative;
    return source == target ? consultant : liaison;
}

BrokerageCounts count_brokerage(const DenseMatrix<std::int16_t>& cells, const tivec& group, int k, bool weighted) {
    const int n = cells.nr();
    BrokerageCounts counts{tsmat(n, 6), tsmat3(k, k, n)};
    const Graph ties(cells, [](std::int16_t cell) { return cell > 0; });
    // Whether the cell from source to target is not 0. The paths come source by source, whose row is marked once.
    const Graph nonzero(cells, [](std::int16_t cell) { return cell != 0; });
    // Holds the last source that reached each node. Nodes count from 1, so the initial 0 matches
    // no source, and a new source makes old marks stale without clearing the vector.
    std::vector<int> marked_by(n + 1);
    int marked = 0;
    const auto direct = [&](const TwoPath& path) {
        if (marked != path.start) {
            for (const int j : nonzero.getalters(path.start)) marked_by[j] = path.start;
            marked = path.start;
        }
        return marked_by[path.end] == path.start;
    };
    // Adds to the group-to-group flow, the role's column and the total together, so that the three
    // stay in step. The sum is rounded to float after each addition, so the order of credits can
    // affect the last digits of weighted scores.
    const auto credit = [&](int a, int b, int t, double amount) {
        float& flow = counts.groups(b, group[a], group[t]);
        flow = static_cast<float>(flow + amount);
        for (const int column : {static_cast<int>(role_of(group[a], group[b], group[t])) + 1, 6}) {
            float& score = counts.scores(b, column);
            score = static_cast<float>(score + amount);
        }
    };
    if (!weighted) {
        for_each_two_path(ties, [&](const TwoPath& path) {
            if (!direct(path)) credit(path.start, path.middle, path.end, 1);
        });
        return counts;
    }
    // The brokers of each pair from one source, ordered by target and then broker.
    std::vector<std::pair<int, int>> paths;
    int source = 0;
    // Sorting brings the brokers of one target together; each run from first to last is one pair.
    // Three brokers between the same two nodes get 1/3 each.
    const auto share_out = [&] {
        std::ranges::sort(paths);
        for (std::size_t first = 0; first < paths.size();) {
            std::size_t last = first;
            while (last < paths.size() && paths[last].first == paths[first].first) ++last;
            const double share = 1.0 / static_cast<double>(last - first);
            for (std::size_t p = first; p < last; ++p) credit(source, paths[p].second, paths[p].first, share);
            first = last;
        }
        paths.clear();
    };
    for_each_two_path(ties, [&](const TwoPath& path) {
        if (path.start != source) {
            // The finished source must be shared out before source changes, because credit is
            // given under the old number. The first call finds no paths and does nothing.
            share_out();
            source = path.start;
        }
        if (!direct(path)) paths.emplace_back(path.end, path.middle);
    });
    // The loop shares out a source only when the next one begins, so the last source is still
    // waiting here.
    share_out();
    return counts;
}

RoleMoments classical_expectations(const tivec& sizes, double density) {
    const int k = sizes.n();
    // The chance that one given triple is an instance: two arcs present and one absent. At density
    // 0.5 it is 0.125.
    const double p = density * density * (1 - density);
    // The covariance of two instances of the same broker that share one arc: density^3 (1 -
    // density)^2 for both at once, less p squared. At density 0.5 it is 0.015625.
    const double q = density * density * density * (1 - density) * (1 - density) * (1 - density);
    const auto pairs = [](double x) { return x * (x - 1) / 2; };
    double everyone = 0;
    for (const int size : sizes) everyone += size;
    RoleMoments moments{tdmat(k, 6), tdmat(k, 6)};
    for (int g = 1; g <= k; ++g) {
        const double s = sizes[g], others = everyone - s;
        double same_elsewhere = 0, triples_elsewhere = 0, liaisons = 0, liaison_spread = 0;
        for (int h = 1; h <= k; ++h) {
            if (h == g) continue;
            const double sh = sizes[h];
            same_elsewhere += sh * (sh - 1);
            triples_elsewhere += sh * (sh - 1) * (sh - 2);
            liaison_spread += sh * pairs(everyone - s - sh);
            for (int l = 1; l <= k; ++l) {
                if (l != g && l != h) liaisons += sh * sizes[l];
            }
        }
        const std::array<double, 6> expected{p * (s - 1) * (s - 2), p * others * (s - 1),
                                             p * others * (s - 1),  p * same_elsewhere,
                                             p * liaisons,          p * (everyone - 1) * (everyone - 2)};
        const double gatekeeping = 2 * (pairs(others) * (s - 1) + pairs(s - 1) * others) * q;
        // Each entry is q times the number of ordered pairs of instances in that role that share
        // their source or their target. For the total with 5 nodes that is 2 x 4 x 3 x 2 = 48.
        const std::array<double, 6> spread{2 * (s - 1) * (s - 2) * (s - 3) * q,
                                           gatekeeping,
                                           gatekeeping,
                                           2 * triples_elsewhere * q,
                                           4 * liaison_spread * q,
                                           2 * (everyone - 1) * (everyone - 2) * (everyone - 3) * q};
        for (int r = 1; r <= 6; ++r) {
            moments.expected(g, r) = expected[r - 1];
            // The variances of the single instances plus their covariances. With 5 nodes at
            // density 0.5 the total has expectation 1.5 and variance 1.5 x 0.875 + 0.75 = 2.0625.
            moments.variance(g, r) = expected[r - 1] * (1 - p) + spread[r - 1];
        }
    }
    return moments;
}

tsmat relative_brokerage(tsmat& scores, const tivec& sizes) {
    std::array<double, 5> triples{};
    double everyone = 0;
    for (const int size : sizes) everyone += size;
    const int k = sizes.n();
    for (int x = 1; x <= k; ++x) {
        for (int y = 1; y <= k; ++y) {
            for (int z = 1; z <= k; ++z) {
                const double sx = sizes[x], sy = sizes[y], sz = sizes[z];
                // Counts ordered triples of distinct nodes, so a group used twice gives s(s - 1).
                // Groups of 3 and 2 give 6 coordinator triples, 18 each for gatekeeper,
                // representative and consultant, and no liaison: 60 in all, or 5 x 4 x 3.
                double count = sx * sy * sz;
                if (x == y && y == z) {
                    count = sx * (sx - 1) * (sx - 2);
                } else if (y == z) {
                    count = sx * sy * (sy - 1);
                } else if (x == y || x == z) {
                    count = sx * (sx - 1) * (x == y ? sz : sy);
                }
                triples[static_cast<int>(role_of(x, y, z))] += count;
            }
        }
    }
    const double all = everyone * (everyone - 1) * (everyone - 2);
    tsmat expected(scores.nr(), 6);
    expected.rdvn = scores.rdvn;
    expected.cdvn = scores.cdvn;
    for (int v = 1; v <= scores.nr(); ++v) {
        for (int r = 1; r <= 6; ++r) {
            const double count = r == 6 ? all : triples[r - 1];
            // A positive count implies at least three nodes, so all is not 0 here. With groups of
            // 3 and 2, a broker whose total is 10 expects 10 x 6 / 60 = 1 as coordinator.
            if (count > 0) expected(v, r) = static_cast<float>(scores(v, 6) * count / all);
        }
        for (int r = 1; r <= 6; ++r) {
            // Overwrites the caller's raw scores. The total is its own expected value, so it
            // becomes 1 when it is divided; a role with expected value 0 keeps its score.
            if (expected(v, r) > 1e-7f) scores(v, r) = static_cast<float>(scores(v, r) / expected(v, r));
        }
    }
    return expected;
}

}  // namespace kovalt
