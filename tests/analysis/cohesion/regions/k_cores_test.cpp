#include "analysis/cohesion/regions/k_cores.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(KCoreLevels, StoresOnlyLevelsThatSplitAndRelabelsThoseThatHold) {
    struct Case {
        const char* name;
        tsmat network;
        std::vector<int> coreness;
        Rows partitions;
        Texts levels;
    };
    const std::vector<Case> cases{
        // The triangle falls apart into five nodes at level 3, which stores nothing.
        {"triangle, pendant and isolate",
         network(5, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}),
         {2, 2, 2, 1, 0},
         {{1, 1, 1, 1, 2}, {1, 1, 1, 2, 3}},
         {"1", "2"}},
        // A 4-cycle: every node has degree 2, so the one component holds to level 2.
        {"cycle", network(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}), {2, 2, 2, 2}, {{1, 1, 1, 1}}, {"2"}},
        // Two triangles joined by the edge 3-4: the 2-core is one component, numbered by its lowest node.
        {"two triangles",
         network(6, {{1, 2}, {2, 3}, {1, 3}, {4, 5}, {5, 6}, {4, 6}, {3, 4}}),
         {2, 2, 2, 2, 2, 2},
         {{1, 1, 1, 1, 1, 1}},
         {"2"}},
        {"no ties", network(3, {}), {0, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KCoreLevels levels = k_core_levels(Graph(c.network));
        EXPECT_EQ(std::vector<int>(levels.coreness.begin(), levels.coreness.end()), c.coreness);
        EXPECT_EQ(rows_of(levels.partitions), c.partitions);
        EXPECT_EQ(texts_of(levels.partitions.rdvn), c.levels);
    }
}

class KCoresCommand : public CommandTest {
protected:
    Transcript run(const std::string& choices = {}) {
        return play("command KCore1Click\nset InputFn = net\n" + choices + "\nok");
    }
};

TEST_F(KCoresCommand, ARelationWithoutTiesLeavesTheOthersToBeAnalysed) {
    // Valued and one-way cells: 5 counts as 1 and the arc 4 -> 3 as an edge, with both warnings.
    const Rows valued{{0, 5, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}};
    write_stack("net", {rows_of(network(4, {})), valued}, {.rows = {"a", "b", "c", "d"}, .matrices = {"None", "Some"}});
    const Transcript t = run("set Output = cores");
    const tsmat coreness = read_dataset("K-Coreness");
    EXPECT_EQ(coreness.title, "Coreness values for each node");
    EXPECT_EQ(texts_of(coreness.cdvn), (Texts{"None", "Some"}));
    EXPECT_EQ(texts_of(coreness.rdvn), (Texts{"a", "b", "c", "d"}));
    EXPECT_TRUE(has_cells(coreness, {{0, 2}, {0, 2}, {0, 2}, {0, 1}}));
    EXPECT_EQ(read_stack("cores-Some"), (std::vector<Rows>{{{1, 1}, {1, 1}, {1, 1}, {1, 2}}}));
    EXPECT_FALSE(HeaderFileExists("cores-None"));
    EXPECT_THAT(t.log(), HasSubstr("Matrix Some in dataset net"));
    EXPECT_THAT(t.log(), HasSubstr("Warning: Matrix dichotomized by setting all values larger than 1 to 1"));
    EXPECT_THAT(t.log(), HasSubstr("Warning: Matrix symmetrized by setting Xij and Xji to Max(Xij,Xji)"));
    EXPECT_THAT(t.log(), HasSubstr("K-CORE PARTITIONING"));
    EXPECT_THAT(t.log(), HasSubstr("nClusters"));
}

TEST_F(KCoresCommand, ReadsRealsAsSixteenBitCellsOfTheOlderKind) {
    // A small positive real loads as 1, a negative one as 0 and 2.6 as 3, which is then dichotomized: the path 1-2-3,
    // of coreness 1 throughout, and not the triangle that -2 would close nor the pair that rounding 0.3 to 0 would
    // leave.
    const tdmat cells = matrix_of<tdmat>({{0, 0.3, -2}, {0.3, 0, 2.6}, {-2, 2.6, 0}});
    for (const datatype dt : {datatype::singledt, datatype::doubledt}) {
        SCOPED_TRACE(static_cast<int>(dt));
        save_dataset("net", cells, dt);
        const Transcript t = run();
        EXPECT_TRUE(has_cells(read_dataset("K-Coreness"), {{1}, {1}, {1}}));
        EXPECT_THAT(t.log(), HasSubstr("Warning: Matrix dichotomized by setting all values larger than 1 to 1"));
        EXPECT_THAT(t.log(), Not(HasSubstr("symmetrized")));
    }
}

TEST_F(KCoresCommand, TheDendrogramFollowsTheOrientation) {
    write_dataset("net", network(5, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}));
    EXPECT_THAT(run("set pOrientation = None").log(), HasSubstr("Textual dendrogram suppressed."));
    const std::string landscape = run("set pOrientation = Landscape").log();
    // The nodes sorted by their clusters, level by level: 1 2 3 4 5; the pendant leaves at level 2.
    EXPECT_THAT(landscape, HasSubstr("     1   XXXXXXX .\n     2   XXXXX . .\n"));
    EXPECT_EQ(read_stack("KCores"), (std::vector<Rows>{{{1, 1}, {1, 1}, {1, 1}, {1, 2}, {2, 3}}}));
    EXPECT_THAT(landscape, Not(HasSubstr("Matrix 1 in dataset")));
    EXPECT_THAT(landscape, Not(HasSubstr("Warning")));
}

TEST_F(KCoresCommand, ANonSquareMatrixIsRefused) {
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(run().messages, ElementsAre("ERROR: File net does not contain a square matrix."));
    EXPECT_FALSE(HeaderFileExists("K-Coreness"));
}

}  // namespace
}  // namespace kovalt::test
