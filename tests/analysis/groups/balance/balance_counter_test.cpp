/*
 * Checks a command that labels ordered triples of nodes by the sign of their three ties and by
 * whether each pair shares a side, then counts the labels for the network and for each node. The
 * constants hold a four-node example, and code and label rebuild the labels from them. The tests
 * tally triples by brute force and compare the tallies with the saved tables.
 */
#include <map>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Four nodes: positive ties 1-2 both ways and 3 -> 4 (strength 2); negative 2 -> 3, and 1 -> 2 as well, where the
// positive tie wins; a missing and a fractional cell are no ties.
const Rows positive{{0, 1, 0, NA}, {1, 0, 0, 0}, {0, 0, 0, 2}, {0, 0.4, 0, 0}};
const Rows negative{{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
const std::vector<int> side{1, 1, 2, 2};

// P, N or nothing for the tie, then s or d for same or different side. The upper bound keeps a
// missing cell from passing as a strong tie.
std::string code(int x, int y) {
    const std::string tie = positive[x][y] >= 1 && positive[x][y] < 1e37 ? "P" : negative[x][y] >= 1 ? "N" : "";
    return tie + (side[x] == side[y] ? "s" : "d");
}

// Nodes count from 0: label(0, 1, 2) is Ps|Nd|d, as 1 -> 2 is positive within a side, 2 -> 3
// negative across sides and 1 -> 3 absent.
std::string label(int a, int b, int c) { return code(a, b) + "|" + code(b, c) + "|" + code(a, c); }

class BalanceCounter : public CommandTest {
protected:
    BalanceCounter() {
        write_dataset("pos", positive, {{"w", "x", "y", "z"}});
        write_dataset("neg", negative);
        // The second column is constant; reading it instead of the first would put the nodes all
        // on one side.
        write_dataset("side", {{1, 7}, {1, 7}, {2, 7}, {2, 7}});
    }

    Transcript count(const std::string& more = "") {
        return play("command Balancecounter1Click\nset PosFn = pos\nset NegFn = neg\nset Attribfn = side\n" + more +
                    "\nok");
    }
};

TEST_F(BalanceCounter, CountsEveryOrderedTripleByItsLabel) {
    std::map<std::string, double> expected;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                if (i != j && j != k && i != k) ++expected[label(i, j, k)];
            }
        }
    }
    const Transcript t = count();
    EXPECT_THAT(t.log(), HasSubstr(" iRj|jRk|iRk        Freq        Prop\n -----------"));
    EXPECT_THAT(t.log(), HasSubstr("    Ps|Ps|Ps           0       0.000\n"));
    const tsmat table = read_dataset("NetworkLevelCounts");
    // Three sign states times two side states make 6 codes, and three pairs make 6^3 = 216 labels.
    ASSERT_EQ(table.nr(), 216);
    EXPECT_EQ(table.rdvn[1], "Ps|Ps|Ps");
    EXPECT_EQ(table.rdvn[216], "d|d|d");
    double total = 0;
    for (int c = 1; c <= 216; ++c) {
        // Looking up a label that no triple has yields 0, so empty rows are checked too.
        EXPECT_EQ(table(c, 1), expected[table.rdvn[c]]) << table.rdvn[c];
        total += table(c, 1);
    }
    // There are 4 * 3 * 2 = 24 ordered triples; a label without a row in the table would leave the
    // sum short.
    EXPECT_EQ(total, 24);
}

TEST_F(BalanceCounter, NodesCountTheirOwnTriplesWithinTheirEgoNetworkOrAll) {
    for (const bool within : {true, false}) {
        // The first round sets nothing and relies on egonet being on by default.
        count(within ? "" : "set egonet = off");
        const tsmat nodes = read_dataset("NodeLevelCounts");
        EXPECT_THAT(nodes.rdvn, ElementsAre("w", "x", "y", "z"));
        for (int i = 0; i < 4; ++i) {
            std::map<std::string, double> expected;
            double total = 0;
            for (int k = 0; k < 4; ++k) {
                for (int l = 0; l < 4; ++l) {
                    // A code of length 1 has no sign, so within the ego network a triple needs a
                    // tie from i to l, while k is free. Node w has a tie to x alone, which leaves
                    // 2 triples instead of 6.
                    if (k == i || l == i || l == k || (within && code(i, l).size() == 1)) continue;
                    ++expected[label(i, k, l)];
                    ++total;
                }
            }
            double counted = 0;
            for (int c = 1; c <= 216; ++c) {
                EXPECT_EQ(nodes(i + 1, c), expected[nodes.cdvn[c]]) << i << nodes.cdvn[c];
                counted += nodes(i + 1, c);
            }
            EXPECT_EQ(counted, total);
        }
    }
}

TEST_F(BalanceCounter, RefusesNetworksThatDoNotFitTheAttribute) {
    // Five sides for four nodes fail first, then a negative network of three rows; neither run may
    // save a table.
    write_dataset("side", {{1}, {1}, {2}, {2}, {1}});
    EXPECT_THAT(count().log(), HasSubstr("Matrices not the same size."));
    write_dataset("side", {{1}, {1}, {2}, {2}});
    write_dataset("neg", {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}});
    EXPECT_THAT(count().log(), HasSubstr("Matrices not the same size."));
    EXPECT_FALSE(HeaderFileExists("NetworkLevelCounts") || HeaderFileExists("NodeLevelCounts"));
}

}  // namespace
}  // namespace kovalt::test
