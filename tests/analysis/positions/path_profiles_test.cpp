/*
 * Plays dialog scripts over small networks and checks what is logged, refused and saved when nodes
 * are compared by the path lengths around them. A test writes its input dataset first, the script
 * selects it by name and confirms with ok, and the results are read back under their default
 * names. Expected values come from distances that can be counted by hand, or from ties so large
 * that lengths and table sizes reach their limits.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using PathProfiles = CommandTest;

TEST_F(PathProfiles, GeodesicEquivalenceOfAPath) {
    write_dataset("path", network(3, {{1, 2}, {2, 3}}), {{"Ann", "Bob", "Cy"}});
    const Transcript t = play("command GeodesicEquivalence1Click\nset InputFn = path\nok");
    EXPECT_THAT(t.log(), HasSubstr("Type of data:                           ADJACENCY\n"));
    EXPECT_THAT(t.log(), HasSubstr("Node by pathlength frequency matrix"));
    EXPECT_THAT(t.log(), HasSubstr("Output partition-by-actor indicator matrix saved as dataset"));
    const tsmat d = read_dataset("GeodesicEquivalence");
    // The two ends share a profile, one node at length 1 and one at length 2, so they lie at 0.
    // The middle has two at length 1 and none at length 2, a difference of (1, -1) and so sqrt(2).
    // Counting a symmetric relation in both directions would give 2 instead.
    EXPECT_EQ(d(1, 3), 0);
    EXPECT_FLOAT_EQ(d(1, 2), std::sqrt(2.0f));
    EXPECT_EQ(d.title, "Geodesic Equivalence Matrix (dissimilarities)");
    // A type that names no kind of data brings the dialog back without a word.
    const Transcript unknown = play("command GeodesicEquivalence1Click\nset InputFn = path\nset TypeData = xyz\nok");
    EXPECT_THAT(unknown.messages, IsEmpty());
    EXPECT_THAT(unknown.logs, IsEmpty());
}

TEST_F(PathProfiles, GeodesicEquivalenceBoundsItsProfilesByTheLengthsItHolds) {
    // Two nodes tied by 5e7: each has one other at the longest length held, 32766.
    write_dataset("pair", {{0, 5e7}, {5e7, 0}});
    const Transcript pair = play("command GeodesicEquivalence1Click\nset InputFn = pair\nok");
    EXPECT_THAT(pair.messages, IsEmpty());
    EXPECT_EQ(read_dataset("GeodesicEquivalence")(1, 2), 0);

    // A ring of five tied by 2e9: every length is held as 32766, so all nodes are alike.
    tsmat ring = network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}});
    // The ties start as 1 and become 2e9, so two in a row add up to 4e9, more than a signed 32-bit
    // integer holds.
    for (float& cell : ring.cells()) cell *= 2e9F;
    write_dataset("ring", ring);
    const Transcript t = play("command GeodesicEquivalence1Click\nset InputFn = ring\nok");
    EXPECT_THAT(t.messages, IsEmpty());
    const tsmat alike = read_dataset("GeodesicEquivalence");
    for (const float cell : alike.cells()) EXPECT_EQ(cell, 0);

    // Each directed relation with an arc of 5e7 takes twice 32766 columns: 6600 of them on five nodes are refused
    // before the table is made.
    const Rows arc{{0, 5e7, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
    write_stack("arcs", std::vector<Rows>(6600, arc));
    // 6600 relations times 2 directions times 32766 lengths make 432511200 columns; on five rows
    // that is 2162556000 cells, just past the largest signed 32-bit integer.
    EXPECT_THAT(play("command GeodesicEquivalence1Click\nset InputFn = arcs\nok").messages,
                ElementsAre("ERROR: The path-length profiles of 5 nodes need 432511200 columns, more than can be held "
                            "in memory."));
}

TEST_F(PathProfiles, MaxSimFindsACycleAllAlike) {
    const Rows cycle = {{0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}};
    write_stack("cycle", {cycle, cycle});
    const Transcript t = play("command MaxSim2Click\nset InputFn = cycle\nok");
    const std::string note = "NOTE: Binary adjacency matrix converted to reciprocals of geodesic distances.\n";
    // Two relations go in but the note must appear once, so the second search starts one character
    // past the first hit and has to find nothing.
    const auto first = t.log().find(note);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(t.log().find(note, first + 1), std::string::npos);
    const tsmat d = read_dataset("MaxSim");
    // On a ring of four, a node has two others at length 1 and one at length 2: reciprocals 1, 1
    // and 0.5 for all four.
    for (const float cell : d.cells()) EXPECT_EQ(cell, 0);
    EXPECT_EQ(d.title, "Distances Among Actors");
    EXPECT_THAT(t.windows, ElementsAre("Cluster Diagram"));
}

TEST_F(PathProfiles, CatijGroupsNodesByTheirPathLengths) {
    // Two stars joined at their hubs.
    const tsmat stars = network(8, {{1, 2}, {1, 3}, {1, 4}, {5, 6}, {5, 7}, {5, 8}, {1, 5}});
    write_stack("stars", {rows_of(stars), rows_of(stars)});
    const Transcript t = play("command Catij1Click\nset InputFn = stars\nok");
    EXPECT_THAT(t.log(), HasSubstr("WARNING: Dataset contains multiple relations. Only the first is used.\n"));
    EXPECT_THAT(t.log(), HasSubstr("Rotated Factor Loadings of Actors on Groups"));
    EXPECT_THAT(t.log(), HasSubstr("Group 1:\n"));
    // Leaf 2 reaches leaf 6 through both hubs, 2-1-5-6, which is three steps.
    EXPECT_EQ(read_dataset("Catij")(2, 6), 3);
    EXPECT_EQ(read_dataset("Catij").title, "CATIJ Matrix (length of optimal paths between nodes)");
    EXPECT_EQ(read_dataset("CatLoad").nr(), 8);

    const Transcript none = play("command Catij1Click\nset InputFn = stars\nset MinLoading = x\nok");
    EXPECT_THAT(none.messages, ElementsAre(HasSubstr("x")));
    EXPECT_THAT(none.log(), Not(HasSubstr("Group 1:")));
}

}  // namespace
}  // namespace kovalt::test
