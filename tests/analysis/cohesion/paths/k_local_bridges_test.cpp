/*
 * Checks how far apart the two ends of a tie are once that tie is taken away, along with the node
 * statistics drawn from these extents. The tests play the command with one choice for pairs that
 * are not adjacent and one for ties whose removal disconnects the ends, then read the saved
 * extents, the statistics and the log.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class KLocalBridgesCommand : public CommandTest {
protected:
    Transcript run(const std::string& fill, const std::string& disconnected) {
        return play("command klocalbridges1Click\nset InputFn = net\nset nonadjacentpairs = " + fill +
                    "\nset disconnectedpairs = " + disconnected + "\nok");
    }
};

TEST_F(KLocalBridgesCommand, TriangleTiesHaveExtentTwoAndTheBridgeTakesTheStandIn) {
    // Triangle 1-2-3 and the bridge 3-4; the missing cell 4 -> 1 is no tie.
    Rows cells = rows_of(network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}));
    // Indices count from 0 here, so this is the cell 4 -> 1; the matrix read back below counts
    // from 1.
    cells[3][0] = NA;
    write_dataset("net", cells);
    struct Case {
        std::string fill, disconnected;
        double one_to_two, one_to_four, bridge;
    };
    // Without 1 - 2 the way through 3 has length 2. Without 3 - 4 there is none, so the bridge
    // takes N = 4, or the largest distance 2 plus 1 = 3. Nodes 1 and 4 are not adjacent and show
    // the fill, which is 2 as a geodesic distance.
    const std::vector<Case> cases{
        {"Zeros", "Max possible distance (N)", 2, 0, 4},
        {"Zeros", "Max observed distance +1", 2, 0, 3},
        {"Zeros", "Missing value", 2, 0, NA},
        // The largest distance is taken over the distances alone, not over the missing fill.
        {"Missing values", "Max observed distance +1", 2, NA, 3},
        {"Geodesic Distance", "Max possible distance (N)", 2, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill + ", " + c.disconnected);
        const Transcript t = run(c.fill, c.disconnected);
        const tsmat extents = read_dataset("net-kloc");
        EXPECT_EQ(extents.title, "K-Local Bridge Distances");
        EXPECT_TRUE(has_cells(matrix_of({{extents(1, 2), extents(1, 4), extents(3, 4), extents(4, 3)}}),
                              {{c.one_to_two, c.one_to_four, c.bridge, c.bridge}}));
        // Four lines, each counted in both directions.
        EXPECT_THAT(t.log(), HasSubstr("Number of ties: 8"));
        EXPECT_THAT(t.log(), HasSubstr("Bridging extents saved as dataset net-kloc"));
    }
}

TEST_F(KLocalBridgesCommand, NodeStatisticsLeaveOutZerosAndTheDiagonal) {
    write_dataset("net", network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}));
    const Transcript t = run("Zeros", "Max possible distance (N)");
    const tsmat statistics = read_dataset("net-klocStats");
    ASSERT_EQ(statistics.nc(), 17);
    EXPECT_EQ(statistics.cdvn[2], "Average");
    // Node 3: extents 2, 2 and 4; node 4: 4 alone.
    EXPECT_TRUE(has_cells(matrix_of({{statistics(3, 2), statistics(3, 10), statistics(4, 2), statistics(4, 10)}}),
                          {{8.0 / 3, 3, 4, 1}}));
    EXPECT_THAT(t.log(), HasSubstr("Node-level stats saved as dataset net-klocStats"));

    // With two relations no node statistics are reported. The log is checked, as the statistics
    // dataset of the run above may still exist.
    write_stack("net", {rows_of(network(3, {{1, 2}})), rows_of(network(3, {{1, 2}}))});
    const Transcript two = run("Zeros", "Max possible distance (N)");
    EXPECT_THAT(two.log(), Not(HasSubstr("Node-level stats")));
    EXPECT_EQ(read_dataset("net-kloc").nm(), 2);
}

}  // namespace
}  // namespace kovalt::test
