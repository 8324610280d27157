#include "graph/triad_census.h"

#include <algorithm>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAreArray;

using Arcs = std::vector<std::pair<int, int>>;

/// One triad of each class on nodes A = 0, B = 1, C = 2, drawn as the class's name describes it.
const std::array<Arcs, 16> representatives{{
    {},
    {{0, 1}},
    {{0, 1}, {1, 0}},
    {{1, 0}, {1, 2}},
    {{0, 1}, {2, 1}},
    {{0, 1}, {1, 2}},
    {{0, 1}, {1, 0}, {2, 1}},
    {{0, 1}, {1, 0}, {1, 2}},
    {{0, 1}, {2, 1}, {0, 2}},
    {{1, 0}, {2, 1}, {0, 2}},
    {{0, 1}, {1, 0}, {1, 2}, {2, 1}},
    {{1, 0}, {1, 2}, {0, 2}, {2, 0}},
    {{0, 1}, {2, 1}, {0, 2}, {2, 0}},
    {{0, 1}, {1, 2}, {0, 2}, {2, 0}},
    {{0, 1}, {1, 2}, {2, 1}, {0, 2}, {2, 0}},
    {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {0, 2}, {2, 0}},
}};

/// The class of the triad (a, b, c) of m: the representative that some relabelling of the three nodes turns it into.
int brute_force_class(const tsmat& m, std::array<int, 3> nodes) {
    const auto tie = [&](int from, int to) { return m(from, to) > 0 && !is_missing(m(from, to)); };
    std::sort(nodes.begin(), nodes.end());
    do {
        for (int type = 0; type < 16; ++type) {
            bool same = true;
            for (int from = 0; from < 3 && same; ++from) {
                for (int to = 0; to < 3 && same; ++to) {
                    if (from == to) continue;
                    const bool drawn = std::ranges::count(representatives[type], std::pair{from, to}) > 0;
                    same = drawn == tie(nodes[from], nodes[to]);
                }
            }
            if (same) return type;
        }
    } while (std::next_permutation(nodes.begin(), nodes.end()));
    ADD_FAILURE() << "no class";
    return -1;
}

TriadCensus brute_force_census(const tsmat& m) {
    TriadCensus census{};
    for (int a = 1; a <= m.nr(); ++a) {
        for (int b = a + 1; b <= m.nr(); ++b) {
            for (int c = b + 1; c <= m.nr(); ++c) ++census[brute_force_class(m, {a, b, c})];
        }
    }
    return census;
}

TEST(TriadCensus, EachRepresentativeIsCountedInItsOwnClass) {
    for (int type = 0; type < 16; ++type) {
        tsmat m(4, 4);
        for (const auto& [from, to] : representatives[type]) m(from + 2, to + 2) = 1;  // node 1 is an isolate
        const TriadCensus census = triad_census(Graph(m));
        EXPECT_GE(census[type], 1) << triad_type_names[type];
        EXPECT_EQ(census, brute_force_census(m)) << triad_type_names[type];
    }
}

TEST(TriadCensus, AgreesWithEveryTripleOfRandomValuedNetworks) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        tsmat m = random_network(23, 0.2, Ties::directed, seed);
        const tsmat mutual = random_network(23, 0.15, Ties::undirected, seed + 10);
        for (int i = 1; i <= 23; ++i) {
            for (int j = 1; j <= 23; ++j) m(i, j) += 2.5f * mutual(i, j);
        }
        m(1, 1) = 1;        // a loop is ignored
        m(2, 3) = -1;       // a negative cell is no tie
        m(3, 4) = missing;  // nor is a missing one
        EXPECT_EQ(triad_census(Graph(m)), brute_force_census(m));
    }
}

TEST(TriadCensus, KnownNetworks) {
    const TriadCensus cycle = triad_census(Graph(network(3, {{1, 2}, {2, 3}, {3, 1}}, Ties::directed)));
    EXPECT_EQ(cycle[9], 1);
    EXPECT_EQ(triad_transitivity(cycle).ratio(), 0.0);

    tsmat complete(5, 5);
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) complete(i, j) = 1;
    }
    const TriadCensus full = triad_census(Graph(complete));
    EXPECT_EQ(full[15], 10);
    EXPECT_EQ(triad_transitivity(full).ratio(), 1.0);

    // More triples than a 32-bit count holds, all empty; and too few nodes for any triple.
    const TriadCensus empty = triad_census(Graph(tsmat(1300, 1300)));
    EXPECT_EQ(empty[0], std::int64_t{1300} * 1299 * 1298 / 6);
    EXPECT_TRUE(is_missing(triad_transitivity(empty).ratio()));
    EXPECT_THAT(triad_census(Graph(network(2, {{1, 2}}))), ElementsAreArray(TriadCensus{}));
}

TEST(TriadCensus, SymmetricDataHaveOnlyUndirectedClasses) {
    const TriadCensus census = triad_census(Graph(network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}})));
    // 123 closed; 134 and 234 open; 124 one edge.
    const TriadTransitivity sums = triad_transitivity(census);
    EXPECT_EQ(census[15], 1);
    EXPECT_EQ(census[10], 2);
    EXPECT_EQ(census[2], 1);
    EXPECT_EQ(sums.transitive + sums.intransitive + sums.other, 4);
    EXPECT_DOUBLE_EQ(sums.ratio(), 1.0 / 3.0);
}

}  // namespace
}  // namespace kovalt::test
