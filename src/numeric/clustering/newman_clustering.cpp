/*
 * Turns a greedy sequence of modularity merges into a hierarchy: the whole sequence is computed
 * first, then replayed on the agglomeration state, with Q deciding where levels begin.
 */
#include <optional>

#include "numeric/clustering/agglomeration.h"
#include "numeric/clustering/hierarchical_clustering.h"
#include "numeric/clustering/modularity_merges.h"

namespace kovalt {

Hierarchy NewmanClustering(const tsmat& weights, Proximity kind) {
    Agglomeration state(weights);
    const ModularityMerges merges =
        merge_by_modularity(ModularityArcs(weights, {.expected = ExpectedShare::out_squared}),
                            {.goal = kind == Proximity::similarity ? ModularityGoal::raise : ModularityGoal::lower,
                             .q_after_each = true,
                             .sum = ModularitySum::double_precision,
                             .negative_total_divides = false});
    // A merge that leaves Q as it was belongs to the level of the next.
    std::optional<float> at_level_start;
    for (std::size_t i = 0; i < merges.pairs.size(); ++i) {
        // `q[i]` is Q before merge i. With Q of 0.1, 0.1 and 0.3, the first merge opens a level
        // and the second joins it, so that level ends with the value 0.3.
        if (merges.q[i] != at_level_start) {
            at_level_start = merges.q[i];
            state.begin_level();
        }
        state.merge(merges.pairs[i]);
        state.set_level_value(merges.q[i + 1]);
    }
    return state.hierarchy();
}

}  // namespace kovalt
