/*
 * Checks searches for cliques, k-plexes, n-cliques and n-clans. Two slow references give expected
 * groups: one tries all subsets of a small network, the other is a recursive clique search that
 * also fixes the order of the results. The last test stops a search at its first poll to see where
 * the progress gauge stands.
 */
#include "graph/subgroups.h"

#include "platform/error.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::Contains;
using testing::IsEmpty;

/// The maximal k-plexes among all subsets, in lexicographic order.
Groups by_all_subsets(const tsmat& m, int k, int minimum_size) {
    const auto members_of = [&](unsigned set) {
        Group members;
        for (int i = 1; i <= m.nr(); ++i) {
            // Bit i - 1 stands for node i: set 5, binary 101, holds nodes 1 and 3.
            if (set >> (i - 1) & 1) members.push_back(i);
        }
        return members;
    };
    // Without self-ties, k = 1 asks each member for ties to all the others, and k = 0 for one tie
    // more than it can have.
    const auto qualifies = [&](const Group& group) {
        return std::ranges::all_of(group, [&](int i) {
            return std::ranges::count_if(group, [&](int j) { return m(i, j) > 0; }) >= std::ssize(group) - k;
        });
    };
    Groups found;
    for (unsigned set = 1; set < 1u << m.nr(); ++set) {
        bool is_maximal = qualifies(members_of(set));
        // Adding one node at a time is enough: a k-plex stays one when a member leaves, so any
        // larger one would show up here.
        for (unsigned bit = 1; is_maximal && bit < 1u << m.nr(); bit *= 2) {
            is_maximal = (set & bit) || !qualifies(members_of(set | bit));
        }
        if (is_maximal && std::popcount(set) >= minimum_size) found.push_back(members_of(set));
    }
    std::ranges::sort(found);
    return found;
}

/// Algorithm 457 in its recursive form, for the order of the cliques.
void extend(const tsmat& m, Group old, int ne, Group members, Groups& found) {
    const auto joined = [&](int a, int b) { return a == b || m(a, b) > 0; };
    const int ce = std::ssize(old);
    int fewest = ce, fixed = 0, s = 0, own_turn = 0;
    // Nodes before index ne are done, and those from ne on are candidates. The fixed node is the
    // one that the fewest candidates are not joined to; the strict comparison below keeps the
    // first of equals, on which the order depends.
    for (int i = 0; i < ce && fewest != 0; ++i) {
        int count = 0, last = 0;
        for (int j = ne; j < ce; ++j) {
            if (!joined(old[i], old[j])) ++count, last = j;
        }
        if (count < fewest) fixed = old[i], fewest = count, own_turn = i >= ne, s = own_turn ? i : last;
    }
    // A maximal clique holds the fixed node or a node not joined to it, so the candidates joined
    // to it need no turn of their own.
    for (int turns = fewest + own_turn; turns > 0; --turns) {
        std::swap(old[s], old[ne]);
        Group next, grown = members;
        grown.push_back(old[ne]);
        int next_ne = 0;
        for (int i = 0; i < ce; ++i) {
            if (i != ne && joined(old[ne], old[i])) next.push_back(old[i]), next_ne += i < ne;
        }
        // With nothing left in either part no node can be added, so the clique is maximal. If just
        // done nodes are left, it is not, and no call follows.
        if (next.empty()) std::ranges::sort(found.emplace_back(grown));
        if (next_ne < std::ssize(next)) extend(m, next, next_ne, grown, found);
        // Raising ne moves the node to the done part. The test of turns comes first, so that old
        // is not read past its end after the last turn.
        for (s = ++ne; turns > 1 && joined(fixed, old[s]);) ++s;
    }
}

TEST(Subgroups, CliquesAndKPlexesAreTheMaximalSets) {
    for (unsigned seed = 0; seed < 36; ++seed) {
        const tsmat m = random_network(9, 0.2 + 0.2 * (seed % 4), Ties::undirected, seed);
        // The factors apply from the left, so remainders 0, 1 and 2 give the sizes 1, 2 and 4.
        const int minimum_size = 1 + seed % 3 * 3 / 2;
        Groups cliques = FindMaximalCliques(Graph(m), minimum_size);
        std::ranges::sort(cliques);
        EXPECT_EQ(cliques, by_all_subsets(m, 1, minimum_size)) << seed;
        for (int k = 0; k <= 3; ++k) {
            EXPECT_EQ(FindKPlexes(Graph(m), k, minimum_size), by_all_subsets(m, k, minimum_size)) << seed << " " << k;
        }
    }
}

