/*
 * Drives the three join commands through their forms and checks the saved datasets, their labels
 * and the log. The first dataset of the list sets the shape that later ones are measured against;
 * one that does not fit is reported in the log and left out while the rest are still joined. What
 * must agree depends on the direction of the join, so the same inputs fit in one test and fail in
 * another.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// f and g are stacks of two 1 by 2 matrices, flat is a single 1 by 2 matrix and big a single 2 by
// 3 one. So flat fails where the number of levels counts, and big fails in all three directions.
class JoinDatasets : public CommandTest {
protected:
    JoinDatasets() {
        write_stack("f", {{{1, 2}}, {{3, NA}}}, {{"Ida"}, {"A", "B"}, {"May", "June"}});
        write_stack("g", {{{5, 6}}, {{7, 8}}}, {{"Jon"}, {"a", "C"}});
        write_dataset("flat", {{9, 9}});
        write_dataset("big", {{1, 1, 1}, {1, 1, 1}});
    }

    // Options are whole script lines, parted by line breaks, and stand before ok so that they are
    // set when the join runs.
    Transcript join(const std::string& handler, const std::string& list, const std::string& options = "") {
        return play(fmt::format("command {}\nset Datasets to join = {}\n{}\nok", handler, list, options));
    }
};

TEST_F(JoinDatasets, AsColumns) {
    const std::string log = join("JoinColumns1Click", "f|big|flat|g").log();
    EXPECT_THAT(log,
                HasSubstr("\nDataset big has 2 rows and 3 columns, but it is supposed to have 1 rows and 2 columns.\n"
                          "Dataset flat has 1 rows and 1 levels, but it is supposed to have 1 rows and 2 levels.\n"
                          "joinedcols1 successfully saved.\n"));
    // Columns are put side by side level by level: level 1 takes 1, 2 from f and 5, 6 from g.
    EXPECT_EQ(read_stack("joinedcols1"), (std::vector<Rows>{{{1, 2, 5, 6}}, {{3, NA, 7, 8}}}));
    const tsmat joined = read_dataset("joinedcols1");
    EXPECT_THAT(joined.cdvn, ElementsAre("f-A", "f-B", "g-a", "g-C"));
    // Row and matrix labels come from the first dataset, so Jon of g is lost.
    EXPECT_THAT(joined.rdvn, ElementsAre("Ida"));
    EXPECT_THAT(joined.mdvn, ElementsAre("May", "June"));
    EXPECT_EQ(joined.title, "Datasets joined as columns");

    // With joinedcols1 saved above and joinedcols2 written here, a newly opened form must propose
    // the next free number, 3.
    write_dataset("joinedcols2", {{0, 1}});
    EXPECT_THAT(play("command JoinColumns1Click\nget Output dataset").values, ElementsAre("joinedcols3"));
}

TEST_F(JoinDatasets, AsRows) {
    const std::string log = join("JoinRows1Click", "f|g|big|flat|f", "set Label rows by ... = Filename+Rowname").log();
    // The 2 rows expected here equal those gathered from f and g so far, not the single row of f.
    EXPECT_THAT(log, HasSubstr("big has 2 rows and 3 columns, but it is supposed to have 2 rows and 2 columns.\n"));
    EXPECT_THAT(log,
                HasSubstr("flat has 2 columns and 1 levels, but it is supposed to have 2 columns and 2 levels.\n"));
    EXPECT_TRUE(has_cells(read_dataset("joinedrows", 2), {{3, NA}, {7, 8}, {3, NA}}));
    EXPECT_THAT(read_dataset("joinedrows").rdvn, ElementsAre("f-Ida", "g-Jon", "f-Ida"));
}

TEST_F(JoinDatasets, AsMatricesEvenOverAnInput) {
    // The output is also an input: g's old cells 5 to 8 must still arrive in the result that
    // replaces it. flat fits here, since levels may differ, and its lone matrix is labelled by the
    // file name without a number.
    const std::string log = join("Joinmatrices1Click", "f|big|g|flat", "set Output dataset = g").log();
    EXPECT_THAT(log, HasSubstr("big has 2 rows and 3 columns, but it is supposed to have 1 rows and 2 columns.\n"
                               "Matrix: g-1\n"));
    EXPECT_EQ(read_stack("g"), (std::vector<Rows>{{{1, 2}}, {{3, NA}}, {{5, 6}}, {{7, 8}}, {{9, 9}}}));
    EXPECT_THAT(read_dataset("g").mdvn, ElementsAre("f-May", "f-June", "g-1", "g-2", "flat"));
    EXPECT_THAT(read_dataset("g").cdvn, ElementsAre("A", "B"));
}

TEST_F(JoinDatasets, EachLabellingNamesTheFileOnceWhetherOrNotLabelsCollide) {
    write_dataset("u", {{1, 2}});
    write_dataset("v", {{3, 4}});
    write_dataset("h", {{5, 6}}, {.columns = {"x", "y"}});
    // Colnum ignores labels, so h gives h-1 where Colname gives h-x. Smart labels leave h's x and
    // y bare but put the file name before the bare numbers of u.
    const std::tuple<std::string, std::string, std::vector<std::string>> cases[] = {
        {"u|v", "Colname only", {"1", "2", "1", "2"}},
        {"u|v", "Filename+Colname", {"u-1", "u-2", "v-1", "v-2"}},
        {"u|v", "Filename+Colnum", {"u-1", "u-2", "v-1", "v-2"}},
        {"u|v", "Smart labels", {"u-1", "u-2", "v-1", "v-2"}},
        {"u|h", "Filename+Colname", {"u-1", "u-2", "h-x", "h-y"}},
        {"u|h", "Filename+Colnum", {"u-1", "u-2", "h-1", "h-2"}},
        {"u|h", "Smart labels", {"u-1", "u-2", "x", "y"}},
        {"f|g", "Filename+Colnum", {"f-1", "f-2", "g-1", "g-2"}},
    };
    for (const auto& [list, labelling, expected] : cases) {
        // All cases save to the same dataset, so it is read before the next round replaces it.
        join("JoinColumns1Click", list, "set Output dataset = out\nset Label columns by ... = " + labelling);
        EXPECT_THAT(read_dataset("out").cdvn, testing::ElementsAreArray(expected)) << list << " " << labelling;
    }
}

TEST_F(JoinDatasets, AnEmptyListOrAnUnknownDatasetSavesNothing) {
    EXPECT_THAT(join("JoinRows1Click", "").messages, ElementsAre("Nothing to do."));
    // One unknown name stops the whole join, although f could be read.
    EXPECT_THAT(join("JoinRows1Click", "f|gone").messages, ElementsAre("Dataset gone not found."));
    EXPECT_FALSE(HeaderFileExists("joinedrows"));
}

}  // namespace
}  // namespace kovalt::test
