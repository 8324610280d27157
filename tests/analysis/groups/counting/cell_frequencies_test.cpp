#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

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
    EXPECT_TRUE(has_cells(table, {{4, 11}, {8, 1}}));

    count("net", "set pDiagonal = Include\nset pMethod = Proportions");
    EXPECT_TRUE(has_cells(read_dataset("net-freq"), {{4 / 16., 15 / 16.}, {11 / 16., 1 / 16.}, {1 / 16., 0}}));
}

TEST_F(Frequencies, SortsByTextAndCountsRowsOfTheFirstMatrixWithoutMissingCells) {
    write_dataset("values", {{2, 10, -1}, {10, NA, 2}}, {{"p", "q"}, {"x", "y", "z"}});
    count("values", "set pSortBy = Values\nset pMode = Rows\nset pMethod = Proportions");
    const tsmat table = read_dataset("values-freq");
    EXPECT_THAT(table.cdvn, ElementsAre("-1.000", "10.000", "2.000"));
    EXPECT_THAT(table.rdvn, ElementsAre("p", "q"));
    // Not square, so the diagonal counts; the missing cell does not.
    EXPECT_TRUE(has_cells(table, {{1 / 3., 1 / 3., 1 / 3.}, {0, 0.5, 0.5}}));
    EXPECT_THAT(count("absent").messages, ElementsAre(HasSubstr("absent")));
}

}  // namespace
}  // namespace kovalt::test
