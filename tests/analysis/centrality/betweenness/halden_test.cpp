#include <optional>
#include <random>

#include "analysis/centrality/betweenness/hierarchies.h"
#include "core/matrix_tests.h"
#include "core/node_list_conversion.h"
#include "dataset/older_matrix.h"
#include "driver/command_test.h"
#include "graph/betweenness.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using HaldenBetweenness = CommandTest;

TEST_F(HaldenBetweenness, NodesAreSavedInTheirOrderAndPrintedByScore) {
    write_dataset("star", network(4, {{3, 1}, {3, 2}, {3, 4}}), {{"Ann", "Bob", "Cy", "Di"}});
    const Transcript t = play("command Nodes1Click\nset InputFn = star\nok");
    const tsmat scores = read_dataset("star-bet");
    EXPECT_TRUE(has_cells(scores, {{0, 0}, {0, 0}, {3, 100}, {0, 0}}));
    EXPECT_EQ(texts_of(scores.cdvn), (Texts{"Betweenness", "nBetweenness"}));
    EXPECT_LT(t.log().find("Cy "), t.log().find("Ann "));
    EXPECT_THAT(t.log(), HasSubstr("Un-normalized centralization: 9.000\n"));
    EXPECT_THAT(t.log(), HasSubstr("Network Centralization Index = 100.00%\n"));
    EXPECT_THAT(t.log(), ContainsRegex("Mean +0.750 +25.000"));
    EXPECT_THAT(t.log(), Not(HasSubstr("N Missing")));
}

TEST_F(HaldenBetweenness, HalvesOnlyWhereTheValuesAreSymmetric) {
    const std::vector<std::tuple<Rows, Rows, std::string>> cases{
        {{{0, 1, 0}, {2, 0, 1}, {0, 1, 0}}, {{0, 0}, {2, 100}, {0, 0}}, "100.00%"},
        {{{0, 0.4, NA}, {-1, 5, 3}, {0, 0, 0}}, {{0, 0}, {1, 50}, {0, 0}}, "50.00%"},
        {{{0, 1}, {1, 0}}, {{0, NA}, {0, NA}}, "= 0.00%"},
        {{{0}}, {{0, NA}}, "= 0.00%"},
    };
    for (const auto& [cells, scores, index] : cases) {
        write_dataset("net", cells);
        EXPECT_THAT(play("command Nodes1Click\nset InputFn = net\nok").log(), HasSubstr(index));
        EXPECT_TRUE(has_cells(read_dataset("net-bet"), scores));
    }
}

/// n x n cells drawn from `pool`, the same on every machine; mirrored ones where `symmetric`.
Rows random_cells(int n, bool symmetric, unsigned seed) {
    static constexpr double pool[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, -1, 0.3, -40000, NA};
    std::mt19937 draw(seed);
    Rows cells(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = symmetric ? i : 0; j < n; ++j) {
            cells[i][j] = pool[draw() % std::size(pool)];
            if (symmetric) cells[j][i] = cells[i][j];
        }
    }
    return cells;
}

