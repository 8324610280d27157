/*
 * Feeds small matrices to a ScatterPlot and reads back its points, limits and lists. Coordinates
 * enter through setcoord, one layer at a time, or through open, all layers together; redraw then
 * turns a choice of layer, dimensions and axis options into plotted points and limits. Flips and
 * moves change the plotted points directly, so the next redraw undoes them. Layers, dimensions and
 * points are counted from 1.
 */
#include "viewers/scatter_plot.h"

#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

/// Four labelled points in two dimensions; the third misses its second coordinate.
tsmat four_points() {
    tsmat m = matrix_of({{-2, 1}, {4, 3}, {0, missing}, {1, -1}});
    m.rdvn = tstrvec(std::vector<std::string>{"Ann", "Bob", "Cy", "Di"});
    m.cdvn = tstrvec(std::vector<std::string>{"Dim 1", "Dim 2"});
    m.mdvn = tstrvec(std::vector<std::string>{"First"});
    return m;
}

std::vector<std::string> plotted(const ScatterPlot& plot) {
    std::vector<std::string> shown;
    for (const ScatterPoint& p : plot.points()) shown.push_back(fmt::format("{} {:g} {:g}", p.label, p.x, p.y));
    return shown;
}

TEST(ScatterPlot, MarginsWidenBothEndsWhateverTheirSign) {
    // The margin is a share of each bound's own size, not of the span: 15% of -2 is 0.3, giving
    // -2.3, and 15% of 4 is 0.6, giving 4.6. With two negative bounds the upper one moves towards
    // zero: -2 + 0.3 = -1.7.
    const struct {
        double low, high, limit_low, limit_high;
    } cases[] = {{-2, 4, -2.3, 4.6}, {1, 4, 0.85, 4.6}, {-4, -2, -4.6, -1.7}};
    for (const auto& c : cases) {
        const ScatterLimits limits = MarginLimits(0.15, c.low, c.low, c.high, c.high);
        EXPECT_NEAR(limits.x_low, c.limit_low, 1e-12);
        EXPECT_NEAR(limits.x_high, c.limit_high, 1e-12);
        EXPECT_NEAR(limits.y_low, c.limit_low, 1e-12);
        EXPECT_NEAR(limits.y_high, c.limit_high, 1e-12);
    }
}

TEST(ScatterPlot, PlotsThePresentRowsWithTheirOwnLabels) {
    ScatterPlot plot;
    plot.setcoord(four_points(), true, 1);
    EXPECT_THAT(plot.layer_items(), ElementsAre("First"));
    EXPECT_THAT(plot.dimension_items(), ElementsAre("Dim 1", "Dim 2"));
    ScatterChoice choice = plot.first_choice();
    plot.redraw(choice);
    // Cy drops out because its second coordinate is missing; Di keeps its own label although it
    // moves up to third place.
    EXPECT_THAT(plotted(plot), ElementsAre("Ann -2 1", "Bob 4 3", "Di 1 -1"));
    EXPECT_NEAR(plot.limits().x_low, -2.3, 1e-9);
    EXPECT_NEAR(plot.limits().y_low, -1.15, 1e-9);
    choice.uniform_axes = true;
    plot.redraw(choice);
    EXPECT_EQ(plot.limits().x_low, plot.limits().y_low);
    EXPECT_EQ(plot.limits().x_high, plot.limits().y_high);
    // Each dimension about the mean of all its values: (-2 + 4 + 0 + 1) / 4 and (1 + 3 - 1) / 3.
    choice.centred = true;
    plot.redraw(choice);
    EXPECT_THAT(plotted(plot), ElementsAre("Ann -2.75 0", "Bob 3.25 2", "Di 0.25 -2"));
    // One dimension is plotted against itself; a row without any plottable point keeps the limits.
    choice = {.x = 1, .y = 1};
    plot.redraw(choice);
    // Cy is back, as its missing coordinate is not used now. The fresh choice also turned centring
    // off, so the values are raw again.
    EXPECT_THAT(plotted(plot), ElementsAre("Ann -2 -2", "Bob 4 4", "Cy 0 0", "Di 1 1"));
    const ScatterLimits before = plot.limits();
    plot.setcoord(matrix_of({{missing, 1}, {2, missing}, {missing, 1}, {1, missing}}), false, 1);
    plot.redraw(plot.first_choice());
    EXPECT_TRUE(plot.points().empty());
    EXPECT_EQ(plot.limits().x_high, before.x_high);
}

