/*
 * Holds the structural hole measures to values worked out independently, first by calling the two
 * functions directly and then through the form and its saved datasets. The reference computes one
 * dyad from combined ties over a list of nodes, and a second helper rebuilds that list for each
 * ego, so the same formulas serve ego networks and the whole network. The command tests share a
 * five-node network whose figures are simple fractions of its ties.
 */
#include "analysis/ego/holes/structural_holes.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

/// Redundancy and constraint of j for i, by their defining formulas over the given nodes.
std::pair<double, double> by_definition(const tsmat& z, const std::vector<int>& nodes, int i, int j) {
    const auto tie = [&](int a, int b) { return a == b ? 0 : zero_if_missing(z(a, b)) + zero_if_missing(z(b, a)); };
    // First comes b's share of a's ties, then the tie to b relative to a's strongest; nodes
    // outside the list do not dilute either. Without ties both are 0, which avoids 0 / 0.
    const auto strengths = [&](int a, int b) {
        double total = 0, largest = 0;
        for (const int q : nodes) total += tie(a, q), largest = std::max<double>(largest, tie(a, q));
        return total > 0 ? std::pair{tie(a, b) / total, tie(a, b) / largest} : std::pair{0., 0.};
    };
    if (tie(i, j) == 0 || std::ranges::count(nodes, j) == 0) return {0, 0};
    double redundancy = 0, investment = strengths(i, j).first;
    // For node 1 and alter 2 of the kite used below, node 3 gives a redundancy of 1/3 * 1 = 1/3
    // and an investment of 1/3 + 1/3 * 1/2 = 1/2, so the constraint is 1/4. The turns where q is i
    // or j add nothing, as a node has no tie to itself.
    for (const int q : nodes) {
        redundancy += strengths(i, q).first * strengths(j, q).second;
        investment += strengths(i, q).first * strengths(q, j).first;
    }
    return {redundancy, investment * investment};
}

template <class Includes>
void expect_dyads(const StructuralHoles& holes, const tsmat& z, Includes includes) {
    for (int i = 1; i <= z.nr(); ++i) {
        std::vector<int> nodes;
        // Ego itself must be on the list, since the alters' totals and largest ties take in their
        // ties to it.
        std::ranges::copy_if(one2n(z.nr()), std::back_inserter(nodes), [&](int j) { return j == i || includes(i, j); });
        for (int j = 1; j <= z.nr(); ++j) {
            const auto [redundancy, constraint] = by_definition(z, nodes, i, j);
            ASSERT_NEAR(holes.redundancy(i, j), redundancy, 1e-6) << i << " " << j;
            ASSERT_NEAR(holes.constraint(i, j), constraint, 1e-6) << i << " " << j;
        }
    }
}

TEST(StructuralHoles, DyadsFollowTheFormulasOnValuedDirectedData) {
    tsmat z = random_network(14, 0.25, Ties::directed, 3);
    // Scaling by 1 to 4 in turn varies the strengths; it comes before the missing cells are set,
    // so that their marker is not multiplied.
    for (int k = 0; float& cell : z.cells()) cell *= 1 + k++ % 4;
    z(2, 2) = 5;
    z(3, 3) = z(4, 9) = NA;
    const auto out = [&](int i, int j) { return is_tie(z(i, j)); };
    expect_dyads(whole_network_holes(z), z, [](int, int) { return true; });
    // Direction chooses only who is a member; the strengths still add up both directions.
    expect_dyads(ego_network_holes(z, {TieDirection::out}), z, out);
    expect_dyads(ego_network_holes(z, {TieDirection::in}), z, [&](int i, int j) { return out(j, i); });
    expect_dyads(ego_network_holes(z), z, [&](int i, int j) { return out(i, j) || out(j, i); });
}

TEST(StructuralHoles, SkippingTheDyadsLeavesTheMeasuresAsTheyAre) {
    const tsmat z = random_network(20, 0.2, Ties::directed, 5);
    const StructuralHoles whole = whole_network_holes(z), measures_only = whole_network_holes(z, DyadicTables::skipped);
    EXPECT_TRUE(std::ranges::equal(measures_only.measures.cells(), whole.measures.cells()));
    EXPECT_EQ(measures_only.redundancy.nr() + measures_only.constraint.nr(), 0);
}

TEST(StructuralHoles, OnlyTheEgoNetworkCountsANegativeAltersConstraint) {
    // The combined ties of node 1 are 3 and -1.
    const tsmat z = matrix_of({{0, 3, 1}, {0, 0, 0}, {-2, 0, 0}});
    // The shares are 3 / 2 and -1 / 2, with squares 2.25 and 0.25; the whole-network measure puts
    // 0 for the negative one.
    EXPECT_THAT(rows_of(ego_network_holes(z).constraint)[0], ElementsAre(0, 2.25, 0.25));
    EXPECT_THAT(rows_of(whole_network_holes(z).constraint)[0], ElementsAre(0, 2.25, 0));
}

