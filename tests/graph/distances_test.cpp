/*
 * Checks how graphs are built from matrices and lists, and the searches that run on them:
 * distances, geodesic counts, reach, closeness and path enumeration. Random networks are compared
 * with walk counts from matrix powers, small ones with hand-worked values. Unreached nodes are the
 * recurring edge case: depending on the call they show as -1, as the number of nodes, or as a
 * value the caller chooses.
 */
#include "graph/distances.h"

#include "graph/closeness.h"
#include "graph/distance_sweep.h"
#include "graph/geodesics.h"
#include "graph/path_enumeration.h"
#include "platform/error.h"
#include "support/node_lists.h"
#include "support/walk_counts.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::Pointwise;

TEST(Graph, TakesOnlyPresentCellsAmongItsRows) {
    const tsmat m = matrix_of({{1, NA, 2, 1}, {-1, 0, 1, 1}, {3, 0, 0, 1}});
    // The loop at 1 stays, the missing cell is no tie, and column 4 has no row of its own, so it
    // is left out.
    EXPECT_THAT(Graph(m).getalters(1), ElementsAre(1, 3));
    EXPECT_THAT(Graph(m, [](float cell) { return cell > 1; }).getalters(1), ElementsAre(3));
    EXPECT_THAT(Graph(m).reversed().getalters(3), ElementsAre(1, 2));
    // Symmetrizing drops the loop at 1, and the -1 from node 2 makes no tie.
    EXPECT_THAT(Graph(m).symmetrized().getalters(1), ElementsAre(3));
    // Node 3 has no row in this list, so only the arc from 1 to 2 is left.
    EXPECT_EQ(Graph(list_of({{3, 2}, {3}}, 3)).countarcs(), 1u);
    // Only cells equal to 1 are ties here, so the 2 from 1 to 3 is not one; unreached pairs get 3,
    // the number of rows.
    EXPECT_TRUE(has_cells(UnitTieDistances(m), {{0, 3, 3}, {3, 0, 1}, {3, 3, 0}}));
}

// Rows long enough to be passed over in runs of zeros, with ties on either side of a run's edge.
TEST(Graph, DenseAndSparseCellsGiveTheTiesOfEachCell) {
    tsmat m = random_network(70, 0.08, Ties::directed, 3);
    m(1, 32) = m(1, 33) = m(5, 64) = 2;
    m(2, 7) = NA;
    m(3, 40) = -1;
    // Negative zero equals 0 although its bits are not all zero, so a scan for zero bits stops at
    // it and must still find no tie.
    m(4, 9) = -0.0f;
    for (const auto& graph : {Graph(m), Graph(SparseRows(m))}) {
        for (int i = 1; i <= 70; ++i) {
            std::vector<int> expected;
            for (int j = 1; j <= 70; ++j) {
                if (is_tie(m(i, j))) expected.push_back(j);
            }
            ASSERT_THAT(graph.getalters(i), testing::ElementsAreArray(expected)) << i;
        }
    }
}

TEST(Distances, EverySearchAgreesWithMatrixPowersAcrossWordBoundaries) {
    // Sizes just below, at and above 64 test the edge of a 64-bit word; 130 needs three words, and
    // 0 is the empty network.
    for (const int n : {0, 1, 2, 63, 64, 65, 130}) {
        SCOPED_TRACE(n);
        // Fewer than two arcs per node on average leave both long paths and unreachable pairs.
        const tsmat m = random_network(n, 1.8 / (n + 1), Ties::directed, n);
        const ShortestWalks expected(m);
        const Graph graph(m);

        const Distances all = getdistances(graph, -1);
        EXPECT_EQ(rows_of(all.d), rows_of(expected.distance));
        EXPECT_EQ(all.unreachable, std::ranges::count(expected.distance.cells(), -1));
        const GeodesicCounts geodesics = GeodesicDistancesAndCounts(graph);
        EXPECT_EQ(rows_of(geodesics.distances), rows_of(expected.distance));
        EXPECT_EQ(rows_of(geodesics.counts), rows_of(expected.count));
        EXPECT_EQ(rows_of(geodesic_counts(graph)), rows_of(expected.count));

        const tvec<DistanceTotals> totals = distance_totals(graph, 4);
        for (int ego = 1; ego <= n; ++ego) {
            EXPECT_THAT(getdistfrom(graph, ego, -1), testing::ElementsAreArray(all.d.row(ego)));
            int sum = 0;
            // Only distances of 1 to 4 add to the total; this leaves out the ego itself,
            // unreachable nodes (-1) and those beyond the limit.
            for (const int distance : expected.distance.row(ego)) sum += distance > 0 && distance <= 4 ? distance : 0;
            EXPECT_EQ(totals[ego].sum, sum);
        }
    }
}

