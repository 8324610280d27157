/*
 * Checks sums over moving windows of matrices, first on the row buffer that builds them and then
 * through the command that saves them, and afterwards the matrices of change between periods. The
 * command tests share one path: write an input stack, play a script of settings that ends in ok,
 * then read back the dataset saved under the input's name plus a suffix. Expected cells are
 * written out by hand, except in one test that recomputes them by brute force from random slices.
 */
#include <random>

#include "analysis/change/waves/moving_windows.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The number is only the fallback for a label without digits. Later runs are ignored, so "t2x44"
// gives 2 and neither 44 nor 244.
TEST(SlicePart, IsTheFirstRunOfDigitsOrTheNumber) {
    EXPECT_EQ(slice_part("wave1995a", 3), "1995");
    EXPECT_EQ(slice_part("t2x44", 3), "2");
    EXPECT_EQ(slice_part("spring", 3), "3");
}

TEST(WindowRows, ABlockOfRowsHoldsNoCellOfThePreviousBlock) {
    const std::vector<SparseRows> slices = {SparseRows(matrix_of({{1, 0, 0}, {0, 2, 0}, {0, 0, 0}})),
                                            SparseRows(matrix_of({{0, 0, 4}, {0, -2, 0}, {0, 0, 8}}))};
    WindowRows window(slices, 3, Cumulation::sum);
    // Copies the cells out at once, so that no expectation depends on how long a returned span
    // stays valid.
    const auto cells = [](std::span<const float> span) { return std::vector<double>(span.begin(), span.end()); };
    // The negative cell counts 0.
    EXPECT_THAT(cells(window.rows(1, 2, 1, 2)), ElementsAre(1, 0, 4, 0, 2, 0));
    // Row 3 alone, asked of the same object after a block of two rows: the 1 and 4 of row 1 must
    // be gone, and the span must shrink to three cells.
    EXPECT_THAT(cells(window.rows(1, 2, 3, 1)), ElementsAre(0, 0, 8));
    // Back to rows 1 and 2 with the first slice only: the 4 that the second slice added before
    // must not reappear.
    EXPECT_THAT(cells(window.rows(1, 1, 1, 2)), ElementsAre(1, 0, 0, 0, 2, 0));
}

class MovingWindows : public CommandTest {
protected:
    void SetUp() override {
        write_stack("waves", {{{1, -2}, {NA, 0}}, {{3, 2}, {0, 0}}, {{0, 0.5}, {4, 0}}},
                    {.rows = {"a", "b"}, .matrices = {"y1990", "y1991", "y1992"}});
    }
    Transcript windows(const std::string& options) {
        return play("command MovingWindows1Click\nset InputFn = waves\n" + options + "\nok");
    }
};

TEST_F(MovingWindows, CumulatesEveryRunOfSlicesOfTheirPositiveCells) {
    // Three slices give 3 - width + 1 windows. At width 2 the first holds 1 + 3 = 4 and 0 + 2 = 2,
    // as the -2 adds nothing, and the second 3 and 2 + 0.5 = 2.5; Average halves these. The width
    // "2x" is read as 2, and 0 acts as 1.
    const struct {
        std::string options;
        std::vector<Rows> expected;
    } cases[] = {
        {"set SlicesPerWindow = 2", {{{4, 2}, {0, 0}}, {{3, 2.5}, {4, 0}}}},
        {"set SlicesPerWindow = 2x\nset Method = Average", {{{2, 1}, {0, 0}}, {{1.5, 1.25}, {2, 0}}}},
        {"set SlicesPerWindow = 3\nset Method = Or (sum > 0 is a tie)", {{{1, 1}, {1, 0}}}},
        // One slice a window is the input's positive cells: the negative and the missing cell count 0.
        {"set SlicesPerWindow = 0\nset Method = Sum", {{{1, 0}, {0, 0}}, {{3, 2}, {0, 0}}, {{0, 0.5}, {4, 0}}}},
    };
    for (const auto& [options, expected] : cases) {
        windows(options);
        EXPECT_EQ(read_stack("waves-win"), expected) << options;
    }
    // Still the output of the last case, with one slice a window, so each label names the same
    // slice twice. The labels keep just the digits of "y1990" and its like.
    const tsmat last = read_dataset("waves-win");
    EXPECT_THAT(last.mdvn, ElementsAre("1990-1990", "1991-1991", "1992-1992"));
    EXPECT_THAT(last.rdvn, ElementsAre("a", "b"));
    windows("set SlicesPerWindow = 2");
    EXPECT_THAT(read_dataset("waves-win").mdvn, ElementsAre("1990-1991", "1991-1992"));
}

