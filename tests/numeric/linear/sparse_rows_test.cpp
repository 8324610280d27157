#include "numeric/linear/sparse_rows.h"

#include <random>

#include "core/transpose.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(SparseRows, CellsAndTransposeAgreeWithTheDenseMatrix) {
    std::mt19937 random(7);
    for (const int n : {1, 2, 9, 40}) {
        tsmat m(n, n);
        // Mostly zeros, with negative, missing and not-a-number cells among the rest.
        const float values[] = {1, -2.5f, 3, missing, std::numeric_limits<float>::quiet_NaN()};
        for (float& cell : m.cells()) cell = random() % 4 == 0 ? values[random() % 5] : 0;
        const SparseRows sparse(m), transposed = sparse.transposed(), expected(transposeof(m));
        ASSERT_EQ(transposed.n(), n);
        for (int i = 1; i <= n; ++i) {
            EXPECT_TRUE(std::ranges::equal(transposed.columns(i), expected.columns(i))) << n << ' ' << i;
            for (int j = 1; j <= n; ++j) {
                EXPECT_THAT(sparse.cell(i, j), testing::NanSensitiveFloatEq(m(i, j)));
                EXPECT_THAT(transposed.cell(j, i), testing::NanSensitiveFloatEq(m(i, j)));
            }
        }
    }
}

}  // namespace
}  // namespace kovalt::test
