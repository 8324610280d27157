#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/minimum_cuts.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using testing::Not;

using FlowBetweennessDialog = CommandTest;

const std::string run_on_net = "command FlowBetweenness1Click\nset InputFn = net\nok";

/// The present and the older scores, from the smallest cuts with and without each node.
std::pair<Rows, Rows> scores_by_cuts(const timat& m) {
    const int n = m.nr();
    Rows present, older;
    for (int node = 1; node <= n; ++node) {
        double shares = 0, lost = 0, total = 0;
        for (int source = 1; source <= n; ++source) {
            for (int sink = 1; sink <= n; ++sink) {
                if (source == sink || source == node || sink == node) continue;
                const double flow = smallest_cut(m, source, sink), loss = flow - smallest_cut(m, source, sink, node);
                total += flow, lost += loss, shares += flow > 0 ? loss / flow : 0;
            }
        }
        present.push_back({shares, 100 * shares / ((n - 1) * (n - 2))});
        older.push_back({lost, total > 0 ? 100 * lost / total : NA});
    }
    return {present, older};
}

TEST_F(FlowBetweennessDialog, AgreesWithTheSmallestCuts) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const timat capacities = random_capacities(seed % 2 ? Ties::directed : Ties::undirected, seed);
        write_dataset("net", capacities);
        play(run_on_net);
        const auto [present, older] = scores_by_cuts(capacities);
        EXPECT_TRUE(has_cells(read_dataset("FlowBetweenness"), present)) << seed;
        EXPECT_TRUE(has_cells(read_dataset("old-FlowBetweenness"), older)) << seed;
    }
}

TEST_F(FlowBetweennessDialog, NoCapacityIsTooLargeOrTooSmall) {
    write_dataset("net", {{0, 3e9, 1e9}, {0, 0, 3e9}, {0.4, 0, 0}});
    play(run_on_net);
    EXPECT_TRUE(has_cells(read_dataset("FlowBetweenness"), {{1, 50}, {0.75, 37.5}, {1, 50}}));
}

TEST_F(FlowBetweennessDialog, ReportsTotalsAndCentralizationAndProposesItsInputNextTime) {
    write_dataset("net", network(5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}));
    const Transcript t = play(run_on_net);
    EXPECT_THAT(t.log(), HasSubstr("\n 1.20000000000000E+0001\n"));
    EXPECT_THAT(t.log(), HasSubstr("Network Centralization Index = 100.000%"));
    EXPECT_EQ(play("command FlowBetweenness1Click\nget InputFn").values, Texts{"net"});

    write_dataset("net", network(2, {{1, 2}}));
    EXPECT_THAT(play(run_on_net).log(), Not(HasSubstr("Centralization")));
    EXPECT_TRUE(has_cells(read_dataset("FlowBetweenness"), {{0, NA}, {0, NA}}));
}

}  // namespace
}  // namespace kovalt::test
