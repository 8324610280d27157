/*
 * Ranks the pairs of points of a known configuration by proximity, lets the scaling move a start
 * configuration towards that order, and checks ties, stress and iteration counts. ranked_pairs
 * builds the sorted list from the distances that distance measures. NonMetricScaling then works on
 * the list and the coordinates in place and leaves its count and stress in the options. The list
 * must be sorted before the scaling, since its order carries the ranking.
 */
#include "numeric/scaling/nonmetric_scaling.h"

#include <cmath>

#include "platform/error.h"
#include "support/algebra.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

template <class T>
std::vector<T> entries_of(const tvec<T>& v) {
    return {v.begin(), v.end()};
}

double distance(const tsmat& x, int i, int j) {
    double square = 0;
    // One side is widened first, so float cells are subtracted in double.
    for (int a = 1; a <= x.nc(); ++a) square += std::pow(double{x(i, a)} - x(j, a), 2);
    return std::sqrt(square);
}

/// Every pair of the configuration, ranked by a proximity that rises with their distance.
ProximityList ranked_pairs(const tsmat& points, double (*proximity)(double)) {
    ProximityList list;
    for (int i = 2; i <= points.nr(); ++i) {
        for (int j = 1; j < i; ++j) list.addtie(i, j, static_cast<float>(proximity(distance(points, i, j))));
    }
    // The bounds count from 1 and both belong to the range.
    ShellSortPairs(list, 1, list.size());
    return list;
}

TEST(NonMetricScaling, ShellSortCarriesThePointsAndFindsTheTies) {
    ProximityList list;
    const float values[] = {3, 1, 2, 1, 3, 3, 0.5f};
    for (int k = 0; k < 7; ++k) list.addtie(k + 1, 10 * (k + 1), values[k]);
    ShellSortPairs(list, 2, 7);  // the first entry stays where it is
    EXPECT_THAT(entries_of(list.values), ElementsAre(3, 0.5f, 1, 1, 2, 3, 3));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(list.jd[k], 10 * list.id[k]);
    // Gaps 3, then 1, worked through by hand.
    EXPECT_THAT(entries_of(list.id), ElementsAre(1, 7, 2, 4, 3, 5, 6));
    // The entry that opens a run of ties holds the number of further members, the others hold 0:
    // the two 1s give a 1 at position 3.
    EXPECT_THAT(entries_of(FindTieBlocks(list, 1e-15)), ElementsAre(0, 0, 1, 0, 0, 1, 0));
    // The width is measured from the first member of a block: 0.5 reaches as far as 2, but not 3,
    // although 3 lies within 1.5 of 2.
    EXPECT_THAT(entries_of(FindTieBlocks(list, 1.5)), ElementsAre(0, 3, 0, 0, 0, 1, 0));
}

TEST(NonMetricScaling, AConfigurationAlreadyInOrderEndsAtOnce) {
    const tsmat line = matrix_of({{0}, {1}, {3}, {7}});
    ProximityList list = ranked_pairs(line, [](double d) { return d * d; });
    tsmat x = line;
    tmdsoptions options;
    NonMetricScaling(list, x, ProximityKind::dissimilarities, options);
    // The distances 1, 3, 7, 2, 6, 4 rank as their squares do, so the monotone fit is exact in the
    // first iteration.
    EXPECT_EQ(options.iter, 1);
    EXPECT_EQ(options.fstress, 0);
    // Centred, with a sum of squares of n, in the same proportions.
    EXPECT_NEAR(x(1, 1) + x(2, 1) + x(3, 1) + x(4, 1), 0, 1e-5);
    EXPECT_NEAR(x(1, 1) * x(1, 1) + x(2, 1) * x(2, 1) + x(3, 1) * x(3, 1) + x(4, 1) * x(4, 1), 4, 1e-4);
    EXPECT_NEAR((x(4, 1) - x(3, 1)) / (x(2, 1) - x(1, 1)), 4, 1e-4);
}

TEST(NonMetricScaling, RecoversTheOrderOfDistancesFromAScrambledStart) {
    const tsmat plane = random_matrix(12, 2, 7);
    // The unary plus turns both lambdas into the same function pointer type, without which the
    // braced list has no common type.
    for (const auto proximity : {+[](double d) { return std::exp(d); }, +[](double d) { return std::sqrt(d); }}) {
        ProximityList list = ranked_pairs(plane, proximity);
        tsmat x = random_matrix(12, 2, 3);
        tmdsoptions options;
        NonMetricScaling(list, x, ProximityKind::dissimilarities, options);
        EXPECT_LT(options.fstress, 0.02);
        EXPECT_GT(options.iter, 1);
        EXPECT_LE(options.iter, options.lastit + 1);
        // The list holds the final distances, and the stress is that of their monotone fit.
        EXPECT_NEAR(list.values[1], distance(x, list.id[1], list.jd[1]), 1e-5);
        int inversions = 0;
        // Neighbours among the 66 pairs may fall back by up to 1e-3 before they count as out of
        // order.
        for (int k = 2; k <= list.size(); ++k) inversions += list.values[k] < list.values[k - 1] - 1e-3;
        EXPECT_LE(inversions, 3);
    }
}

TEST(NonMetricScaling, SimilaritiesRankTheOtherWayRoundButScaleAlike) {
    // The caller ranks by dissimilarity either way; the kind only turns the values, keeping their ties.
    const tsmat plane = random_matrix(8, 2, 11);
    ProximityList a = ranked_pairs(plane, [](double d) { return d; });
    ProximityList b = a;
    // b was copied after sorting, so its values now fall along the list while the pairs keep their
    // order.
    for (float& v : b.values) v = 10 - v;
    tsmat xa = random_matrix(8, 2, 5), xb = xa;
    tmdsoptions oa, ob;
    NonMetricScaling(a, xa, ProximityKind::dissimilarities, oa);
    NonMetricScaling(b, xb, ProximityKind::similarities, ob);
    EXPECT_EQ(oa.iter, ob.iter);
    EXPECT_NEAR(oa.fstress, ob.fstress, 1e-6);
}

TEST(NonMetricScaling, DegenerateConfigurationsAreRefused) {
    const tsmat together = matrix_of({{2, 1}, {2, 1}, {2, 1}});
    ProximityList list = ranked_pairs(random_matrix(3, 2, 1), [](double d) { return d; });
    tsmat x = together;
    tmdsoptions options;
    EXPECT_THROW(
        {
            try {
                // The inner handler checks the message and rethrows, so that the outer macro still
                // sees the exception.
                NonMetricScaling(list, x, ProximityKind::dissimilarities, options);
            } catch (const Error& e) {
                EXPECT_THAT(e.what(), HasSubstr("coincide"));
                throw;
            }
        },
        Error);
    ProximityList pair;
    pair.addtie(2, 1, 1);
    tsmat two = matrix_of({{0}, {1}});
    EXPECT_THROW(NonMetricScaling(pair, two, ProximityKind::dissimilarities, options), Error);
    EXPECT_EQ(two(2, 1), 1);
}

}  // namespace
}  // namespace kovalt::test
