/*
 * Checks the rewiring search against a slow second version and then runs it through its form. The
 * search moves one tie at a time to an untied pair and keeps the move if clustering, distance or
 * both improve. search_by_definition makes the same trials from the same seed but recomputes both
 * measures after each one, so equal final cells mean that the same moves were accepted. The form
 * tests cover naming, saving, stopping and refused input.
 */
#include "analysis/change/rewire/rewire.h"

#include <algorithm>

#include "core/shuffle.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using Cells = std::vector<std::vector<int>>;

// The measures and the search by their definitions, recomputing everything after every move.

double density_among(const Cells& m, const std::vector<int>& nodes) {
    const auto k = static_cast<double>(nodes.size());
    // Fewer than two nodes form no pair, and the division below would be by zero.
    if (nodes.size() < 2) return missing;
    int tied = 0;
    for (const int u : nodes) {
        // Ordered pairs are counted, so a one-way tie adds 1 and a mutual one 2, out of k * (k -
        // 1).
        for (const int v : nodes) tied += u != v && m[u][v] > 0;
    }
    return tied / (k * (k - 1));
}

// Averages the density among each node's neighbours, weighted by their number of pairs or plainly
// over the nodes that have at least two. It is missing when some node cannot be reached from the
// first one, and when no node has a pair of neighbours.
double clustering_by_definition(const Cells& m, ClusteringKind kind) {
    const int n = static_cast<int>(m.size());
    std::vector<bool> reached(n);
    std::vector<int> stack{0};
    reached[0] = true;
    while (!stack.empty()) {
        const int u = stack.back();
        stack.pop_back();
        for (int v = 0; v < n; ++v) {
            if (m[u][v] > 0 && !reached[v]) reached[v] = true, stack.push_back(v);
        }
    }
    if (std::ranges::count(reached, false) > 0) return missing;
    double sum = 0, weights = 0;
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        std::vector<int> neighbours;
        for (int j = 0; j < n; ++j) {
            // Neighbours are the targets of outgoing ties. A node with a loop is counted among its
            // own neighbours.
            if (m[i][j] > 0) neighbours.push_back(j);
        }
        const double density = density_among(m, neighbours);
        const auto k = static_cast<std::int64_t>(neighbours.size());
        const auto pairs = static_cast<double>(k * (k - 1) / 2);
        weights += pairs;
        if (is_missing(density)) continue;
        if (density * pairs < 1e37) sum += density * pairs;
        counted += 1;
        // Takes back the weighted term just added and leaves the plain density. With 3 neighbours
        // and density 1/3 the pairs are 3: the sum gains 1, then loses 2/3, and 1/3 remains.
        if (kind == ClusteringKind::unweighted) sum += density - density * pairs;
    }
    if (kind == ClusteringKind::weighted) return weights > 0 ? sum / weights : missing;
    return counted > 0 ? sum / counted : missing;
}

// Adds the shortest path lengths over all ordered pairs by a breadth-first search from each node;
// a path of three nodes gives 8. One unreachable pair makes the whole sum missing.
double geodesics_by_definition(const Cells& m) {
    const int n = static_cast<int>(m.size());
    double sum = 0;
    for (int s = 0; s < n; ++s) {
        std::vector<int> distance(n, -1), queue{s};
        distance[s] = 0;
        for (std::size_t q = 0; q < queue.size(); ++q) {
            for (int v = 0; v < n; ++v) {
                // The queue grows while it is being read, so it is read by index, which still
                // holds when push_back moves the storage. A distance of -1 marks a node not yet
                // seen.
                if (m[queue[q]][v] > 0 && distance[v] < 0) distance[v] = distance[queue[q]] + 1, queue.push_back(v);
            }
        }
        if (std::ranges::count(distance, -1) > 0) return missing;
        for (const int d : distance) sum += d;
    }
    return sum;
}

Cells cells_of(const timat& m) {
    Cells cells(m.nr(), std::vector<int>(m.nc()));
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) cells[i - 1][j - 1] = m(i, j);
    }
    return cells;
}

timat network_of(const Cells& cells) {
    timat m(static_cast<int>(cells.size()), static_cast<int>(cells.size()));
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) m(i, j) = cells[i - 1][j - 1];
    }
    return m;
}