TEST_F(HaldenBetweenness, ReadsTheFirstMatrixAsItsSixteenBitCellsLoadedWhole) {
    struct Case {
        std::string name;
        datatype dt;
        std::vector<Rows> matrices;
        /// Whether the cells count as symmetric, where the case is about that.
        std::optional<bool> symmetric;
    };
    std::vector<Case> cases{
        // 0.4 and 0.6 both load as 1, 2.6 and 3.4 as 3; 1E-8 and the negative reals as 0; the diagonal never counts.
        {"reals that load alike",
         datatype::singledt,
         {{{0, 0.4, 0, 0, -1}, {0.6, 0, 2.6, 0, 0}, {0, 3.4, 5, 1, 0}, {0, 0, 1, 0, 1e-8}, {-3, 0, 0, 0, 0}}},
         true},
        {"a tie that is 2 one way and 1 the other",
         datatype::singledt,
         {{{0, 1, 0, 0}, {1, 0, 1, 0}, {0, 2, 0, 1}, {0, 0, 1, 0}}},
         false},
        // -40000 loads as -32767 and is no tie, but its mirror image is 0: the cells are not symmetric.
        {"a cell below the range one way",
         datatype::singledt,
         {{{0, 1, 0, -40000}, {1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}}},
         false},
        {"cells beyond the range and missing ones, both ways",
         datatype::doubledt,
         {{{0, 40000, 0, -40000}, {40000, 0, 1, NA}, {0, 1, 0, 1}, {-40000, NA, 1, 0}}},
         true},
        // Integers keep their sign, and 65536 is 0 in 16 bits.
        {"a negative integer one way",
         datatype::integerdt,
         {{{0, 1, 0, 0}, {1, 0, 1, 65536}, {0, 1, 0, 1}, {-1, 0, 1, 0}}},
         false},
        {"negative integers both ways",
         datatype::integerdt,
         {{{0, 1, 0, -1}, {1, 0, 1, 65536}, {0, 1, 0, 1}, {-1, 0, 1, 0}}},
         true},
        {"bytes", datatype::bytedt, {{{0, 1, 1, 1}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 7}}}, true},
        {"node lists", datatype::nodelistdt, {{{0, 1, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 0}}}, false},
        {"a path before a directed star",
         datatype::singledt,
         {rows_of(network(4, {{1, 2}, {2, 3}, {3, 4}})), rows_of(network(4, {{1, 2}, {1, 3}, {1, 4}}, Ties::directed))},
         true},
        {"no ties before a path",
         datatype::smallintdt,
         {rows_of(network(3, {})), rows_of(network(3, {{1, 2}, {2, 3}}))}},
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        cases.push_back({fmt::format("random {}", seed),
                         seed % 2 ? datatype::singledt : datatype::integerdt,
                         {random_cells(11, seed <= 3, seed), random_cells(11, false, seed + 10)}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatasetWriter writer("net", c.dt);
        for (const Rows& cells : c.matrices) writer.append(matrix_of<tdmat>(cells));
        writer.finish();
        const simatrix whole = load_dataset<simatrix>("net");
        if (c.symmetric) {
            ASSERT_EQ(IsSymmetric(whole), *c.symmetric);
        }
        const Transcript t = play("command Nodes1Click\nset InputFn = net\nok");
        EXPECT_EQ(rows_of(read_dataset("net-bet")),
                  rows_of(NodeBetweennessTable(AdjacencyBetweenness(Graph(whole)), IsSymmetric(whole))));
        EXPECT_EQ(t.log().find("only reads the first matrix") != std::string::npos, c.matrices.size() > 1);
    }
}

TEST_F(HaldenBetweenness, EdgesOfTheFirstMatrixWithTheirHierarchy) {
    write_stack("net", {rows_of(network(4, {{1, 2}, {2, 3}, {3, 4}})), rows_of(network(4, {}))},
                {{"a", "b", "c", "d"}});
    const Transcript t = play("command Lines1Click\nset Inputfn = net\nset phier = Yes\nok");
    EXPECT_THAT(t.log(), HasSubstr("only reads the first matrix"));
    EXPECT_THAT(read_stack("EdgeBetweenness"),
                ElementsAre(Rows{{0, 3, 0, 0}, {3, 0, 4, 0}, {0, 4, 0, 3}, {0, 0, 3, 0}}));
    const tsmat partitions = read_dataset("EdgePartition");
    EXPECT_TRUE(has_cells(partitions, {{1, 1}, {1, 2}, {2, 3}, {2, 4}}));
    EXPECT_EQ(texts_of(partitions.cdvn), (Texts{"4.000", "1.000"}));
    EXPECT_EQ(texts_of(partitions.rdvn), (Texts{"a", "b", "c", "d"}));

    write_dataset("empty", network(3, {}));
    EXPECT_THAT(play("command Lines1Click\nset Inputfn = empty\nok").log(), HasSubstr("EdgePartition"));
    EXPECT_EQ(read_dataset("EdgePartition").nc(), 0);
}

TEST_F(HaldenBetweenness, StopEndsTheSearchWithNothingSaved) {
    write_dataset("net", network(3, {{1, 2}, {2, 3}}));
    for (const auto& [script, output] :
         {std::pair{"command Nodes1Click\nset InputFn = net\nok", "net-bet"},
          {"command Lines1Click\nset Inputfn = net\nok", "EdgeBetweenness"},
          {"command HierarchicalReduction1Click\nset Inputfn = net\nok", "hierbetpart"}}) {
        press_stop();
        EXPECT_THAT(play(script).logs, IsEmpty()) << script;
        EXPECT_FALSE(HeaderFileExists(output)) << script;
    }
}

TEST(EdgeHierarchy, RemovesAllArcsOfEqualScoreWhateverTheirRounding) {
    // Every arc of a torus is like every other, but their scores are sums of thirds and tenths in different orders.
    constexpr int side = 7;
    tnodelist torus(side * side, side * side);
    for (int node = 0; node < side * side; ++node) {
        torus.addedge(node + 1, (node + side) % (side * side) + 1);
        torus.addedge(node + 1, node / side * side + (node + 1) % side + 1);
    }
    const EdgeHierarchy hierarchy = HierarchicalEdgeComponents(torus);
    ASSERT_EQ(hierarchy.scores.n(), 1);
    EXPECT_EQ(hierarchy.components(1, side * side), side * side);
}

TEST(BetweennessDepths, CountTheRoundsThatANodeLasts) {
    const auto depths = [](int n, const std::vector<std::pair<int, int>>& arcs) {
        return betweenness_depths(nodelist_of(network(n, arcs, Ties::directed)));
    };
    EXPECT_THAT(depths(2, {}), ElementsAre(1, 1));
    EXPECT_THAT(depths(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}), ElementsAre(1, 1, 1, 1));
    EXPECT_THAT(depths(5, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 1}}), ElementsAre(2, 2, 2, 2, 1));
    EXPECT_THAT(depths(5, {{1, 2}, {3, 2}, {3, 4}, {5, 4}}), ElementsAre(1, 2, 3, 2, 1));
}

TEST_F(HaldenBetweenness, ReductionSavesTheInnermostSetFirst) {
    write_dataset("star", network(3, {{1, 2}, {1, 3}}));
    const Transcript t = play("command HierarchicalReduction1Click\nset Inputfn = star\nok");
    EXPECT_TRUE(has_cells(read_dataset("hierbetpart"), {{2, 1, 1}}));
    const tsmat sets = read_dataset("hierbet");
    EXPECT_TRUE(has_cells(sets, {{1, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(texts_of(sets.rdvn), (Texts{"   2", "   1"}));
    EXPECT_EQ(stored_type("hierbet"), datatype::smallintdt);
    EXPECT_THAT(t.log(), ContainsRegex("2 +\\. +\\. +1\n"));
}

}  // namespace
}  // namespace kovalt::test
