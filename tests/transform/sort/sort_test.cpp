/*
 * Plays scripts of the sort form against small datasets and compares the written output with cells
 * worked out by hand. The fixture writes a stack of two 3 by 3 matrices and two criteria before
 * each test, and sorted() fills in the form and presses OK. One criterion reorders both matrices
 * of the stack, and the output's labels tell where each row came from.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SortByAttribute : public CommandTest {
protected:
    SortByAttribute() {
        write_stack("net", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}});
        write_dataset("key", Rows{{3}, {1}, {2}});
        write_dataset("gap", Rows{{3}, {NA}, {2}});
    }

    Transcript sorted(const std::string& dimension, const std::string& order, const std::string& key = "key col 1") {
        return play(
            fmt::format("command Sort2Click\nset InputFn = net\nset DimsReq = {}\nset SortOrder = {}\n"
                        "set SortKey = {}\nset OutputFn = out\nok",
                        dimension, order, key));
    }
};

TEST_F(SortByAttribute, RowsColumnsOrBothFollowTheCriterion) {
    // Key 3, 1, 2 gives the ascending order row 2, row 3, row 1. In gap the missing value goes
    // last, so the order is 3, 1, 2. An empty label list skips the label check.
    const std::tuple<std::string, std::string, std::string, Rows, Texts> cases[] = {
        {"Rows", "Ascending", "key col 1", {{4, 5, 6}, {7, 8, 9}, {1, 2, 3}}, {"R2", "R3", "R1"}},
        {"rows", "descending", "key col 1", {{1, 2, 3}, {7, 8, 9}, {4, 5, 6}}, {"R1", "R3", "R2"}},
        {"c", "A", "key col 1", {{2, 3, 1}, {5, 6, 4}, {8, 9, 7}}, {}},
        {"Both", "Ascending", "gap col 1", {{9, 7, 8}, {3, 1, 2}, {6, 4, 5}}, {"R3", "R1", "R2"}},
    };
    for (const auto& [dimension, order, key, cells, labels] : cases) {
        EXPECT_THAT(sorted(dimension, order, key).messages, ElementsAre()) << dimension;
        EXPECT_EQ(read_stack("out")[0], cells) << dimension;
        if (!labels.empty()) {
            EXPECT_EQ(texts_of(read_dataset("out").rdvn), labels) << dimension;
        }
    }
    // Still the output of the last case: order 3, 1, 2 applied to rows and columns of the second
    // matrix.
    EXPECT_EQ(read_stack("out")[1], (Rows{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}));
    EXPECT_THAT(play("command Sort2Click\nget DimsReq").values, ElementsAre("BOTH"));
}

TEST_F(SortByAttribute, ACriterionOfAnotherLengthBringsTheDialogBack) {
    write_dataset("short", Rows{{1}, {2}});
    // The final get can be answered because the refused form is open again, with its entry kept.
    const Transcript t = play("command Sort2Click\nset InputFn = net\nset SortKey = short col 1\nok\nget SortKey");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: Criterion vector has 2 values."));
    EXPECT_THAT(t.values, ElementsAre("short col 1"));
}

}  // namespace
}  // namespace kovalt::test
