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

}  // namespace kovalt
