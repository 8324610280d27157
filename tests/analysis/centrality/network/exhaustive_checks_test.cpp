/*
 * Compares network measures with slow, direct counts over hundreds of small random networks.
 * RandomNetworks builds the same network twice, as an adjacency table for the counting here and as
 * a node list for the code under test. The distances function turns the table into shortest path
 * lengths, from which the tests derive components, reachability and averages. Fixed seeds make a
 * failing trial repeatable, and most checks print the trial number.
 */
#include <cmath>
#include <random>

#include <gmock/gmock.h>

#include "analysis/centrality/closeness/fragmentation.h"
#include "analysis/centrality/network/krackhardt_gtd.h"
#include "analysis/centrality/network/simmelian_ties.h"
#include "graph/cohesion_measures.h"

namespace kovalt::test {
namespace {

/// Cells from 1; a cell is 1 for an arc.
using Adjacency = std::vector<std::vector<int>>;

// Larger than a path in these networks can be, yet small enough that far + far still fits in an
// int when distances adds two missing legs.
constexpr int far = 1 << 20;

/// Small directed networks, each arc present with the given chance, and their node lists.
class RandomNetworks {
public:
    // The standard fixes the output of mt19937 for a given seed, and the draws use plain
    // remainders instead of library distributions, whose results may differ between
    // implementations.
    explicit RandomNetworks(unsigned seed) : random_(seed) {}

    // Replaces the current network by one of 2 to 9 nodes. With loops off, the diagonal takes no
    // random draw, so the flag also changes the draws that follow.
    void next(int percent, bool loops = false) {
        n = 2 + static_cast<int>(random_() % 8);
        arcs.assign(n + 1, std::vector<int>(n + 1));
        list = tnodelist(n, n);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if ((i != j || loops) && static_cast<int>(random_() % 100) < percent) {
                    // The table and the list must receive the same arcs, or the tests would
                    // compare two different networks.
                    arcs[i][j] = 1;
                    list.appendalter(i, j);
                }
            }
        }
    }

    int n = 0;
    Adjacency arcs;
    tnodelist list;

private:
    std::mt19937 random_;
};

/// The shortest lengths, by relaxing every pair through each node in turn; `far` where there is no path.
Adjacency distances(const Adjacency& arcs) {
    const int n = static_cast<int>(arcs.size()) - 1;
    // Row and column 0 are padding, so that indices match node numbers.
    Adjacency d(n + 1, std::vector<int>(n + 1, far));
    for (int i = 1; i <= n; ++i) {
        // The diagonal starts at 0 whatever the arcs say, so a self-loop has no effect on the
        // lengths.
        for (int j = 1; j <= n; ++j) d[i][j] = i == j ? 0 : arcs[i][j] ? 1 : far;
    }
    // The intermediate node must be the outermost loop: once k is done, d holds the shortest
    // lengths whose inner nodes are at most k. A cell only shrinks from its start, so an
    // unreachable pair stays exactly at far and can be tested with ==.
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
        }
    }
    return d;
}

// A share of nothing is missing, not 0, as with closure in a network that has no two-paths.
double share_or_missing(double part, double whole) { return whole > 0 ? part / whole : missing; }

