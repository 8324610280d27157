/*
 * For each ego, counts the ties among its alters and the share of them with a positive attribute
 * value at one end or both. Four ties, three of them with such an end, give Sum 3, Pairs 4 and
 * Ratio 0.75.
 */
#include "analysis/ego/composition/ego_concentration.h"

#include "core/recode.h"
#include "graph/ego_network.h"

namespace kovalt {

tsmat ego_concentration(const tsmat& network, const tsvec& attribute) {
    tsmat measures(network.nr(), 3);
    // Egos with fewer than two alters are skipped below and keep these missing values.
    fill(measures, missing);
    measures.rdvn = network.rdvn;
    measures.cdvn = {"Sum", "Pairs", "Ratio"};
    for (int ego = 1; ego <= network.nr(); ++ego) {
        const tivec alters = alters_of(network, ego);
        if (alters.n() < 2) continue;
        double pairs = 0, sum = 0;
        bool unknown = false;
        for (const int j : alters) {
            for (const int k : alters) {
                // Pairs are ordered, so alters tied in both directions count twice.
                if (j == k || !is_tie(network(j, k))) continue;
                ++pairs;
                if (is_missing(attribute[j]) || is_missing(attribute[k])) {
                    unknown = true;
                } else {
                    sum += attribute[j] > 0 || attribute[k] > 0;
                }
            }
        }
        measures(ego, 2) = static_cast<float>(pairs);
        // One tied alter with a missing value leaves Sum and Ratio missing, while Pairs, which
        // needs no attribute, stays.
        if (unknown) continue;
        measures(ego, 1) = static_cast<float>(sum);
        if (pairs > 0) measures(ego, 3) = static_cast<float>(sum / pairs);
    }
    return measures;
}

}  // namespace kovalt
