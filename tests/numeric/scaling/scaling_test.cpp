/*
 * Checks the steps of metric scaling on small configurations whose distances are known: the
 * additive constant, the classical solution, the pointwise reduction of stress, and the loading of
 * start coordinates and attributes from saved datasets. distances_between supplies the data that
 * the scalings must reproduce. Coordinates are fixed only up to rotation and reflection, so the
 * classical solution is judged by its distances.
 */
#include "core/columns.h"
#include "dataset/dataset_writer.h"
#include "numeric/scaling/metric_scaling.h"
#include "numeric/scaling/start_configuration.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "support/algebra.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using StartConfiguration = Sandbox;

// Reads the first two columns only, so the points must lie in a plane.
tsmat distances_between(const tsmat& points) {
    tsmat d(points.nr(), points.nr());
    for (int i = 1; i <= d.nr(); ++i) {
        for (int j = 1; j <= d.nr(); ++j)
            d(i, j) = std::hypot(points(i, 1) - points(j, 1), points(i, 2) - points(j, 2));
    }
    return d;
}

TEST(MetricScaling, AdditiveConstantMakesTheTightestTriangleFlat) {
    // The constant is the largest excess of one side over the other two: 7 - 1 - 2 = 4 makes 11 =
    // 5 + 6, and 5 - 3 - 4 = -2 makes 3 = 1 + 2. Two points form no triangle and get 0.
    const std::pair<Rows, double> cases[] = {
        {{{0, 1, 7}, {1, 0, 2}, {7, 2, 0}}, 4}, {{{0, 3, 4}, {3, 0, 5}, {4, 5, 0}}, -2}, {{{0, 3}, {3, 0}}, 0}};
    for (const auto& [rows, constant] : cases) {
        tsmat d = matrix_of(rows);
        EXPECT_EQ(AddAdditiveConstant(d), constant);
        // The diagonal is raised along with the other cells.
        EXPECT_EQ(d(1, 1), constant);
        EXPECT_EQ(d(1, 2), rows[0][1] + constant);
    }
}

TEST(MetricScaling, ClassicalScalingRecoversAPlane) {
    const tsmat d = distances_between(random_matrix(8, 2, 1));
    const ClassicalScaling scaling = TorgersonScaling(d);
    EXPECT_EQ(scaling.count, 2);
    EXPECT_TRUE(has_cells(distances_between(scaling.coordinates), rows_of(d)));
    EXPECT_EQ(TorgersonScaling(tsmat(3, 3, missing_as<float>)).count, 0);
}

TEST(MetricScaling, PointwiseMovesRemoveTheStressOfADisplacedPoint) {
    tsmat points = matrix_of({{0, 0}, {3, 0}, {0, 4}, {3, 4}});
    const tsmat d = distances_between(points);
    // Put at (3, 4), point 1 is 4, 3 and 0 away from the others where the data say 3, 4 and 5. The
    // divisor 25 is the sum of squares of the new distances, not the 50 of the data.
    EXPECT_DOUBLE_EQ(PointStress(d, points, 1, {3, 4}), std::sqrt((1 + 1 + 25) / 25.0));
    EXPECT_EQ(ConfigurationStress(d, tsmat(4, 2)), 1);

    points(1, 1) = 2;
    const StressMinimum found = MinimizeStressPointwise(d, points);
    EXPECT_LT(found.stress, 1e-3);
    // The points are moved in place, so their stress can be worked out afresh and must be the one
    // returned.
    EXPECT_EQ(found.stress, ConfigurationStress(d, points));
}

TEST_F(StartConfiguration, StopKeepsThePointsWhereTheyHaveGot) {
    tsmat points = matrix_of({{2, 0}, {3, 0}, {0, 4}, {3, 4}});
    const tsmat d = distances_between(matrix_of({{0, 0}, {3, 0}, {0, 4}, {3, 4}}));
    {
        const Waiting waiting("Calculating ...");
        seen.presses_stop = true;
        EXPECT_THROW(MinimizeStressPointwise(d, points), Stopped);
    }
    const Waiting waiting("Calculating ...");
    // The press is set again for this run. It is used up here, so the run after it goes on to its
    // end.
    seen.presses_stop = true;
    const StressMinimum kept = MinimizeStressPointwise(d, points, OnStop::keep_what_is_done);
    EXPECT_TRUE(kept.stopped);
    EXPECT_EQ(kept.passes, 1);
    EXPECT_FALSE(MinimizeStressPointwise(d, points, OnStop::keep_what_is_done).stopped);
}

TEST_F(StartConfiguration, IsWidenedAndRescaledAroundMissingCoordinates) {
    save_dataset("places", matrix_of({{2, 7}, {NA, 7}, {10, 7}, {4, 7}}));
    tsmat points = LoadStartConfiguration("places", 3);
    // Column 1 runs from 2 to 10, so 4 becomes 2 / 8 = 0.25. The missing coordinate, the constant
    // column and the added third one all take the middle, 0.5.
    EXPECT_TRUE(has_cells(points, {{0, 0.5, 0.5}, {0.5, 0.5, 0.5}, {1, 0.5, 0.5}, {0.25, 0.5, 0.5}}));
    RescaleColumns(points, 2, 6);
    EXPECT_THAT(extractcolumn(points, 1), are_near({2, 4, 6, 3}));
}

TEST_F(StartConfiguration, AttributesComeAsColumns) {
    tsmat attributes = matrix_of({{1, 2, 3}, {4, 5, 6}});
    attributes.rdvn = {"age", "rank"};
    save_dataset("my data", attributes);
    EXPECT_TRUE(has_cells(LoadSelectedColumnsOrRows("\"my data\""), rows_of(attributes)));
    // The columns come in the order asked for, here 3 before 1.
    EXPECT_TRUE(has_cells(LoadSelectedColumnsOrRows("\"my data\" Col 3,1"), {{3, 1}, {6, 4}}));
    const tsmat row = LoadSelectedColumnsOrRows("\"my data\" ROWS 2");
    // A chosen row is turned into a column, and its row label becomes the column's label.
    EXPECT_TRUE(has_cells(row, {{4}, {5}, {6}}));
    EXPECT_EQ(row.cdvn.labelget(1), "rank");
    EXPECT_THROW(LoadSelectedColumnsOrRows("absent col 1"), Error);
}

}  // namespace
}  // namespace kovalt::test
