/*
 * Checks factor rotation, minimum residual factoring and Procrustes fitting. Rotation is tested in
 * two ways: by searching other angles for a better criterion, and by comparing cells with a second
 * implementation of the pairwise method. The factoring tests start from loadings that are known,
 * so the matrix made from them has to give them back, and the Procrustes tests do the same with a
 * known turn.
 */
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
    // Sums the fourth powers of the loadings after scaling rows to unit length. For varimax the
    // squared column sum over the number of rows is taken off, which leaves the spread of the
    // squares within columns.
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
            // Five factors are asked for although the matrix has two columns.
            VarimaxRotate(rotated, 5, criterion);
            // A rotation keeps the products between rows, so this catches any change that is not
            // one.
            EXPECT_TRUE(has_cells(RowCrossProducts(rotated), rows_of(RowCrossProducts(loadings))));
            // The criterion repeats after a quarter turn, which only swaps the columns and a sign,
            // so angles up to just past 1.57 cover the possibilities.
            for (double angle = 0; angle < 1.6; angle += 0.02)
                EXPECT_LE(simplicity(MatrixProduct(loadings, turn(angle)), criterion),
                          simplicity(rotated, criterion) + 1e-4);
        }
    }
}

/// The pairwise rotation as published (rows normalised to unit length, quarter angles by halving twice), on loadings
/// held in single precision.
tsmat rotated_as_published(tsmat x, int k, RotationCriterion criterion) {
    const int n = x.nr();
    const double half_root = std::sqrt(2.0) / 2;
    std::vector<double> h(n + 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= k; ++j) h[i] += double{x(i, j)} * x(i, j);
        h[i] = std::sqrt(h[i]);
        // A zero row has no direction and is left as it is; multiplying by its length of 0 at the
        // end keeps it zero.
        for (int j = 1; j <= k && h[i] > 0; ++j) x(i, j) = static_cast<float>(x(i, j) / h[i]);
    }
    for (int sweep = 0; sweep < 1000; ++sweep) {
        int skipped = 0;
        for (int p = 1; p < k; ++p) {
            for (int q = p + 1; q <= k; ++q) {
                // For a pair of columns, num / den is the tangent of four times the angle to turn
                // by. Their signs matter as well, because den < 0 means that the present position
                // is nearer the worst angle than the best.
                double a = 0, b = 0, c = 0, d = 0;
                for (int i = 1; i <= n; ++i) {
                    const double u = double{x(i, p)} * x(i, p) - double{x(i, q)} * x(i, q);
                    const double v = 2 * double{x(i, p)} * x(i, q);
                    a += u;
                    b += v;
                    c += u * u - v * v;
                    d += 2 * u * v;
                }
                double num = d, den = c;
                if (criterion == RotationCriterion::varimax) {
                    num = d - 2 * a * b / n;
                    den = c - (a * a - b * b) / n;
                }
                double cos4 = 0, sin4 = 0, cos = 0, sin = 0;
                bool at_once = false;
                if (std::abs(num) + std::abs(den) <= 0) {
                    ++skipped;
                    continue;
                }
                if (std::abs(std::abs(num) - std::abs(den)) < 1e-7) {
                    // Equal sizes mean a fourfold angle of 45 degrees, where sine and cosine
                    // agree.
                    cos4 = sin4 = half_root;
                } else if (std::abs(num) > std::abs(den)) {
                    // The smaller number is divided by the larger, so t is a cotangent here and a
                    // tangent in the last branch. A t below 0.009 counts as a right angle here.
                    const double t = std::abs(den / num);
                    if (t < 0.009) {
                        cos4 = 0;
                        sin4 = 1;
                    } else {
                        sin4 = 1 / std::sqrt(t * t + 1);
                        cos4 = sin4 * t;
                    }
                } else {
                    const double t = std::abs(num / den);
                    if (t < 0.009) {
                        // With num negligible the pair is already at its best if den is not
                        // negative. Otherwise it is at its worst, and a turn of 45 degrees is made
                        // at once.
                        if (den >= 0) {
                            ++skipped;
                            continue;
                        }
                        cos = sin = half_root;
                        at_once = true;
                    } else {
                        cos4 = std::cos(std::atan(t));
                        sin4 = std::sin(std::atan(t));
                    }
                }
                if (!at_once) {
                    // Two half-angle steps lead from the fourfold angle to the angle itself, and
                    // sin4 = 4 * sin * cos * cos2 then gives the sine. For cos4 = 0 and sin4 = 1
                    // this gives 0.924 and 0.383, which is 22.5 degrees.
                    const double cos2 = std::sqrt((1 + cos4) / 2);
                    cos = std::sqrt((1 + cos2) / 2);
                    sin = sin4 / (4 * cos * cos2);
                    if (den < 0) {
                        // Replaces the angle by 45 degrees minus itself. Both lines need the
                        // earlier cosine, so it is saved before being overwritten.
                        const double old_cos = cos;
                        cos = half_root * (old_cos + sin);
                        sin = half_root * (old_cos - sin);
                    }
                    if (num < 0) sin = -sin;
                }
                for (int i = 1; i <= n; ++i) {
                    // Both values are read first, since the second assignment needs the old x(i,
                    // p).
                    const double xp = x(i, p), xq = x(i, q);
                    x(i, p) = static_cast<float>(xp * cos + xq * sin);
                    x(i, q) = static_cast<float>(xq * cos - xp * sin);
                }
            }
        }
        // The sweeps end once one has skipped all pairs; a single turn may unsettle pairs handled
        // before it.
        if (skipped == k * (k - 1) / 2) break;
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= k; ++j) x(i, j) = static_cast<float>(x(i, j) * h[i]);
    return x;
}

