/*
 * Checks the commands that count walks and list paths, and calls the path tracer directly once.
 * Walk tests share a script prefix that opens the dialog on net; they add a maximum length or a
 * stopping criterion and compare the summed matrices. The path test plays a series of choices on
 * one small network and looks for pieces of the report. Several tests also follow what the dialog
 * keeps after a run, a mistake or a stop.
 */
#include "analysis/centrality/paths/trace_paths.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using WalksAndPaths = CommandTest;

// It ends in a line break, so that further settings or ok can be appended directly.
const std::string walks_of_net = "command Walks1Click\nset InputFn = net\n";

TEST_F(WalksAndPaths, TotalsStartAtLengthTwo) {
    // The one walk of length 2 is 1 -> 2 -> 3, of value 2 x 3; there is none of length 3. The ties are printed but
    // not added, so a maximum length of 1 totals nothing.
    write_dataset("net", {{0, 2, NA}, {0, 0, 3}, {0, 0, 0}});
    const Transcript t = play(walks_of_net + "ok");
    EXPECT_TRUE(has_cells(read_dataset("NumWalks"), {{0, 0, 6}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_THAT(t.log(), HasSubstr("Largest change in marginal proportions: 1.00000\n"));
    EXPECT_THAT(t.log(), HasSubstr("Matrix total is zero."));

    const Transcript one = play(walks_of_net + "set MaxLen = 1\nok");
    EXPECT_THAT(one.log(), HasSubstr("# of walks of length 1"));
    EXPECT_THAT(one.log(), Not(HasSubstr("# of walks of length 2")));
    EXPECT_TRUE(has_cells(read_dataset("NumWalks"), {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(WalksAndPaths, ConvergenceShortensTheNextRunButNotTheNextMatrix) {
    write_stack("net", {{{0, 1}, {1, 0}}, {{0, 2}, {1, 0}}});
    play(walks_of_net + "set MaxLen = 4\nset StopCrit = 0.01\nok");
    // Squares and cubes of the first matrix have the same marginal proportions, so it stops at
    // length 3 with A^2 + A^3. The second goes on to length 4: 2 + 4 = 6 on the diagonal, and the
    // cube gives 4 and 2 beside it.
    EXPECT_THAT(read_stack("NumWalks"), ElementsAre(Rows{{1, 1}, {1, 1}}, Rows{{6, 4}, {2, 6}}));
    // The 3 is the length at which the first matrix settled, and replaces the 4 that was entered.
    EXPECT_THAT(play("command Walks1Click\nget MaxLen\nget StopCrit\nget InputFn").values,
                ElementsAre("3", "0.0100000", ""));
}

TEST_F(WalksAndPaths, CountsBeyondTheSingleRangeAreMissing) {
    // A loop of 1E30 has walks of 1E60 from length 2 on, and one of -1E30 walks of either sign, which would meet as
    // not-a-number. A loop of 1E13 leaves the range at length 3, and one of 1E5 stays within it.
    const std::pair<std::string, double> cases[] = {{"1e30", NA}, {"-1e30", NA}, {"1e13", NA}, {"1e5", 1e10 + 1e15}};
    for (const auto& [tie, total] : cases) {
        SCOPED_TRACE(tie);
        write_dataset("net", {{std::stod(tie)}});
        const Transcript t = play(walks_of_net + "set MaxLen = 3\nok");
        // The tolerance of 1e9 leaves room for single precision, whose steps near 1e15 are about
        // 6.7e7, yet is small enough to notice if the 1e10 from length 2 were left out.
        EXPECT_TRUE(has_cells(read_dataset("NumWalks"), {{total}}, 1e9));
        EXPECT_THAT(t.log(), Not(HasSubstr("INF")));
        EXPECT_THAT(t.log(), Not(HasSubstr("NAN")));
    }
}

TEST_F(WalksAndPaths, NothingIsSavedAfterAMistypedLengthOrStop) {
    write_dataset("net", network(2, {{1, 2}}));
    EXPECT_THAT(play(walks_of_net + "set MaxLen = x\nok").messages, ElementsAre("Not a valid small integer: x"));
    // The stop is requested before the run begins. The dialog then returns with its input, and
    // neither a log nor a dataset appears.
    press_stop();
    const Transcript t = play(walks_of_net + "set MaxLen = 5\nok\nget InputFn");
    EXPECT_THAT(t.values, ElementsAre("net"));
    EXPECT_THAT(t.logs, IsEmpty());
    EXPECT_FALSE(HeaderFileExists("NumWalks"));
}

TEST_F(WalksAndPaths, TracedPathsNeverRevisitANode) {
    write_dataset("net", network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {2, 4}}), {{"a", "b", "c", "d", "e"}});
    // The network is the ring a-b-c-d with the chord b-d, and e is isolated. With no cutoff
    // entered, the geodesic distance serves: 2 to c, 0 from a to itself, -1 for the unreachable e.
    // A cutoff of 2.2 is cut to 2. An unreadable one becomes 0, which here means no limit: a-b-c,
    // a-d-c, a-b-d-c and a-d-b-c make 4.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"set ToNode = c",
         "cutoff: 2\n\n2 paths found.\n\nSelected Paths from a to c\n\n  1: a -> b -> c\n  2: a -> d -> c\n"},
        {"set ToNode = a", "cutoff: 0\n\n1 paths found.\n"},
        {"set ToNode = e", "cutoff: -1\n\n0 paths found.\n\nNo paths found.\n"},
        {"set ToNode = b\nset pCutoff = 2.2", "cutoff: 2\n\n2 paths found.\n"},
        {"set ToNode = b\nset pCutoff = 1e30", "\n3 paths found.\n"},
        {"set ToNode = c\nset pCutoff = x", "cutoff: 0\n\n4 paths found.\n"},
        {"set PathType = #0", "Type of paths: Strength >= x\n"},
    };
    for (const auto& [choices, report] : cases)
        EXPECT_THAT(play("command Paths1Click\nset InputFn = net\n" + choices + "\nclick BitBtn1").log(),
                    HasSubstr(report));
}

TEST(TracePaths, DoesNotWanderThroughACliqueThatLeadsNowhere) {
    tsmat m(30, 30, 1);
    // After this loop only node 1 has a tie to node 30, while nodes 1 to 29 stay fully connected.
    // A search that tried each simple path among them would not finish, so the test also depends
    // on dead ends being pruned.
    for (int node = 2; node <= 30; ++node) m(node, 30) = 0;
    EXPECT_EQ(TracePathsUpTo(Graph(m), 1, 30, 0).nr(), 1);
}

}  // namespace
}  // namespace kovalt::test
