#include "analysis/ego/brokerage/gould_fernandez.h"

#include <cmath>

#include "analysis/ego/brokerage/commands.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

// Every triple of nodes by the definition of an instance, on a network with valued and negative cells: a negative cell
// is no tie, yet it is no 0 either.
TEST(BrokerageCounts, AgreeWithEveryTripleOfNodes) {
    const int n = 14, k = 3;
    const tsmat ties = random_network(n, 0.35, Ties::directed, 5);
    DenseMatrix<std::int16_t> cells(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) cells(i, j) = static_cast<std::int16_t>(ties(i, j) * ((i + j) % 5 == 0 ? 2 : 1));
    }
    cells(1, 2) = cells(4, 3) = cells(7, 9) = -1;
    cells(2, 2) = 1;
    tivec group(n);
    for (int v = 1; v <= n; ++v) group[v] = v % k + 1;
    for (const bool weighted : {false, true}) {
        BrokerageCounts expected{tsmat(n, 6), tsmat3(k, k, n)};
        for (int a = 1; a <= n; ++a) {
            for (int t = 1; t <= n; ++t) {
                if (a == t || cells(a, t) != 0) continue;
                std::vector<int> brokers;
                for (int b = 1; b <= n; ++b) {
                    if (b != a && b != t && cells(a, b) > 0 && cells(b, t) > 0) brokers.push_back(b);
                }
                const double share = weighted ? 1.0 / static_cast<double>(brokers.size()) : 1;
                for (const int b : brokers) {
                    float& flow = expected.groups(b, group[a], group[t]);
                    flow = static_cast<float>(flow + share);
                    for (const int r : {static_cast<int>(role_of(group[a], group[b], group[t])) + 1, 6}) {
                        expected.scores(b, r) = static_cast<float>(expected.scores(b, r) + share);
                    }
                }
            }
        }
        const BrokerageCounts counts = count_brokerage(cells, group, k, weighted);
        EXPECT_EQ(rows_of(counts.scores), rows_of(expected.scores)) << weighted;
        for (int b = 1; b <= n; ++b) EXPECT_EQ(rows_of(counts.groups.level(b)), rows_of(expected.groups.level(b)));
    }
}

class BrokerageRolesCommand : public CommandTest {
protected:
    BrokerageRolesCommand() {
        // Groups 10 = {1, 2}, 20 = {3, 4}, 30 = {5}. 2 passes 1's tie, of value 2, on to 4; 3 passes 1's on to 4
        // and 5.
        tsmat flows = network(5, {{1, 2}, {2, 4}, {1, 3}, {3, 5}, {3, 4}}, Ties::directed);
        flows(1, 2) = 2;
        write_dataset("flows", flows);
        write_dataset("teams", {{10}, {10}, {20}, {20}, {30}});
    }

    Transcript count(const std::string& lines) {
        return play("command Brokerage1Click\nset InputFn = flows\nset PartF = teams col 1\n" + lines + "\nok");
    }
};

TEST_F(BrokerageRolesCommand, CountsRolesAndScalesThemByTheGroupSizes) {
    const Transcript t = count("");
    EXPECT_THAT(t.log(), ContainsRegex("Number of classes: 3(.|\n)*Liaison:  B-->A-->C(.|\n)*"
                                       "Node 3 \\(group 20\\)(.|\n)*relative to expected values saved"));
    EXPECT_TRUE(has_cells(
        read_dataset("brokerage"),
        {{0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 1}, {0, 1, 0, 0, 1, 2}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}));
    // Of the 60 ordered triples, 12 are gatekeeping and 24 liaison: 3 is expected at 0.4 and 0.8.
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("relativebrokerage"))[2]}), {{0, 2.5, 0, 0, 1.25, 1}}));
}

TEST_F(BrokerageRolesCommand, WeightedSharesGoToEveryBrokerOfAPair) {
    // 2 and 3 both broker from 1 to 4, whatever the value of 1's tie to 2.
    const Transcript t = count("set methodf = w");
    // The flows of half a pair show in the group tables too.
    EXPECT_THAT(t.log(), ContainsRegex("Node 3 \\(group 20\\)\n(.|\n)*1 10 +0.000 +0.500 +1.000"));
    EXPECT_TRUE(has_cells(
        read_dataset("brokerage"),
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0.5, 0, 0, 0.5}, {0, 0.5, 0, 0, 1, 1.5}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(play("command Brokerage1Click\nget methodf").values.at(0), "WEIGHTED");
}

TEST_F(BrokerageRolesCommand, ClassicalTestsTakeTheDensityOfTies) {
    count("set methodf = Unweighted\nset Vornema = on");
    // Five ties of twenty pairs, whatever their values.
    const double d = 0.25, p = d * d * (1 - d), q = std::pow(d * (1 - d), 3);
    const double expected = p * 4 * 3, variance = expected * (1 - p) + 2 * 4 * 3 * 2 * q;
    const tsmat t = read_dataset("Vornema");
    EXPECT_NEAR(t(3, 6), (2 - expected) / std::sqrt(variance), 1e-5);
    // A group of two has no coordinators to expect.
    EXPECT_TRUE(is_missing(t(2, 1)));
    EXPECT_EQ(read_dataset("Vornema", 2).mdvn[2], "P-Values");
}

TEST_F(BrokerageRolesCommand, RefusesAPartitionOfAnotherLength) {
    write_dataset("short", {{1}, {2}});
    const Transcript t = count("set PartF = short");
    EXPECT_THAT(t.messages, ElementsAre("The number of elements in short does not match the number in flows."));
    EXPECT_THAT(t.logs, IsEmpty());
}

TEST_F(BrokerageRolesCommand, TheNewerFormComputesNothing) {
    const Transcript t = play([] { ShowGouldFernandez(); },
                              "get OutputValues\nset OutputValues = Standard errors\nset InputNetFn = flows\n"
                              "set InputAttrFn = teams\nok");
    EXPECT_EQ(t.values.at(0), "Frequencies");
    EXPECT_THAT(t.logs, IsEmpty());
}

}  // namespace
}  // namespace kovalt::test