/// A valued, partly one-directional network of 8 nodes with a loop, disconnected at first (node 8 is alone).
Cells awkward_network() {
    Cells m(8, std::vector<int>(8));
    const int arcs[][3] = {{0, 1, 2}, {1, 0, 1}, {1, 2, 1}, {2, 3, 3}, {3, 2, 1}, {3, 4, 1}, {4, 3, 1},
                           {4, 5, 1}, {5, 4, 1}, {5, 6, 1}, {6, 5, 1}, {6, 0, 1}, {0, 6, 1}, {2, 2, 5}};
    // Seven pairs of the 28 are tied. The tie from the second node to the third has no return arc,
    // and the loop sits on the third node.
    for (const auto& [i, j, value] : arcs) m[i][j] = value;
    return m;
}

/// The search as a plain transcription: full measures after each move.
std::pair<Cells, RewireScores> search_by_definition(Cells m, const RewireOptions& options, std::uint32_t seed) {
    SystemGenerator generator(seed);
    const int n = static_cast<int>(m.size());
    std::vector<std::pair<int, int>> ties, others;
    for (int i = 1; i < n; ++i) {
        // Each pair is listed once, with the larger index first, and counts as tied if either
        // direction is. Loops are in neither list, so the search does not move them.
        for (int j = 0; j < i; ++j) (m[i][j] > 0 || m[j][i] > 0 ? ties : others).emplace_back(i, j);
    }
    const auto score = [&](int which) {
        return which == 0 ? clustering_by_definition(m, options.clustering) : geodesics_by_definition(m);
    };
    // Both directions are written, so even a refused move leaves its tie changed: a one-way tie or
    // one of value 3 comes back as 1 in both directions.
    const auto set = [&](std::pair<int, int> p, int v) { m[p.first][p.second] = m[p.second][p.first] = v; };
    const int o = static_cast<int>(options.objective);
    // Objectives 0 and 1 look at clustering alone, 2 and 3 at distance alone, and 4 to 7 at both.
    const bool single = o < 4;
    RewireScores s{score(0), score(1)};
    std::vector<std::int64_t> changed;
    // The search ends after 15 passes, after a pass that accepts nothing, or when the limit on
    // changes is reached.
    for (int passes = 1; passes <= 15; ++passes) {
        tivec a(static_cast<int>(ties.size())), b(static_cast<int>(others.size()));
        for (int k = 1; k <= a.n(); ++k) a[k] = k;
        for (int k = 1; k <= b.n(); ++k) b[k] = k;
        // Ties are shuffled before the untied pairs, from the same generator and starting from 1,
        // 2, 3 and so on in each pass. Another order of these calls would give other trials.
        swap_each_with_later(a, generator);
        swap_each_with_later(b, generator);
        std::int64_t accepted = 0;
        bool end = false;
        for (int k = 1; k <= a.n() && !end; ++k) {
            for (int l = 1; l <= b.n() && !end; ++l) {
                // These are references into the two lists, so the swap below updates the lists
                // themselves. After an accepted move the same slot holds the new tie, and the next
                // l tries to move that one on.
                auto& t = ties[a[k] - 1];
                auto& u = others[b[l] - 1];
                set(t, 0);
                set(u, 1);
                const RewireScores next{score(0), score(1)};
                bool keep = false;
                if (single) {
                    const double now = o < 2 ? s.clustering : s.geodesic_sum,
                                 then = o < 2 ? next.clustering : next.geodesic_sum;
                    // Even objectives want a larger value and odd ones a smaller. While the
                    // current score is missing any move is taken, even one that leaves it missing,
                    // which lets the search leave a disconnected start.
                    keep = is_missing(now) || (!is_missing(then) && (o % 2 == 0 ? then > now : then < now));
                } else if (!is_missing(next.clustering) && !is_missing(next.geodesic_sum)) {
                    // Both measures must be present and strictly better. Objectives 4 and 5 lower
                    // clustering, 6 and 7 raise it; even ones shorten the distances and odd ones
                    // lengthen them. Missing is a number near 1e38, so from a missing score a fall
                    // is possible but a rise is not.
                    const bool cc = o <= 5 ? next.clustering < s.clustering : next.clustering > s.clustering;
                    const bool geo =
                        o % 2 == 0 ? next.geodesic_sum < s.geodesic_sum : next.geodesic_sum > s.geodesic_sum;
                    keep = cc && geo;
                }
                if (!keep) {
                    set(u, 0);
                    set(t, 1);
                    continue;
                }
                s = next;
                std::swap(t, u);
                ++accepted;
                if (single) {
                    // After the swap t is the pair that has just gained the tie. Pair (3, 1) of 8
                    // nodes has the code 3 * 8 + 1 + 1 = 26, and a pair that gains a tie twice is
                    // counted once.
                    const std::int64_t code = std::int64_t{t.first} * n + t.second + 1;
                    if (std::ranges::count(changed, code) == 0) changed.push_back(code);
                    end = std::cmp_greater_equal(changed.size(), options.most_changes);
                } else {
                    // Here each accepted move counts, and the count starts again at 0 in each
                    // pass, while the list of changed pairs runs through the whole search.
                    end = accepted >= options.most_changes;
                }
            }
        }
        if (end || accepted == 0) break;
    }
    // The scores are measured again on the final cells, because refused moves also rewrite tie
    // values after the last accepted score.
    return {m, {score(0), score(1)}};
}

