/*
 * Derives six measures of how well a partition captures tie weight from one table of block sums.
 * After block_sums has read the matrix, the rest needs just the k by k totals and the cluster
 * sizes. All measures start as missing, and each is overwritten once its divisor is known to be
 * usable.
 */
#include "analysis/groups/counting/cluster_adequacy.h"

#include <cmath>

#include "base/values.h"
#include "numeric/blocks/block_density.h"

namespace kovalt {

std::array<double, 6> cluster_adequacy(const tsmat& proximities, const tivec& clusters, int k) {
    const BlockSums blocks = block_sums(proximities, clusters, clusters, k, k, {false, true});
    tdvec sent(k), received(k), sizes(k);
    double within = 0, total = 0, pairs = 0, squares = 0, within_pairs = 0;
    for (int a = 1; a <= k; ++a) {
        for (int b = 1; b <= k; ++b) {
            sent[a] += blocks.sums(a, b);
            received[b] += blocks.sums(a, b);
            total += blocks.sums(a, b);
            pairs += blocks.counts(a, b);
            squares += blocks.squares(a, b);
        }
        within += blocks.sums(a, a);
        within_pairs += blocks.counts(a, a);
    }
    for (const int c : clusters) ++sizes[c];
    const double between = total - within;
    std::array<double, 6> measures;
    measures.fill(missing);

    // Eta: the correlation of the weights with an indicator of a pair within a cluster.
    if (pairs > 0) {
        const double mean_x = total / pairs, mean_s = within_pairs / pairs;
        // The indicator is 0 or 1 and equals its own square, so its variance is the mean less the
        // mean squared. A nearly constant weight or indicator leaves Eta missing.
        const double var_x = squares / pairs - mean_x * mean_x, var_s = mean_s - mean_s * mean_s;
        if (var_x >= 1e-7 && var_s >= 1e-7) measures[0] = (within / pairs - mean_x * mean_s) / std::sqrt(var_x * var_s);
    }
    if (total == 0) return measures;
    double q = 0, expected_within = 0;
    for (int c = 1; c <= k; ++c) {
        // With 4 inside each of two clusters and 1 each way between them, total is 10 and each
        // cluster sends and receives 5. Q is 2 * (0.4 - 0.25) = 0.3, Q-prime 0.6, E-I (2 - 8) / 10
        // = -0.6 and Kappa (0.8 - 0.5) / 0.5 = 0.6.
        q += blocks.sums(c, c) / total - (sent[c] / total) * (received[c] / total);
        expected_within += (sent[c] / total) * (received[c] / total);
    }
    measures[1] = q;
    measures[2] = q * k / (k - 1);
    measures[3] = (between - within) / (between + within);
    double apart = 0;
    for (int a = 1; a <= k; ++a) {
        // Unordered pairs of nodes in different clusters: sizes 3 and 2 give 6 of the 10 pairs, so
        // 6 tenths of the weight is expected between clusters.
        for (int b = 1; b < a; ++b) apart += sizes[a] * sizes[b];
    }
    const double n = clusters.n();
    const auto expected_between = static_cast<float>(static_cast<float>(total) * apart / (n * (n - 1) / 2));
    if (expected_between > 0) measures[4] = (expected_between - static_cast<float>(between)) / expected_between;
    measures[5] = (within / total - expected_within) / (1 - expected_within);
    return measures;
}

}  // namespace kovalt
