#include "core/columns.h"
#include "core/submatrix.h"
#include "numeric/linear/products.h"
#include "numeric/scaling/factor_rotation.h"
#include "numeric/scaling/minimum_residual.h"
#include "numeric/scaling/procrustes.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

tsmat turn(double angle) {
    return matrix_of({{std::cos(angle), -std::sin(angle)}, {std::sin(angle), std::cos(angle)}});
}

/// What a rotation maximises, by its definition.
double simplicity(const tsmat& loadings, RotationCriterion criterion) {
    double total = 0;
    for (int j = 1; j <= 2; ++j) {
        double squares = 0;
        for (int i = 1; i <= loadings.nr(); ++i) {
            const double square = std::pow(loadings(i, j) / std::hypot(loadings(i, 1), loadings(i, 2)), 2);
            squares += square;
            total += square * square;
        }
        if (criterion == RotationCriterion::varimax) total -= squares * squares / loadings.nr();
    }
    return total;
}

TEST(FactorRotation, NoOtherAngleIsSimpler) {
    for (const auto criterion : {RotationCriterion::varimax, RotationCriterion::quartimax}) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            const tsmat loadings = random_matrix(7, 2, seed);
            tsmat rotated = loadings;
            VarimaxRotate(rotated, 5, criterion);
            EXPECT_TRUE(has_cells(RowCrossProducts(rotated), rows_of(RowCrossProducts(loadings))));
            for (double angle = 0; angle < 1.6; angle += 0.02)
                EXPECT_LE(simplicity(MatrixProduct(loadings, turn(angle)), criterion),
                          simplicity(rotated, criterion) + 1e-4);
        }
    }
}

TEST(FactorRotation, LeavesZeroRowsAndLaterColumnsAlone) {
    tsmat loadings = matrix_of({{1, 1, 5}, {0, 0, 6}, {-2, 2, 7}});
    VarimaxRotate(loadings, 2);
    EXPECT_TRUE(has_cells(loadings, {{std::sqrt(2), 0, 5}, {0, 0, 6}, {0, std::sqrt(8), 7}}));
}

TEST(MinimumResidual, FindsAFactorWhateverTheDiagonalHolds) {
    tdmat m = converted<double>(RowCrossProducts(matrix_of({{0.9}, {0.8}, {0.6}, {0.5}})));
    m(2, 2) = 40;
    const Factoring found = ComreyFactoring(m, 2);
    EXPECT_TRUE(has_cells(found.loadings, {{0.9}, {0.8}, {0.6}, {0.5}}, 1e-4));
    EXPECT_THAT(found.eigenvalues, are_near({2.06}, 1e-4));
    EXPECT_TRUE(has_cells(found.residuals, rows_of(tsmat(4, 4)), 1e-4));

    EXPECT_EQ(ComreyFactoring(m, 0).residuals(2, 2), 40);
    EXPECT_EQ(ComreyFactoring(m, 1, {.maxiter = 1}).loadings.nc(), 0);
    EXPECT_TRUE(ComreyFactor(m, {.maxiter = 1}, tevec{0.9, 0.8, 0.6, 0.5}).converged);
    EXPECT_THAT(ComreyFactor(tdmat(2, 2)).loadings, are_near({0, 0}));
}

TEST(MinimumResidual, RescalesOnlyWhatLeavesTheRangeOfCorrelations) {
    const std::pair<Rows, Rows> cases[] = {
        {{{9, 0, 4}, {1, 9, NA}, {2, 3, 9}}, {{1, -1, 1}, {-0.5, 1, NA}, {0, 0.5, 1}}},
        {{{9, 0.2}, {-0.5, 9}}, {{1, 0.2}, {-0.5, 1}}},
        {{{-3, -2, -1}}, {{-1, 0, 1}}}};
    for (const auto& [before, after] : cases) {
        auto m = matrix_of<tdmat>(before);
        RescaleToRange(m, -1, 1, Diagonal::excluded);
        EXPECT_TRUE(has_cells(m, after));
    }
}

TEST(Procrustes, RecoversARotation) {
    const tsmat x = random_matrix(6, 2, 3), target = MatrixProduct(x, turn(1));
    const ProcrustesFit fit = ProcrustesTransform(target, x);
    EXPECT_TRUE(has_cells(fit.transformation, rows_of(turn(1))));
    EXPECT_TRUE(has_cells(fit.fitted, rows_of(target)));
    EXPECT_NEAR(fit.pre.value(), 1, 1e-9);
    EXPECT_FALSE(ProcrustesTransform(x, x).pre);
    EXPECT_NEAR(ProcrustesTransform(matrix_of({{0, 2}}), matrix_of({{1, 0}})).pre.value(), 1 - 1. / 5, 1e-6);
}

}  // namespace
}  // namespace kovalt::test
