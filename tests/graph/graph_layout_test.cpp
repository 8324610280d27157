/*
 * Checks the starting layout of a graph: a path must come out as evenly spaced points along the
 * first axis, and matrices of several shapes must get coordinates from 0 to 1.
 */
#include "graph/graph_layout.h"

#include "base/random.h"
#include "core/columns.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

TEST(GraphLayout, LaysAPathAlongALineAndSeesNoTieInAMissingCell) {
    tsmat path = network(5, {{1, 2}, {3, 2}, {3, 4}, {4, 5}}, Ties::directed);
    // Read as a tie, this cell would join the two ends of the path.
    path(1, 5) = missing_as<float>;
    path.rdvn = {"a", "b", "c", "d", "e"};
    const tsmat points = GraphStartConfiguration(path, 2);
    tsvec along = extractcolumn(points, 1);
    // Either end may come out at 0, so the order is turned to start with node 1.
    if (along[1] > along[5]) std::ranges::reverse(along);
    EXPECT_THAT(along, are_near({0, 0.25, 0.5, 0.75, 1}, 0.02));
    EXPECT_EQ(points.rdvn, path.rdvn);
}

TEST(GraphLayout, PlacesEveryRowInsideTheUnitCube) {
    const std::uint32_t seed = RandSeed;
    for (const tsmat& m : {tsmat(), tsmat(1, 1), tsmat(4, 4), tsmat(2, 3), tsmat(150, 150)}) {
        const tsmat points = GraphStartConfiguration(m, 3);
        EXPECT_EQ(std::pair(points.nr(), points.nc()), std::pair(m.nr(), 3));
        EXPECT_TRUE(std::ranges::all_of(points.cells(), [](float x) { return x >= 0 && x <= 1; }));
    }
    RandSeed = seed;
}

}  // namespace
}  // namespace kovalt::test
