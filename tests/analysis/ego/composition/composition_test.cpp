/*
 * Plays the two commands that summarise the attributes of an ego's alters, on one small valued
 * network written before each test. The numeric command gives weighted averages and spread,
 * optionally after dropping alters far from the mean; the categorical one gives counts, shares and
 * diversity. Settings stay on the form from one play to the next, so a later get reads what an
 * earlier run left.
 */
#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class CompositionCommands : public CommandTest {
protected:
    CompositionCommands() {
        // 1 sends 1 to 2 and 3 to 3, and a tie to 5, whose values are missing; 2 sends nothing.
        write_dataset("ties", {{0, 1, 3, 0, 2}, {0, 0, 0, 0, 0}, {1, 1, 0, 1, 0}, {0, 2, 0, 0, 0}, {0, 0, 0, 0, 0}});
        write_dataset("traits", {{5, 1}, {10, 10}, {20, 2}, {10, 2}, {NA, NA}}, {.columns = {"Income", "Group"}});
    }

    // The given lines come after the fixed ones and before ok, so a test can override the settings
    // above them.
    Transcript strength(const std::string& lines) {
        return play(
            "command EgonetStrength1Click\nset InputNetFn = ties\nset InputAttrFn = traits\n"
            "set EgoNetType = Outgoing ties only\n" +
            lines + "\nok");
    }
};

TEST_F(CompositionCommands, ContinuousAltersWeightedByTheirTies) {
    const Transcript t = strength("");
    EXPECT_THAT(t.log(), ContainsRegex("Input Attribute: +traits Column 0:Income"));
    // For ego 1 the average is (1 * 10 + 3 * 20) / 4 = 17.5 and the variance (1 * 56.25 + 3 *
    // 6.25) / 4 = 18.75, while the sum 30 is unweighted. The tie of 2 to node 5 is left out of the
    // weights as well, hence 4 and not 6.
    EXPECT_TRUE(has_cells(read_dataset("ties-EgoStrength"), {{17.5, 30, 10, 20, std::sqrt(18.75), 2, 4},
                                                             {NA, NA, NA, NA, NA, 0, 0},
                                                             {25 / 3., 25, 5, 10, std::sqrt(50 / 9.), 3, 3},
                                                             {10, 10, 10, 10, 0, 1, 2},
                                                             {NA, NA, NA, NA, NA, 0, 0}}));
    strength("set WeightedTies = Ignore tie strengths");
    EXPECT_THAT(texts_of(read_dataset("ties-EgoStrength").cdvn),
                ElementsAre("Avg", "Sum", "Min", "Max", "StdDev", "Num"));
    EXPECT_NEAR(read_dataset("ties-EgoStrength")(1, 1), 15, 1e-6);
}

TEST_F(CompositionCommands, FiltersKeepAltersNearTheMean) {
    // One number ticks both filters; with "and" an alter must lie within one deviation on both sides. Node 4's only
    // alter is its mean, and stays.
    EXPECT_EQ(play("command EgonetStrength1Click\nset SDabove = 1\nget FilterBelow\nget SDbelow").values,
              (std::vector<std::string>{"on", "1"}));
    strength("set SDabove = 1\nset AndBtn = on");
    // Ego 1 keeps alters within 4.33 of 17.5, so 10 goes and 20 stays; ego 3 keeps those within
    // 2.36 of 8.33, so 5 goes and both tens stay.
    EXPECT_TRUE(has_cells(read_dataset("ties-EgoStrength"), {{20, 20, 20, 20, 0, 1, 3},
                                                             {NA, NA, NA, NA, NA, 0, 0},
                                                             {10, 20, 10, 10, 0, 2, 2},
                                                             {10, 10, 10, 10, 0, 1, 2},
                                                             {NA, NA, NA, NA, NA, 0, 0}}));
    // A number that cannot be read switches its filter off before the log tells of it.
    const Transcript t = strength("set SDabove = abc");
    EXPECT_THAT(t.log(), ContainsRegex("Filter alters above mean\\? +NO"));
    EXPECT_EQ(play("command EgonetStrength1Click\nget FilterAbove").values.at(0), "off");
}

TEST_F(CompositionCommands, CategoriesInTextOrder) {
    const Transcript t = play(
        "command EgonetComposition1Click\nset InputNetFn = ties\nset InputAttrFn = traits\n"
        "set DimensionValue = Group\nset EgoNetType = Outgoing ties only\nok");
    EXPECT_THAT(t.log(), ContainsRegex("Frequencies(.|\n)*Ego Net Composition"));
    const tsmat composition = read_dataset("ties-EgoComposition");
    EXPECT_THAT(texts_of(composition.cdvn),
                ElementsAre("Group", "f1", "f10", "f2", "p1", "p10", "p2", "Heterogeneity", "IQV"));
    const Rows rows = rows_of(composition);
    // Ego 1 has shares 0.25 and 0.75, so heterogeneity is 1 - 0.0625 - 0.5625 = 0.375; divided by
    // its maximum for three categories, 1 - 1 / 3, it gives 0.5625. Ego 2 has no alters, so its
    // counts are 0 and its shares missing.
    EXPECT_TRUE(has_cells(matrix_of({rows[0], rows[1]}),
                          {{1, 0, 1, 3, 0, 0.25, 0.75, 0.375, 0.5625}, {10, 0, 0, 0, NA, NA, NA, NA, NA}}));
}

}  // namespace
}  // namespace kovalt::test
