/*
 * Drives the change tendencies and change simulator commands through scripted forms and reads back
 * the datasets they save. The tendencies tests compare results with figures worked out from two
 * small waves, while the simulator test repeats the random draws with a generator of the same
 * seed. Other tests check that unusable input or choices end in a message and leave no output
 * dataset.
 */
#include "analysis/change/ict/change_simulator.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// In the first wave node 1 lacks ties to 3 and 4, node 2 to 1 and 4, node 3 to 2, and node 4 to 1
// and 3. These seven pairs are the cases for tie formation.
const std::vector<Rows> two_waves{{{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}},
                                  {{0, 1, 1, 1}, {1, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}}};

class ChangeTendencies : public CommandTest {
protected:
    Transcript ict(const std::string& options) {
        return play("command ICTIndividualChangeTendencies1Click\nset InputNetFn = waves\n" + options + "\nok");
    }
};

TEST_F(ChangeTendencies, PairwiseAndTogetherAgreeOnTwoWaves) {
    write_stack("waves", two_waves);
    ict("set Model = Linear regression unstd coefs\nset Parameters = (intercept)|Reciprocity");
    // This copy has to be taken before the next run, which saves to the same dataset name. With
    // two waves there is a single transition, so handling the waves pairwise must give the same
    // figures.
    const Rows together = read_stack("waves-ICT")[0];
    EXPECT_THAT(read_dataset("waves-ICT").cdvn, ElementsAre("(intercept)", "Reciprocity"));
    // Only TimePoints is set here, so the unstandardized model and the two parameters of the first
    // run have to carry over for the results to match.
    const Transcript t = ict("set TimePoints = Pairwise");
    EXPECT_EQ(read_stack("waves-ICT")[0], together);
    EXPECT_THAT(t.log(), HasSubstr("Individual Change Tendencies"));
    EXPECT_THAT(t.log(), HasSubstr("Output dataset:                         waves-ICT\n"));
    // Node 1 forms both of its possible ties, so its dependent value does not vary.
    EXPECT_TRUE(has_cells(read_dataset("ictinfo"), {{NA, 2, 2}, {0, 2, 1}, {NA, 1, 0}, {1, 2, 1}}));
    // This is node 1's table, with the dependent value first and then the intercept and
    // reciprocity. Node 3 sends a tie to node 1 in the first wave and node 4 does not, hence the 1
    // and 0 in the last column. In ictinfo, node 4 reaches an R-square of 1 because it ties to
    // node 1, who sent it none, and not to node 3, who did.
    EXPECT_TRUE(has_cells(read_dataset("ict-regdata", 1), {{NA, NA, NA}, {NA, 1, NA}, {1, 1, 1}, {1, 1, 0}}));
}

TEST_F(ChangeTendencies, StandardizedBetasLeaveTheInterceptOut) {
    write_stack("waves", two_waves);
    // No Model is set, so this run relies on the default one, which standardizes. The intercept is
    // asked for but must not appear among the columns.
    ict("set Parameters = (intercept)|Reciprocity|Cycles (1,0)");
    EXPECT_THAT(read_dataset("waves-ICT").cdvn, ElementsAre("Reciprocity", "Cycles (1,0)"));
}

TEST_F(ChangeTendencies, RefusesWhatItCannotModel) {
    write_dataset("one", {{0, 1}, {1, 0}});
    // Each matrix has two rows and three columns, and there are two of them, so only the shape can
    // be the cause of the refusal.
    write_stack("wide", {{{0, 1, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 0, 0}}});
    EXPECT_THAT(play("command ICTIndividualChangeTendencies1Click\nset InputNetFn = one\nok").messages,
                ElementsAre("Must have at least two time points."));
    EXPECT_THAT(play("command ICTIndividualChangeTendencies1Click\nset InputNetFn = wide\nok").messages,
                ElementsAre("Data matrix must be square."));
    EXPECT_THAT(play("command ICTIndividualChangeTendencies1Click\nset InputNetFn = absent\nok").messages,
                ElementsAre(HasSubstr("absent")));
    // There is no ok in this script, so the refusal has to come as soon as the choice is made.
    EXPECT_THAT(
        play("command ICTIndividualChangeTendencies1Click\nset Model = Logistic regression\nget Model").messages,
        ElementsAre("Not yet implemented"));
    write_stack("void", {{}, {}});
    EXPECT_THAT(play("command ICTIndividualChangeTendencies1Click\nset InputNetFn = void\nok").messages,
                ElementsAre("ERROR: Dataset void has 2 matrices of 0 rows and 0 columns, and so no cells."));
    EXPECT_FALSE(HeaderFileExists("one-ICT") || HeaderFileExists("wide-ICT") || HeaderFileExists("void-ICT"));
    EXPECT_FALSE(HeaderFileExists("ict-regdata"));
}