TEST(ExhaustiveChecks, KrackhardtDimensionsCountEveryPairAndComponent) {
    RandomNetworks networks(7);
    for (int trial = 0; trial < 400; ++trial) {
        networks.next(25, true);
        const int n = networks.n;
        const Adjacency& a = networks.arcs;
        const Adjacency d = distances(a);
        Adjacency mutual_arcs = a;
        for (int i = 1; i <= n; ++i) {
            // Joins a pair if either arc exists and drops loops. Distances over this table
            // therefore give the weak components.
            for (int j = 1; j <= n; ++j) mutual_arcs[i][j] = i != j && (a[i][j] || a[j][i]);
        }
        const Adjacency u = distances(mutual_arcs);

        std::vector<int> component(n + 1);
        double lub_violations = 0, lub_most = 0, spare_edges = 0, spare_most = 0;
        for (int seed = 1; seed <= n; ++seed) {
            // A component is labelled with its lowest node number, and 0 means not yet visited.
            if (component[seed] != 0) continue;
            std::vector<int> members;
            for (int j = 1; j <= n; ++j) {
                if (u[seed][j] < far) members.push_back(j), component[j] = seed;
            }
            const double s = static_cast<double>(members.size());
            double edges = 0;
            for (const int x : members) {
                for (const int y : members) {
                    // Members are in ascending order, so this keeps one of the two orders of each
                    // pair.
                    if (x >= y) continue;
                    edges += mutual_arcs[x][y];
                    // A pair is in violation when nobody reaches both. A node counts as reaching
                    // itself, so x serves as the bound if it reaches y. Searching the component is
                    // enough, as anyone who reaches both belongs to it.
                    lub_violations +=
                        std::ranges::none_of(members, [&](int w) { return d[w][x] < far && d[w][y] < far; });
                }
            }
            // A component of s nodes needs s - 1 edges to hang together; the rest are spare. Both
            // maxima come to (s - 1)(s - 2) / 2, so 4 nodes allow 3 violations and 3 spare edges,
            // while components of one or two nodes add nothing.
            lub_most += (s - 1) * (s - 2) / 2;
            spare_edges += edges - (s - 1);
            spare_most += s * (s - 1) / 2 - (s - 1);
        }
        double linked = 0, mutual = 0, connected = 0;
        for (int j = 1; j <= n; ++j) {
            for (int k = j + 1; k <= n; ++k) {
                linked += d[j][k] < far || d[k][j] < far;
                mutual += d[j][k] < far && d[k][j] < far;
                connected += u[j][k] < far;
            }
        }

        const GtdMeasures gtd = KrackhardtGTD(Graph(networks.list));
        EXPECT_DOUBLE_EQ(gtd.connectedness, 2 * connected / (n * (n - 1.0))) << trial;
        EXPECT_DOUBLE_EQ(gtd.hierarchy, linked > 0 ? 1 - mutual / linked : missing) << trial;
        EXPECT_DOUBLE_EQ(gtd.efficiency, spare_most > 0 ? 1 - spare_edges / spare_most : missing) << trial;
        EXPECT_DOUBLE_EQ(gtd.lub, lub_most > 0 ? 1 - lub_violations / lub_most : missing) << trial;
    }
}

TEST(ExhaustiveChecks, EmbeddedTiesCountTheThirdPartiesOfEachMutualPair) {
    RandomNetworks networks(9);
    for (int trial = 0; trial < 300; ++trial) {
        networks.next(45, true);
        const Adjacency& a = networks.arcs;
        const auto mutual = [&](int x, int y) { return a[x][y] && a[y][x]; };
        for (const EmbeddingTies ties : {EmbeddingTies::reciprocated, EmbeddingTies::outgoing}) {
            const timat counts = EmbeddedTieCounts(networks.list, ties);
            for (int i = 1; i <= networks.n; ++i) {
                for (int j = 1; j <= networks.n; ++j) {
                    int shared = 0;
                    for (int k = 1; k <= networks.n; ++k) {
                        // Third parties count for mutual pairs alone. The pair itself is excluded
                        // as k, so the loops in these networks must not change a count.
                        if (i == j || !mutual(i, j) || k == i || k == j) continue;
                        // Outgoing asks that both send a tie to k; otherwise both ties to k must
                        // be returned as well.
                        shared += ties == EmbeddingTies::outgoing ? a[i][k] && a[j][k] : mutual(i, k) && mutual(j, k);
                    }
                    EXPECT_EQ(counts(i, j), shared) << trial << ": " << i << ", " << j;
                }
            }
        }
    }
}