TEST(ScatterPlot, LayersOfOneShapeKeepEachOther) {
    ScatterPlot plot;
    plot.setcoord(four_points(), true, 1);
    // Layer 3 arrives without a layer 2, so the list fills the gap with a plain number. This
    // matrix has no labels; its rows take those of the first layer, hence "Di 8 8" below.
    plot.setcoord(matrix_of({{5, 5}, {6, 6}, {7, 7}, {8, 8}}), false, 3);
    EXPECT_THAT(plot.layer_items(), ElementsAre("First", "2", "3"));
    plot.redraw({.layer = 1});
    EXPECT_EQ(plotted(plot).front(), "Ann -2 1");
    plot.redraw({.layer = 3});
    EXPECT_EQ(plotted(plot).back(), "Di 8 8");
    // The next set of coordinates, though of the same shape, shows none of these layers under its labels.
    plot.setcoord(four_points(), true, 1);
    EXPECT_THAT(plot.layer_items(), ElementsAre("First"));
    // Another shape starts afresh.
    plot.setcoord(matrix_of({{1}, {2}}), false, 1);
    EXPECT_EQ(plot.layer_count(), 1);
    EXPECT_EQ(plot.first_choice().y, 1);
}

TEST(ScatterPlot, OpeningDropsIncompleteRowsFromEveryLayer) {
    ScatterPlot plot;
    // Cy is incomplete in the first layer, so its complete row 30, 31 goes from this one as well.
    tsmat second = matrix_of({{10, 11}, {20, 21}, {30, 31}, {40, 41}});
    plot.open({four_points(), second}, tstrvec(std::vector<std::string>{"A", "B"}));
    plot.redraw({.layer = 2});
    EXPECT_THAT(plotted(plot), ElementsAre("Ann 10 11", "Bob 20 21", "Di 40 41"));
}

TEST(ScatterPlot, FlipsMirrorAndDragsMoveOnlyUntilTheNextRedraw) {
    ScatterPlot plot;
    plot.setcoord(four_points(), true, 1);
    plot.redraw(plot.first_choice());
    plot.flip_horizontal();
    // The mirror stands in the middle of the plotted values: x becomes -2 + 4 - x, so Di at 1
    // stays put.
    EXPECT_THAT(plotted(plot), ElementsAre("Ann 4 1", "Bob -2 3", "Di 1 -1"));
    plot.flip_vertical();
    plot.flip_vertical();
    plot.flip_horizontal();
    EXPECT_THAT(plotted(plot), ElementsAre("Ann -2 1", "Bob 4 3", "Di 1 -1"));
    // Ten pixels a unit, y upwards.
    const auto pixel_of = [](double x, double y) { return std::pair{10 * x, -10 * y}; };
    // Bob lies at pixel (40, -30), within reach of the first position, and is the second plotted
    // point. The next position is near none, which gives 0.
    EXPECT_EQ(plot.point_at(41, -29, pixel_of, 4), 2);
    EXPECT_EQ(plot.point_at(25, 0, pixel_of, 4), 0);
    plot.move_point(2, 0, 0);
    EXPECT_EQ(plotted(plot)[1], "Bob 0 0");
    plot.redraw(plot.first_choice());
    EXPECT_EQ(plotted(plot)[1], "Bob 4 3");
}

}  // namespace
}  // namespace kovalt::test
