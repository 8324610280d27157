/*
 * Tests matrix inversion by LU decomposition in single and extended precision, and by Gauss-Jordan
 * elimination. Inverses are checked by multiplying back or against hand-worked cells, and
 * determinants, messages and status codes against fixed values. PublishedLu is a second, plain
 * implementation of the decomposition; expect_published_factors compares its pivots, row exchanges
 * and factors with those of LuDecompose, because a merely valid factorization with other exchanges
 * would not be enough.
 */
#include "numeric/linear/inversion.h"

#include "core/submatrix.h"
#include "numeric/linear/products.h"
#include "platform/error.h"
#include "support/algebra.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using LuInversion = Sandbox;

TEST_F(LuInversion, InvertsInBothPrecisions) {
    const tsmat a = random_matrix(12, 12, 7);
    for (const Inversion& result : {LuInvert(a), LuInvertExtended(a)})
        EXPECT_TRUE(has_cells(MatrixProduct(a, result.inverse.value()), identity_rows(12), 1e-4));
    // By the first row: 1 (50 - 48) - 2 (40 - 42) + 3 (32 - 35) = -3.
    EXPECT_NEAR(LuInvertExtended(matrix_of({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}})).determinant, -3, 1e-12);
}

TEST_F(LuInversion, ReportsRowExchanges) {
    std::vector<std::string> lines;
    const auto memo = [&](const std::string& line) { lines.push_back(line); };
    // One row exchange turns the sign, and both pivots are 1.
    EXPECT_EQ(LuInvert(matrix_of({{0, 1}, {1, 0}}), memo).determinant, -1);
    EXPECT_THAT(lines, ElementsAre("Beginning LU decomposition.", "Finished decomposition. -1"));
    // Candidates are weighed against the largest cell of their row: 2/2 and 4/4 tie, and the later
    // row wins.
    EXPECT_EQ(LuDecompose(matrix_of({{2, 1}, {4, 3}}))->indx[1], 2) << "the last of equal candidates";
}

TEST_F(LuInversion, SingularityDoesNotDependOnScale) {
    // The determinant is only 1e-16, yet every pivot is as large as its row allows, so a test on
    // the determinant would wrongly refuse this matrix.
    EXPECT_TRUE(LuInvert(diagonal_matrix(tevec(16, 0.1))).inverse);
    const tsmat large = matrix_of({{1e5, 2e5, 3e5}, {4e5, 5e5, 6e5}, {7e5, 8e5, 9e5}});
    EXPECT_FALSE(LuInvert(large).inverse);
    EXPECT_FALSE(LuInvertExtended(large).inverse);
    // Elimination leaves a second pivot of about 5e-7 beside cells of 1. That is below the
    // single-precision limit of 1e-6 and well above the extended one of 1e-12.
    const tsmat nearly = matrix_of({{1, 1}, {1, 1 + 5e-7}});
    EXPECT_FALSE(LuInvert(nearly).inverse);
    EXPECT_TRUE(LuInvertExtended(nearly).inverse);
    const Inversion singular = LuInvert(matrix_of({{1, 2}, {2, 4}}));
    // The scaled candidates 1/2 and 2/4 tie, so the rows are exchanged and the sign is -1. The
    // pivots are 2 and 0, the latter replaced by 1e-20, which gives -2e-20.
    EXPECT_NEAR(singular.determinant, -2e-20, 1e-25);
    EXPECT_EQ(singular.status, InversionStatus::singular);
    EXPECT_EQ(LuInvert(diagonal_matrix({2, 4})).status, InversionStatus::inverted);
    // Singularity is reported through the result alone; a zero row, below, also raises a message.
    EXPECT_THAT(seen.messages, ElementsAre());

    const Inversion zero_row = LuInvert(matrix_of({{2, 0}, {0, 0}}));
    EXPECT_FALSE(zero_row.inverse);
    EXPECT_EQ(zero_row.status, InversionStatus::zero_row);
    EXPECT_THAT(seen.messages, ElementsAre("LUD error"));
}

/// The compact LU decomposition as published, in the precision of the cells, with the relative test of each pivot.
template <class T>
struct PublishedLu {
    // Rows, columns and indx count from 1 as in the matrix classes, so index 0 is allocated but
    // unused.
    std::vector<std::vector<T>> a;
    std::vector<int> indx;
    double d = 1;
    bool singular = false;