TEST(RewireScores, MeasuresFollowTheirDefinitions) {
    Cells connected = awkward_network();
    // Tying the eighth node to the first connects the network, so the loop below compares missing
    // scores as well as real ones.
    connected[7][0] = connected[0][7] = 1;
    for (const Cells& m : {awkward_network(), connected}) {
        for (const ClusteringKind kind : {ClusteringKind::weighted, ClusteringKind::unweighted}) {
            const RewireScores scores = rewire_scores(network_of(m), kind);
            EXPECT_DOUBLE_EQ(scores.clustering, clustering_by_definition(m, kind));
            EXPECT_EQ(scores.geodesic_sum, geodesics_by_definition(m));
        }
    }
    // A path has no node with two tied neighbours.
    EXPECT_EQ(rewire_scores(network_of({{0, 1, 0}, {1, 0, 1}, {0, 1, 0}}), ClusteringKind::weighted).clustering, 0);
    // In the path above, the middle node has one pair of neighbours with no tie, which gives 0.
    // Here no node has a pair at all, so there is nothing to average.
    EXPECT_TRUE(is_missing(rewire_scores(network_of({{0, 1}, {1, 0}}), ClusteringKind::weighted).clustering));
}

TEST(Rewire, EverySearchMakesTheMovesOfItsDefinition) {
    for (int objective = 0; objective < 8; ++objective) {
        // The first limit is too high to be reached, so the search ends by its own rules; the
        // limit of 2 cuts it short.
        for (const std::int64_t most : {std::int64_t{INT32_MAX}, std::int64_t{2}}) {
            const RewireOptions options{
                .objective = static_cast<RewireObjective>(objective),
                .clustering = objective % 3 == 0 ? ClusteringKind::unweighted : ClusteringKind::weighted,
                .most_changes = most};
            timat network = network_of(awkward_network());
            SystemGenerator generator(11);
            const RewireResult result = rewire(network, options, generator);
            const auto [cells, scores] = search_by_definition(awkward_network(), options, 11);
            EXPECT_EQ(cells_of(network), cells) << objective << " " << most;
            EXPECT_DOUBLE_EQ(result.final.clustering, scores.clustering) << objective;
            EXPECT_EQ(result.final.geodesic_sum, scores.geodesic_sum) << objective;
        }
    }
}

TEST(Rewire, StopsAfterTheTrialThatAskedIt) {
    timat network = network_of(awkward_network());
    SystemGenerator generator(3);
    const RewireResult result =
        rewire(network, {.objective = RewireObjective::maximize_cc, .stop = [] { return true; }}, generator);
    // The stop function says yes at once, yet one trial is still made, so it is asked after a
    // trial and not before the first.
    EXPECT_EQ(result.trials, 1);
}

class RewireForm : public CommandTest {};

