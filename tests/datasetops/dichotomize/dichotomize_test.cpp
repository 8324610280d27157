/*
 * Checks the form that turns a dataset into two values by comparing each cell with a cutoff. The
 * helper dichotomize sets the input, any options and the output name out, and returns the
 * transcript; the tests then read out or the log. Settings carry over between calls in one test,
 * while the name proposed by the form is tested without the helper, which would overwrite it.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Dichotomize : public CommandTest {
protected:
    Transcript dichotomize(const std::string& name, const std::string& options = "") {
        return play(
            fmt::format("command Dichotomize1Click\nset InputFn = {}\n{}\nset OutputFn = out\nok", name, options));
    }
};

TEST_F(Dichotomize, ReportsEachMatrixWithoutItsDiagonalAndMissingCells) {
    write_stack("net", {{{4, 2, NA}, {0, NA, 3}, {-1, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
                {.matrices = {"Work", "Play"}, .title = "Office"});
    const std::string log = dichotomize("net", "set ThenValue = 5").log();

    EXPECT_THAT(log, HasSubstr("Diagonals option:                       Set to \"else\" value\n\nMatrix: Work\n"));
    // The diagonal and the missing cell are left out, leaving 2, 0, 3, -1, 0. The count of 1s adds
    // up the values written, so two cells of 5 give 10 and the density is 10 / 5 = 2.
    EXPECT_THAT(log, HasSubstr("Number of 1s: 10\nNumber of cells: 5\nDensity: 2\n\nMatrix: Play\n"));
    EXPECT_TRUE(has_cells(read_dataset("out"), {{0, 5, NA}, {0, NA, 5}, {0, 0, 0}}));
    EXPECT_EQ(read_dataset("out", 2).title, "Office");

    dichotomize("net", "set ElseValue = NA\nset yDiagonals = Set to \"then\" value");
    // The then value is still 5 from the run before. A missing cell stays missing even on the
    // diagonal, as (2, 2) shows.
    EXPECT_TRUE(has_cells(read_dataset("out"), {{5, 5, NA}, {NA, NA, 5}, {NA, NA, 5}}));
}

TEST_F(Dichotomize, ACellEqualToTheCutoffAsTypedCountsAsEqual) {
    write_dataset("row", {{0.1, 0.7, 0.70005, 0.7002}});
    // Equality has a tolerance: 0.70005 counts as 0.7 but 0.7002 does not. As floats, 0.1 lies
    // slightly above and 0.7 slightly below the typed number, so an exact comparison would get
    // those cells wrong. An empty cutoff lets each of these positive cells pass as greater.
    const std::tuple<std::string, std::string, Rows> cases[] = {
        {"Greater Than", "0.1", {{0, 1, 1, 1}}}, {"Greater Than or Equal to", "0.7", {{0, 1, 1, 1}}},
        {"Equal to", "0.7", {{0, 1, 1, 0}}},     {"Less Than or Equal to", "0.1", {{1, 0, 0, 0}}},
        {"Less Than", "0.7", {{1, 0, 0, 0}}},    {"Not equal to", "0.7", {{1, 0, 0, 1}}},
        {"Greater Than", "", {{1, 1, 1, 1}}},
    };
    for (const auto& [comparison, cutoff, expected] : cases) {
        dichotomize("row", fmt::format("set CutoffOperator = {}\nset CutoffValue = {}", comparison, cutoff));
        EXPECT_TRUE(has_cells(read_dataset("out"), expected)) << comparison;
    }
}

TEST_F(Dichotomize, ProposesANameAndStaysOpenOnBadInput) {
    write_dataset("trade", {{0, 1}});
    const Transcript t = play(R"(
        command Dichotomize1Click
        set InputFn = nowhere
        ok
        set InputFn = ./trade
        set CutoffValue = NA
        ok
        set CutoffValue = 0.25
        set CutoffOperator = Less Than
        set ThenValue = abc
        ok
        get OutputFn)");
    EXPECT_THAT(t.messages,
                ElementsAre("Input dataset does not exist.", HasSubstr("value: NA"), HasSubstr("value: abc")));
    // The name is built from the dataset without its path, the operator and the cutoff, with p for
    // the decimal point.
    EXPECT_THAT(t.values, ElementsAre("trade_LT_0p25"));
    EXPECT_FALSE(HeaderFileExists("trade_LT_0p25"));
}

}  // namespace
}  // namespace kovalt::test
