#include "numeric/linear/sparse_rows.h"

#include <cmath>
#include <random>

#include "core/marginals.h"
#include "core/matrix_tests.h"
#include "core/recode.h"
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

/// Equal values, or both not a number: what summing and comparing in the same order gives.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

testing::AssertionResult same_cells(const SparseRows& sparse, const tsmat& dense) {
    for (int i = 1; i <= dense.nr(); ++i) {
        for (int j = 1; j <= dense.nc(); ++j) {
            if (!same(sparse.cell(i, j), dense(i, j)))
                return testing::AssertionFailure()
                       << "cell " << i << ", " << j << ": " << sparse.cell(i, j) << " against " << dense(i, j);
        }
    }
    return testing::AssertionSuccess();
}

/// Small matrices of every awkward kind: one-way, negative, missing and not-a-number cells, pairs with a missing
/// partner, a diagonal, and symmetric ones that differ by a little, a missing pair or an infinity.
std::vector<tsmat> awkward_matrices() {
    std::mt19937 random(11);
    const float values[] = {1, -2.5f, 3, 0.25f, missing, std::numeric_limits<float>::quiet_NaN(), -1};
    std::vector<tsmat> matrices;
    for (const int n : {1, 2, 3, 7, 30}) {
        for (const bool symmetric : {false, true}) {
            tsmat m(n, n);
            for (int i = 1; i <= n; ++i) {
                for (int j = symmetric ? i : 1; j <= n; ++j) {
                    m(i, j) = random() % 3 == 0 ? values[random() % 7] : 0;
                    if (symmetric) m(j, i) = m(i, j);
                }
            }
            matrices.push_back(m);
            if (!symmetric || n < 3) continue;
            // Still symmetric within the tolerance, whereas a not-a-number pair or an infinite one is not.
            m(1, 2) = 0.5f;
            m(2, 1) = 0.50005f;
            matrices.push_back(m);
            for (const float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
                tsmat pair = m;
                pair(3, 1) = pair(1, 3) = odd;
                matrices.push_back(pair);
            }
            // A tie above the diagonal alone, then below it alone.
            for (const auto& [i, j] : {std::pair{1, 3}, std::pair{3, 1}}) {
                tsmat one_way = m;
                one_way(i, j) = 2;
                one_way(j, i) = 0;
                matrices.push_back(one_way);
            }
        }
    }
    return matrices;
}

TEST(SparseRows, RecodesSymmetrizesAndSumsAsTheDenseMatrix) {
    int symmetric = 0;
    for (const tsmat& m : awkward_matrices()) {
        const SparseRows sparse(m);
        ASSERT_EQ(IsSymmetric(sparse), IsSymmetric(m)) << testing::PrintToString(rows_of(m));
        symmetric += IsSymmetric(m);
        for (const Diagonal diagonal : {Diagonal::included, Diagonal::excluded}) {
            const Marginals expected = getmarginals(m, diagonal), sums = getmarginals(sparse, diagonal);
            for (int i = 1; i <= m.nr(); ++i) {
                EXPECT_TRUE(same(sums.rows[i], expected.rows[i]) && same(sums.columns[i], expected.columns[i]))
                    << testing::PrintToString(rows_of(m));
            }
        }
        tsmat dense = m;
        SparseRows changed = sparse;
        symmetrize(dense);
        symmetrize(changed);
        EXPECT_TRUE(same_cells(changed, dense)) << "symmetrized " << testing::PrintToString(rows_of(m));
        dense = m;
        changed = sparse;
        dichotomize(dense);
        dichotomize(changed);
        EXPECT_TRUE(same_cells(changed, dense)) << "dichotomized " << testing::PrintToString(rows_of(m));
        EXPECT_EQ(changed.count(), SparseRows(dense).count());
    }
    EXPECT_GT(symmetric, 3);
}

}  // namespace
}  // namespace kovalt::test