TEST_F(MovingWindows, EachWindowIsTheSumOfItsSlicesInSliceOrder) {
    // Signed cells of many significant bits and far apart in size, so that another order of addition, or single
    // precision, would round differently; negative and missing cells and cells within 1E-6 of 0 count for nothing.
    // Rows and columns differ in number.
    constexpr int slice_count = 6, width = 3, nr = 9, nc = 7;
    // A fixed seed, so that a failing run can be repeated with the same cells.
    std::mt19937 generator(20240611);
    std::uniform_real_distribution<float> value(-3, 3);
    const float magnitude[] = {1e-5f, 1, 1e5f};
    std::vector<Rows> slices(slice_count, Rows(nr, std::vector<double>(nc)));
    for (Rows& slice : slices) {
        for (auto& row : slice) {
            for (double& cell : row) {
                // Of eight equally likely kinds one is missing, one lies below the 1E-6 threshold,
                // two are 0 and four are random values, about half of them negative.
                const unsigned kind = generator() % 8;
                cell = kind == 0   ? NA
                       : kind == 1 ? 5e-7
                       : kind <= 3 ? 0
                                   : value(generator) * magnitude[generator() % 3];
            }
        }
    }
    write_stack("waves", slices);
    const auto brute_force = [&](const std::string& method) {
        std::vector<Rows> windows;
        // Six slices and a width of 3 give four windows, starting at slices 0 to 3.
        for (int first = 0; first + width <= slice_count; ++first) {
            Rows& window = windows.emplace_back(nr, std::vector<double>(nc));
            for (int i = 0; i < nr; ++i) {
                for (int j = 0; j < nc; ++j) {
                    double sum = 0;
                    for (int k = first; k < first + width; ++k) {
                        const float cell = static_cast<float>(slices[k][i][j]);
                        if (!is_missing(cell) && cell > 1e-6f) sum += cell;
                    }
                    // Average divides by the full width, also where missing or negative cells were
                    // skipped: one cell of 3 among two missing ones averages 1. The sum stays in
                    // double until this one rounding to float, which the exact comparison below
                    // relies on.
                    window[i][j] = method == "Sum"       ? static_cast<float>(sum)
                                   : method == "Average" ? static_cast<float>(sum / width)
                                                         : (sum > 0 ? 1 : 0);
                }
            }
        }
        return windows;
    };
    for (const std::string method : {"Sum", "Average", "Or (sum > 0 is a tie)"}) {
        windows("set SlicesPerWindow = 3\nset Method = " + method);
        EXPECT_EQ(read_stack("waves-win"), brute_force(method)) << method;
    }
}

TEST_F(MovingWindows, RefusesAWindowWiderThanTheSlices) {
    EXPECT_THAT(windows("set SlicesPerWindow = 4").log(), HasSubstr("larger than the 3 slices"));
    EXPECT_THAT(play("command MovingWindows1Click\nset InputFn = absent\nok").messages,
                ElementsAre(HasSubstr("absent")));
    // One check for both refusals: neither the window that is too wide nor the absent input may
    // leave an output behind.
    EXPECT_FALSE(HeaderFileExists("waves-win"));
}

class TieChangeMatrices : public CommandTest {
protected:
    Transcript changes(const std::string& options) {
        return play("command Buildtiechangematrices1Click\nset InputFn = periods\n" + options + "\nok");
    }
};

TEST_F(TieChangeMatrices, CodesEachMethodAndPairing) {
    // The second period has no tie at all, and a missing cell that must not become its maximum.
    write_stack("periods", {{{0, 3}, {1, NA}}, {{0, 0}, {0, NA}}, {{2, 1}, {0, 3}}});
    // #0 is the later value less the earlier, so 3 to 0 gives -3. #1 keeps rises only: 0 to 2
    // gives 2 and 1 to 0 gives 0, while a cell already at the earlier period's largest value, here
    // 3, is missing because it cannot rise. #2 codes a rise as 1. The last case sets no method,
    // gets the coding of #2 and adds the pair of periods 1 and 3.
    const struct {
        std::string options;
        std::vector<Rows> expected;
    } cases[] = {
        {"set Method = #0", {{{0, -3}, {-1, NA}}, {{2, 1}, {0, NA}}}},
        {"set Method = #1", {{{0, NA}, {0, NA}}, {{2, 1}, {0, NA}}}},
        {"set Method = #2", {{{0, NA}, {0, NA}}, {{1, 1}, {0, NA}}}},
        {"set WhichPairs = #1", {{{0, NA}, {0, NA}}, {{1, NA}, {0, NA}}, {{1, 1}, {0, NA}}}},
    };
    for (const auto& [options, expected] : cases) {
        changes(options);
        EXPECT_EQ(read_stack("periods-tcm"), expected) << options;
    }
    // Saved by the last case, hence three pairs; the earlier period comes first in each label.
    const tsmat saved = read_dataset("periods-tcm");
    EXPECT_THAT(saved.mdvn, ElementsAre("T1T2", "T1T3", "T2T3"));
    EXPECT_EQ(saved.title, "Changes Between Adjacent Time Periods");
}

TEST_F(TieChangeMatrices, NeedsTwoMatrices) {
    // A single matrix forms no pair, so there is no change to save.
    write_dataset("periods", {{0, 1}, {1, 0}});
    EXPECT_THAT(changes("").log(), HasSubstr("at least two matrices"));
    EXPECT_FALSE(HeaderFileExists("periods-tcm"));
}

TEST_F(TieChangeMatrices, PeriodsWithoutRowsChangeInNoCell) {
    // Three periods still form three pairs when they hold no cells: the output has three empty,
    // labelled matrices, and no message is raised.
    write_stack("periods", {{}, {}, {}});
    EXPECT_THAT(changes("set WhichPairs = #1").messages, IsEmpty());
    EXPECT_EQ(read_stack("periods-tcm"), (std::vector<Rows>{{}, {}, {}}));
    EXPECT_THAT(read_dataset("periods-tcm").mdvn, ElementsAre("T1T2", "T1T3", "T2T3"));
}

}  // namespace
}  // namespace kovalt::test
