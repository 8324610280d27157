#include "graph/concor_split.h"

#include "dataset/dataset.h"
#include "storage/dataset_names.h"
#include "support/matrices.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

using ConcorComponents = Sandbox;

TEST_F(ConcorComponents, LinksJoinGroupsAndStayInTheScratchFolder) {
    // Correlations of rows never grow for these: each node keeps a group of its own.
    const tivec alone = ConcorSplitByComponents(matrix_of({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_THAT(std::vector<int>(alone.begin(), alone.end()), ElementsAre(1, 2, 3));
    EXPECT_FALSE(HeaderFileExists("equiv"));
    EXPECT_TRUE(HeaderFileExists(concor_links_dataset()));

    // Two pairs of half-alike rows, whose correlations with the others are alike: each pair is linked.
    const tivec camps =
        ConcorSplitByComponents(matrix_of({{1, 0, 1, 0, 1}, {1, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 1, 0, 1, 1}}));
    EXPECT_THAT(std::vector<int>(camps.begin(), camps.end()), ElementsAre(1, 1, 2, 2));
    const tsmat links = load_dataset(concor_links_dataset());
    EXPECT_EQ(links(1, 2), 1);
    EXPECT_EQ(links(1, 3), 0);
}

}  // namespace
}  // namespace kovalt::test
