/*
 * Plays the Girvan-Newman command on small networks and checks the partitions it saves and the log
 * it prints. The fixture supplies the whole script except the maximum number of clusters.
 * Successive runs in a test save under the same name, so a result has to be read before the next
 * run replaces it.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class GirvanNewmanCommand : public CommandTest {
protected:
    Transcript run(const std::string& most) {
        return play("command GirvanNewman1Click\nset InputFn = net\nset MaxClus = " + most + "\nok");
    }
};

// Edge 3 - 4 is the bridge: the 3 x 3 = 9 shortest paths between the triangles all cross it, so it
// has the highest betweenness and goes first.
const std::vector<std::pair<int, int>> bridged_triangles{{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}, {3, 4}};

TEST_F(GirvanNewmanCommand, SavesEachNewNumberOfClustersMostFirst) {
    write_dataset("net", network(6, bridged_triangles), {.rows = {"a", "b", "c", "d", "e", "f"}});
    // A maximum of 2 is met once the bridge is gone, so the triangles stay whole and C2 is the
    // only column.
    const Transcript two = run("2");
    tsmat partitions = read_dataset("net-gn");
    EXPECT_EQ(texts_of(partitions.cdvn), (Texts{"C2"}));
    EXPECT_EQ(rows_of(partitions), (Rows{{1}, {1}, {1}, {2}, {2}, {2}}));
    EXPECT_THAT(two.log(), HasSubstr("Maximum no. of clusters:                2"));

    // Then every triangle edge at once, as they tie: no column for 3, 4 or 5 clusters. An unreadable maximum is 5.
    const Transcript t = run("many");
    partitions = read_dataset("net-gn");
    EXPECT_EQ(partitions.title, "Girvan-Newman Partitions");
    // From 2 clusters, still below 5, the next removal lands on 6. The maximum ends the splitting
    // but does not hold back a partition that jumps past it.
    EXPECT_EQ(texts_of(partitions.cdvn), (Texts{"C6", "C2"}));
    EXPECT_EQ(texts_of(partitions.rdvn), (Texts{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(rows_of(partitions), (Rows{{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}}));
    EXPECT_THAT(t.log(), HasSubstr("Maximum no. of clusters:                5"));
    // A cluster of three is drawn five characters wide, three nodes and the two gaps between them;
    // a dot is a node on its own.
    EXPECT_THAT(t.log(), HasSubstr("   C6   . . . . . .\n   C2   XXXXX XXXXX\n"));
    EXPECT_THAT(t.log(), HasSubstr("Partitions saved as dataset net-gn"));
    EXPECT_THAT(t.log(), Not(HasSubstr("symmetrized")));
}

TEST_F(GirvanNewmanCommand, OneWayArcsAreEdgesAndANetworkWithoutThemIsItsNodesAlone) {
    write_dataset("net", {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
    const Transcript t = run("10");
    EXPECT_THAT(t.log(), HasSubstr("Data were symmetrized via the maximum method."));
    // The path 1 - 2 - 3: both edges carry two pairs each way, and go together.
    EXPECT_EQ(texts_of(read_dataset("net-gn").cdvn), (Texts{"C3"}));

    write_dataset("net", {{0, NA, 0}, {0, 0, 0}, {0, 0, 0}});
    run("10");
    const tsmat alone = read_dataset("net-gn");
    EXPECT_EQ(texts_of(alone.cdvn), (Texts{"C3"}));
    EXPECT_EQ(rows_of(alone), (Rows{{1}, {2}, {3}}));
}

TEST_F(GirvanNewmanCommand, ANonSquareMatrixIsRefused) {
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(run("10").log(), HasSubstr("ERROR: Matrix is not square."));
    EXPECT_FALSE(HeaderFileExists("net-gn"));
}

TEST_F(GirvanNewmanCommand, AFailedSaveIsReportedNotAnnounced) {
    write_dataset("net", network(6, bridged_triangles));
    const Transcript t =
        play("command GirvanNewman1Click\nset InputFn = net\nset OutputFn = no/such/folder/gn\nset MaxClus = 2\nok");
    EXPECT_EQ(t.messages.size(), 1u);
    EXPECT_THAT(t.log(), Not(HasSubstr("Partitions saved as dataset")));
}

}  // namespace
}  // namespace kovalt::test
