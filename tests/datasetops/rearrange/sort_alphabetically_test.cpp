/*
 * Checks that the alphabetical sort orders rows and matrices by their labels, moves the cells
 * along and leaves unlabelled columns alone. The sort by a criterion is checked to propose an
 * output name but save nothing.
 */
#include "datasetops/rearrange/commands.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SortAlphabetically : public CommandTest {};

TEST_F(SortAlphabetically, SortsTheCheckedDimensionsThatHaveLabels) {
    // Upper case before lower; the columns have no labels of their own, the matrices have.
    write_stack("net", {{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 10}, {11, 12}}},
                {.rows = {"b", "C", "a"}, .columns = {}, .matrices = {"z", "y"}});
    const Transcript t = play("command Sortnew1Click\nset InputFn = net\nok");
    EXPECT_THAT(t.log(), HasSubstr("Sorted data saved as dataset net-AlphaSort"));
    const tsmat first = read_dataset("net-AlphaSort");
    EXPECT_EQ(texts_of(first.rdvn), (Texts{"C", "a", "b"}));
    EXPECT_EQ(texts_of(first.mdvn), (Texts{"y", "z"}));
    // Matrix y now comes first, and its rows b, C, a with 7, 9 and 11 in front become C, a, b with
    // 9, 11 and 7.
    EXPECT_THAT(read_stack("net-AlphaSort"),
                ElementsAre(Rows{{9, 10}, {11, 12}, {7, 8}}, Rows{{3, 4}, {5, 6}, {1, 2}}));

    // Just the matrices are still sorted, so y precedes z while the rows return to the stored
    // order b, C, a.
    play("command Sortnew1Click\nset SortRows = off\nset SortColumns = off\nok");
    EXPECT_THAT(read_stack("net-AlphaSort"),
                ElementsAre(Rows{{7, 8}, {9, 10}, {11, 12}}, Rows{{1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(SortAlphabetically, TheSortByACriterionIsNotOffered) {
    write_dataset("net", {{1}});
    // The form is opened by calling its function, as the script has no command line for it.
    const Transcript t = play([] { ShowSortMatrices(); }, "set InputFn = net\nget OutputFn\nok");
    EXPECT_THAT(t.values, ElementsAre("net-Sorted"));
    EXPECT_THAT(t.messages, ElementsAre("Not yet implemented."));
    EXPECT_FALSE(HeaderFileExists("net-Sorted"));
}

}  // namespace
}  // namespace kovalt::test
