/*
 * Tests the two commands that correlate several datasets at once, one column by column and one
 * matrix by matrix. The fixture saves small datasets, a played script lists them in Memo1, and the
 * tests then read the log and the saved matrix back. The first dataset listed sets the shape that
 * the later ones are held to.
 */
#include "analysis/hypotheses/similarity/correlations_across_datasets.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(Variables, ATakenNameGetsTheDatasetsNameAndThenANumber) {
    // The bare name is tried first, then name and dataset, then a number from 2 on, so four equal
    // adds still give four distinct labels.
    Variables v;
    for (int k = 0; k < 4; ++k) v.add("age", "B", {1, 2});
    EXPECT_THAT(v.names, ElementsAre("age", "age-B", "age-B-2", "age-B-3"));
}

class CorrelateAcrossCommand : public CommandTest {
protected:
    CorrelateAcrossCommand() {
        write_dataset("a", {{1, 2, 0}, {2, 4, 1}, {3, 5, 0}, {4, 9, 1}}, {{}, {"x", "y", "age"}});
        write_dataset("b", {{4}, {3}, {2}, {1}});
        write_dataset("c", {{1, 1}, {0, 2}, {1, 3}, {0, 5}, {7, 7}}, {{}, {"age", "age"}});
    }
};

TEST_F(CorrelateAcrossCommand, CorrelatesEveryColumnOverTheFirstDatasetsRows) {
    // The bar parts the entries of the list; absent and the empty entry are dropped, so the log
    // shows a, b and c alone.
    const Transcript t = play("command Correlationsamongcolumnsacrossdatasets1Click\nset Memo1 = a|absent||b|c\nok");
    EXPECT_THAT(t.log(), HasSubstr("Datasets to correlate:                  a\n"
                                   "                                        b\n"
                                   "                                        c\n"));
    EXPECT_THAT(t.log(), HasSubstr("Dataset c does not have the right number of rows.\n"));
    const tsmat r = read_dataset("CorrelationMatrix");
    // The single unlabelled column of b takes the dataset's name, while both age columns of c give
    // way to the age of a.
    EXPECT_EQ(texts_of(r.cdvn), (Texts{"x", "y", "age", "b", "age-c", "age-c-2"}));
    EXPECT_NEAR(r(1, 4), -1, 1e-6);
    // Although reported, c is still used, cut to four rows: its 1 0 1 0 against 0 1 0 1 gives -1,
    // which the 7 in its fifth row would spoil.
    EXPECT_NEAR(r(3, 5), -1, 1e-6);
    // Over rows 1 to 4: x = 1 2 3 4 against 1 2 3 5, whose codeviation is 6.5 and squares 5 and 8.75.
    EXPECT_NEAR(r(1, 6), 6.5 / std::sqrt(5 * 8.75), 1e-6);
    // Two rows cannot fill four, so here the run ends before it saves any output.
    write_dataset("short", {{1}, {2}});
    const Transcript ended =
        play("command Correlationsamongcolumnsacrossdatasets1Click\nset Memo1 = a|short\nset OutputFn = none\nok");
    EXPECT_THAT(ended.log(), HasSubstr("Dataset short does not have the right number of rows."));
    EXPECT_FALSE(HeaderFileExists("none"));
}

TEST_F(CorrelateAcrossCommand, CorrelatesMatricesOfTheFirstShape) {
    write_stack("n1", {{{0, 1, 2}, {3, 0, 4}, {5, 6, 0}}, {{0, 2, 4}, {6, 0, 8}, {10, 12, 0}}});
    // Off the diagonal n2 is 7 minus the first matrix of n1, hence -1; with the diagonal cells
    // paired as well, the result would be about -0.98.
    write_stack("n2", {{{9, 6, 5}, {4, 9, 3}, {2, 1, 9}}});
    write_dataset("wide", {{0, 1, 2, 3}, {1, 0, 2, 3}, {1, 1, 0, 3}});
    const Transcript t = play("command Correlatematricesacrossdatasets1Click\nset Memo1 = n1|n2|wide\nok");
    EXPECT_THAT(t.log(), HasSubstr("Dataset wide does not have the right number of rows and columns.\n"));
    const tsmat r = read_dataset("MatCorrs");
    // The extra column of wide keeps it out of the result altogether.
    EXPECT_EQ(texts_of(r.cdvn), (Texts{"n1-1", "n1-2", "n2"}));
    EXPECT_TRUE(has_cells(r, {{1, 1, -1}, {1, 1, -1}, {-1, -1, 1}}));
    const Transcript empty = play("command Correlatematricesacrossdatasets1Click\nset Memo1 = absent\nok");
    EXPECT_THAT(empty.messages, ElementsAre("There are no datasets to correlate."));
}

}  // namespace
}  // namespace kovalt::test
