/*
 * Measures fragmentation from component sizes alone, in one pass; the sizes must be positive,
 * since log(0) would spoil the entropy, and add up to n.
 */
#include "analysis/cohesion/regions/component_sizes.h"

#include <cmath>

namespace kovalt {

ComponentSizeMeasures component_size_measures(const tivec& sizes, int n) {
    ComponentSizeMeasures measures;
    if (n < 1) return {missing, missing, missing, missing, missing, missing};
    if (n > 1) measures.ratio = (sizes.n() - 1) / (n - 1.0);
    double squares = 0, plogp = 0, pairs = 0;
    for (const int size : sizes) {
        const double p = static_cast<double>(size) / n;
        squares += p * p;
        plogp += p * std::log(p);
        pairs += static_cast<double>(size) * (size - 1);
    }
    measures.heterogeneity = 1 - squares;
    measures.entropy = -plogp;
    // One node has no pairs, and its measures no largest values to be divided by.
    if (n == 1) {
        measures.normalized_heterogeneity = measures.normalized_entropy = measures.fragmentation = missing;
        return measures;
    }
    // For sizes 3 and 1 of 4 nodes, heterogeneity is 1 - 0.625 = 0.375 and this 0.375 / 0.75 =
    // 0.5. The fragmentation, 1 - 6 / 12, agrees, as it does whenever the sizes add up to n.
    measures.normalized_heterogeneity = measures.heterogeneity / (1 - 1.0 / n);
    measures.normalized_entropy = plogp / std::log(1.0 / n);
    measures.fragmentation = 1 - pairs / (static_cast<double>(n) * (n - 1));
    return measures;
}

}  // namespace kovalt