TEST_F(ChangeTendencies, TheValuesListFollowsTheDimension) {
    write_dataset("attr", {{1, 2}, {3, 4}}, {.rows = {"r1", "r2"}, .columns = {"Age", "Rank"}});
    const Transcript t = play(R"(
        command ICTIndividualChangeTendencies1Click
        set InputAttrFn = attr
        get DimensionValue
        set Dimension = Row
        get DimensionValue)");
    // The list starts with the first column label, and after the switch to rows with the first row
    // label.
    EXPECT_THAT(t.values, ElementsAre("Age", "r1"));
}

class ChangeSimulator : public CommandTest {};

TEST_F(ChangeSimulator, DrawsOnceForEachAbsentPairBeforeItsChance) {
    const Rows first{{0, 1, 0}, {0, 0, 0}, {1, 1, 0}};
    write_dataset("t1", first);
    play(R"(
        clock 77
        command IndividualChangeSimulator1Click
        set InputNetFn = t1
        set paramvalues = Baseline=0.3|Reciprocity=0.9|Transitivity=0|Homophily=0
        ok)");
    // The clock line in the script sets the seed, so a generator seeded with 77 gives the same
    // sequence as the command.
    SystemGenerator generator(77);
    const ChangeEffects effects{.baseline = 0.3, .reciprocity = 0.9, .transitivity = 0, .homophily = 0};
    const timat t1 = matrix_of<timat>(first);
    Rows expected = first;
    for (int ego = 1; ego <= 3; ++ego) {
        for (int j = 1; j <= 3; ++j) {
            // Self pairs and ties already present take no draw. Node 3 has both of its ties, so
            // three draws are made in all, for 1 to 3, 2 to 1 and 2 to 3. One draw more or less
            // would shift those after it.
            if (j == ego || first[ego - 1][j - 1] > 0) continue;
            const double draw = generator.real();
            // For ego 1 and alter 3 the tie from 3 exists, so the chance is 1 - 0.7 * 0.1 = 0.93.
            // For ego 2 the baseline of 0.3 is expected for both alters. Chances come from the
            // first wave, so ties formed on the way do not affect later ones.
            const double chance = ego % 2 == 0 ? 0.3 : 1 - 0.7 * (first[j - 1][ego - 1] > 0 ? 0.1 : 1);
            EXPECT_DOUBLE_EQ(formation_chance(t1, std::nullopt, effects, ego, j), chance);
            if (draw <= chance) expected[ego - 1][j - 1] = 1;
        }
    }
    const std::vector<Rows> saved = read_stack("t1-ics");
    EXPECT_EQ(saved[0], first);
    EXPECT_EQ(saved[1], expected);
}

TEST_F(ChangeSimulator, RefusesBadParametersAndUnsimulatedChoices) {
    write_dataset("t1", {{0, 1}, {0, 0}});
    write_dataset("attr", {{1}, {2}, {3}});
    const Transcript t = play(R"(
        command IndividualChangeSimulator1Click
        set InputNetFn = t1
        set ProcessToModel = Tie change
        get ProcessToModel
        set paramvalues = Baseline=0,5
        ok
        set paramvalues = Baseline=0.5
        set InputAttrFn = attr
        ok)");
    // The refused choice does not stick: the form goes back to the process it can simulate.
    EXPECT_THAT(t.values, ElementsAre("Tie formation only"));
    // Baseline is corrected to 0.5 before the attribute is set, so the third message can only
    // concern the three attribute rows against two nodes.
    EXPECT_THAT(t.messages, ElementsAre("Not yet implemented", HasSubstr("0,5"),
                                        "Attribute vector must be same size as matrix rows."));
    EXPECT_FALSE(HeaderFileExists("t1-ics"));

    tsmat no_columns;
    // Two rows match the size of t1, so the row count raises no objection and the lack of cells
    // has to be caught by itself.
    no_columns.allocsize(2, 0);
    write_dataset("bare", no_columns);
    EXPECT_THAT(
        play("command IndividualChangeSimulator1Click\nset InputNetFn = t1\nset InputAttrFn = bare\nok").messages,
        ElementsAre("ERROR: Dataset bare has 2 rows and 0 columns, and so no cells."));
    EXPECT_FALSE(HeaderFileExists("t1-ics"));
}

}  // namespace
}  // namespace kovalt::test
