/*
 * Scores a partition against a proximity matrix so that a lower result is a better fit. For the
 * correlation criterion the constructor takes the cells' mean and deviation once, as they do not
 * depend on the partition; a call then gathers only the sums its criterion needs. The passes over
 * the matrix go through for_each_pair, so the constructor, the fits and cluster_r_square agree on
 * which cells count.
 */
#include "numeric/clustering/kcluster_fit.h"

#include <cmath>

#include "base/statistics.h"

namespace kovalt {
namespace {

/// Calls visit(i, j, x) for every pair that counts.
template <class Visit>
void for_each_pair(const tsmat& data, bool include_diagonal, Visit&& visit) {
    const int n = data.nr();
    for (int i = 1; i <= n; ++i) {
        const auto row = data.row(i);
        for (int j = 1; j <= n; ++j) {
            const float x = row[j - 1];
            if ((i == j && !include_diagonal) || is_missing(x)) continue;
            visit(i, j, x);
        }
    }
}

}  // namespace

// Only a reference to the matrix is kept, so the matrix must outlive this object and keep the
// cells from which mean_ and deviation_ were taken.
KClusterFit::KClusterFit(const tsmat& data, const KClusterFitOptions& options)
    : data_(data), options_(options), blocks_(static_cast<std::size_t>(options.k) * options.k) {
    if (options.criterion != KClusterCriterion::correlation) return;
    double count = 0, sum = 0, squares = 0;
    for_each_pair(data, options.include_diagonal, [&](int, int, float x) {
        ++count;
        sum += x;
        squares += double{x} * x;
    });
    if (count == 0) return;
    mean_ = sum / count;
    // Rounding can bring the variance of constant cells slightly below 0, where the root would not
    // be a number.
    deviation_ = std::sqrt(std::max(0.0, squares / count - mean_ * mean_));
}

float KClusterFit::oriented(double r, bool defined) const {
    if (!defined) r = 0;
    // For similarities r = 1 gives 0 and r = -1 gives 2; an undefined r gives 1, or 0 for
    // distances.
    return static_cast<float>(options_.kind == Proximity::similarity ? 1 - r : r);
}

float KClusterFit::operator()(const tivec& partition, int&) const {
    const bool diagonal = options_.include_diagonal;
    switch (options_.criterion) {
        case KClusterCriterion::density: {
            double within = 0, between = 0, within_sum = 0, between_sum = 0;
            for_each_pair(data_, diagonal, [&](int i, int j, float x) {
                if (partition[i] == partition[j]) {
                    ++within, within_sum += x;
                } else {
                    ++between, between_sum += x;
                }
            });
            if (options_.kind == Proximity::dissimilarity) return static_cast<float>(within_sum);
            const auto mean = [](double sum, double count) { return count > 0 ? sum / count : 0.0; };
            // Means of 0.2 between and 0.8 within give -0.6; a side without pairs counts as 0.
            return static_cast<float>(mean(between_sum, between) - mean(within_sum, within));
        }
        case KClusterCriterion::correlation: {
            double pairs = 0, within = 0, within_sum = 0;
            for_each_pair(data_, diagonal, [&](int i, int j, float x) {
                ++pairs;
                if (partition[i] == partition[j]) ++within, within_sum += x;
            });
            if (pairs == 0) return oriented(0, false);
            const double p = within / pairs;
            const double sp = std::sqrt(p * (1 - p));
            const bool defined = sp > 0 && deviation_ > 0;
            // The first quotient is the mean product of cell and indicator. For cells 1, 0, 0, 1
            // and an equal indicator it is 0.5, as are p and mean_, so r is (0.5 - 0.25) / 0.25 =
            // 1.
            return oriented(defined ? (within_sum / pairs - p * mean_) / (sp * deviation_) : 0, defined);
        }
        case KClusterCriterion::pseudocorrelation: {
            const int k = options_.k;
            // The table is scratch space shared by the calls on one object, so they must not
            // overlap.
            std::ranges::fill(blocks_, 0);
            for_each_pair(data_, diagonal, [&](int i, int j, float x) {
                const int a = partition[i], b = partition[j];
                if (a <= k && b <= k) blocks_[(a - 1) * k + b - 1] += x;
            });
            double sum = 0, squares = 0, trace = 0;
            for (const double t : blocks_) sum += t, squares += t * t;
            for (int c = 0; c < k; ++c) trace += blocks_[c * k + c];
            const double cells = double(k) * k;
            const double mean = sum / cells;
            const double deviation = std::sqrt(std::max(0.0, squares / cells - mean * mean));
            // The identity has k ones in k * k cells. For k = 1 it is constant, so r is undefined.
            const double identity_mean = 1.0 / k;
            const double identity_deviation = std::sqrt(identity_mean * (1 - identity_mean));
            const bool defined = identity_deviation > 0 && deviation > 0;
            return oriented(defined ? (trace / cells - identity_mean * mean) / (identity_deviation * deviation) : 0,
                            defined);
        }
    }
    return 0;
}

std::optional<double> cluster_r_square(const tsmat& data, const tivec& partition, bool include_diagonal) {
    tcorr pairs;
    for_each_pair(data, include_diagonal,
                  [&](int i, int j, float x) { pairs.addcase(partition[i] == partition[j] ? 1 : 0, x); });
    const double r = pairs.calc().corr;
    if (is_missing(r)) return std::nullopt;
    return r * r;
}

}  // namespace kovalt
