/*
 * Checks great-circle distances twice: by calling the computation on a matrix of coordinates, and
 * by playing the form that reads a dataset and saves the result. Expected values are arcs that can
 * be worked out by hand, a quarter and a half circle. Rows are places, and the resulting matrix is
 * indexed from 1.
 */
#include <numbers>

#include "driver/command_test.h"
#include "support/datasets.h"
#include "transform/spherical/spherical_distances.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(SphericalDistances, QuarterCircleAntipodesAndMissingPlaces) {
    // An arc is radius times angle, so 90 degrees on a sphere of radius 3963.1 measures about
    // 6225.2.
    const double quarter = 3963.1 * std::numbers::pi / 2;
    const tsmat degrees =
        spherical_distances(matrix_of({{0, 0}, {0, 90}, {0, 0}, {NA, 5}, {0, 180}}), AngleUnit::degrees);
    EXPECT_NEAR(degrees(1, 2), quarter, 0.01);
    EXPECT_EQ(degrees(2, 1), degrees(1, 2));
    EXPECT_EQ(degrees(1, 3), 0);
    // Place 4 lacks a coordinate, so even its distance to itself is missing and not 0.
    EXPECT_TRUE(is_missing(degrees(1, 4)) && is_missing(degrees(4, 4)) && is_missing(degrees(4, 5)));
    EXPECT_NEAR(degrees(1, 5), 2 * quarter, 0.01);  // not a number if the cosine went below -1

    const tsmat radians = spherical_distances(matrix_of({{0, 0}, {0, 1.5707963}}), AngleUnit::radians);
    EXPECT_NEAR(radians(1, 2), quarter, 0.01);
}

class Spherical : public CommandTest {};

TEST_F(Spherical, TheFormSavesLabelledDistancesAndRefusesOneColumn) {
    // The third column, 7 and 8, must not enter the distance, which is again a quarter circle.
    write_dataset("places", Rows{{0, 0, 7}, {0, 90, 8}}, {.rows = {"Here", "There"}});
    const Transcript t =
        play("command SphericaldistancesfromGISGPScoordinates1Click\nset Inputfn = places\nset DegreesBtn = on\nok");
    EXPECT_THAT(t.log(), HasSubstr("Coordinates are in                      Degrees"));
    const tsmat d = read_dataset("Circle_Distances");
    EXPECT_EQ(texts_of(d.cdvn), (Texts{"Here", "There"}));
    EXPECT_NEAR(d(1, 2), 6225.2, 0.1);

    write_dataset("line", Rows{{0}, {1}});
    EXPECT_THAT(play("command SphericaldistancesfromGISGPScoordinates1Click\nset Inputfn = line\nok").messages,
                ElementsAre(HasSubstr("need two columns")));
}

}  // namespace
}  // namespace kovalt::test
