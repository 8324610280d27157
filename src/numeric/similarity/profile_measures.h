#pragma once

#include <functional>
#include <span>

#include "core/matrix.h"

namespace kovalt {

// How alike two profiles are, over the positions where neither is missing. y is at least as long as x. A measure
// without a value, as all but VectorMismatchCount are without any such pair, is missing. Each costs one pass over the
// positions and allocates nothing.

using Profile = std::span<const double>;
using ProfileMeasure = double (*)(Profile x, Profile y);

double VectorEuclideanDistance(Profile x, Profile y);
/// The same, multiplied by the length of x over the number of present pairs.
double ProfileEuclideanDistance(Profile x, Profile y);
double VectorManhattanDistance(Profile x, Profile y);
double VectorMeanAbsDifference(Profile x, Profile y);
/// The sum of squared differences over the product of the two sums of squares.
double VectorNormedSSD(Profile x, Profile y);

/// A match is an exact one.
double VectorMatchProportion(Profile x, Profile y);
double VectorNonMatchProportion(Profile x, Profile y);
double VectorMismatchCount(Profile x, Profile y);

/// Values within 1E-7 of each other match; the count is missing without a present pair.
double ProfileNearMatchProportion(Profile x, Profile y);
double ProfileNearNonMatchProportion(Profile x, Profile y);
double ProfileNearMismatchCount(Profile x, Profile y);

/// Among the pairs with a positive value, the share that differ by less than 1E-7.
double VectorPositiveMatchProportion(Profile x, Profile y);
double VectorJaccardDistance(Profile x, Profile y);

/// The share of the pairs in which both values are positive: among all, among those with a positive value, and among
/// those with a positive y.
double ProfileOverlaps(Profile x, Profile y);
double ProfilePositiveMatches(Profile x, Profile y);
double ProfileCoverage(Profile x, Profile y);
/// 1 - ProfilePositiveMatches.
double ProfileJaccardDistance(Profile x, Profile y);

/// Their sum.
double ProfileCrossProducts(Profile x, Profile y);

/// The product-moment correlation, except that it is 0 if one profile is constant and 1 if both are.
double VectorCorrelation(Profile x, Profile y);
/// The sum of the products of the deviations from the means, undivided. It and VectorCorrelation take them with
/// running means in one pass.
double ProfileCodeviation(Profile x, Profile y);

// Measures of co-membership, for affiliations.

/// The sum of the smaller of the two values.
double ProfileCrossMinimums(Profile x, Profile y);
/// The largest of the smaller values if it is positive, else 0.
double ProfileLargestCrossMinimum(Profile x, Profile y);
/// 2 sum(xy) / sum(x^2 + y^2); missing where the denominator is not positive.
double ProfileIdentityCoefficient(Profile x, Profile y);
/// sum(xy) / min(sum x, sum y); missing where that minimum is within 1E-7 of 0.
double ProfileOverlapOverSmallerTotal(Profile x, Profile y);
/// The overlap of two memberships ("Technique for analyzing overlapping memberships", 1972), from the 2 x 2 table a =
/// sum(xy), b = sum(x^2) - a, c = sum(y^2) - a, d = n - a - b - c: (ad - sqrt(abcd)) / (ad - bc), 0.5 where ad and bc
/// are within 1E-4, missing where ad or bc is negative. The squares of b and c run over all positions where x (y) is
/// present, n over all.
double ProfileBonacich72(Profile x, Profile y);

// The same measures over rows of single cells, as the similarity commands compare them. Where one is the same as a
// measure above, it is that measure; their rules differ where the names say: an exact match here, Euclidean and
// Manhattan distances scaled up to the whole length, and a correlation without a value when one row alone is
// constant.

using PairRow = std::span<const float>;
using PairMeasure = double (*)(PairRow x, PairRow y);

/// The product-moment correlation from running sums; 1 when both rows are constant (a sum of squares below 1E-7),
/// missing when one is.
double SimPearsonCorrelation(PairRow x, PairRow y);
/// The sum of the products of deviations from the means, not divided.
double SimCovariance(PairRow x, PairRow y);
double SimCrossProducts(PairRow x, PairRow y);
double SimAvgCrossProducts(PairRow x, PairRow y);
/// The share of exact matches.
double SimMatches(PairRow x, PairRow y);
/// Among the pairs with a positive value, the share in which both are positive.
double SimPositiveMatches(PairRow x, PairRow y);
/// The number of pairs within 1E-7 of each other.
double SimHammingCount(PairRow x, PairRow y);
/// 2 sum(x y) / sum(x^2 + y^2).
double SimIdentityCoefficient(PairRow x, PairRow y);
/// Kappa ("A coefficient of agreement for nominal scales", 1960), on positive against not positive; missing unless the
/// pairs outnumber the agreement expected by chance.
double SimCohensKappa(PairRow x, PairRow y);
/// sum(min(x, y)) / sum(max(x, y)).
double SimValuedJaccard(PairRow x, PairRow y);

/// n sqrt(sum of squared differences) / m, and n (sum of absolute differences) / m, over m present pairs of n.
double DistEuclidean(PairRow x, PairRow y);
double DistManhattan(PairRow x, PairRow y);
double DistMeanAbsoluteDifference(PairRow x, PairRow y);
double DistNormedSSD(PairRow x, PairRow y);
double DistNonMatches(PairRow x, PairRow y);
double DistJaccard(PairRow x, PairRow y);
/// The number of pairs more than 1E-7 apart.
double DistHamming(PairRow x, PairRow y);

/// What a pair of rows is compared over.
enum class PairPositions {
    all,
    /// All but the pair's own columns i and j, as for the rows of a network whose diagonal means nothing.
    without_own,
};

/// Every pair of rows of a matrix by one measure, a row with itself included, as a symmetric matrix: several pairs at
/// a time, each giving the bits that the measure of the pair alone gives. Polls for STOP once a row, and calls
/// before_row(i), if given, as row i begins. O(r^2 c).
using RowPairTable = tsmat (*)(const tsmat& m, PairPositions positions, const std::function<void(int)>& before_row);

/// The table of one of the measures above; nullptr for any other.
[[nodiscard]] RowPairTable row_pair_table(PairMeasure measure);
[[nodiscard]] RowPairTable row_pair_table(ProfileMeasure measure);

struct NamedPairMeasure {
    const char* name;
    PairMeasure measure;
};

/// The Similarities command's measures, in the order of its list, whose position from 1 the dialog hands over.
std::span<const NamedPairMeasure> similarity_measures();
/// The similarities and the dissimilarities of the Similarities/Distances form, in the order of its lists.
std::span<const NamedPairMeasure> profile_similarity_measures();
std::span<const NamedPairMeasure> profile_dissimilarity_measures();

}  // namespace kovalt
