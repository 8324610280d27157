/*
 * Checks KClusterFit and cluster_r_square on a 4 x 4 matrix against values computed independently
 * in the test. The expected correlations come from a plain pearson over the cells or block sums,
 * the densities from sums worked by hand. A fit for similarities is turned around, so that a lower
 * value is the better one for either kind of proximity.
 */
#include "numeric/clustering/kcluster_fit.h"

#include <cmath>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

/// Two pairs that are close within and far between.
const tsmat proximities = matrix_of({{0, 5, 1, 1}, {5, 0, 1, 1}, {1, 1, 0, 3}, {1, 1, 3, 0}});
const tivec pairs{1, 1, 2, 2};

/// The product-moment correlation r of two series, by its definition.
double pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const auto n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (std::size_t c = 0; c < x.size(); ++c) mx += x[c] / n, my += y[c] / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t c = 0; c < x.size(); ++c) {
        sxy += (x[c] - mx) * (y[c] - my), sxx += (x[c] - mx) * (x[c] - mx), syy += (y[c] - my) * (y[c] - my);
    }
    // The factors 1/n of covariance and variances cancel, so raw sums do. A constant series would
    // give 0/0.
    return sxy / std::sqrt(sxx * syy);
}

float fit_of(KClusterCriterion criterion, Proximity kind, const tsmat& data = proximities) {
    int stop = 0;
    return KClusterFit(data, {.criterion = criterion, .kind = kind, .k = 2})(pairs, stop);
}

TEST(KClusterFit, EachCriterionAsDefined) {
    std::vector<double> same, cells;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            // The diagonal stays out, which leaves 12 ordered cells: 4 within clusters and 8
            // between.
            if (i != j) same.push_back(pairs[i] == pairs[j]), cells.push_back(proximities(i, j));
        }
    }
    const double r = pearson(same, cells);
    // The block sums 10, 4, 4, 6 against the identity pattern.
    const double pseudo = pearson({10, 4, 4, 6}, {1, 0, 0, 1});
    const struct {
        KClusterCriterion criterion;
        Proximity kind;
        double fit;
    } cases[] = {
        {KClusterCriterion::correlation, Proximity::similarity, 1 - r},
        {KClusterCriterion::correlation, Proximity::dissimilarity, r},
        {KClusterCriterion::pseudocorrelation, Proximity::similarity, 1 - pseudo},
        {KClusterCriterion::pseudocorrelation, Proximity::dissimilarity, pseudo},
        // Between: 8 pairs summing to 8; within: 4 summing to 16.
        {KClusterCriterion::density, Proximity::similarity, 8.0 / 8 - 16.0 / 4},
        {KClusterCriterion::density, Proximity::dissimilarity, 16},
    };
    for (const auto& c : cases) EXPECT_NEAR(fit_of(c.criterion, c.kind), c.fit, 1e-6) << int(c.criterion);
    EXPECT_NEAR(*cluster_r_square(proximities, pairs, false), r * r, 1e-6);
}

TEST(KClusterFit, MissingCellsAreNoPairs) {
    tsmat data = proximities;
    data(1, 2) = static_cast<float>(missing);
    // Only one direction of the pair is blanked, so (2, 1) still adds its 5 and three within cells
    // remain, with mean 11/3.
    EXPECT_EQ(fit_of(KClusterCriterion::density, Proximity::dissimilarity, data), 5 + 3 + 3);
    EXPECT_NEAR(fit_of(KClusterCriterion::density, Proximity::similarity, data), 1 - 11.0 / 3, 1e-6);
    // Cells that are all 2 have no variance, so the correlation is undefined and the result is
    // empty.
    EXPECT_FALSE(cluster_r_square(tsmat(3, 3, 2), tivec{1, 1, 2}, false));
}

}  // namespace
}  // namespace kovalt::test
