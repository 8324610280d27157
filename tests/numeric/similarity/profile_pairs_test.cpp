/*
 * Checks measures on pairs of rows in two steps. Hand-worked profiles first fix what single
 * measures return; the matrix routines are then held to the result of calling the measure on each
 * pair of rows. The last test demands identical bits rather than closeness, over inputs with
 * missing cells, a not-a-number, signed zeros, near ties and empty dimensions. A change in the
 * order of floating-point sums in a table can therefore fail here even when its result is just as
 * accurate.
 */
#include "numeric/similarity/profile_pairs.h"

#include <bit>
#include <cstdint>
#include <random>

#include <gmock/gmock.h>

#include "base/values.h"
#include "numeric/similarity/pair_tables.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

// Taking the vectors by value lets the tests write profiles as braced lists.
double measured(ProfileMeasure measure, std::vector<double> x, std::vector<double> y) { return measure(x, y); }

TEST(AffiliationMeasures, FollowTheirDefinitionsOverPresentPairs) {
    const double NA = missing;
    // The deviations are -1, 0 and 1 in both profiles, so their products sum to 2; the sum is not
    // divided by the number of positions.
    EXPECT_EQ(measured(ProfileCodeviation, {1, 2, 3}, {1, 2, 3}), 2);
    EXPECT_EQ(measured(ProfileCrossMinimums, {1, 2, NA}, {2, 1, 5}), 2);
    // The minimums are -3 and -2, yet the result is 0: the largest minimum does not fall below
    // zero once a pair is present.
    EXPECT_EQ(measured(ProfileLargestCrossMinimum, {-1, -2}, {-3, 4}), 0);
    EXPECT_EQ(measured(ProfileLargestCrossMinimum, {NA}, {1}), missing);
    // Twice the cross products over the sums of squares: 2 x (2 + 2) / (5 + 5) = 0.8.
    EXPECT_DOUBLE_EQ(measured(ProfileIdentityCoefficient, {1, 2}, {2, 1}), 0.8);
    // The one present pair is 0, 0, which leaves a zero denominator.
    EXPECT_EQ(measured(ProfileIdentityCoefficient, {0, NA}, {0, 1}), missing);
    EXPECT_EQ(measured(ProfileOverlapOverSmallerTotal, {1, 2}, {2, 0}), 1);
    EXPECT_EQ(measured(ProfileOverlapOverSmallerTotal, {1, 2}, {0, 0}), missing);
    // a = b = c = d = 1, so ad = bc; then a = 2, b = 0, c = 1, d = 2.
    EXPECT_EQ(measured(ProfileBonacich72, {1, 1, 0, 0}, {1, 0, 1, 0}), 0.5);
    EXPECT_EQ(measured(ProfileBonacich72, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 0}), 1);
    EXPECT_EQ(measured(ProfileBonacich72, {1, NA}, {NA, 1}), missing);
}

TEST(RowPairMatrix, CountsZeroOneRowsByBitsAsTheMeasuresWould) {
    std::mt19937 random(7);
    std::bernoulli_distribution tie(0.3);
    // With 130 columns a row runs past two 64-bit words, so counting by words has to handle a
    // remainder too.
    tsmat m(12, 130);
    for (float& cell : m.cells()) cell = tie(random) ? 1 : 0;
    // A row without ties makes denominators zero, so the missing results are compared as well.
    std::ranges::fill(m.row(3), 0.0f);
    const ProfileMeasure counting[] = {
        ProfileCrossProducts,       ProfileCrossMinimums,       VectorMatchProportion,          ProfilePositiveMatches,
        ProfileIdentityCoefficient, ProfileLargestCrossMinimum, ProfileOverlapOverSmallerTotal, ProfileBonacich72};
    for (const ProfileMeasure measure : counting) {
        const tsmat result = row_pair_matrix(m, measure);
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= m.nr(); ++j) {
                const std::vector<double> x(m.row(i).begin(), m.row(i).end()), y(m.row(j).begin(), m.row(j).end());
                const double expected = measure(x, y);
                // A missing result is mapped to the float form of missing before the exact
                // comparison; other results are only narrowed.
                ASSERT_EQ(result(i, j), is_missing(expected) ? missing_as<float> : static_cast<float>(expected))
                    << i << " " << j;
            }
        }
    }
}

TEST(RowPairMatrix, LeavesOutNotANumberAsMissing) {
    tsmat m(2, 3);
    m.row(1)[0] = 1;
    m.row(1)[1] = std::nanf("");
    m.row(2)[1] = 5;
    // The second position is left out, so one match in two positions gives 0.5. Counting the
    // not-a-number as a mismatch would give 1/3.
    const tsmat result = row_pair_matrix(m, VectorMatchProportion);
    EXPECT_TRUE(has_cells(result, {{1, 0.5f}, {0.5f, 1}}));
}

/// Whole and fractional values, zeros of both signs and values within 1E-7 of each other, so that every measure meets
/// ties and near matches. Rows 1 to 8 are complete, one of them holding a not-a-number; the others miss about a cell
/// in six.
tsmat random_profiles(int n, int m, unsigned seed) {
    std::mt19937 random(seed);
    tsmat profiles(n, m);
    for (int i = 1; i <= n; ++i) {
        for (float& cell : profiles.row(i)) {
            // The remainder of the raw generator output is used instead of a library distribution,
            // so a seed gives the same cells on each standard library.
            switch (random() % 6) {
                case 0: cell = i > 8 ? missing_as<float> : 0.0f; break;
                case 1: cell = -0.0f; break;
                case 2: cell = 1e-8f * static_cast<float>(random() % 3); break;
                case 3: cell = static_cast<float>(random() % 3); break;
                // The cast to int comes before the subtraction, since an unsigned remainder below
                // 100 would wrap around instead of turning negative.
                default: cell = static_cast<float>(static_cast<int>(random() % 200) - 100) / 7;
            }
        }
    }
    // Set after the fill, so no random value overwrites it. The matrix needs at least five rows
    // and two columns.
    profiles(5, 2) = std::nanf("");
    return profiles;
}

