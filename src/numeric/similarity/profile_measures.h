#pragma once

#include <span>

namespace kovalt {

// How alike two profiles are, over the positions where neither is missing. y is at least as long as x. A measure
// without a value, as all but VectorMismatchCount are without any such pair, is missing.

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

/// Among the pairs with a positive value, the share that differ by less than 1E-7.
double VectorPositiveMatchProportion(Profile x, Profile y);
double VectorJaccardDistance(Profile x, Profile y);

/// The share of the pairs in which both values are positive: among all, among those with a positive value, and among
/// those with a positive y.
double ProfileOverlaps(Profile x, Profile y);
double ProfilePositiveMatches(Profile x, Profile y);
double ProfileCoverage(Profile x, Profile y);

/// Their sum.
double ProfileCrossProducts(Profile x, Profile y);

/// Pearson's, except that it is 0 if one profile is constant and 1 if both are.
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
/// Bonacich's (1972) measure of the overlap of two memberships, from the 2 x 2 table a = sum(xy), b = sum(x^2) - a,
/// c = sum(y^2) - a, d = n - a - b - c: (ad - sqrt(abcd)) / (ad - bc), 0.5 where ad and bc are within 1E-4, missing
/// where ad or bc is negative. The squares of b and c run over all positions where x (y) is present, n over all.
double ProfileBonacich72(Profile x, Profile y);

}  // namespace kovalt
