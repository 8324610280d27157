/*
 * Pins down the algebra calls on brokerage, structural holes, cohesion and tie change with
 * networks small enough to work out by hand. A test writes its input as datasets, types a call,
 * and reads back the result, its labels and sometimes its side datasets. The helper that evaluates
 * a call saves to the same dataset Y each time, so labels and levels must be read before the next
 * call. Several tests repeat a call with a missing cell in place of an absent tie and expect the
 * same scores.
 */
#include <cmath>

#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Brokerage = AlgebraTest;

// Node 1 is the centre and nodes 2 to 5 are its four leaves, so the matrix is 5 by 5. Tests that
// need a gap change a copy.
const Rows star4 = rows_of(network(5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}));
const Rows triangle = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};

TEST_F(Brokerage, BrokeredCountsTheBrokersOfEachUnreachedNode) {
    // 1 reaches 4 through 2 and 3; the missing cell is no tie, so 5 reaches nothing beyond 1.
    write_dataset("x", {{0, 1, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {1, 0, 0, NA, 0}});
    EXPECT_THAT(type("y = brokered(x)").logs, ElementsAre(HasSubstr("  PctBrokered = Brokered/ReachIn2")));
    // The note on PctBrokered appears when the line is typed, but not when the same line runs from
    // a batch file.
    write_bytes("job.txt", "y = brokered(x)");
    EXPECT_THAT(shown_by("batch job.txt"), testing::Not(HasSubstr("PctBrokered")));
    const tsmat y = read_dataset("y");
    EXPECT_EQ(y.title, "Brokerage Concentration");
    // The last three columns can be traced from the ties. Node 1 reaches 2, 3 and 4 within two
    // steps, two of them directly: 3, 2/3, 1/3. Node 5 reaches 1 directly and 2 and 3 through it:
    // 3, 1/3, 2/3. Node 4 reaches nobody, so its shares are NA rather than a division by zero.
    EXPECT_TRUE(has_cells(y, {{2, 2, 1, 1, 0.5, NA, 0.5, 3, 2.0 / 3, 1.0 / 3},
                              {0, 0, 0, 0, 0, NA, NA, 1, 1, 0},
                              {0, 0, 0, 0, 0, NA, NA, 1, 1, 0},
                              {0, 0, 0, 0, 0, NA, NA, 0, NA, NA},
                              {2, 1, 1, 2, 2, 1, 1, 3, 1.0 / 3, 2.0 / 3}}));
}

TEST_F(Brokerage, BchangeFollowsOpenTwoPaths) {
    const Rows open = {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    const Rows closed = {{0, 1, 1}, {0, 0, 1}, {0, 0, 0}};
    write_stack("x", {open, closed, closed});
    type("y = bchange(x)");
    const std::vector<Rows> levels = read_stack("y");
    ASSERT_EQ(levels.size(), 3u);
    // The first level has no earlier wave to compare with, so it is missing throughout.
    EXPECT_EQ(levels[0][0], std::vector<double>(9, NA));
    // Node 1 had one open two-path, 1 to 2 to 3, and the second wave adds the tie from 1 to 3.
    // That gives one case under 111 and one opportunity under Opp.
    EXPECT_EQ(levels[1][0], (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(levels[2][0], std::vector<double>(9, 0));  // Nothing was open any more.
    EXPECT_THAT(texts_of(read_dataset("y").cdvn),
                ElementsAre("111", "110", "101", "100", "011", "010", "001", "000", "Opp"));
}

TEST_F(Brokerage, EgoDensityAtADistance) {
    write_dataset("x", rows_of(network(4, {{1, 2}, {2, 3}, {3, 4}})));
    // An end of the path has a single neighbour and so no pair to take a density of, hence NA.
    // Nodes 2 and 3 each have two neighbours that are not tied, hence 0.
    EXPECT_TRUE(has_cells(value_of("egoden(x)"), {{NA}, {0}, {0}, {NA}}));
    // Within distance 2, node 1 has nodes 2 and 3, which are tied: 1. Node 2 has 1, 3 and 4, with
    // one tie among three pairs: 1/3. The operator may be a word or a sign, with or without a
    // space before the number.
    for (const char* call : {"egoden(x le 2)", "egoden(x <= 2)", "egoden(x <=2)"})
        EXPECT_TRUE(has_cells(value_of(call), {{1}, {1.0 / 3}, {1.0 / 3}, {1}})) << call;
    // "=" in the operator's place.
    EXPECT_TRUE(has_cells(value_of("egoden(x = 2)"), {{NA}, {NA}, {NA}, {NA}}));
}

TEST_F(Brokerage, PowerVectors) {
    write_stack(
        "t", {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}});
    const double third = 1 / std::sqrt(3.0);
    // With equal cells everywhere the three scores are equal, and a vector of length 1 makes each
    // 1/sqrt(3).
    EXPECT_TRUE(has_cells(value_of("3d(t)"), {{third}, {third}, {third}}));
    // Two nodes need two matrices, and this stack has one.
    write_stack("short", {{{1, 1}, {1, 1}}});
    expect_failure("y = threed(short)", "needs 2");

    // One step from ones: the centre brokers (1 + 1)^2 pairs of leaves, each leaf its one pair with the centre.
    write_dataset("star", rows_of(network(3, {{1, 2}, {1, 3}})));
    const tsmat y = value_of("eigenb(star 1)");
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("EigenBroker"));
    // The raw scores 4, 1 and 1 are divided by their length, sqrt(16 + 1 + 1).
    EXPECT_TRUE(has_cells(y, {{4 / std::sqrt(18.0)}, {1 / std::sqrt(18.0)}, {1 / std::sqrt(18.0)}}));
}

TEST_F(Brokerage, ScoresByMatrixAndTheirSideDatasets) {
    write_stack("x", {star4, star4, star4}, {.matrices = {"A", "B", "C"}});
    // With several matrices the columns take the matrix labels; with a single one, as in the calls
    // on lev(x 1) below, the column is named after the measure.
    EXPECT_THAT(texts_of(value_of("cbet(x norm in)").cdvn), ElementsAre("A", "B", "C"));
    EXPECT_THAT(texts_of(value_of("rsh(lev(x 1 2) un norm)").cdvn), ElementsAre("A", "B"));
    // This side dataset has a level for each of the two matrices scored above, so it is read
    // before the one-matrix call that follows.
    EXPECT_EQ(read_stack("ab").size(), 2u);
    EXPECT_THAT(texts_of(value_of("rsh(lev(x 1))").cdvn), ElementsAre("RSH"));

    EXPECT_EQ(shown_by("y = psi()"),
              "Syntax is <outfile> = psi(<infile> [<beta>] [<maxit>])\nAs in -->power = psi(orchard 0.8 5)\n");
    EXPECT_THAT(texts_of(value_of("psi(lev(x 1))").cdvn), ElementsAre("PSI"));
    EXPECT_TRUE(exists("ALT") && exists("tra"));

    write_dataset("arcs", {{0, 1, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    // The expected cells agree with counting, in cell (i, j), the nodes other than i that j sends
    // a tie to and i does not. For (3, 1) these are 2 and 4, giving 2; for (2, 1) only 4 is left,
    // because 2 also sends to 3.
    EXPECT_TRUE(has_cells(value_of("commonalter(arcs)"), {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {2, 1, 0, 0}}));
}

TEST_F(Brokerage, AMissingCellIsNoTie) {
    Rows with_missing = star4;
    with_missing[1][2] = with_missing[2][1] = NA;
    write_dataset("star", star4);
    write_dataset("gap", with_missing);
    // Five copies, because 3d takes as many matrices as there are nodes.
    write_stack("stars", {star4, star4, star4, star4, star4});
    write_stack("gaps", {with_missing, with_missing, with_missing, with_missing, with_missing});
    write_dataset("leaders", {{1}, {0}, {0}, {0}, {-1}});
    const std::pair<const char*, const char*> twins[] = {
        {"3d(gaps)", "3d(stars)"},
        {"eigenb(gap 3)", "eigenb(star 3)"},
        {"rsh(gap)", "rsh(star)"},
        {"cbet(gap)", "cbet(star)"},
        {"cpa(gap leaders)", "cpa(star leaders)"},
        {"italign(gap leaders)", "italign(star leaders)"},
    };
    // Both calls must give exactly equal cells, without tolerance, so this test holds whatever the
    // right scores are; other tests check the values.
    for (const auto& [with_gap, without] : twins)
        EXPECT_EQ(rows_of(value_of(with_gap)), rows_of(value_of(without))) << with_gap;
}

TEST_F(Brokerage, HolesOfAStarAndATriangle) {
    write_dataset("star", star4);
    // A node with one tie has no pair of neighbours, so the measures built on pairs are NA, not 0.
    const std::vector<double> leaf = {1, 1, 1, 1, 1, NA, NA, 1, NA, NA, NA, NA};
    // The centre has 4 x 3 / 2 = 6 pairs of leaves, all open. Each leaf takes a quarter of its
    // ties, so the squares sum to 4 x 1/16 = 0.25.
    const Rows expected = {{4, 1, 0.25, 4, 1, 0, 0, 1, 0, 6, 0, 0}, leaf, leaf, leaf, leaf};
    const tsmat y = value_of("holes(star)");
    EXPECT_TRUE(has_cells(y, expected));
    EXPECT_THAT(texts_of(y.cdvn),
                ElementsAre("Degree", "RawConstraint", "ConstraintSqr", "EffSize", "Efficiency", "Redundancy",
                            "Hierarchy", "Directs", "Indirects", "OpenTriads", "ClosedTriads", "Density"));
    // A missing cell between two leaves is no tie.
    Rows with_missing = star4;
    with_missing[1][2] = with_missing[2][1] = NA;
    write_dataset("gap", with_missing);
    EXPECT_TRUE(has_cells(value_of("holes(gap)"), expected));

    write_dataset("triangle", triangle);
    // Each neighbour holds half of a node's ties directly and 0.5 x 0.5 through the other
    // neighbour, together 0.75. Two of these sum to 1.5, and their squares to 1.125.
    const std::vector<double> each = {2, 1.5, 1.125, 1, 0.5, 1, 0, 1, 0.5, 0, 1, 1};
    EXPECT_TRUE(has_cells(value_of("holes(triangle)"), {each, each, each}));
    write_dataset("arc", {{0, 1}, {0, 0}});
    // Counting incoming ties, node 1 has none: its degree is 0 and the rest is NA. Node 2 has one
    // and scores like a leaf.
    EXPECT_TRUE(has_cells(value_of("holes(arc in)"), {{0, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA}, leaf}));
}

TEST_F(Brokerage, CohesionOfAPathAChainAndNoTies) {
    // The chain's 1 on the diagonal must not count: its average degree is 2/3, from two arcs among
    // three nodes.
    write_stack(
        "x",
        {rows_of(network(3, {{1, 2}, {2, 3}})), {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}, Rows(3, std::vector<double>(3, 0))},
        {.matrices = {"Path", "Chain", "None"}});
    const tsmat y = value_of("coh(x)");
    EXPECT_EQ(y.title, "Whole network measures");
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("Path", "Chain", "None"));
    // Rows are found by label, so the test does not depend on the order in which the measures are
    // listed.
    const auto row = [&](const char* label) {
        const int i = y.rdvn.lookup(label);
        return std::vector<double>{y(i, 1), y(i, 2), y(i, 3)};
    };
    // In the chain 3 of the 6 ordered pairs are connected, at distances 1, 1 and 2. Connectedness
    // is thus 0.5, average distance 4/3, and compactness (1 + 1 + 1/2) / 6 = 5/12. Without ties
    // only the degree and the components have a value.
    const std::pair<const char*, std::vector<double>> rows[] = {
        {"Avg Degree", {4.0 / 3, 2.0 / 3, 0}},
        {"Density", {2.0 / 3, 1.0 / 3, NA}},
        {"Components", {1, 3, 3}},
        {"Connectedness", {1, 0.5, NA}},
        {"Fragmentation", {0, 0.5, NA}},
        {"Avg Distance", {4.0 / 3, 4.0 / 3, NA}},
        {"Diameter", {2, 2, NA}},
        {"Compactness", {5.0 / 6, 5.0 / 12, NA}},
        {"Breadth", {1.0 / 6, 7.0 / 12, NA}},
        {"Arc Reciprocity", {1, 0, NA}},
        {"Dyad Reciprocity", {1, 0, NA}},
    };
    for (const auto& [label, values] : rows) {
        const std::vector<double> found = row(label);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(found[k], values[k], 1e-5 * std::max(1.0, values[k])) << label << k;
    }
}

TEST_F(Brokerage, ChangeAndTieCounts) {
    write_stack(
        "waves",
        {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}}, {{0, 1, 0}, {NA, 0, 0}, {1, 0, 0}}});
    // Lost and kept ties are judged where the earlier wave has a tie, and new ties where it has
    // none; other cells are NA. From wave 1 to 2 the tie 1 to 2 goes and 3 to 2 comes.
    const std::pair<const char*, std::vector<Rows>> kinds[] = {
        {"change(waves lostties)",
         {{{NA, 1, NA}, {NA, NA, 0}, {0, NA, NA}}, {{NA, NA, NA}, {NA, NA, NA}, {NA, NA, NA}}}},
        {"change(waves kept)", {{{NA, 0, NA}, {NA, NA, 1}, {1, NA, NA}}, {{NA, NA, NA}, {NA, NA, NA}, {NA, NA, NA}}}},
        {"change(waves)", {{{NA, NA, 0}, {0, NA, NA}, {NA, 1, NA}}, {{NA, NA, NA}, {NA, NA, NA}, {NA, NA, NA}}}},
    };
    for (const auto& [call, levels] : kinds) {
        type(std::string("y = ") + call);
        std::vector<Rows> found = read_stack("y");
        // In the last wave node 2 is absent, and so are all its pairs.
        ASSERT_EQ(found.size(), 2u) << call;
        EXPECT_EQ(found[0], levels[0]) << call;
        EXPECT_EQ(found[1][1], (std::vector<double>{NA, NA, NA})) << call;
        EXPECT_EQ(found[1][0][1], NA) << call;
    }
    EXPECT_THAT(texts_of(read_dataset("y").mdvn), ElementsAre("2 - 1", "3 - 2"));
    write_dataset("wave", {{0, 1}, {0, 0}});
    expect_failure("y = change(wave)", "ERROR: Tie changes need at least two waves.");
    write_dataset("tall", {{0, 1}, {0, 0}, {1, 1}});
    expect_failure("y = change(tall)", "Matrix must be square.");

    write_dataset("x", {{0, 2, 3, 0}, {0, 0, 1, NA}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    // Of the 12 cells off the diagonal one is missing, which leaves 11 to divide by. The spellings
    // => and =< work like >= and <=.
    const std::pair<const char*, std::vector<double>> counts[] = {
        {"numties(x)", {3, 3.0 / 11}},      {"numties(x gt 2)", {1, 1.0 / 11}},   {"numties(x ge 2)", {2, 2.0 / 11}},
        {"numties(x >= 2)", {2, 2.0 / 11}}, {"numties(x <> 0)", {3, 3.0 / 11}},   {"numties(x eq 0)", {8, 8.0 / 11}},
        {"numties(x => 2)", {2, 2.0 / 11}}, {"numties(x =< 2)", {10, 10.0 / 11}},
    };
    for (const auto& [call, column] : counts)
        EXPECT_TRUE(has_cells(value_of(call), {{column[0]}, {column[1]}})) << call;
    EXPECT_THAT(texts_of(read_dataset("y").rdvn), ElementsAre("nties", "density"));
}

}  // namespace
}  // namespace kovalt::test
