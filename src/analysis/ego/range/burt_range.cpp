/*
 * Computes how widely each node's ties spread over groups, discounted by the groups' cohesion.
 * group_cohesion runs first and its result, indexed by group number, feeds burt_range.
 */
#include "analysis/ego/range/burt_range.h"

namespace kovalt {

tdvec group_cohesion(const SparseRows& network, const tivec& group, int k) {
    tdvec within(k), all(k);
    for (int i = 1; i <= network.n(); ++i) {
        const int g = group[i];
        if (g == 0) continue;
        const std::span<const int> columns = network.columns(i);
        const std::span<const float> cells = network.values(i);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Ties to nodes in no group count here too and so lower the cohesion: 6 of 10 sent to
            // members gives 0.6.
            all[g] += cells[c];
            if (group[columns[c]] == g) within[g] += cells[c];
        }
    }
    tdvec cohesion(k);
    for (int g = 1; g <= k; ++g) cohesion[g] = all[g] > 0 ? within[g] / all[g] : missing;
    return cohesion;
}

tdvec burt_range(const SparseRows& network, const tivec& group, const tdvec& cohesion) {
    const int k = cohesion.n();
    tdvec range(network.n());
    tdvec shares(k);
    for (int i = 1; i <= network.n(); ++i) {
        shares.fill(0);
        const std::span<const int> columns = network.columns(i);
        const std::span<const float> cells = network.values(i);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (group[columns[c]] > 0) shares[group[columns[c]]] += cells[c];
        }
        double total = 0;
        for (const double share : shares) total += share;
        double concentration = 0;
        for (int g = 1; g <= k; ++g) {
            const double share = total > 0 ? shares[g] / total : 0;
            // Skipped before the cohesion is looked at, so a missing cohesion matters only to
            // nodes tied into that group.
            if (share == 0) continue;
            if (is_missing(cohesion[g])) {
                concentration = missing;
                break;
            }
            // Ties of 3 and 1 into groups with cohesion 0.5 and 1 add 0.28125 and 0.0625, for a
            // range of 0.65625.
            concentration += share * share * cohesion[g];
        }
        range[i] = is_missing(concentration) ? missing : 1 - concentration;
    }
    return range;
}

}  // namespace kovalt
