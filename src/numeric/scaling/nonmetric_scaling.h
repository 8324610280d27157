#pragma once

#include "core/matrix.h"
#include "core/vector.h"

namespace kovalt {

/// Proximities between pairs of points (rows of a configuration), in the order in which they rank.
struct ProximityList {
    tsvec values;
    /// The row point and the column point of each entry.
    tivec id, jd;

    int size() const { return values.n(); }
    void reserve(int count);
    void addtie(int i, int j, float x);
    void clear() { *this = {}; }
};

/// A diminishing-increment sort of positions lo..hi into ascending order of value, carrying each entry's points. Its
/// order of ties decides which tied pair ranks first, so nothing else may stand in for it.
void ShellSortPairs(ProximityList& list, int lo, int hi);

/// Each value becomes the Euclidean distance between the entry's two points in the configuration.
void PairDistances(ProximityList& list, const tsmat& configuration);

/// At the first position of each run of two or more entries within eps of the run's first value: the run's length
/// less one; 0 elsewhere.
tivec FindTieBlocks(const ProximityList& list, double eps);

/// Settings and results of one run of NonMetricScaling.
struct tmdsoptions {
    /// Result: the final stress.
    double fstress = 0;
    /// The stress below which the run makes its final pass.
    double crit = 0.0005;
    /// The stress below which the inner steps of an iteration stop.
    double stcrit = 0.001;
    /// Proximities this close are tied.
    double eps = 1e-15;
    /// Result: the number of iterations.
    int iter = 0;
    /// Iterations a phase runs before its stopping tests apply.
    int mint = 6;
    /// Most iterations of one phase, and of the whole run.
    int maxt = 25;
    int lastit = 50;
};

enum class ProximityKind { similarities = 1, dissimilarities = 2 };

/// Non-metric scaling in two phases: rank images with their correction, then monotone regression with the gradient
/// of stress formula 1 ("A mathematical and empirical analysis of two multidimensional scaling algorithms",
/// Psychometrika 38, monograph supplement, 1973).
///
/// The list must be sorted ascending by dissimilarity, its points rows of the configuration (n points, p columns),
/// which holds the start and receives the final configuration, centred with a total sum of squares n. On return the
/// list is reordered within its tie blocks and holds the final distances.
///
/// Throws Error when all points coincide or when two points are to be placed in one dimension.
/// O(iterations x (m p + m log m)) for m pairs; at most lastit + 1 iterations.
void NonMetricScaling(ProximityList& list, tsmat& configuration, ProximityKind kind, tmdsoptions& options);

}  // namespace kovalt
