#include "core/older_vectors.h"
#include "core/vector_edits.h"
#include "dataset/older_matrix.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

// The generations share their storage, so a conversion is an assignment: the count goes across, never the capacity.
TEST(Generations, ConvertTheirValuesAndNotTheirSpareRoom) {
    svector scores{1.4f, 2.5f};
    scores.allocate(5);
    lvector names{"a", "b", "c"};
    names.allocate(5);
    ASSERT_EQ(scores.getallocn(), 5);

    EXPECT_THAT(to_vector<int>(scores), ElementsAre(1, 2));
    const tstrvec labels = names;
    EXPECT_THAT(labels, ElementsAre("a", "b", "c"));
    tevec extended{7, missing};
    extended.allocate(4);
    const evector older = extended;
    EXPECT_THAT(older, ElementsAre(7, missing));

    smatrix small(4, 6, 1.0f);
    small.rdvn = {"r1", "r2", "r3", "r4"};
    small.title = "Older";
    tsmat roomy(10, 10, 9.0f);
    roomy = small;
    EXPECT_EQ(std::pair(roomy.nr(), roomy.nc()), std::pair(4, 6));
    EXPECT_EQ(roomy.rdvn, small.rdvn);
    EXPECT_EQ(roomy.title, "Older");
    EXPECT_TRUE(has_cells(roomy, Rows(4, std::vector<double>(6, 1))));
}

}  // namespace
}  // namespace kovalt::test
