/*
 * Checks the form that tabulates the distinct values of a dataset as possible cutoffs and saves
 * the dichotomized result. The helper load queues a file for the dialog before it clicks LoadBtn,
 * because the dialog takes its answer from the script; saving works likewise, with choose ahead of
 * SaveBtn. The rest of the script then reads the grid and the memo or sets a cutoff.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class InteractiveDichotomization : public CommandTest {
protected:
    Transcript load(const std::string& name, const std::string& script) {
        return play("command Dichotomizeinteractive1Click\nchoose " + name + ".##h\nclick LoadBtn\n" + script);
    }
};

TEST_F(InteractiveDichotomization, TabulatesEachValueAsACutoff) {
    // Off the diagonal: three ties among six cells.
    write_dataset("net", {{9, 1, 0}, {1, 9, 1}, {0, 0, 9}});
    const Transcript t = load("net", "get grid1\nget Memo1\nclick grid1 2 1\nget CutoffValue");
    // A row holds the value, its z score, its frequency, the separation, and the number and share
    // of 1s at that cutoff. For 0 the z score is (0 - 0.5) / 0.5 = -1, and the separation is blank
    // because all six cells become 1.
    EXPECT_THAT(t.values, ElementsAre("0\t-1\t3\t\t6\t1|1\t1\t3\t1\t3\t0.5",
                                      "Avg = 0.500|SD  = 0.500|Min = 0.000|Max = 1.000|N   = 6.000", "1"));
}

TEST_F(InteractiveDichotomization, SortsByAHeadingAndFindsATypedValueWhereItFirstStood) {
    write_dataset("wide", {{3, 3, 3, 1, 2}, {2, 2, 1, 1, 1}});
    const Transcript t = load("wide", R"(
        click grid1 0 3
        get grid1
        click grid1 0 3
        set CutoffValue = 1
        get grid1
        get Memo1)");
    // 1 occurs four times, 2 three times and 3 three times.
    EXPECT_THAT(t.values.at(0), testing::StartsWith("2\t"));
    EXPECT_THAT(t.values.at(1), testing::StartsWith("1\t"));
    EXPECT_THAT(t.values.at(2), HasSubstr("N   = 10.000"));
    // Whole numbers keep the lines of earlier tables.
    const Transcript again = load("wide", "get Memo1");
    // Each load adds five lines of statistics, so two loads make ten lines with nine separators.
    EXPECT_EQ(std::ranges::count(again.values.at(0), '|'), 9);
}

TEST_F(InteractiveDichotomization, SavesWithTheCutoffRoundedAsTheCells) {
    write_dataset("net", {{5, 0.1f, 0.7f}, {0.2f, 5, NA}, {0.7f, 0.1f, 5}});
    load("net", R"(
        set Diagonal = Ignore diagonal
        set CutoffOperator = GT - Greater than
        set CutoffValue = 0.1
        choose out
        click SaveBtn
        set Diagonal = Set diagonal to 0
        set CutoffOperator = GE - Greater than or equal to
        set CutoffValue = 0.7
        choose zero
        click SaveBtn)");
    // As floats the 0.1 cells are slightly above 0.1 and the 0.7 cells slightly below 0.7. Without
    // rounding the cutoff to float, the first would pass GT and the second fail GE.
    EXPECT_TRUE(has_cells(read_dataset("out"), {{5, 0, 1}, {1, 5, NA}, {1, 0, 5}}));
    EXPECT_TRUE(has_cells(read_dataset("zero"), {{0, 0, 1}, {0, 0, NA}, {1, 0, 0}}));
}

TEST_F(InteractiveDichotomization, WritesNothingWhenCancelledOrWithoutACutoff) {
    write_dataset("net", {{0, 1}, {1, 0}});
    const Transcript t =
        load("net", "set CutoffValue = 0\nclick SaveBtn\nset CutoffValue = half\nchoose out\nclick SaveBtn");
    EXPECT_THAT(t.messages, ElementsAre("half is not a cutoff value."));
    EXPECT_FALSE(HeaderFileExists("net-dich"));
    EXPECT_FALSE(HeaderFileExists("out"));
}

}  // namespace
}  // namespace kovalt::test
