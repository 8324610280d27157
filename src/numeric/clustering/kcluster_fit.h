#pragma once

#include <optional>
#include <vector>

#include "core/matrix.h"
#include "numeric/similarity/proximity.h"

namespace kovalt {

// Fits of a partition of the nodes of a proximity matrix into k clusters, all to be minimised. Each pairs every node
// with every other one, and with itself too when the diagonal is valid; a missing cell is no pair.

enum class KClusterCriterion {
    /// The correlation of the cells with the pattern of pairs in one cluster.
    correlation = 1,
    /// The correlation of the k x k table of block sums with the identity pattern.
    pseudocorrelation,
    /// For similarities the mean within clusters against the mean between them; for distances the sum within.
    density,
};

struct KClusterFitOptions {
    KClusterCriterion criterion = KClusterCriterion::correlation;
    Proximity kind = Proximity::similarity;
    bool include_diagonal = false;
    int k = 2;
};

/// Costs one pass over the cells, and O(k^2) for the pseudo-correlation.
class KClusterFit {
public:
    KClusterFit(const tsmat& data, const KClusterFitOptions& options);

    float operator()(const tivec& partition, int&) const;

private:
    /// r, or 0 when it is undefined; smaller is better for distances.
    float oriented(double r, bool defined) const;

    const tsmat& data_;
    KClusterFitOptions options_;
    /// The cells' mean and population standard deviation.
    double mean_ = 0;
    double deviation_ = 0;
    mutable std::vector<double> blocks_;
};

/// The squared correlation of each pair's cell with 1 for a pair in one cluster and 0 for one between; none when it
/// is undefined (one cluster, or constant cells).
[[nodiscard]] std::optional<double> cluster_r_square(const tsmat& data, const tivec& partition, bool include_diagonal);

}  // namespace kovalt
