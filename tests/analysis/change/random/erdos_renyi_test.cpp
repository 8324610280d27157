/*
 * Checks the tie count and the random graph as functions, then the form that runs them. The count
 * is the density times the number of dyads, and by_sorting shows which dyads get those ties: each
 * receives a random key and the largest keys win. Both sides start generators from the same seed,
 * so equal cells also prove that keys are handed to dyads in the same order.
 */
#include "analysis/change/random/erdos_renyi.h"

#include <algorithm>
#include <numeric>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ErdosRenyiGraph, TiesAreTheDensityOfTheDyadsRoundedToEven) {
    const std::tuple<int, float, DyadKind, std::int64_t> cases[] = {
        {50, 0.10f, DyadKind::undirected, 123},  // 122.5 and the excess of the float
        {5, 0.5f, DyadKind::directed, 10},      {4, 0.25f, DyadKind::undirected, 2},
        {4, 0.75f, DyadKind::undirected, 4},    {6, 1, DyadKind::directed, 30},
        {6, 0, DyadKind::undirected, 0},
    };
    for (const auto& [n, density, ties, expected] : cases)
        EXPECT_EQ(erdos_renyi_ties(n, density, ties), expected) << n << " " << density;
}

/// The graph by the definition: one key per dyad in list order, a full sort, the largest keys.
Rows by_sorting(int n, float density, DyadKind ties, std::uint32_t seed) {
    SystemGenerator generator(seed);
    std::vector<std::tuple<float, int, int>> dyads;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // Undirected dyads are listed from the lower triangle, as (2,1), (3,1), (3,2) for
            // three nodes; directed ones row by row without the diagonal. This order decides which
            // dyad receives which key.
            if (ties == DyadKind::undirected ? j < i : j != i)
                dyads.emplace_back(static_cast<float>(generator.real()), i - 1, j - 1);
        }
    }
    // The comparison looks at the key alone and the sort is stable, so of two equal keys the dyad
    // listed earlier stays ahead.
    std::ranges::stable_sort(dyads, std::greater<>{}, [](const auto& d) { return std::get<0>(d); });
    Rows graph(n, std::vector<double>(n));
    for (int k = 0; k < erdos_renyi_ties(n, density, ties); ++k) {
        const auto [key, i, j] = dyads[k];
        graph[i][j] = 1;
        if (ties == DyadKind::undirected) graph[j][i] = 1;
    }
    return graph;
}

TEST(ErdosRenyiGraph, TheDyadsOfTheLargestKeysAreTheTies) {
    for (const DyadKind ties : {DyadKind::undirected, DyadKind::directed}) {
        for (const float density : {0.0f, 0.1f, 0.37f, 1.0f}) {
            // A new generator for each density keeps this stream in step with the one by_sorting
            // starts from 99.
            SystemGenerator generator(99);
            EXPECT_TRUE(has_cells(erdos_renyi_graph(30, density, ties, generator), by_sorting(30, density, ties, 99)))
                << density;
        }
    }
    // From seed 3, two of the 3,160 dyads of 80 nodes share the 2,050th largest key: the earlier one is the tie.
    constexpr float shared_at_boundary = 0.6487341523170471f;
    // 3,160 times this density rounds to 2,050, which puts the cut right between the two equal
    // keys. With another count the rule for equal keys would go untested, so the test stops here
    // if it changes.
    ASSERT_EQ(erdos_renyi_ties(80, shared_at_boundary, DyadKind::undirected), 2050);
    SystemGenerator generator(3);
    const timat graph = erdos_renyi_graph(80, shared_at_boundary, DyadKind::undirected, generator);
    EXPECT_TRUE(has_cells(graph, by_sorting(80, shared_at_boundary, DyadKind::undirected, 3)));
    // 80 nodes give 80 * 79 / 2 = 3,160 dyads. Equal states mean that the graph used exactly that
    // many draws, however few ties it keeps.
    SystemGenerator all_drawn(3);
    for (int k = 0; k < 3160; ++k) all_drawn.advance();
    EXPECT_EQ(generator.state(), all_drawn.state()) << "One key is drawn for each dyad.";
}

class ErdosRenyi : public CommandTest {};

TEST_F(ErdosRenyi, TheFormNamesItsOutputAndSavesTheStack) {
    const Transcript t = play(R"(
        clock 5
        command ErdosRenyirandomgraph1Click
        set pNumNodes = 6
        set pDensity = 0.4
        set pNumGraphs = 2
        get outputfn
        set pDirected = on
        ok)");
    // The name is read before ok, so it is already built from the fields at that point, with the
    // point of 0.4 written as p.
    EXPECT_THAT(t.text, HasSubstr("[value] ER-6-0p4-2\n"));
    const std::vector<Rows> stack = read_stack("ER-6-0p4-2");
    ASSERT_EQ(stack.size(), 2u);
    for (const Rows& graph : stack) {
        double ties = 0;
        for (const auto& row : graph) ties += std::accumulate(row.begin(), row.end(), 0.0);
        // Six directed nodes have 30 dyads, and 0.4 of them is 12.
        EXPECT_EQ(ties, 12);
    }
    EXPECT_EQ(stack[0], stack[1]) << "Both graphs start from the fixed clock.";
    EXPECT_EQ(read_dataset("ER-6-0p4-2").title, "Erdos-Renyi Random Digraph with 0.4 density");
    EXPECT_EQ(stored_type("ER-6-0p4-2"), datatype::integerdt);

    EXPECT_THAT(play("command ErdosRenyirandomgraph1Click\nset pNumNodes = 251\nset pUndirected = on\nok").log(),
                HasSubstr("Output suppressed for large network. Run DISPLAY to see values."));
}

TEST_F(ErdosRenyi, RefusesWhatIsNoNumberOrNoDensity) {
    const std::pair<std::string, std::string> cases[] = {
        {"set pDensity = 1.5", "between 0 and 1"}, {"set pDensity = -0.1", "between 0 and 1"},
        {"set pDensity = lots", "lots"},           {"set pNumNodes = x", "Not a valid integer: x"},
        {"set pNumGraphs = 0", "at least 1"},
    };
    for (const auto& [options, message] : cases) {
        // The faulty option follows the valid values and replaces one of them. The output name is
        // set last, after the fields that shape the proposed name, so er is the name to look for
        // below.
        const Transcript t =
            play("command ErdosRenyirandomgraph1Click\nset pNumNodes = 5\nset pDensity = 0.5\nset pNumGraphs = 1\n" +
                 options + "\nset outputfn = er\nok\nget outputfn");
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message))) << options;
    }
    EXPECT_FALSE(HeaderFileExists("er"));
}

}  // namespace
}  // namespace kovalt::test
