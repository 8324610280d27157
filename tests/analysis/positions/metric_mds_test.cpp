/*
 * Plays the metric scaling command on the distances of a unit square and checks the coordinates,
 * the starting configurations and the refusal of bad input. Coordinates are judged by the
 * distances between points, because a solution may come out turned or mirrored. Successful runs
 * save under one default name, so tests of a failure either send the output elsewhere or compare
 * with what was saved before.
 */
#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/charts.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Four corners of a unit square, as distances.
const Rows square = {{0, 1, 1.41421356, 1}, {1, 0, 1, 1.41421356}, {1.41421356, 1, 0, 1}, {1, 1.41421356, 1, 0}};

class MetricMds : public CommandTest {
protected:
    Transcript mds(const std::string& input, const std::string& options = "") {
        return play(fmt::format("command Metric2Click\nset InputFn = {}\n{}\nok", input, options));
    }
};

TEST_F(MetricMds, ASquareIsPlacedAsASquare) {
    write_dataset("square", square);
    const Transcript t = mds("square", "set Similarities = Dissimilarities\nset UseEuc = No");
    EXPECT_THAT(t.log(), HasSubstr("Starting config:                        GOWER'S PRINCIPAL COORDINATES\n"));
    EXPECT_THAT(t.log(), HasSubstr("4 items\n"));
    EXPECT_THAT(t.log(), HasSubstr("Final Stress = 0.000 after "));
    const tsmat c = read_dataset("MetricMdsCoord");
    ASSERT_EQ(c.nc(), 2);
    // Takes row numbers from 1 and uses just the first two columns, hence the assertion above.
    const auto distance = [&](int a, int b) { return std::hypot(c(a, 1) - c(b, 1), c(a, 2) - c(b, 2)); };
    // Only ratios are compared, so the overall scale of the solution is free: the diagonal must be
    // 1.414 times a side, and two sides must be equal.
    EXPECT_NEAR(distance(1, 3), std::sqrt(2) * distance(1, 2), 1e-3);
    EXPECT_NEAR(distance(1, 2), distance(2, 3), 1e-3);
    EXPECT_THAT(t.windows, ElementsAre(" Scatter Plot Viewer"));
    EXPECT_EQ(play("get Chart1").points, chart_points_of(c));
}

TEST_F(MetricMds, TheStartDatasetFieldShowsOnlyForAFileStart) {
    // StartConfig has to be set first, since the start dataset field is there only for a file
    // start.
    const Transcript t = play("command Metric2Click\nset StartConfig = File\nget StartFilename\ncancel");
    EXPECT_THAT(t.messages, IsEmpty());
    write_dataset("square", square);
    // The third column is a constant 7 that two dimensions leave unused.
    write_dataset("start", {{0, 0, 7}, {1, 0, 7}, {1, 1, 7}, {0, 1, 7}});
    // A start with more columns than dimensions gives its first ones.
    const Transcript started = mds("square",
                                   "set Similarities = Dissimilarities\nset UseEuc = No\nset StartConfig = File\n"
                                   "set StartFilename = start");
    EXPECT_THAT(started.messages, IsEmpty());
    EXPECT_THAT(started.log(), HasSubstr("Starting config:                        start\n"));
    write_dataset("short", {{0}, {1}, {1}, {0}});
    // One column is too few for two dimensions. The output gets a new name because the run above
    // has already saved one under the default.
    const Transcript refused = mds("square", "set StartConfig = File\nset StartFilename = short\nset OutputFn = other");
    EXPECT_THAT(refused.messages, ElementsAre("Error: Coordinate matrix has 4rows and1 columns."));
    EXPECT_FALSE(HeaderFileExists("other"));
}

TEST_F(MetricMds, AnInvalidNumberOfDimensionsEndsTheCommand) {
    write_dataset("square", square);
    mds("square", "set StartConfig = Random");
    // The failed run below must leave this earlier result in place.
    const tsmat before = read_dataset("MetricMdsCoord");
    const Transcript t = mds("square", "set NoDims = two");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("two")));
    EXPECT_THAT(t.logs, IsEmpty());
    EXPECT_EQ(read_dataset("MetricMdsCoord").nc(), before.nc());
    mds("square", "set NoDims = 12\nset StartConfig = Random");
    // Twelve dimensions are cut to nine, even though there are just four points.
    EXPECT_EQ(read_dataset("MetricMdsCoord").nc(), 9);
    write_dataset("wide", {{0, 1, 2}, {1, 0, 1}});
    EXPECT_THAT(mds("wide", "set NoDims = 2").messages,
                ElementsAre("ERROR: File wide does not contain a square matrix."));
}

}  // namespace
}  // namespace kovalt::test
