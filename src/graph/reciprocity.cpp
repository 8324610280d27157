/*
 * Splits the arcs of a node list into returned and one-way ones and derives both shares from the
 * two counts.
 */
#include "graph/reciprocity.h"

#include "core/node_list_editing.h"

namespace kovalt {

Reciprocity getreciprocity(const tnodelist& list) {
    const std::int64_t arcs = list.countarcs();
    if (arcs == 0) return {};
    const std::int64_t mutual = reciprocated_arcs(list).countarcs(), one_way = arcs - mutual;
    const auto share_of = [mutual](std::int64_t total) {
        return static_cast<float>(static_cast<double>(mutual) / static_cast<double>(total));
    };
    // Each one-way arc weighs double in the dyad share: without loops, 4 mutual and 3 one-way arcs
    // give 4/7 and 4/10, or 2 pairs of 5.
    return {mutual, one_way, share_of(arcs), share_of(mutual + 2 * one_way)};
}

}  // namespace kovalt
