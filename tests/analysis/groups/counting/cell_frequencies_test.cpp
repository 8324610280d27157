/*
 * Checks how often each value occurs per row, column or matrix. The first test compares
 * cell_frequencies with a plain count over random data for every unit, with and without the
 * diagonal. The command tests then cover the order of the values, proportions, labels and missing
 * cells. Values are told apart by their text at three decimals, not by their exact number, and
 * both sides of the comparison depend on that.
 */
#include "analysis/groups/counting/cell_frequencies.h"

#include <map>
#include <random>
#include <set>

#include "base/number_text.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Runs of equal cells that end at a row's end, that a missing or diagonal cell interrupts, and that meet a negative
// zero, counted in each unit against a count of every cell on its own.
TEST(CellFrequencies, CountsEveryUnitAsCellByCell) {
    std::mt19937 random(3);
    tsmat3 data(7, 7, 2);
    for (int k = 1; k <= 2; ++k) {
        for (int i = 1; i <= 7; ++i) {
            for (int j = 1; j <= 7; ++j) {
                const unsigned draw = random() % 10;
                // Zeros take six draws in ten so that long runs of equal cells occur. The other
                // draws break the runs with a negative zero, a missing cell or 1.25.
                data(k, i, j) = draw < 6 ? 0.0F : draw < 7 ? -0.0F : draw < 8 ? static_cast<float>(NA) : 1.25F;
            }
        }
    }
    using enum FrequencyUnit;
    for (const FrequencyUnit unit : {rows, columns, matrices}) {
        for (const bool diagonal : {false, true}) {
            SCOPED_TRACE(fmt::format("unit {} diagonal {}", static_cast<int>(unit), diagonal));
            std::map<std::pair<int, std::string>, double> expected;
            // Rows and columns are counted in the first matrix only, whereas the matrix unit goes
            // through both.
            for (int k = 1; k <= (unit == matrices ? 2 : 1); ++k) {
                for (int i = 1; i <= 7; ++i) {
                    for (int j = 1; j <= 7; ++j) {
                        if ((!diagonal && i == j) || is_missing(data(k, i, j))) continue;
                        // The key pairs the unit's number with the value's text, so numbers that
                        // print alike share one count.
                        expected[{unit == rows      ? i
                                  : unit == columns ? j
                                                    : k,
                                  FloatToStrDecimals(data(k, i, j), 3)}] += 1;
                    }
                }
            }
            const tsmat table = cell_frequencies(data, {.unit = unit, .diagonal = diagonal});
            // Units are the table's rows when counting by row and its columns otherwise, with the
            // values along the other side.
            const bool by_row = unit == rows;
            const tstrvec& texts = by_row ? table.cdvn : table.rdvn;
            std::set<std::string> distinct;
            for (const auto& [unit_and_text, count] : expected) distinct.insert(unit_and_text.second);
            // Only values that occur in a counted cell get a label, so the diagonal setting can
            // change the size of the table.
            EXPECT_EQ(texts.n(), std::ssize(distinct));
            for (int u = 1; u <= (by_row ? table.nr() : table.nc()); ++u) {
                for (int c = 1; c <= texts.n(); ++c) {
                    const auto found = expected.find({u, texts.labelget(c)});
                    // A value absent from one unit but present in another must appear there as 0.
                    EXPECT_EQ(by_row ? table(u, c) : table(c, u), found == expected.end() ? 0 : found->second)
                        << u << " " << texts.labelget(c);
                }
            }
        }
    }
}

class Frequencies : public CommandTest {
protected:
    Transcript count(const std::string& name, const std::string& more = "") {
        return play("command Frequencies1Click\nset pInputFile = " + name + "\n" + more + "\nok");
    }
};

TEST_F(Frequencies, CountsTheValuesOfEachMatrixMostFrequentFirst) {
    write_stack("net",
                {{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 0.0004, 5}},
                 {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}}},
                {.matrices = {"one", "two"}});
    count("net");
    const tsmat table = read_dataset("net-freq");
    // 0.0004 is 0.000, and the 5 on the diagonal is not counted.
    EXPECT_THAT(table.rdvn, ElementsAre("1.000", "0.000"));
    EXPECT_THAT(table.cdvn, ElementsAre("one", "two"));
    // The order follows the total over both matrices: 1.000 occurs 4 + 11 = 15 times and 0.000
    // occurs 8 + 1 = 9 times, although zeros lead in the first matrix.
    EXPECT_TRUE(has_cells(table, {{4, 11}, {8, 1}}));

    count("net", "set pDiagonal = Include\nset pMethod = Proportions");
    // With the diagonal each matrix has 16 cells. The first gains three zeros, 8 + 3 = 11, and the
    // 5 gets a row of its own.
    EXPECT_TRUE(has_cells(read_dataset("net-freq"), {{4 / 16., 15 / 16.}, {11 / 16., 1 / 16.}, {1 / 16., 0}}));
}

TEST_F(Frequencies, SortsByTextAndCountsRowsOfTheFirstMatrixWithoutMissingCells) {
    write_dataset("values", {{2, 10, -1}, {10, NA, 2}}, {{"p", "q"}, {"x", "y", "z"}});
    count("values", "set pSortBy = Values\nset pMode = Rows\nset pMethod = Proportions");
    const tsmat table = read_dataset("values-freq");
    // Sorting is by character, so 10.000 comes before 2.000.
    EXPECT_THAT(table.cdvn, ElementsAre("-1.000", "10.000", "2.000"));
    EXPECT_THAT(table.rdvn, ElementsAre("p", "q"));
    // Not square, so the diagonal counts; the missing cell does not.
    EXPECT_TRUE(has_cells(table, {{1 / 3., 1 / 3., 1 / 3.}, {0, 0.5, 0.5}}));
    EXPECT_THAT(count("absent").messages, ElementsAre(HasSubstr("absent")));
}

}  // namespace
}  // namespace kovalt::test
