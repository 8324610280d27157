/*
 * Counts shared third parties by marking ego's alters in one array and scanning each
 * lower-numbered partner's list for marks.
 */
#include "analysis/centrality/network/simmelian_ties.h"

#include "core/node_list_editing.h"
#include "platform/progress.h"

namespace kovalt {

timat EmbeddedTieCounts(tnodelist network, EmbeddingTies ties) {
    removereflexiveties(network);
    const tnodelist mutual = reciprocated_arcs(network);
    const tnodelist& embedding = ties == EmbeddingTies::reciprocated ? mutual : network;

    timat counts(network.nr(), network.nr());
    tivec alter_of(network.nr());
    for (int ego = 1; ego <= network.nr(); ++ego) {
        checkpoint(ego - 1, network.nr());
        // Marks hold ego's own number, so those of earlier egos need no clearing: they no longer
        // match.
        for (const int alter : embedding.getalters(ego)) alter_of[alter] = ego;
        const auto is_shared = [&](int third) { return alter_of[third] == ego; };
        for (const int partner : mutual.getalters(ego)) {
            // A mutual pair appears in both lists; it is counted from its higher number and
            // written to both cells.
            if (partner > ego) continue;
            const auto shared = std::ranges::count_if(embedding.getalters(partner), is_shared);
            counts(ego, partner) = counts(partner, ego) = static_cast<int>(shared);
        }
    }
    return counts;
}

}  // namespace kovalt
