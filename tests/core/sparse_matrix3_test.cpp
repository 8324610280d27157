/*
 * Checks that a sparse stack creates cells only for real values, yet keeps a cell once it exists.
 */
#include "core/sparse_matrix3.h"

#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(SparseStack, StoresOnlyRealValuesButOverwritesWithAny) {
    tsparsemat3 m(1, 4, 2);
    for (const float nothing : {0.0f, -5e-7f, missing_as<float>}) m.setvalue(2, 1, 1, nothing);
    EXPECT_EQ(m.getcount(2, 1), 0);

    for (const int j : {4, 2, 3}) m.setvalue(2, 1, j, -2);
    // Overwriting with 0 or missing keeps the cell, so places still follow the order of insertion,
    // 4, 2, 3; removing 2 moves 3 up to place 2.
    m.setvalue(2, 1, 4, 0);
    m.setvalue(2, 1, 3, NA);
    m.removecell(2, 1, 1);
    m.removecell(2, 1, 2);
    EXPECT_EQ(m.findcellpos(2, 1, 4), 1);
    EXPECT_EQ(m.findcellpos(2, 1, 3), 2);
    EXPECT_TRUE(is_missing(m.getvalue(2, 1, 3)));

    m.setvalue(1, 1, 2, 7);
    EXPECT_TRUE(has_cells(m, {{0, 7, 0, 0}}));
    EXPECT_THROW(m.setvalue(3, 1, 1, 1), Error);
}

}  // namespace
}  // namespace kovalt::test
