/*
 * Exercises dense matrices and stacks: what survives a resize, which sizes and cells are refused
 * with an Error, and how a build with KOVALT_CHECKED dies on a stray index.
 */
#include "core/matrix.h"

#include "core/matrix3.h"
#include "platform/error.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(Matrix, ResizingKeepsTheCellsThatFit) {
    tsmat m = matrix_of({{1, 2}, {3, 4}});
    m.reallocsize(3, 3);
    EXPECT_TRUE(has_cells(m, {{1, 2, 0}, {3, 4, 0}, {0, 0, 0}}));
    m.reallocsize(2, 1);
    EXPECT_TRUE(has_cells(m, {{1}, {3}}));
}

TEST(Matrix, AStackTooLargeToHoldIsRefusedBeforeItIsAllocated) {
    EXPECT_THROW(tsmat3(5000, 5000, 5000), Error);
    tsmat3 m(2, 2, 2, 1);
    // A refused resize must change nothing, so the stack still has its two matrices and its cells.
    EXPECT_THROW(m.reallocsize(2000, 2000, 1000), Error);
    EXPECT_EQ(m.nm(), 2);
    EXPECT_EQ(m(2, 2, 2), 1);
}

TEST(Matrix, ACellThatDoesNotExistIsAnError) {
    tsmat m(2, 2);
    EXPECT_THROW(m.fget(3, 1), Error);
    EXPECT_THROW(m.fput(1, 0, 1), Error);
    // Cell (1, 1) was readable before setdim and lies within the new dimensions, yet fget refuses
    // it.
    m.setdim(5, 5, 1);
    EXPECT_THROW(m.fget(1, 1), Error);
}

#ifdef KOVALT_CHECKED
TEST(MatrixDeathTest, ACheckedBuildStopsAtAStrayIndex) {
    tsmat m(2, 3);
    EXPECT_DEATH(m(3, 1) = 1, "outside 1..2");
    EXPECT_DEATH(m(1, 4) = 1, "outside 1..3");
    tivec v{1, 2};
    EXPECT_DEATH(v[0] = 1, "outside 1..2");
    EXPECT_DEATH(v[3] = 1, "outside 1..2");
}
#endif

}  // namespace
}  // namespace kovalt::test
