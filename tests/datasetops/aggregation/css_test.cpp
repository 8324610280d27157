/*
 * Plays scripts of the command that merges a stack of perceived networks, one matrix per
 * respondent, into a single network and scores each respondent against it. The aggregate is read
 * from the dataset ending in -css and the scores from the one ending in -cssacc. The fixture
 * writes a three-person stack with one missing cell in each of two matrices, and tests that need
 * another shape write their own.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Css : public CommandTest {
protected:
    Css() {
        write_stack(
            "css",
            {{{0, 1, 0}, {1, 0, 1}, {0, 0, 0}}, {{0, 1, 1}, {0, 0, 1}, {NA, 1, 0}}, {{0, 0, 0}, {1, 0, NA}, {1, 1, 0}}},
            {{"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "c"}});
    }

    Transcript aggregate(const std::string& options) {
        return play("command CSS5Click\nset InputNetFn = css\n" + options + "\nok");
    }
};

TEST_F(Css, AggregatesByEachMethodAMissingPerceptionGivingWayToTheOther) {
    // Row LAS takes cell (i, j) from matrix i and Column LAS from matrix j. For (b, c) these are 1
    // and missing: Column LAS stays missing, while the methods that use both sides take the 1.
    // Global aggregation averages over the matrices that have the cell, so (c, a) is (0 + 1) / 2.
    const std::tuple<std::string, Rows> cases[] = {
        {"Row LAS", {{0, 1, 0}, {0, 0, 1}, {1, 1, 0}}},
        {"Column LAS", {{0, 1, 0}, {1, 0, NA}, {0, 1, 0}}},
        {"Intersection LAS", {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}}},
        {"Union LAS", {{0, 1, 0}, {1, 0, 1}, {1, 1, 0}}},
        {"Median LAS", {{0, 1, 0}, {0.5f, 0, 1}, {0.5f, 1, 0}}},
        {"Global aggregation", {{0, 2 / 3.0f, 1 / 3.0f}, {2 / 3.0f, 0, 1}, {0.5f, 2 / 3.0f, 0}}},
    };
    for (const auto& [method, expected] : cases) {
        aggregate("set Method = " + method);
        EXPECT_TRUE(has_cells(read_dataset("css-css"), expected)) << method;
    }
    // The cutoff is a percentage and must be exceeded: the cell (c, a) at 0.5 becomes 0 with 50
    // and 1 with 49.
    aggregate("set Method = Global aggregation\nset DichBox = on\nset CutoffValue = 50");
    EXPECT_TRUE(has_cells(read_dataset("css-css"), {{0, 1, 0}, {1, 0, 1}, {0, 1, 0}}));
    aggregate("set DichBox = on\nset CutoffValue = 49");
    EXPECT_TRUE(has_cells(read_dataset("css-css"), {{0, 1, 0}, {1, 0, 1}, {1, 1, 0}}));
}

TEST_F(Css, ScoresEachRespondentOutsideWhatItGaveTheAggregate) {
    const Transcript t = aggregate("set Method = Row LAS");
    const tsmat table = read_dataset("css-cssacc");
    // Binary data keep five measures. Respondent a is scored on (2, 1), (2, 3), (3, 1) and (3, 2).
    ASSERT_EQ(table.nc(), 5);
    EXPECT_EQ(texts_of(table.rdvn), (Texts{"a", "b", "c"}));
    // In those four cells a reports 1, 1, 0, 0 and the aggregate holds 0, 1, 1, 1. They agree on
    // one cell of four, which is also one of a's two ties and one of the aggregate's three.
    EXPECT_FLOAT_EQ(table(1, 3), 0.25f);
    EXPECT_FLOAT_EQ(table(1, 4), 0.5f);
    EXPECT_FLOAT_EQ(table(1, 5), 1 / 3.0f);
    EXPECT_THAT(t.log(), HasSubstr("Diagonal valid?:"));
    aggregate("set Method = Median LAS");
    // The median puts 0.5 into some cells, so the data are no longer binary and the table has
    // eight columns.
    EXPECT_EQ(read_dataset("css-cssacc").nc(), 8);
}

TEST_F(Css, ANodeWithoutAMatrixLeavesItsCellsAndItsMatrixUnscored) {
    // The matrices are labelled a and x, so when they are matched by label node b has no matrix
    // and matrix x has no node.
    write_stack("css", {{{0, 1}, {1, 0}}, {{0, 1}, {0, 0}}}, {{"a", "b"}, {"a", "b"}, {"a", "x"}});
    const Transcript t = aggregate("set Method = Intersection LAS\nset MatchMethod = #1");
    // A respondent without a matrix is not treated like a missing cell: the 1 that a reports for
    // (a, b) does not stand in for b's absent view. Row LAS needs only a's matrix for that cell
    // and therefore keeps it.
    EXPECT_TRUE(has_cells(read_dataset("css-css"), {{0, NA}, {NA, NA}}));
    const tsmat table = read_dataset("css-cssacc");
    EXPECT_EQ(table(2, 1), missing_as<float>);
    EXPECT_EQ(table(2, 3), missing_as<float>);
    aggregate("set Method = Row LAS");
    EXPECT_TRUE(has_cells(read_dataset("css-css"), {{0, 1}, {NA, NA}}));
}

TEST_F(Css, RefusesWhatItCannotAggregate) {
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    Transcript t = play("command CSS5Click\nset InputNetFn = nowhere\nok");
    EXPECT_THAT(t.messages, ElementsAre("Check input filename"));
    t = aggregate("set Method = Global aggregation\nset DichBox = on\nset CutoffValue = half");
    EXPECT_THAT(t.messages, ElementsAre("Not a valid floating point value: half"));
    EXPECT_FALSE(HeaderFileExists("css-css"));
    // The cutoff is set to a number again because "half" would otherwise carry over from the
    // script before, and the shape is what should be refused here.
    t = play("command CSS5Click\nset InputNetFn = wide\nset CutoffValue = 50\nok");
    EXPECT_THAT(t.log(), HasSubstr("ERROR: Matrix is not square."));
    EXPECT_FALSE(HeaderFileExists("wide-css"));
    write_dataset("none", Rows{});
    t = play("command CSS5Click\nset InputNetFn = none\nok");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: Dataset none has 0 rows and 0 columns, and so no cells."));
    EXPECT_FALSE(HeaderFileExists("none-css") || HeaderFileExists("none-cssacc"));
}

}  // namespace
}  // namespace kovalt::test