    explicit PublishedLu(const tsmat& m) : a(m.nr() + 1, std::vector<T>(m.nr() + 1)), indx(m.nr() + 1) {
        const int n = m.nr();
        const double least = std::same_as<T, float> ? 1e-6 : 1e-12;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) a[i][j] = m(i, j);
        std::vector<double> vv(n + 1);
        for (int i = 1; i <= n; ++i) {
            double big = 0;
            for (int j = 1; j <= n; ++j) big = std::max(big, std::abs(double{a[i][j]}));
            // The scale of a row is the reciprocal of its largest cell. A row of zeros has none,
            // so callers must keep such matrices out.
            vv[i] = 1 / big;
        }
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i < j; ++i) {
                // The products add up in double and are rounded to T once per cell. Accumulating
                // in T would give other last digits and could choose other pivots.
                double sum = 0;
                for (int k = 1; k < i; ++k) sum += double{a[i][k]} * a[k][j];
                a[i][j] = static_cast<T>(a[i][j] - sum);
            }
            double big = 0;
            int imax = j;
            for (int i = j; i <= n; ++i) {
                double sum = 0;
                for (int k = 1; k < j; ++k) sum += double{a[i][k]} * a[k][j];
                a[i][j] = static_cast<T>(a[i][j] - sum);
                // With >= the last of equal candidates wins; with > it would be the first, and
                // indx would differ on tied columns.
                if (vv[i] * std::abs(double{a[i][j]}) >= big) {
                    big = vv[i] * std::abs(double{a[i][j]});
                    imax = i;
                }
            }
            if (j != imax) {
                std::swap(a[imax], a[j]);
                d = -d;
                vv[imax] = vv[j];
            }
            indx[j] = imax;
            // Written as a negation so that a pivot that is not a number also counts as singular.
            if (!(std::abs(double{a[j][j]}) * vv[j] >= least)) singular = true;
            // Keeps the division below defined, so that a singular matrix is still decomposed to
            // the end.
            if (a[j][j] == 0) a[j][j] = static_cast<T>(1e-20);
            if (j != n) {
                const double dum = 1.0 / a[j][j];
                for (int i = j + 1; i <= n; ++i) a[i][j] = static_cast<T>(a[i][j] * dum);
            }
        }
    }

    double determinant() const {
        // Starts from the sign of the exchanges, as the product of the pivots alone belongs to the
        // reordered rows.
        double det = d;
        for (int j = 1; j < std::ssize(a); ++j) det *= a[j][j];
        return det;
    }
};

template <class T>
void expect_published_factors(const tsmat& m) {
    const PublishedLu<T> expected(m);
    const std::optional factors = LuDecompose(converted<T>(m));
    ASSERT_TRUE(factors);
    EXPECT_EQ(factors->parity, expected.d);
    EXPECT_EQ(factors->singular, expected.singular);
    EXPECT_NEAR(factors->determinant(), expected.determinant(), 1e-9 * (1 + std::abs(expected.determinant())));
    for (int j = 1; j <= m.nr(); ++j) {
        // A different exchange makes the later columns incomparable, so the helper stops at the
        // first one.
        ASSERT_EQ(factors->indx[j], expected.indx[j]) << j;
        // In single precision 1e-9 is far below the spacing of numbers near 1, so such cells must
        // agree to the last bit.
        for (int i = 1; i <= m.nr(); ++i) ASSERT_NEAR(factors->lu(i, j), expected.a[i][j], 1e-9) << i << " " << j;
    }
}

TEST(LuDecomposition, PivotsAsPublished) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        tsmat m = random_network(7, 0.45, Ties::directed, seed);
        // A diagonal of 1 to 3 ensures that no row is all zeros, while small whole numbers make
        // ties between pivots likely.
        for (int i = 1; i <= m.nr(); ++i) m(i, i) = 1 + static_cast<float>((seed + i) % 3);
        expect_published_factors<float>(m);
        expect_published_factors<double>(m);
        const tsmat symmetric = random_network(6, 0.5, Ties::undirected, seed);
        // An isolate would be a row of zeros, which PublishedLu cannot scale, so those networks
        // are skipped.
        if (std::ranges::none_of(rows_of(symmetric), [](const auto& row) {
                return std::ranges::all_of(row, [](double x) { return x == 0; });
            }))
            expect_published_factors<float>(symmetric);
    }
}

TEST(GaussJordan, InvertsTheLeadingBlockAndRefusesPivotsThatAreNotPositive) {
    auto m = matrix_of<tdmat>({{4, 2, 7}, {2, 3, 8}, {7, 8, 9}});
    // The determinant of the leading block is 4 x 3 - 2 x 2 = 8, and the inverse is 3, -2, -2, 4
    // over 8. The third row and column must stay untouched.
    EXPECT_DOUBLE_EQ(GaussJordanInvert(m, 2), 8);
    EXPECT_TRUE(has_cells(m, {{0.375, -0.25, 7}, {-0.25, 0.5, 8}, {7, 8, 9}}));

    // The diagonal is all zeros, so this succeeds only by exchanging; the result must come back in
    // the original order of rows and columns.
    m = matrix_of<tdmat>({{0, 2, 0}, {0, 0, 4}, {1, 0, 0}});
    EXPECT_DOUBLE_EQ(GaussJordanInvert(m, 3), 8);
    EXPECT_TRUE(has_cells(m, {{0, 0, 1}, {0.5, 0, 0}, {0, 0.25, 0}}));

    // The first matrix is invertible, with determinant -6, but its pivot of -3 is refused with the
    // same message as the zero pivot that the second one leaves.
    for (const Rows& rows : {Rows{{2, 0}, {0, -3}}, Rows{{1, 1}, {1, 1}}}) {
        m = matrix_of<tdmat>(rows);
        EXPECT_THAT([&] { GaussJordanInvert(m, 2); }, testing::ThrowsMessage<Error>("Error: Pivot cell is zero."));
    }
}

}  // namespace
}  // namespace kovalt::test
