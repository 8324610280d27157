#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class DensityByGroups : public CommandTest {
protected:
    DensityByGroups() {
        write_dataset("net", {{0, 1, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}}, {{"A", "B", "C", "D"}});
        // The same nodes in another order: A, B and C are group 1, D is group 2.
        write_dataset("groups", {{2, 5}, {1, 5}, {1, 6}, {1, 6}}, {{"D", "C", "B", "A"}});
    }

    Transcript densities(const std::string& sides) {
        return play("command newDensitybygroups1Click\nset InputFn = net\n" + sides + "\nok");
    }
};

TEST_F(DensityByGroups, MatchesNodesByLabelAndReportsEachBlock) {
    const Transcript t = densities("set RowFn = groups");
    EXPECT_THAT(t.log(), Not(HasSubstr("IMPORTANT")));
    EXPECT_THAT(t.log(), HasSubstr("Autocorrelation:    0.333\n"));
    EXPECT_THAT(t.log(), HasSubstr("Density of ties"));
    // Group 2 is D alone, whose block holds no cell without the diagonal.
    EXPECT_TRUE(has_cells(read_dataset("net-sum"), {{4, 1}, {1, NA}}));
    EXPECT_TRUE(has_cells(read_dataset("net-den"), {{4 / 6., 1 / 3.}, {1 / 3., NA}}));
    EXPECT_TRUE(has_cells(read_dataset("net-sd"), {{std::sqrt(2 / 9.), std::sqrt(2 / 9.)}, {std::sqrt(2 / 9.), NA}}));
    const tsmat within = read_dataset("net-grpden");
    EXPECT_THAT(within.cdvn, ElementsAre("Number", "Density"));
    EXPECT_THAT(within.rdvn, ElementsAre("1", "2"));
    EXPECT_TRUE(has_cells(within, {{4, 4 / 6.}, {NA, NA}}));

    densities("set RowFn = groups\nset Diagonal = on");
    EXPECT_TRUE(has_cells(read_dataset("net-sum"), {{4, 1}, {1, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("net-den"), {{4 / 9., 1 / 3.}, {1 / 3., 0}}));
}

TEST_F(DensityByGroups, KeywordsAreWholeWordsAndOneBlockIsThreeLines) {
    const Transcript t = densities("set RowFn = complete\nset ColFn = COMPLETE");
    EXPECT_THAT(t.log(), HasSubstr("One or both datasets are missing labels. Nodes matched by position."));
    EXPECT_THAT(t.log(), HasSubstr("Number of ties = 6.0000\nDensity of ties = 0.5000\nStandard deviation = 0.5000\n"));

    densities("set RowFn = identity\nset ColFn = Identity\nset Diagonal = on");
    EXPECT_TRUE(has_cells(read_dataset("net-den"), {{0, 1, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}}));
    EXPECT_THAT(read_dataset("net-den").rdvn, ElementsAre("A", "B", "C", "D"));

    // A dataset whose name begins with a keyword is read as a dataset.
    write_dataset("completed", {{1}, {1}, {2}, {2}}, {{"A", "B", "C", "D"}});
    densities("set RowFn = completed");
    EXPECT_TRUE(has_cells(read_dataset("net-sum"), {{2, 1}, {1, 2}}));
}

TEST_F(DensityByGroups, KeywordButtonsHideTheChooserAndValueLabelsNameTheGroups) {
    EXPECT_THAT(obstacle("command newDensitybygroups1Click\nclick SpeedButton2\nset RowDim = Row"),
                HasSubstr("hidden"));
    write_bytes("names.txt", "Core\nFringe\nExtra\n");
    densities("set RowFn = groups\nchoose names.txt\nclick Button2");
    // The same partition on both sides takes the labels for its columns too; a line too many names no group.
    EXPECT_THAT(read_dataset("net-den").rdvn, ElementsAre("Core", "Fringe"));
    EXPECT_THAT(read_dataset("net-den").cdvn, ElementsAre("Core", "Fringe"));
}

TEST_F(DensityByGroups, TwoColumnsOfOneDatasetAreDifferentPartitions) {
    densities("set RowFn = groups\nset ColFn = groups\nset ColLabels = C2");
    // Columns: A and B are 6, C and D are 5, so the blocks are rows {A, B, C}, {D} by columns {C, D}, {A, B}.
    EXPECT_TRUE(has_cells(read_dataset("net-sum"), {{2, 3}, {1, 0}}));
    EXPECT_FALSE(HeaderFileExists("net-grpden"));
}

TEST_F(DensityByGroups, RefusesAPartitionItCannotUse) {
    write_dataset("short", {{1}, {2}, {2}});
    const Transcript t = densities("set MatchBy = Position\nset RowFn = short");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: The row partition has 3 entries but the network has 4 rows."));
    EXPECT_THAT(densities("set RowFn = absent").messages, ElementsAre("Problems extracting partition absent"));
    EXPECT_FALSE(HeaderFileExists("net-den") || HeaderFileExists("net-sum"));
}

}  // namespace
}  // namespace kovalt::test