TEST(FactorRotation, TurnsAsPublished) {
    for (const auto criterion : {RotationCriterion::varimax, RotationCriterion::quartimax}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            // The middle case rotates three of four columns, so the fourth must come through
            // unchanged.
            for (const auto& [rows, columns, factors] : {std::tuple{9, 3, 3}, {12, 4, 3}, {6, 2, 2}}) {
                tsmat loadings = random_matrix(rows, columns, seed);
                for (int j = 1; j <= columns; ++j) loadings(2, j) = 0;
                const tsmat expected = rotated_as_published(loadings, factors, criterion);
                VarimaxRotate(loadings, factors, criterion);
                EXPECT_TRUE(has_cells(loadings, rows_of(expected), 1e-4)) << seed << " " << rows;
            }
        }
    }
}

TEST(FactorRotation, LeavesZeroRowsAndLaterColumnsAlone) {
    tsmat loadings = matrix_of({{1, 1, 5}, {0, 0, 6}, {-2, 2, 7}});
    VarimaxRotate(loadings, 2);
    // The rows (1, 1) and (-2, 2) lie at right angles, so a turn of 45 degrees puts each on an
    // axis with its length kept.
    EXPECT_TRUE(has_cells(loadings, {{std::sqrt(2), 0, 5}, {0, 0, 6}, {0, std::sqrt(8), 7}}));
}

TEST(MinimumResidual, FindsAFactorWhateverTheDiagonalHolds) {
    tdmat m = converted<double>(RowCrossProducts(matrix_of({{0.9}, {0.8}, {0.6}, {0.5}})));
    // The diagonal is replaced by what the factor explains, so 40 must not affect the loadings.
    // Two factors are asked for, but one leaves nothing to explain; its eigenvalue is 0.81 + 0.64
    // + 0.36 + 0.25 = 2.06.
    m(2, 2) = 40;
    const Factoring found = ComreyFactoring(m, 2);
    EXPECT_TRUE(has_cells(found.loadings, {{0.9}, {0.8}, {0.6}, {0.5}}, 1e-4));
    EXPECT_THAT(found.eigenvalues, are_near({2.06}, 1e-4));
    EXPECT_TRUE(has_cells(found.residuals, rows_of(tsmat(4, 4)), 1e-4));

    EXPECT_EQ(ComreyFactoring(m, 0).residuals(2, 2), 40);
    // A factor that has not converged within its iterations is not kept.
    EXPECT_EQ(ComreyFactoring(m, 1, {.maxiter = 1}).loadings.nc(), 0);
    // Starting from the solution, one iteration is enough to converge.
    EXPECT_TRUE(ComreyFactor(m, {.maxiter = 1}, tevec{0.9, 0.8, 0.6, 0.5}).converged);
    EXPECT_THAT(ComreyFactor(tdmat(2, 2)).loadings, are_near({0, 0}));

    // One huge cell without its mirror makes the fits grow by its size each time, beyond any number within a few.
    const tdmat lopsided = matrix_of<tdmat>({{0, 1, 2}, {1, 0, 1e36}, {1, 1, 0}});
    const Factor grown = ComreyFactor(lopsided);
    EXPECT_FALSE(grown.converged);
    EXPECT_TRUE(std::isfinite(grown.ssq));
    EXPECT_TRUE(std::ranges::all_of(grown.loadings, [](double loading) { return std::isfinite(loading); }));
}

TEST(MinimumResidual, RescalesOnlyWhatLeavesTheRangeOfCorrelations) {
    // In the first case the cells off the diagonal run from 0 to 4 and are mapped to -1 to 1, so 1
    // becomes -0.5; NA stays and the diagonal becomes 1. The second is already in range and only
    // its diagonal changes. The third is not square, so its first cell is rescaled like the
    // others.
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
    // The target is matched before any fitting, so there is no error to reduce and no proportion
    // to report.
    EXPECT_FALSE(ProcrustesTransform(x, x).pre);
    // The squared error is 1 + 4 = 5 before the fit. Turning (1, 0) onto (0, 1) leaves 1.
    EXPECT_NEAR(ProcrustesTransform(matrix_of({{0, 2}}), matrix_of({{1, 0}})).pre.value(), 1 - 1. / 5, 1e-6);
}

}  // namespace
}  // namespace kovalt::test