TEST(ExhaustiveChecks, CohesionAndFragmentationFollowTheDistancesOfAllPairs) {
    RandomNetworks networks(11);
    for (int trial = 0; trial < 300; ++trial) {
        networks.next(25);
        const int n = networks.n;
        const Adjacency& a = networks.arcs;
        const Adjacency d = distances(a);
        const double pairs = n * (n - 1.0);
        double arcs = 0, reached = 0, sum = 0, squares = 0, reciprocals = 0, longest = 0, two_paths = 0, closed = 0;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                if (i == j) continue;
                arcs += a[i][j];
                for (int k = 1; k <= n; ++k) {
                    // Both counters move under the one condition, through the comma. On 1 -> 2 ->
                    // 3 with 1 -> 3 there is one two-path, and it is closed.
                    if (k != i && k != j && a[i][j] && a[j][k]) ++two_paths, closed += a[i][k];
                }
                if (d[i][j] == far) continue;
                ++reached;
                sum += d[i][j];
                squares += d[i][j] * d[i][j];
                reciprocals += 1.0 / d[i][j];
                longest = std::max<double>(longest, d[i][j]);
            }
        }
        const CohesionMeasures cohesion = cohesion_measures(networks.list);
        // Its measures are kept as they are stored, in single precision.
        constexpr double stored = 1e-6;
        EXPECT_NEAR(cohesion.average_degree, arcs / n, stored);
        // One arc guarantees a reached pair, so the divisions by reached below are sound.
        if (arcs > 0) {
            const double mean = sum / reached;
            EXPECT_NEAR(cohesion.density, arcs / pairs, stored);
            EXPECT_NEAR(cohesion.closure, share_or_missing(closed, two_paths), stored) << trial;
            EXPECT_NEAR(cohesion.connectedness, reached / pairs, stored);
            EXPECT_NEAR(cohesion.average_distance, mean, stored);
            // Rounding can push the variance slightly below zero when the distances are equal, and
            // the square root would then give NaN.
            EXPECT_NEAR(cohesion.sd_distance, std::sqrt(std::max(0.0, squares / reached - mean * mean)), stored);
            EXPECT_EQ(cohesion.diameter, longest);
            EXPECT_NEAR(cohesion.compactness, reciprocals / pairs, stored);
        } else {
            EXPECT_EQ(cohesion.density, missing);
        }

        // Measured once on the intact network and shared by both kinds of loss.
        const Fragmentation whole = NetworkFragmentation(Graph(networks.list));
        for (const NodeLoss loss : {NodeLoss::removal, NodeLoss::isolation}) {
            const tsmat table = fragmentation_centrality(networks.list, whole, loss);
            for (int x = 1; x <= n; ++x) {
                Adjacency without = a;
                for (int k = 1; k <= n; ++k) without[x][k] = without[k][x] = 0;
                const Adjacency e = distances(without);
                double counted = 0, unreached = 0, near = 0;
                for (int i = 1; i <= n; ++i) {
                    for (int j = 1; j <= n; ++j) {
                        // Removal leaves out the pairs that contain x, while isolation keeps them
                        // as unreached. When 1 -> 2 -> 3 loses node 3, removal finds 1 of 2 pairs
                        // unreached and isolation 5 of 6.
                        if (i == j || (loss == NodeLoss::removal && (i == x || j == x))) continue;
                        ++counted;
                        e[i][j] == far ? ++unreached : near += 1.0 / e[i][j];
                    }
                }
                const double plain = share_or_missing(unreached, counted);
                // With two nodes, removal leaves no pair to count, so both columns must be
                // missing.
                const double weighted = counted > 0 ? 1 - near / counted : missing;
                EXPECT_FLOAT_EQ(table(x, 1), static_cast<float>(plain)) << trial << ": " << x;
                EXPECT_FLOAT_EQ(table(x, 2), static_cast<float>(weighted)) << trial << ": " << x;
            }
        }
    }
}

}  // namespace
}  // namespace kovalt::test