TEST(Subgroups, LargeKPlexesAreThoseOfTheWholeSearch) {
    // Sparse enough that many nodes are more than two steps apart, where a search for large groups looks no further.
    for (unsigned seed = 0; seed < 6; ++seed) {
        const Graph graph(random_network(40, 0.06 + 0.02 * (seed % 3), Ties::undirected, 100 + seed));
        for (const int k : {2, 3}) {
            const Groups all = FindKPlexes(graph, k, 1);
            // From 2k - 1 members on, two members without a tie must share a partner. At 2k - 2
            // they need not: for k = 2, two unconnected nodes are a 2-plex.
            for (const int minimum_size : {2 * k - 2, 2 * k - 1, 2 * k + 1}) {
                Groups large = all;
                std::erase_if(large, [&](const Group& group) { return std::ssize(group) < minimum_size; });
                EXPECT_EQ(FindKPlexes(graph, k, minimum_size), large) << seed << " " << k << " " << minimum_size;
            }
        }
    }
}

TEST(Subgroups, CliquesComeInTheOrderOfTheRecursiveSearch) {
    for (const auto& [n, density] : {std::pair{130, 0.2}, {25, 0.8}, {1, 0}, {600, 0.02}}) {
        tsmat m = random_network(n, density, Ties::undirected, 7);
        for (int i = 1; i <= n; i += 3) m(i, i) = 1;  // a tie of a node to itself changes nothing
        const tivec all = one2n(n);
        Groups expected;
        extend(m, {all.begin(), all.end()}, 0, {}, expected);
        EXPECT_EQ(FindMaximalCliques(Graph(m), 1), expected);
        std::erase_if(expected, [](const Group& clique) { return clique.size() < 4; });
        EXPECT_EQ(FindMaximalCliques(Graph(m), 4), expected);
    }
    EXPECT_THAT(FindMaximalCliques(Graph(), 0), IsEmpty());
}

TEST(Subgroups, AClanMustHoldTogetherByItself) {
    const Graph ring(network(9, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 1}}));
    EXPECT_THAT(FindNCliques(ring, 3, 3), Contains(Group{1, 4, 7}));
    // Nodes 1, 4 and 7 are three steps apart around the ring but have no ties among themselves.
    // The nine clans are the runs of four neighbours.
    const Groups clans = FindNClans(ring, 3, 3);
    EXPECT_THAT(clans, testing::SizeIs(9));
    EXPECT_THAT(clans, Contains(Group{1, 2, 3, 4}));

    // 1 to 5 are connected among themselves, but 4 and 5 are two steps apart only through 6.
    const Graph kite(network(6, {{1, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 6}}));
    EXPECT_THAT(FindNCliques(kite, 2, 3), Contains(Group{1, 2, 3, 4, 5}));
    // 2-3-5-6-4 is a ring of five, in which no two nodes are more than two steps apart.
    EXPECT_EQ(FindNClans(kite, 2, 3), (Groups{{2, 3, 4, 5, 6}}));
}

TEST(Subgroups, TheCliqueSearchMovesTheGaugeByItsTopLevelWhereAsked) {
    // 2000 separate triangles: each node's turn at the top level takes a few steps of the search.
    const int n = 6000;
    const Graph triangles = Graph::of_arcs(n, [](auto add) {
        for (int node = 1; node <= n; ++node) {
            // Nodes 4, 5 and 6 all get 4 as their first, so each triangle is tied from both ends.
            const int first = node - (node - 1) % 3;
            for (int member = first; member < first + 3; ++member) {
                if (member != node) add(node, member);
            }
        }
    });
    struct Watcher final : User {
        // Stopping at the first poll leaves a single fraction to look at.
        bool poll_stop() override { return true; }
        void show_progress(double fraction) override { fractions.push_back(fraction); }
        std::vector<double> fractions;
    };
    for (const Gauge gauge : {Gauge::shown, Gauge::hidden}) {
        Watcher seen;
        const UserScope scope(seen);
        const Waiting waiting("Calculating ...");
        EXPECT_THROW((void)FindMaximalCliques(triangles, 3, gauge), Stopped);
        ASSERT_EQ(seen.fractions.size(), 1u);
        if (gauge == Gauge::shown) {
            EXPECT_GT(seen.fractions[0], 0);
            EXPECT_LT(seen.fractions[0], 1);
        } else {
            // A gauge that the caller moves is left as it is.
            EXPECT_EQ(seen.fractions[0], 0);
        }
    }
    // Outside the Watcher's scope the search runs to its end and finds 6000 / 3 triangles.
    EXPECT_EQ(FindMaximalCliques(triangles, 3, Gauge::shown).size(), 2000u);
}

}  // namespace
}  // namespace kovalt::test
