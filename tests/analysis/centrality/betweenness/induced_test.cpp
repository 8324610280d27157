/*
 * Checks the contribution-centrality command against a brute-force answer. contributions() scores
 * the whole network with properties(), strips one node of its ties, scores again and keeps the
 * difference as that node's row. The test plays the command on random directed and undirected
 * networks and on a lone node, then compares the saved table with those rows.
 */
#include "core/recode.h"
#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/walk_counts.h"

namespace kovalt::test {
namespace {

/// The nine properties by their definitions, in the order of the result's columns, the two that fall as ties are added
/// negated. The node `removed` has no ties.
std::vector<double> properties(const tsmat& m, int k, int removed) {
    const int n = m.nr();
    const ShortestWalks walks(m);
    double within = 0, sum = 0, reciprocal = 0, overlap = 0, triples = 0, apart = 0, nodes = 0, arcs = 0, reversed = 0;
    for (int s = 1; s <= n; ++s) {
        for (int t = 1; t <= n; ++t) {
            const bool reached = walks.distance(s, t) > 0;
            // Counted ahead of the skip below, so pairs with the removed node do add here: without
            // ties it is apart from n - 1 nodes in both directions.
            apart += s != t && !reached;
            if (s == t || s == removed || t == removed) continue;
            // An unreached pair is put at distance n. It adds 1/n to the reciprocals, nothing to
            // the reversed distances, and falls within k once k reaches n, as with 12 nodes and K
            // = 12.
            const int d = reached ? walks.distance(s, t) : n;
            within += d <= k, sum += d, reciprocal += 1.0 / d, reversed += n - d, arcs += reached ? d : 0;
            for (int v = 1; v <= n; ++v) {
                if (v == s || v == t) continue;
                nodes += walks.share(s, v, t);
                triples += m(s, v) * m(v, t) * m(s, t);
                overlap += (m(s, v) * m(t, v) + m(v, s) * m(v, t)) / 2;
            }
        }
    }
    return {within, -sum, reciprocal, overlap, triples, -apart, nodes, arcs, reversed};
}

Rows contributions(const tsmat& m, int k) {
    Rows rows;
    for (int node = 1; node <= m.nr(); ++node) {
        tsmat rest = m;
        for (int other = 1; other <= m.nr(); ++other) removeedge(rest, node, other);
        std::vector<double> row = properties(m, k, 0);
        std::ranges::transform(row, properties(rest, k, node), row.begin(), std::minus());
        rows.push_back(row);
    }
    return rows;
}

using InducedCentralityForm = CommandTest;

TEST_F(InducedCentralityForm, AgreesWithRecomputingEverythingWithoutEachNode) {
    const std::vector<std::tuple<tsmat, std::string, int>> cases{
        {random_network(12, 0.15, Ties::directed, 1), "2", 2},
        {random_network(12, 0.4, Ties::directed, 2), "x", 0},
        {random_network(12, 0.15, Ties::undirected, 3), "12", 12},
        {network(1, {}), "3", 3},
    };
    for (const auto& [ties, typed, k] : cases) {
        tsmat cells = ties;
        setdiagonal(cells, 1);
        // Absent ties become missing and the diagonal holds ones, yet the result must equal that
        // of the plain ties.
        recode(cells, Comparison::equal, 0, missing);
        write_dataset("net", cells);
        play("command Contribution1Click\nset InputNetFn = net\nset Value of K = " + typed + "\nok");
        const tsmat result = read_dataset("net-ContributionCentrality");
        EXPECT_TRUE(has_cells(result, contributions(ties, k))) << typed;
        // The title keeps the text as typed, even the "x" that counts as 0.
        EXPECT_EQ(result.cdvn[1], "W'in" + typed);
    }
}

}  // namespace
}  // namespace kovalt::test
