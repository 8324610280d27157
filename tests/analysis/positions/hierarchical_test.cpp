/*
 * Plays the hierarchical clustering command and checks its partitions, ultrametric proximities,
 * cluster measures, dendrogram choices and failures. The main input is four points on a line,
 * small enough that each join level can be worked out by hand, and the fixture saves it before
 * every test. A run saves its results under default names and overwrites those of the run before;
 * a stack of matrices gets separate partition datasets with the matrix label appended. Tests that
 * look for the absence of a dataset therefore have to do so before a run that succeeds.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Four points on a line, at 0, 1, 3 and 7.
const Rows line_distances = {{0, 1, 3, 7}, {1, 0, 2, 6}, {3, 2, 0, 4}, {7, 6, 4, 0}};

class Hierarchical : public CommandTest {
protected:
    Hierarchical() { write_dataset("line", line_distances, {{"Ada", "Ben", "Cal", "Dee"}}); }

    // The input defaults to the points on a line, so most tests pass only options; another dataset
    // has to be written before the call.
    Transcript hierarchical(const std::string& options = "", const std::string& input = "line") {
        return play(fmt::format("command Hierarchical1Click\nset InputFn = {}\n{}\nok", input, options));
    }
};

TEST_F(Hierarchical, SingleLinkOfPointsOnALine) {
    const Transcript t = hierarchical("set WhichMethod = SINGLE_LINK (minimum distance)\nset ComputeUlt = Yes");
    EXPECT_THAT(t.log(), HasSubstr("Method:                                 SINGLE_LINK (minimum distance)\n"
                                   "Type of Data:                           Dissimilarities\n"));
    EXPECT_THAT(t.log(), Not(HasSubstr("WARNING")));
    EXPECT_THAT(t.log(), HasSubstr("Actor-by-Partition indicator matrix saved as dataset Part ("));
    EXPECT_THAT(t.log(), HasSubstr("Ultrametric proximities saved as dataset Ultrametric ("));
    EXPECT_THAT(t.windows, ElementsAre("Cluster Diagram"));

    // Ada and Ben join at 1, Cal at 2 and Dee at 4; clusters are numbered by their first member.
    const tsmat part = read_dataset("Part");
    // One column per join level and one row per node. After the join at 1 the clusters are {Ada,
    // Ben}, {Cal} and {Dee}, numbered 1, 1, 2, 3.
    EXPECT_TRUE(has_cells(part, {{1, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 2, 1}}));
    EXPECT_EQ(part.title, "Partition Indicator Matrix");
    EXPECT_EQ(texts_of(part.rdvn), (Texts{"Ada", "Ben", "Cal", "Dee"}));
    // Levels that are all whole numbers are labelled without decimals.
    EXPECT_EQ(texts_of(part.cdvn), (Texts{"1", "2", "4"}));

    const tsmat ultrametric = read_dataset("Ultrametric");
    // Each cell is the level at which the two nodes first share a cluster: Ada and Dee are 7 apart
    // in the input but meet at 4.
    EXPECT_TRUE(has_cells(ultrametric, {{0, 1, 2, 4}, {1, 0, 2, 4}, {2, 2, 0, 4}, {4, 4, 4, 0}}));
    EXPECT_EQ(ultrametric.title, "Ultrametric proximities");

    // All ordered pairs weigh 46, of which 2 lie within the clusters of the first level and 12 within the second.
    const tsmat metrics = read_dataset("ClusterMetrics");
    // There are three levels but two columns: the last one, with all nodes in one cluster, has no
    // measures.
    ASSERT_EQ(metrics.nc(), 2);
    EXPECT_EQ(texts_of(metrics.rdvn), (Texts{"Eta", "Q", "Q-prime", "E-I"}));
    // E-I is the weight between clusters less the weight within, over the total. The first level
    // gives (44 - 2) / 46 and the second (34 - 12) / 46.
    EXPECT_NEAR(metrics(4, 1), 42 / 46., 1e-6);
    EXPECT_NEAR(metrics(4, 2), 22 / 46., 1e-6);
    // Cluster sizes as shares of the four nodes, one column per level: 2, 1 and 1 nodes, then 3
    // and 1, then all 4. Rows beyond the number of clusters at a level are missing.
    EXPECT_TRUE(has_cells(read_dataset("CS"), {{0.5, 0.75, 1}, {0.25, 0.25, NA}, {0.25, NA, NA}}));
    EXPECT_TRUE(has_cells(read_dataset("hicluspermutation"), {{1}, {2}, {3}, {4}}));
}

TEST_F(Hierarchical, LevelLabelsAndTextualDendrograms) {
    // Weighted averages join at 1, 2.5 and 17/3, which take three decimals.
    const Transcript landscape = hierarchical("set DiagramType = None");
    EXPECT_THAT(landscape.log(), HasSubstr("Graphical dendrogram suppressed."));
    EXPECT_THAT(landscape.windows, IsEmpty());
    EXPECT_THAT(landscape.log(), HasSubstr("1.000"));
    EXPECT_THAT(landscape.log(), HasSubstr("5.667"));
    // Once one level is fractional, all of them take the same number of decimals, so the first is
    // 1.000 here.
    EXPECT_EQ(texts_of(read_dataset("Part").cdvn), (Texts{"1.000", "2.500", "5.667"}));

    EXPECT_THAT(hierarchical("set ptextdiagramtype = None").log(), HasSubstr("Textual dendrogram suppressed."));
    write_dataset("halves", {{0, 0.5, 3}, {0.5, 0, 3}, {3, 3, 0}});
    // The comma runs the command first and then reads the partition it saved. The joins are at 0.5
    // and 3, shown here with four decimals.
    EXPECT_EQ(texts_of((hierarchical("", "halves"), read_dataset("Part")).cdvn), (Texts{"0.5000", "3.0000"}));
}

TEST_F(Hierarchical, AsymmetricCellsAreAveragedAndAMissingMirrorGivesWayToTheCellPresent) {
    // Ada to Ben is 1 one way and 3 the other; Cal to Ada is missing, Ada to Cal is 3.
    write_dataset("uneven", {{0, 1, 3, 7}, {3, 0, 2, 6}, {NA, 2, 0, 4}, {7, 6, 4, 0}});
    // Complete link makes the treatment of each mirrored pair visible: the mean of 1 and 3 sets
    // the first join at 2, and the one known cell, 3, sets the second.
    const Transcript t =
        hierarchical("set WhichMethod = COMPLETE_LINK (maximum distance)\nset ComputeUlt = Yes", "uneven");
    EXPECT_THAT(t.log(), HasSubstr("WARNING: Data not symmetric, so they have been symmetrized by averaging Xij and "
                                   "Xji.\n"));
    // Ada and Ben join at 2, Cal at max(3, 2) and Dee at 7.
    EXPECT_TRUE(has_cells(read_dataset("Ultrametric"), {{0, 2, 3, 7}, {2, 0, 3, 7}, {3, 3, 0, 7}, {7, 7, 7, 0}}));
}

TEST_F(Hierarchical, SimilaritiesByModularity) {
    // Two pairs tied within: the modularity merges join each pair, then both.
    write_dataset("pairs", {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}});
    hierarchical("set Similarities = Similarities\nset WhichMethod = Newman community detection algorithm", "pairs");
    const tsmat part = read_dataset("Part");
    // The column before the last is read below, so at least two must exist.
    ASSERT_GE(part.nc(), 2);
    // The last column has everyone in one cluster; the one before it must still keep the two pairs
    // apart.
    EXPECT_EQ(part(1, part.nc() - 1), part(2, part.nc() - 1));
    EXPECT_NE(part(1, part.nc() - 1), part(3, part.nc() - 1));
}

TEST_F(Hierarchical, EachMatrixOfAStackHasItsOwnDatasets) {
    // In the second matrix nodes 1 and 3, and 2 and 4, are 1 apart and all other pairs 5, so its
    // clusters cut across the order of the rows.
    write_stack("two", {line_distances, {{0, 5, 1, 5}, {5, 0, 5, 1}, {1, 5, 0, 5}, {5, 1, 5, 0}}},
                {.matrices = {"Work", "Play"}});
    const Transcript t = hierarchical("set ComputeUlt = Yes", "two");
    EXPECT_THAT(t.windows, IsEmpty());
    EXPECT_THAT(t.log(), HasSubstr("Graphical dendrogram suppressed."));
    EXPECT_THAT(t.log(), HasSubstr("Actor-by-Partition indicator matrices saved as files prefixed by Part ("));
    for (const std::string name : {"Part-Work", "Part-Play", "ClusterMetrics-Work", "CS-Play"}) {
        EXPECT_TRUE(HeaderFileExists(name)) << name;
    }
    // Both pairs join at 1 and share a single column, which leaves two levels for three joins.
    EXPECT_TRUE(has_cells(read_dataset("Part-Play"), {{1, 1}, {2, 1}, {1, 1}, {2, 1}}));
    const tsmat permutation = read_dataset("hicluspermutation");
    EXPECT_EQ(texts_of(permutation.cdvn), (Texts{"Work", "Play"}));
    // One column per matrix: the order for Play is 1, 3, 2, 4, which puts the members of each
    // cluster side by side.
    EXPECT_TRUE(has_cells(permutation, {{1, 1}, {2, 3}, {3, 2}, {4, 4}}));
    // The ultrametric proximities stay together in one dataset of two matrices, unlike the
    // partitions.
    EXPECT_EQ(read_dataset("Ultrametric", 2).nm(), 2);
    EXPECT_TRUE(has_cells(read_dataset("Ultrametric", 2), {{0, 5, 1, 5}, {5, 0, 5, 1}, {1, 5, 0, 5}, {5, 1, 5, 0}}));
}

TEST_F(Hierarchical, DialogFollowsItsFields) {
    write_dataset("large", tsmat(76, 76));
    // Choosing an input of 76 nodes sets the diagram to None by itself, and the output name
    // follows the ComputeUlt field both ways. The script cancels, so no clustering is run.
    const Transcript t = play(
        "command Hierarchical1Click\nset InputFn = large\nget DiagramType\nset ComputeUlt = Yes\nget OutputUlt\n"
        "set ComputeUlt = No\nget OutputUlt\ncancel");
    EXPECT_THAT(t.values, ElementsAre("None", "Ultrametric.##h", "None"));
}

TEST_F(Hierarchical, FailuresSaveNothing) {
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    const std::pair<std::string, std::string> cases[] = {
        {"wide", "ERROR: Data matrix must be square."},
        {"absent", "absent"},
    };
    for (const auto& [input, message] : cases) {
        const Transcript t = hierarchical("", input);
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message)));
        EXPECT_THAT(t.logs, IsEmpty());
        // This has to be checked before the run below, which does save a partition.
        EXPECT_FALSE(HeaderFileExists("Part"));
    }
    // A text that is no answer is warned about and read as No; the run goes on.
    const Transcript t = hierarchical("set ComputeUlt = perhaps");
    EXPECT_THAT(t.messages, ElementsAre("Warning: perhaps is not a boolean. Default selected."));
    EXPECT_TRUE(HeaderFileExists("Part"));
    EXPECT_FALSE(HeaderFileExists("Ultrametric"));
}

TEST_F(Hierarchical, ALoneNodeHasItsOneLevel) {
    write_dataset("lone", {{0}});
    const Transcript t = hierarchical("set DiagramType = None", "lone");
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_EQ(read_dataset("Part").nc(), 1);
    // The only level has everyone in one cluster, and such a level gets no measures, so the
    // dataset is saved without columns.
    EXPECT_EQ(read_dataset("ClusterMetrics").nc(), 0);
}

}  // namespace
}  // namespace kovalt::test
