/*
 * Plays the nonmetric scaling command on proximities derived from seven known points and checks
 * that the order of their distances comes back, whatever the transformation, the kind of data or
 * the start. Since nonmetric scaling uses just the order of the proximities, the tests compare
 * distances between the scaled points and never the coordinates with the original ones. The other
 * tests cover the link between the start fields of the dialog and the inputs that end a run with
 * nothing saved.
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

/// Seven points of a plane, none three of them evenly spaced on a line.
const std::vector<std::pair<double, double>> plane = {{0, 0}, {4, 0}, {0, 3}, {5, 4}, {2, 1}, {1, 2.5}, {3, 2.2}};

/// A proximity that grows with the distance between each two points.
Rows proximities(double (*of)(double)) {
    // A plain function pointer is enough, as the lambdas passed in capture nothing. The diagonal
    // is the function at distance 0, so it is 0 for a distance, 1 for the exponential and 10 for
    // the similarities.
    Rows rows(plane.size(), std::vector<double>(plane.size()));
    for (std::size_t i = 0; i < plane.size(); ++i) {
        for (std::size_t j = 0; j < plane.size(); ++j) {
            rows[i][j] = of(std::hypot(plane[i].first - plane[j].first, plane[i].second - plane[j].second));
        }
    }
    return rows;
}

// Works for any number of dimensions. The first operand is widened before the subtraction, so the
// difference is taken in double.
double coordinate_distance(const tsmat& c, int a, int b) {
    double square = 0;
    for (int l = 1; l <= c.nc(); ++l) square += std::pow(double{c(a, l)} - c(b, l), 2);
    return std::sqrt(square);
}

/// Whether the points lie in the order of the plane's distances: the pairs (1, 4) and (3, 6) are the farthest and
/// the nearest.
void expect_plane_recovered(const tsmat& c) {
    // A failed assertion leaves only this helper, not the calling test; it keeps the loops from
    // reading rows that do not exist.
    ASSERT_EQ(c.nr(), 7);
    for (int a = 1; a <= 7; ++a) {
        for (int b = 1; b < a; ++b) {
            // In the plane the pair (1, 4) is about 6.40 apart and (3, 6) about 1.12. Every pair,
            // these two included, must lie between them, with a small tolerance for rounding.
            EXPECT_LE(coordinate_distance(c, a, b), coordinate_distance(c, 1, 4) + 1e-4);
            EXPECT_GE(coordinate_distance(c, a, b), coordinate_distance(c, 3, 6) - 1e-4);
        }
    }
}

class NonMetricMds : public CommandTest {
protected:
    Transcript mds(const std::string& input, const std::string& options = "") {
        return play(fmt::format("command NonMetric1Click\nset InputFn = {}\n{}\nok", input, options));
    }
};

TEST_F(NonMetricMds, EachMatrixIsScaledSavedAndPrinted) {
    // Distance, square and exponential all rise together, so the three layers rank the pairs alike
    // and must each give back the same order, though the largest value is about 6.4 in the first
    // and about 600 in the last.
    write_stack("plane",
                {proximities([](double d) { return d; }), proximities([](double d) { return d * d; }),
                 proximities([](double d) { return std::exp(d); })},
                {.rows = {"P1", "P2", "P3", "P4", "P5", "P6", "P7"}, .matrices = {"Line", "Square", "Growth"}});
    const Transcript t = mds("plane", "set Similarities = Dissimilarities");
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_THAT(t.log(), HasSubstr("Starting config:                        TORSCA\n"));
    EXPECT_THAT(t.log(), HasSubstr("Type of Data:                           Dissimilarities\n"));
    for (int k = 1; k <= 3; ++k) {
        const tsmat c = read_dataset("NonMetricMdsCoords", k);
        // Reading layer k still reports the size of the whole stack, so nm is 3 each time.
        EXPECT_EQ(c.nm(), 3);
        EXPECT_EQ(c.nc(), 2);
        EXPECT_EQ(c.rdvn.labelget(4), "P4");
        EXPECT_EQ(c.mdvn.labelget(k), (Texts{"Line", "Square", "Growth"}[k - 1]));
        EXPECT_THAT(c.title, HasSubstr("Non-metric MDS coordinates (stress = 0.0"));
        expect_plane_recovered(c);
    }
    std::size_t stresses = 0;
    // The search moves on by one character after each match and stops at npos. The leading newline
    // counts only lines that start with the stress, one for each layer.
    for (std::size_t at = 0; (at = t.log().find("\nStress = 0.0", at + 1)) != std::string::npos;) ++stresses;
    EXPECT_EQ(stresses, 3);
    EXPECT_THAT(t.log(), HasSubstr(" iterations.\n"));

    // Every layer goes to the scatter plot, which shows the first.
    EXPECT_THAT(t.windows, ElementsAre(" Scatter Plot Viewer"));
    // The chart is read twice, before and after the layer is changed, and the points of both
    // readings are collected in that order.
    const Transcript shown = play("get Matrix\nget Chart1\nset Matrix = Growth\nget Chart1");
    EXPECT_EQ(shown.values.front(), "Line");
    std::vector<std::string> expected = chart_points_of(read_dataset("NonMetricMdsCoords", 1));
    for (const std::string& point : chart_points_of(read_dataset("NonMetricMdsCoords", 3))) expected.push_back(point);
    EXPECT_EQ(shown.points, expected);
}

TEST_F(NonMetricMds, EveryStartLeadsToTheSameOrder) {
    // Similarities: the nearest pair is the most similar.
    write_dataset("near", proximities([](double d) { return 10 - d; }));
    // Near the plane, mirrored and shaken.
    write_dataset("start", {{0.1, 0}, {-4, 0.2}, {0, 3.1}, {-5, 3.9}, {-2.2, 1}, {-1, 2.4}, {-3, 2}});
    // The last entry carries a second script line in its name, because a file start also needs its
    // dataset.
    const std::pair<const char*, const char*> starts[] = {
        {"Metric", "GOWER'S METRIC SCALING"}, {"Torsca", "TORSCA"}, {"File\nset StartFilename = start", "start"}};
    for (const auto& [start, shown] : starts) {
        SCOPED_TRACE(start);
        const Transcript t = mds("near", fmt::format("set StartConfig = {}", start));
        EXPECT_THAT(t.messages, IsEmpty()) << start;
        EXPECT_THAT(t.log(), HasSubstr(fmt::format("Starting config:                        {}\n", shown)));
        EXPECT_THAT(t.log(), HasSubstr("Type of Data:                           Similarities\n"));
        expect_plane_recovered(read_dataset("NonMetricMdsCoords"));
    }
    // A random start may end in a local minimum, but the same clock draws the same start.
    const Transcript random = mds("near", "clock 7\nset StartConfig = RAN");
    EXPECT_THAT(random.log(), HasSubstr("Starting config:                        RANDOM\n"));
    const tsmat first = read_dataset("NonMetricMdsCoords");
    mds("near", "clock 7\nset StartConfig = RAN");
    // The coordinates are compared cell by cell, without tolerance: the same clock must give the
    // same result exactly, and another clock a different one.
    EXPECT_EQ(rows_of(read_dataset("NonMetricMdsCoords")), rows_of(first));
    mds("near", "clock 8\nset StartConfig = RAN");
    EXPECT_NE(rows_of(read_dataset("NonMetricMdsCoords")), rows_of(first));
}

TEST_F(NonMetricMds, NamingAStartDatasetChoosesTheFileStart) {
    const Transcript t = play(
        "command NonMetric1Click\nget StartConfig\nset StartFilename = start\nget StartConfig\n"
        "set StartFilename = \nget StartConfig\ncancel");
    EXPECT_THAT(t.values, ElementsAre("Torsca", "File", "Metric"));
    EXPECT_THAT(t.logs, IsEmpty());
}

TEST_F(NonMetricMds, WhatCannotBeScaledEndsTheCommandWithNothingSaved) {
    write_dataset("near", proximities([](double d) { return d; }));
    mds("near");
    const tsmat before = read_dataset("NonMetricMdsCoords");
    const Transcript invalid = mds("near", "set NoDims = two");
    EXPECT_THAT(invalid.messages, ElementsAre(HasSubstr("two")));
    EXPECT_THAT(invalid.logs, IsEmpty());
    // The title holds the stress of the run that saved it, so an unchanged title shows that the
    // earlier result was not replaced.
    EXPECT_EQ(read_dataset("NonMetricMdsCoords").title, before.title);

    write_dataset("wide", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}});
    write_dataset("together", {{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}});
    write_dataset("pair", {{0, 1}, {1, 0}});
    // Each input text carries further script lines after the dataset name. A start with three
    // columns for two dimensions is refused here, whereas metric scaling takes the first ones.
    const std::pair<std::string, std::string> cases[] = {
        {"near\nset StartConfig = File\nset StartFilename = wide", "Error: Coordinate matrix has 7rows and3 columns."},
        {"near\nset StartConfig = File\nset StartFilename = together", "All points coincide"},
        {"pair\nset StartConfig = Torsca", "Two points cannot be scaled in one dimension"}};
    for (const auto& [input, message] : cases) {
        // A separate output name is needed, as the default one already exists from the first run.
        const Transcript t = mds(input + "\nset NoDims = 2\nset OutputFn = other");
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message))) << input;
        EXPECT_FALSE(HeaderFileExists("other")) << input;
    }
}

}  // namespace
}  // namespace kovalt::test