// Unlike ==, this tells 0.0 from -0.0 and accepts a not-a-number as equal to itself when the bits
// agree.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

/// Each pair's positions copied out, as the definition reads them.
template <class T>
std::pair<std::vector<T>, std::vector<T>> positions_of(const tsmat& m, int i, int j, PairPositions positions) {
    std::pair<std::vector<T>, std::vector<T>> pair;
    for (int k = 1; k <= m.nc(); ++k) {
        // Drops the columns numbered like the two rows: rows 3 and 1 of an 11-column matrix keep 9
        // positions, and a row paired with itself keeps 10.
        if (positions == PairPositions::without_own && (k == i || k == j)) continue;
        pair.first.push_back(m(i, k));
        pair.second.push_back(m(j, k));
    }
    return pair;
}

template <class T, class Measure>
testing::AssertionResult pair_by_pair(const tsmat& table, const tsmat& m, Measure measure, PairPositions positions) {
    // The shape is checked first, because the loops below would read outside a table that is too
    // small and would pass an empty matrix unseen.
    if (table.nr() != m.nr() || table.nc() != m.nr()) {
        return testing::AssertionFailure() << table.nr() << " x " << table.nc() << " for " << m.nr() << " rows";
    }
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nr(); ++j) {
            // The higher-numbered row is always the first argument, so cells (1, 2) and (2, 1) are
            // both expected to hold measure(row 2, row 1). This matters for a measure that depends
            // on the order of its arguments.
            const auto [x, y] = positions_of<T>(m, std::max(i, j), std::min(i, j), positions);
            const float expected = static_cast<float>(measure(x, y));
            if (!same_bits(table(i, j), expected)) {
                return testing::AssertionFailure()
                       << "pair " << i << ", " << j << ": " << table(i, j) << " for " << expected;
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(RowPairTables, GiveTheBitsOfEachPairAlone) {
    // 13 rows leave a partial block of four; the square ones leave out each pair's own columns, and on the 0/1 one
    // the measures of co-membership have values.
    const tsmat wide = random_profiles(13, 9, 1), square = random_profiles(11, 11, 2);
    tsmat binary = random_network(10, 0.4, Ties::directed, 3);
    // The gaps lie in different rows and columns, so rows 9 and 10 lose two positions when
    // compared with each other.
    binary(9, 2) = binary(10, 4) = missing;
    // Rows without columns, and columns without rows, as a filter that finds nothing leaves them.
    tsmat rows_only, columns_only;
    rows_only.allocsize(13, 0);
    columns_only.allocsize(0, 6);
    const PairMeasure pair_measures[] = {
        SimPearsonCorrelation, SimCovariance,   SimCrossProducts,           SimAvgCrossProducts, SimMatches,
        SimPositiveMatches,    SimHammingCount, SimIdentityCoefficient,     SimCohensKappa,      SimValuedJaccard,
        DistEuclidean,         DistManhattan,   DistMeanAbsoluteDifference, DistNormedSSD,       DistNonMatches,
        DistJaccard,           DistHamming};
    for (const PairMeasure measure : pair_measures) {
        // Stops the test if a listed measure has no table, so a measure added to the list needs
        // one.
        ASSERT_NE(row_pair_table(measure), nullptr);
        for (const tsmat& m : {wide, square, rows_only, columns_only}) {
            // These measures read float rows, so the copies are float; the profile measures below
            // get doubles. Copying into the other type could change the last bits.
            EXPECT_TRUE(pair_by_pair<float>(compare_rows(m, measure), m, measure, PairPositions::all));
        }
    }
    const ProfileMeasure profile_measures[] = {VectorEuclideanDistance,
                                               ProfileEuclideanDistance,
                                               VectorManhattanDistance,
                                               VectorMeanAbsDifference,
                                               VectorNormedSSD,
                                               VectorMatchProportion,
                                               VectorNonMatchProportion,
                                               VectorMismatchCount,
                                               ProfileNearMatchProportion,
                                               ProfileNearNonMatchProportion,
                                               ProfileNearMismatchCount,
                                               VectorPositiveMatchProportion,
                                               VectorJaccardDistance,
                                               ProfileOverlaps,
                                               ProfilePositiveMatches,
                                               ProfileCoverage,
                                               ProfileJaccardDistance,
                                               ProfileCrossProducts,
                                               VectorCorrelation,
                                               ProfileCodeviation,
                                               ProfileCrossMinimums,
                                               ProfileLargestCrossMinimum,
                                               ProfileIdentityCoefficient,
                                               ProfileOverlapOverSmallerTotal,
                                               ProfileBonacich72};
    for (const ProfileMeasure measure : profile_measures) {
        ASSERT_NE(row_pair_table(measure), nullptr);
        for (const PairPositions positions : {PairPositions::all, PairPositions::without_own}) {
            for (const tsmat& m : {wide, square, binary, rows_only, columns_only}) {
                // Leaving out a pair's own columns needs rows and columns to stand for the same
                // actors, so only the square and the binary matrix go through this mode.
                if (positions == PairPositions::without_own && !m.IsSquare()) continue;
                EXPECT_TRUE(pair_by_pair<double>(row_pair_measures(m, measure, positions), m, measure, positions));
            }
        }
    }
}

}  // namespace
}  // namespace kovalt::test
