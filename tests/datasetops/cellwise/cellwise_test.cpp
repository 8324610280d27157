/*
 * Checks the two ways of changing a dataset cell by cell: the reversal form, which maps x to max +
 * min - x, and the form that applies a chosen set of transformations. What matters most is which
 * cells supply the range and in which order the steps run. One plain test calls transform_cells on
 * a single cell; the others go through scripts and read the saved dataset back.
 */
#include <cmath>

#include "datasetops/cellwise/cellwise_transformations.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

class ReverseValues : public CommandTest {
protected:
    tsmat reversed(const std::string& options) {
        play("command Reverse1Click\nset InputFn = net\n" + options + "\nok");
        return read_dataset("net-Rev");
    }
};

TEST_F(ReverseValues, ReflectsEachMatrixWithinItsOwnRange) {
    // Off the diagonal the first matrix ranges from 1 to 5, the second from 0 to 10.
    write_stack("net", {{{10, 1, 2}, {3, 4, 5}, {NA, 2, 3}}, {{0, 10, 0}, {0, 0, 0}, {5, 0, 0}}});
    // The sum of the range ends is 6 in the first matrix and 10 in the second. The diagonal does
    // not count towards the range but is still reversed, so the 10 at (1, 1) becomes 6 - 10 = -4.
    EXPECT_TRUE(has_cells(reversed(""), {{-4, 5, 4}, {3, 2, 1}, {NA, 4, 3}}));
    EXPECT_TRUE(has_cells(read_dataset("net-Rev", 2), {{10, 0, 10}, {10, 10, 10}, {5, 10, 10}}));
    // With the diagonal included the range is 1 to 10, so each value is taken from 11: 1 becomes
    // 10 and 5 becomes 6.
    EXPECT_TRUE(has_cells(reversed("set xDiagonals = Include diagonals\nset yDiagonals = Set to missing"),
                          {{NA, 10, 9}, {8, NA, 6}, {NA, 9, NA}}));
    EXPECT_TRUE(has_cells(reversed("set xDiagonals = Ignore diagonals\nset yDiagonals = Set to zero"),
                          {{0, 5, 4}, {3, 0, 1}, {NA, 4, 0}}));
}

TEST_F(ReverseValues, ANonSquareMatrixRangesOverItsDiagonalButKeepsItForTheRule) {
    // The range is 0 to 9, both ends lying on the diagonal; without those two cells it would be 1
    // to 4 and the 1 would become 4 instead of 8.
    write_dataset("net", {{9, 1, 2}, {3, 0, 4}});
    EXPECT_TRUE(has_cells(reversed("set yDiagonals = Apply reversal"), {{0, 8, 7}, {6, 9, 5}}));
}

TEST(CellTransformations, ApplyInTheirOrderAndLeaveMissingCells) {
    using enum CellTransformation;
    const auto transformed = [](std::initializer_list<CellTransformation> chosen, float x,
                                CellTransformations options = {}) {
        tsmat3 m(1, 2, 1);
        m(1, 1, 2) = x;
        // The choices are bits of a set, so the order of the list given here is lost and the order
        // of application is fixed by transform_cells.
        for (const CellTransformation t : chosen) options.chosen.set(static_cast<int>(t));
        transform_cells(m, options);
        return m(1, 1, 2);
    };
    EXPECT_EQ(transformed({square, square_root}, -3), 3);
    EXPECT_EQ(transformed({log_e, negative}, 0), missing_as<float>);
    EXPECT_EQ(transformed({reciprocal}, 0), 0);
    EXPECT_EQ(transformed({absolute, negative}, NA), missing_as<float>);
    EXPECT_FLOAT_EQ(transformed({log_10}, 1000), 3);
    // Multiplying comes first: 2 * 3 + 10 = 16, whereas adding first would give 36.
    EXPECT_FLOAT_EQ(transformed({multiply, add}, 2, {.multiplier = 3, .addend = 10}), 16);
    // A negative base with a fractional exponent gives NaN, which differs from a missing cell:
    // that one compares equal to missing_as<float>.
    EXPECT_TRUE(std::isnan(transformed({power}, -8, {.exponent = 1.0 / 3})));
    EXPECT_EQ(transformed({power}, -2, {.exponent = -3}), -0.125f);
    EXPECT_EQ(transformed({power}, 0, {.exponent = 0}), 1);
}

class CellwiseTransformations : public CommandTest {};

TEST_F(CellwiseTransformations, ReverseTakesTheRangeOfTheUntransformedDataset) {
    write_stack("net", {{{1, 2}, {3, 4}}, {{5, NA}, {1, 1}}}, {.title = "Office"});
    const Transcript t = play(R"(
        command ransformations1Click
        set InputFn = net
        set CheckListBox1 = Multiply by Constant 1|Reverse (Y = max - X + min)
        set constant1 = 2
        set RadioGroup1 = Diagonal valid
        ok)");
    EXPECT_THAT(t.log(), HasSubstr("Transformations: \n   Multiply by Constant 1, Reverse (Y = max - X + min), \n"
                                   "Multiplicative constant: 2\n"));
    // The range is 1 to 5 over both matrices before doubling, so a cell becomes 6 - 2x: 1 gives 4
    // and 5 gives -4. The doubled data would range from 2 to 10 and give 10 for the 1.
    EXPECT_THAT(read_stack("net-wdt"), testing::ElementsAre(Rows{{4, 2}, {0, -2}}, Rows{{-4, NA}, {4, 4}}));
    EXPECT_EQ(read_dataset("net-wdt").title, "Office");

    const Transcript refused = play(R"(
        command ransformations1Click
        set CheckListBox1 = Log E
        set RadioGroup1 = Ignore diagonal
        set Constant3 = two
        ok
        set Constant3 = 2
        ok)");
    EXPECT_EQ(refused.messages.size(), 1u);
    EXPECT_TRUE(has_cells(read_dataset("net-wdt"), {{1, std::log(2.0)}, {std::log(3.0), 4}}));
}

}  // namespace
}  // namespace kovalt::test
