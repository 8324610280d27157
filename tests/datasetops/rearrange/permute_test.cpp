/*
 * Checks that a dataset can be rebuilt in a given order of its rows, columns, both or levels. The
 * order is typed as numbers or read from a column of another dataset. Successful runs all save to
 * net-perm, so a result is read before the next run replaces it.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Permute : public CommandTest {
protected:
    // The cells of m1 run from 1 to 9, so a moved cell shows where it came from. Column 1 of order
    // holds 3, 1, 2, the same order that the first test types.
    void SetUp() override {
        write_stack("net", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}},
                    {.rows = {"a", "b", "c"}, .matrices = {"m1", "m2"}});
        write_dataset("order", {{3}, {1}, {2}});
    }
    Transcript permute(const std::string& apply_to, const std::string& order) {
        return play(fmt::format(R"(
            command Permute1Click
            set InputFn = net
            set ApplyTo = {}
            set PermFn = {}
            ok)",
                                apply_to, order));
    }
};

TEST_F(Permute, ReordersTheChosenDimensionWithItsLabels) {
    // Each number names the old place that is put next: 3 comes first, so row c leads.
    permute("Rows", "3 1 2");
    EXPECT_EQ(texts_of(read_dataset("net-perm").rdvn), (Texts{"c", "a", "b"}));
    EXPECT_TRUE(has_cells(read_dataset("net-perm"), {{7, 8, 9}, {1, 2, 3}, {4, 5, 6}}));

    permute("Rows and columns (square matrices only)", "order COL 1");
    EXPECT_TRUE(has_cells(read_dataset("net-perm"), {{9, 7, 8}, {3, 1, 2}, {6, 4, 5}}));

    // An order may repeat a place and omit another: column 1 appears twice and column 3 is gone.
    permute("Columns", "1 1 2");
    EXPECT_TRUE(has_cells(read_dataset("net-perm"), {{1, 1, 2}, {4, 4, 5}, {7, 7, 8}}));

    permute("Levels (relations)", "2 1");
    EXPECT_EQ(texts_of(read_dataset("net-perm").mdvn), (Texts{"m2", "m1"}));
}

TEST_F(Permute, RefusesAnOrderThatCannotBeReadOrReachesBeyondTheDataset) {
    const Transcript t = permute("Rows", "nowhere COL 1");
    // Place 1 exists, but the 4 makes the whole order invalid and no partial result is saved.
    const Transcript beyond = permute("Rows", "1 4");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("cannot be read")));
    EXPECT_THAT(beyond.messages, ElementsAre("ERROR: The list of rows names 4, but there are 3 rows."));
    EXPECT_FALSE(HeaderFileExists("net-perm"));
}

}  // namespace
}  // namespace kovalt::test