TEST(Distances, FromSetsAroundNodesAndWithinClasses) {
    const tnodelist list = list_of({{1, 2, 4}, {3}, {}, {5}, {3}});
    // The repeated 2 changes nothing, and node 1, which the set cannot reach, gets 5, the number
    // of nodes.
    EXPECT_THAT(getdistfromset(list, tivec{2, 4, 2}), ElementsAre(5, 0, 1, 0, 1));
    // Without node 2 the way from 1 to 3 is 1-4-5-3, three steps instead of two.
    EXPECT_THAT(getdistfromwithout(list, 1, tivec{2}, -1), ElementsAre(0, -1, 3, 1, 2));
    // Node 2 is alone in class 8, so its arcs go and the same detour remains.
    EXPECT_THAT(getdistfrom(within_classes(list, {7, 8, 7, 7, 7}), 1), ElementsAre(0, 5, 3, 1, 2));
    EXPECT_EQ(getdistance(list, 1, 3), 2);
    EXPECT_EQ(getdistance(list, 1, 1), 0);
    EXPECT_EQ(getdistance(list, 3, 1), 5);
    EXPECT_THROW(getdistfrom(list, 6), Error);
}

TEST(Reach, NeverCountsAnUnreachedNode) {
    const Graph path = directed_path(3);
    EXPECT_TRUE(has_cells(getwithindist(path, 1), {{1, 1, 0}, {0, 1, 1}, {0, 0, 1}}));
    EXPECT_TRUE(has_cells(getwithindist(path, 9, Diagonal::excluded), {{0, 1, 1}, {0, 0, 1}, {0, 0, 0}}));
    // These counts include the node itself, unlike those of getreachfrom and OutKStepReach below;
    // -1 sets no limit.
    EXPECT_THAT(getreach(path, -1), ElementsAre(3, 2, 1));
    EXPECT_THAT(getreach(path, 9), ElementsAre(3, 2, 1));
    EXPECT_EQ(getreachfrom(path, 2, 9), 1);
    EXPECT_THAT(OutKStepReach(path, 1), ElementsAre(1, 1, 0));
    EXPECT_THAT(OutKStepReach(path.reversed(), 9, Scaling::normalized), ElementsAre(0, 0.5, 1));
    EXPECT_EQ(GroupOutKStepReach(path, tivec{2}, 9, Scaling::normalized), 0.5);
    // The group is the whole network: nobody is left to reach, and the share is 0, not a division
    // by zero.
    EXPECT_EQ(GroupOutKStepReach(path, tivec{1, 2, 3}, 1, Scaling::normalized), 0);
}

TEST(Closeness, TreatsUndefinedDistancesAsAsked) {
    const Graph graph = list_of({{2}, {3}, {}, {}});
    // The defined distances are 1, 2 and 1: their mean is 4/3 and their maximum plus one is 3.
    const std::pair<UndefinedDistance, float> cases[] = {{UndefinedDistance::zero, 0},
                                                         {UndefinedDistance::mean, 4.0f / 3},
                                                         {UndefinedDistance::maximum_plus_one, 3},
                                                         {UndefinedDistance::node_count, 4}};
    for (const auto& [undefined, u] : cases)
        EXPECT_THAT(NodeListCloseness(graph, undefined), Pointwise(FloatEq(), {3 + u, 1 + 2 * u, 3 * u, 3 * u}));
    // Normalized closeness is 3 divided by the sum of distances; a sum of 0 gives 0.
    EXPECT_THAT(NodeListCloseness(graph, UndefinedDistance::zero, Scaling::normalized), ElementsAre(1, 3, 0, 0));
    // Each reached node adds 4 minus its distance, over 4 x 3: node 1 gets (3 + 2) / 12.
    EXPECT_THAT(OutReversedDistanceCloseness(graph, Scaling::normalized), ElementsAre(5.0f / 12, 0.25, 0, 0));
    EXPECT_THAT(OutAvgReciprocalDistance(graph), ElementsAre(1.5, 1, 0, 0));
    EXPECT_THAT(OutAvgReciprocalDistance(tnodelist(1, 1), Scaling::normalized), ElementsAre(0));
}

TEST(PathEnumeration, AveragesAllPathsOrAllTrails) {
    const Graph triangle_and_isolate(network(4, {{1, 2}, {2, 3}, {1, 3}}));
    const AverageLengths paths = AllPathsAverageLengths(triangle_and_isolate);
    // From 1 to 2 there is the tie itself and the way through 3, so the mean is 1.5; the isolate
    // gets 4, the number of nodes, with a count of 0.
    EXPECT_THAT(paths.lengths.row(1), ElementsAre(0, 1.5, 1.5, 4));
    EXPECT_THAT(paths.counts.row(1), ElementsAre(1, 2, 2, 0));
    EXPECT_EQ(paths.unreachable, 6);

    // To the end of the tail: 1-2-5, and round the triangle either way in 5 steps.
    const AverageLengths trails = AllTrailsAverageLengths(Graph(network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 2}, {2, 5}})));
    // The mean of 2, 5 and 5.
    EXPECT_EQ(trails.lengths(1, 5), 4);
    // The empty trail of length 0 counts along with the two ways round: (0 + 3 + 3) / 3.
    EXPECT_EQ(trails.lengths(2, 2), 2);
}

}  // namespace
}  // namespace kovalt::test
