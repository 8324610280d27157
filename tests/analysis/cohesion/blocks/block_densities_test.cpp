#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class BlockDensitiesCommand : public CommandTest {
protected:
    Transcript run(const std::string& partition) {
        return play("command Density1Click\nset InputFn = net\nset RowP = " + partition + "\nok");
    }
};

// Groups {1, 2} and {3, 4} with codes 5 and 9: 1 - 2 tied, 3 - 4 not, and 2 - 3 at 2; a missing cell 1 -> 4.
const Rows two_groups{{0, 1, 0, NA}, {1, 0, 2, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}};

TEST_F(BlockDensitiesCommand, MeansAndSpreadsOfEachBlockWithThePreImage) {
    write_dataset("net", two_groups);
    const Transcript t = run("5 5 9 9");
    // Between the groups: 2 -> 3 at 2, three other cells at 0 and the missing one left out.
    const tsmat means = read_dataset("Density");
    EXPECT_EQ(texts_of(means.rdvn), (Texts{"5", "9"}));
    EXPECT_TRUE(has_cells(means, {{1, 2.0 / 3}, {0.5, 0}}));
    EXPECT_TRUE(has_cells(read_dataset("DensitySD"), {{0, std::sqrt(8.0 / 9)}, {std::sqrt(0.75), 0}}));
    EXPECT_TRUE(has_cells(read_dataset("DensityModel"),
                          {{0, 1, 2.0 / 3, NA}, {1, 0, 2.0 / 3, 2.0 / 3}, {0.5, 0.5, 0, 0}, {0.5, 0.5, 0, 0}}));
    EXPECT_THAT(t.log(), HasSubstr("Block Old Code       Members:\n"));
    EXPECT_THAT(t.log(), HasSubstr("    2       9    3 4\n"));
}

TEST_F(BlockDensitiesCommand, OneBlockOrAPartitionOfTheWrongLength) {
    write_dataset("net", two_groups);
    const Transcript t = run("");
    // Eleven present cells off the diagonal, of which 1, 1, 2 and 2 are ties: a mean of 6/11.
    EXPECT_THAT(t.log(), HasSubstr("Density (matrix average) = 0.5455"));
    EXPECT_THAT(play("command Density1Click\nset InputFn = net\nset RowP = 1 2\nok\ncancel").messages,
                ElementsAre("ERROR: Row partition refers to 2 nodes but the data matrix has 4."));
}

}  // namespace
}  // namespace kovalt::test
