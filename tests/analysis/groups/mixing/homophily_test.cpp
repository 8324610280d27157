/*
 * Checks the homophily command, which sets the ties of a network against whether both nodes are in
 * the same group. The fixture saves a partition with nodes 1 to 3 in one group and node 4 in
 * another; each test supplies its own network and plays the form. Results are read from the saved
 * datasets and compared with fractions worked out by hand, or with the plain correlation computed
 * by pearson.
 */
#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pointwise;

// Takes two passes, first the means and then the sums of products around them. Both lists must
// vary, since a constant one makes the denominator zero.
double pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (std::size_t k = 0; k < x.size(); ++k) mx += x[k] / n, my += y[k] / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        sxy += (x[k] - mx) * (y[k] - my);
        sxx += (x[k] - mx) * (x[k] - mx);
        syy += (y[k] - my) * (y[k] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

class Homophily : public CommandTest {
protected:
    Homophily() { write_dataset("side", {{1}, {1}, {1}, {2}}); }

    Transcript homophily(const std::string& more = "") {
        return play("command HomophilyClick\nset InputFn = net\nset RowFn = side\n" + more + "\nok");
    }
};

TEST_F(Homophily, BinaryDataGiveTheTwoByTwoTableAndItsMeasures) {
    write_dataset("net", {{0, 1, 1, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 0}});
    const Transcript t = homophily("set RadioButton2 = on");
    EXPECT_THAT(t.log(), HasSubstr("PBSC = point biserial correlation."));
    // Ties: 3 within the group of nodes 1 to 3, 4 between; no tie: 3 within, 2 between.
    EXPECT_TRUE(has_cells(read_dataset("net-homtab"), {{3, 4}, {3, 2}}));
    const tsmat measures = read_dataset("net-homophily");
    EXPECT_THAT(measures.cdvn, ElementsAre("E-I Index", "PBSC", "YULES Q"));
    // E-I is (4 - 3) / 7. The correlation is (3 * 2 - 4 * 3) / sqrt(7 * 5 * 6 * 6) and Q is (6 -
    // 12) / (6 + 12), both from the table above.
    EXPECT_TRUE(has_cells(measures, {{1 / 7., -6 / std::sqrt(1260.), -1 / 3.}}));

    // Without group 2 every counted pair is within a group.
    homophily("set RadioButton2 = on\nset Valid = 1");
    EXPECT_TRUE(has_cells(read_dataset("net-homtab"), {{3, 0}, {3, 0}}));
    // An empty column leaves the last two measures as 0 / 0, which are saved as 0 and not as
    // missing.
    EXPECT_TRUE(has_cells(read_dataset("net-homophily"), {{-1, 0, 0}}));
}

TEST_F(Homophily, ValuedDataKeepTheirFractionsAndLeaveMissingCellsOut) {
    write_dataset("net", {{0, 0.4, 1.4, 2}, {1, 0, 0, 0}, {0, 0, 0, NA}, {0, 3, 0, 0}});
    homophily();
    // The eleven present pairs (i, j), i != j, row by row, and whether both are in one group.
    const std::vector<double> x{0.4, 1.4, 2, 1, 0, 0, 0, 0, 0, 3, 0};
    const std::vector<double> same{1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0};
    const tsmat measures = read_dataset("net-homophily");
    EXPECT_THAT(measures.cdvn, ElementsAre("E-I Index", "Corr"));
    // Between groups the values add up to 2 + 3 = 5, within them to 0.4 + 1.4 + 1 = 2.8, so E-I is
    // 2.2 / 7.8.
    EXPECT_THAT(read_stack("net-homophily")[0][0], Pointwise(DoubleNear(1e-6), {2.2 / 7.8, pearson(x, same)}));
}

TEST_F(Homophily, RereadsThePartitionAtOkAndRefusesOneTooShort) {
    write_dataset("net", {{0, 1, 1, 1}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 1, 1, 0}});
    write_dataset("short", {{1}, {2}, {2}, {2}});
    // Cancelling still leaves the chosen files in the form for the next run, which sets none. The
    // partition has four entries at this point.
    play("command HomophilyClick\nset InputFn = net\nset RowFn = short\nset RadioButton2 = on\ncancel");
    write_dataset("short", {{1}, {2}});
    const Transcript t = play("command HomophilyClick\nok");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: The partition has 2 entries but the network has 4 nodes."));
    EXPECT_FALSE(HeaderFileExists("net-homophily"));
}

}  // namespace
}  // namespace kovalt::test