TEST(StructuralHoles, EgoBetweennessAndDensityFollowTheArcs) {
    // The ego carries 2, 3 and 5 to 4, 3 and 5 to 2, and 5 to 3.
    const tsmat z = network(5, {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {5, 1}}, Ties::directed);
    // Longer paths count too, such as 2 -> 3 -> 1 -> 4. The last column is the density, one arc of
    // the 4 * 3 possible among the alters.
    EXPECT_THAT(rows_of(ego_network_holes(z).measures)[0],
                ElementsAre(4, _, _, _, _, 6, _, _, DoubleNear(1 / 12., 1e-7)));
}

class StructuralHolesCommand : public CommandTest {
protected:
    StructuralHolesCommand() {
        // A triangle, a pendant on node 1 and an isolate.
        tsmat kite = network(5, {{1, 2}, {1, 3}, {2, 3}, {1, 4}});
        kite(1, 1) = 4;
        write_dataset("kite", kite, {{"A", "B", "C", "D", "E"}});
    }

    Transcript measure(const std::string& input, const std::string& lines = "") {
        return play("command StructuralHoles2Click\nset InputFn = " + input + "\n" + lines + "\nok");
    }

    // The hub's dyadic constraints 1/4, 1/4 and 1/9 sum to 11/18; divided by their mean they are
    // 27/22, 27/22 and 6/11.
    const double hub_hierarchy = (2 * 27 / 22. * std::log(27 / 22.) + 6 / 11. * std::log(6 / 11.)) / (3 * std::log(3));
};

TEST_F(StructuralHolesCommand, EgoNetworks) {
    const Transcript t = measure("kite", "set DiagonalValid = on\nset pUndefined = -9");
    EXPECT_THAT(t.log(), ContainsRegex("Structural Hole Measures.*Dyadic Redundancy.*Dyadic Constraint.*saved"));
    const std::vector<double> in_triangle{2, 1, 0.5, 1.125, 0, 0, std::log(1.125), 0.5, 1};
    // The isolate takes the chosen -9 for efficiency, constraint and its logarithm, while
    // hierarchy and density stay missing.
    EXPECT_TRUE(has_cells(read_dataset("kite-SH"),
                          {{3, 7 / 3., 7 / 9., 11 / 18., hub_hierarchy, 4, std::log(11 / 18.), 1 / 3., 1 / 3.},
                           in_triangle,
                           in_triangle,
                           {1, 1, 1, 1, 1, 0, 0, 0, NA},
                           {0, 0, -9, -9, NA, 0, -9, 0, NA}}));
    EXPECT_EQ(read_dataset("kite-DR").title, "Dyadic Redundancy");
    EXPECT_EQ(read_dataset("kite-DC").cdvn[4], "D");
}

TEST_F(StructuralHolesCommand, WholeNetwork) {
    EXPECT_THAT(
        measure("kite", "set pMethod = #0").log(),
        ContainsRegex("Dyadic redundancy.*Dyadic Constraint.*Structural Hole Measures.*constraint measures saved"));
    const Rows measures = rows_of(read_dataset("kite-SH"));
    EXPECT_TRUE(has_cells(matrix_of({measures[0], measures[4]}),
                          {{7 / 3., 7 / 9., 11 / 18., hub_hierarchy, 1 / 3.}, {0, 0, 0, NA, 0}}));
    // Node 1 now spreads its ties over 4 as well, so node 2 has (1/2 + 1/2 * 1/3)^2 = 4/9 on node
    // 3 but still 9/16 on node 1; inside its ego network both are 9/16.
    EXPECT_NEAR(measures[1][2], 9 / 16. + 4 / 9., 1e-6);
    EXPECT_THAT(obstacle("command StructuralHoles2Click\nset EgoNetDefinition = #0"), Not(IsEmpty()));
}

TEST_F(StructuralHolesCommand, DyadicTablesOf250NodesAreOnlySaved) {
    write_dataset("big", tsmat(250, 250));
    EXPECT_THAT(measure("big").log(), HasSubstr("Display of dyadic restraint matrix automatically suppressed"));
    EXPECT_THAT(measure("big", "set pMethod = #0\nset OutputCFn = c").log(),
                AllOf(HasSubstr("Display of dyadic redundancy matrix"), Not(HasSubstr("constraint measures saved"))));
    EXPECT_EQ(read_dataset("c").nr(), 250);
}

TEST_F(StructuralHolesCommand, EgosNotReachedBeforeStopAreMissing) {
    // The stop must come before the run, so that no ego is reached; the three datasets are still
    // written, full of missing values.
    press_stop();
    measure("kite");
    for (const char* name : {"kite-SH", "kite-DR", "kite-DC"}) EXPECT_THAT(read_dataset(name).cells(), Each(Gt(1e37)));
}

TEST_F(StructuralHolesCommand, RefusesAMatrixThatIsNotSquare) {
    write_dataset("wide", {{0, 1, 2}, {1, 0, 2}});
    const Transcript ego = measure("wide");
    EXPECT_THAT(ego.messages, ElementsAre("ERROR: File wide does not contain a square matrix."));
    // The ego method leaves a log beside its message, whereas the whole-network method gives the
    // message and nothing else.
    EXPECT_THAT(ego.logs, SizeIs(1));
    EXPECT_EQ(measure("wide", "set pMethod = #0").text, "[message] Matrix must be square.\n");
    EXPECT_FALSE(HeaderFileExists("wide-SH"));
}

}  // namespace
}  // namespace kovalt::test
