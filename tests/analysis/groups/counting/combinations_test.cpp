/*
 * Checks the count of distinct rows, made by a command over one or more matrices, and the table of
 * nine-member majorities built by panel_majorities. The command tests look at how rows are told
 * apart, labelled, sorted and printed. The panel test uses votes whose shares are easy to work out
 * by hand.
 */
#include "analysis/groups/counting/combinations.h"

#include <cmath>

#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

class CountCombinations : public CommandTest {
protected:
    tsmat count(const std::string& name) {
        play("command Countcombinations1Click\nset inputfn = " + name + "\nok");
        return read_dataset(name + "-combinationfreqs");
    }
};

TEST_F(CountCombinations, CountsRowsMostFrequentFirstOverAllMatrices) {
    write_dataset("votes", {{1, 0, 1}, {0, 0, 1}, {1, 0, 1}});
    tsmat once = count("votes");
    EXPECT_THAT(once.rdvn, ElementsAre("101", "001"));
    EXPECT_TRUE(has_cells(once, {{2}, {1}}));

    write_stack("twice", {{{1, 0, 1}, {0, 0, 1}, {1, 0, 1}}, {{1, 0, 1}, {0, 0, 1}, {1, 0, 1}}});
    // Both matrices hold the same rows, so 101 occurs 2 + 2 = 4 times. The second column is half
    // the first, the count per matrix.
    EXPECT_TRUE(has_cells(count("twice"), {{4, 2}, {2, 1}}));
}

TEST_F(CountCombinations, RowsAreOneCombinationOnlyWhenTheyAgreeColumnByColumn) {
    // The first two rows would both read 1230 if their digits were simply joined, so they must
    // stay apart. The row with nothing but missing cells is not listed.
    write_dataset("mixed",
                  {{1, 23, 0}, {12, 3, 0}, {1, NA, 0}, {1, 0, NA}, {1, 0, NA}, {NA, NA, NA}, {12, 12, 0}, {12, 0, 0}});
    const tsmat table = count("mixed");
    // Five combinations occur once and their order is left open; the next line fixes only the most
    // frequent one.
    EXPECT_THAT(table.rdvn, UnorderedElementsAre("1 0 .", "1 23 0", "12 3 0", "1 . 0", "12 12 0", "12 0 0"));
    EXPECT_EQ(table.rdvn[1], "1 0 .");
    EXPECT_TRUE(has_cells(table, {{2}, {1}, {1}, {1}, {1}, {1}}));
}

TEST_F(CountCombinations, PrintsTheTableUnlessItIsLarge) {
    write_dataset("few", {{1, 0}, {2, 0}, {2, 0}});
    EXPECT_THAT(play("command Countcombinations1Click\nset inputfn = few\nok").log(),
                HasSubstr("  1 20  2\n  2 10  1\n"));
    Rows rows;
    for (int i = 1; i <= 251; ++i) rows.push_back({static_cast<double>(i)});
    write_dataset("many", rows);
    // With 251 combinations the log goes straight from the dataset name to blank lines, but the
    // dataset is still saved in full.
    EXPECT_THAT(play("command Countcombinations1Click\nset inputfn = many\nok").log(),
                HasSubstr("many-combinationfreqs\n\n\n-----"));
    EXPECT_EQ(read_dataset("many-combinationfreqs").nr(), 251);
}

TEST(PanelMajorities, ListsEveryMajorityWithItsChances) {
    // Four decisions of nine members: two unanimous, one 5 to 4, one 4 to 5.
    timat votes(4, 9);
    for (int t = 1; t <= 9; ++t) votes(1, t) = votes(2, t) = 1, votes(3, t) = t <= 5, votes(4, t) = t > 5;
    const tsmat table = panel_majorities(votes, 2);
    // Nine members can vote in 512 ways, and half of these have five or more in favour. The check
    // must stop the test on failure because row 256 is read below.
    ASSERT_EQ(table.nr(), 256);
    EXPECT_EQ(table.rdvn[1], "000011111");
    EXPECT_EQ(table.rdvn[256], "111111111");
    EXPECT_FLOAT_EQ(table(256, 1), 4);  // two rows, each counted for both matrices
    EXPECT_FLOAT_EQ(table(256, 2), 2);
    EXPECT_FLOAT_EQ(table(256, 5), 367);
    EXPECT_FLOAT_EQ(table(256, 7), 9);
    // This is the third decision, members 1 to 5 in favour. The lookup must give a positive row
    // before it is used as an index.
    const int five_four = table.rdvn.lookup("111110000");
    ASSERT_GT(five_four, 0);
    // One decision counted for two matrices. The fourth decision is its exact opposite and has
    // only four votes in favour, so it is not added here.
    EXPECT_FLOAT_EQ(table(five_four, 1), 2);
    EXPECT_FLOAT_EQ(table(five_four, 8), static_cast<float>(std::pow(0.84, 5) * std::pow(0.16, 4)));
    // Every member voted yes 3 times of 4; with the 367 added cases, 370 of 371.
    const double without = std::pow(0.75, 5) * std::pow(0.25, 4);
    EXPECT_FLOAT_EQ(table(five_four, 3), static_cast<float>(without));
    EXPECT_FLOAT_EQ(table(five_four, 5), static_cast<float>(without * 4));
    // The added cases go into both parts of the share: (3 + 367) / (4 + 367).
    EXPECT_FLOAT_EQ(panel_shares(votes)(1, 1), 370 / 371.);
}

}  // namespace
}  // namespace kovalt::test
