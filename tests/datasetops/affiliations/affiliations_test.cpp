/*
 * Plays scripts of the command that turns a two-mode matrix into similarities among its rows or
 * its columns, then checks the saved dataset, the log and the messages. The input is written
 * first, and the output is found under a name made from the input and the chosen mode. The small
 * matrices let each expected cell be worked out by hand, including under weighting and with
 * missing cells.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Affiliations : public CommandTest {};

TEST_F(Affiliations, ComparesRowsOrColumnsOfEveryMatrix) {
    write_stack("club", {{{1, 1, 0}, {0, 1, 1}}, {{1, 0, 0}, {1, 0, 1}}},
                {{"ann", "bob"}, {"e1", "e2", "e3"}, {"spring", "fall"}});
    Transcript t = play(R"(
        command Affiliations2modeto1mode1Click
        set InputFn = club
        get OutputFn
        ok)");
    EXPECT_THAT(t.values, ElementsAre("club-Rows"));
    // With no method set, a cell is the sum of cross-products: in spring ann is 1, 1, 0 and bob 0,
    // 1, 1, which gives 2 for ann with herself and 1 for the pair. Each matrix is treated on its
    // own.
    EXPECT_EQ(read_stack("club-Rows"), (std::vector<Rows>{{{2, 1}, {1, 2}}, {{1, 1}, {1, 2}}}));
    const tsmat out = read_dataset("club-Rows");
    EXPECT_EQ(texts_of(out.rdvn), (Texts{"ann", "bob"}));
    EXPECT_EQ(texts_of(out.mdvn), (Texts{"spring", "fall"}));
    EXPECT_THAT(t.log(), HasSubstr("Matrix: fall"));
    EXPECT_THAT(t.log(), HasSubstr("1-mode matrix saved as"));

    // This script names no input, so it relies on club still being set from the first one.
    // Changing the mode also changes the proposed output name. The weighting is chosen and then
    // taken back, and the result must be the unweighted one.
    t = play(R"(
        command Affiliations2modeto1mode1Click
        set Mode = Columns
        set Method = Jaccard (positive matches)
        get OutputFn
        get Normalization
        set Normalization = Weight rows inversely by row totals
        set Normalization = None
        ok)");
    EXPECT_THAT(t.values, ElementsAre("club-Columns", "None"));
    // Events e1 and e2 share one attender of the two who went to either, hence 0.5, while e1 and
    // e3 share nobody.
    EXPECT_EQ(read_stack("club-Columns").at(0), (Rows{{1, 0.5f, 0}, {0.5f, 1, 0.5f}, {0, 0.5f, 1}}));
    EXPECT_EQ(texts_of(read_dataset("club-Columns").cdvn), (Texts{"e1", "e2", "e3"}));
}

TEST_F(Affiliations, WeightsByTheTotalsOfThePresentCellsAndThenRecodesMissing) {
    write_dataset("club", {{1, 0, NA}, {1, 1, 2}});
    const Transcript t = play(R"(
        command Affiliations2modeto1mode1Click
        set InputFn = club
        set Method = Sums of cross-products (overlaps)
        set Normalization = Weight columns inversely by column totals
        ok)");
    // The columns total 2, 1 and 2, so the rows become 0.5, 0, 0 and 0.5, 1, 1.
    EXPECT_TRUE(has_cells(read_dataset("club-Rows"), {{0.25f, 0.25f}, {0.25f, 2.25f}}));
    EXPECT_THAT(t.log(), HasSubstr("1 missing values recoded to zeros."));
    EXPECT_THAT(t.log(), HasSubstr("Weight columns inversely by column totals"));
}

TEST_F(Affiliations, AnEventThatNobodyAttendsDropsOutOfTheWeightedMeasures) {
    write_dataset("club", {{1, 0}, {0, 0}});
    play(R"(
        command Affiliations2modeto1mode1Click
        set InputFn = club
        set Method = Matches (counts of same values)
        set Normalization = Weight columns inversely by column totals
        ok)");
    // The second column totals 0 and cannot be weighted. Had it stayed in as zeros, the two rows
    // would match there and their pair could not be 0.
    EXPECT_TRUE(has_cells(read_dataset("club-Rows"), {{1, 0}, {0, 1}}));
}

TEST_F(Affiliations, KeepsMissingPairsWithoutRecodingAndReportsAFailedLoad) {
    write_dataset("club", {{NA, 1}, {2, NA}});
    Transcript t = play(R"(
        command Affiliations2modeto1mode1Click
        set InputFn = club
        set RecodeMissings = off
        set Method = Bonacich '72
        ok)");
    // No column is present in both rows, so there is nothing to compare the pair on and it stays
    // missing.
    EXPECT_TRUE(has_cells(read_dataset("club-Rows"), {{1, NA}, {NA, NA}}));
    EXPECT_THAT(t.log(), Not(HasSubstr("recoded")));
    t = play("command Affiliations2modeto1mode1Click\nset InputFn = nowhere\nok");
    EXPECT_EQ(t.messages.size(), 1u);
    EXPECT_FALSE(HeaderFileExists("nowhere-Rows"));
}

}  // namespace
}  // namespace kovalt::test