TEST_F(RewireForm, ReportsSavesAndNamesItsOutput) {
    write_dataset("net", network_of(awkward_network()));
    const Transcript t = play(R"(
        command Rewire1Click
        set inputfn = net
        set pObjective = Min CC and min Distance
        get outputfn
        set pObjective = Minimize geodesic distance
        set pMaxChanges = 1
        ok)");
    EXPECT_THAT(t.text, HasSubstr("[value] net-MinCCMinCPL\n"));
    const std::string log = t.log();
    EXPECT_THAT(log, HasSubstr("Objective:                              Minimize geodesic distance\n"));
    // The eighth node is alone, so the first clustering score is missing and is printed as its
    // plain number.
    EXPECT_THAT(log, HasSubstr("Initial Scores (prior to optimization)\n"
                               "Clustering coef  = 99999999999999997748809823456034029568.000\n"));
    EXPECT_THAT(log, HasSubstr("Max Changes = 1\n"));
    // The name follows the objective in force at ok, not the one that was set when the name was
    // read.
    const tsmat saved = read_dataset("net-MinCPL");
    EXPECT_THAT(saved.title, HasSubstr("Rewired Network with cc = "));
    // Pairs are compared by whether they are tied, not by value, since refused moves reset values
    // to 1. A moved tie changes two pairs: the one it leaves and the one it joins.
    int differing = 0;
    const Cells before = awkward_network();
    for (int i = 1; i <= 8; ++i) {
        for (int j = 1; j < i; ++j)
            differing += (saved(i, j) > 0 || saved(j, i) > 0) != (before[i - 1][j - 1] > 0 || before[j - 1][i - 1] > 0);
    }
    EXPECT_EQ(differing, 2) << "One tie moved.";
}

TEST_F(RewireForm, EscapeEndsTheSearchAndKeepsTheNetworkAsItStands) {
    // A ring long enough that the search is still running when the key arrives.
    Cells ring(60, std::vector<int>(60));
    // The ring has 60 ties and 1,710 untied pairs, so one full pass takes 102,600 trials. The
    // remainder joins the last node to the first.
    for (int i = 0; i < 60; ++i) ring[i][(i + 1) % 60] = ring[(i + 1) % 60][i] = 1;
    write_dataset("net", network_of(ring));
    const Transcript t = play(R"(
        command Rewire1Click
        set inputfn = net
        set pObjective = Maximize clustering coefficient
        stop
        ok)");
    EXPECT_THAT(t.messages, testing::ElementsAre("Breaking -- please wait."));
    EXPECT_THAT(t.log(), HasSubstr("Final Scores (after optimization)"));
    // A stopped search still reports its scores and saves its network.
    EXPECT_EQ(read_dataset("net-MaxCC").nr(), 60);
}

TEST_F(RewireForm, AMissingInputLeavesTheFormOpen) {
    // The `get` after the refused ok is answered with the field's value, which needs the form to
    // be still there.
    const Transcript t = play("command Rewire1Click\nset inputfn = nothere\nok\nget pMaxChanges");
    EXPECT_THAT(t.text, HasSubstr("[value] unlimited"));
    EXPECT_THAT(t.messages, testing::ElementsAre("Dataset nothere does not exist."));
}

TEST_F(RewireForm, RewiresANetworkOfNoNodesAndRefusesRowsWithoutColumns) {
    tsmat rows_only;
    rows_only.allocsize(3, 0);
    write_dataset("bare", rows_only);
    write_dataset("none", tsmat());
    const Transcript t = play(R"(
        command Rewire1Click
        set inputfn = bare
        set outputfn = bare-out
        ok
        command Rewire1Click
        set inputfn = none
        set outputfn = none-out
        ok)");
    // The list holds one message for two runs, so the network of 0 by 0 raised none.
    EXPECT_THAT(t.messages, testing::ElementsAre("ERROR: Dataset bare has 3 rows and 0 columns, and so no network."));
    EXPECT_FALSE(HeaderFileExists("bare-out"));
    const tsmat saved = read_dataset("none-out");
    EXPECT_EQ(saved.nr(), 0);
    EXPECT_EQ(saved.nc(), 0);
}

}  // namespace
}  // namespace kovalt::test
