/*
 * Finds an ego's members by breadth-first search along the arcs, against them, or both. The
 * reversed graph is built once, and each call to of renews the searches that its direction needs.
 */
#include "analysis/ego/egotize/egotize.h"

namespace kovalt {

EgoMembers::EgoMembers(const Graph& arcs, const EgotizeOptions& options)
    : arcs_(arcs), reversed_(arcs.reversed()), options_(options), forward_(arcs.n()), backward_(arcs.n()) {}

tivec EgoMembers::of(int ego) {
    const SearchLimit limit{.max_distance = std::max(options_.distance, 1)};
    const bool outward = options_.direction != TieDirection::in, inward = options_.direction != TieDirection::out;
    if (outward) forward_.from(arcs_, ego, limit);
    if (inward) backward_.from(reversed_, ego, limit);
    tivec members;
    if (options_.include_ego) members.append(ego);
    for (int node = 1; node <= arcs_.n(); ++node) {
        if (node == ego) continue;
        const bool ahead = outward && forward_.reached(node), behind = inward && backward_.reached(node);
        // For both, the two paths may run through different nodes; each only has to keep within
        // the distance.
        const bool member = options_.direction == TieDirection::both ? ahead && behind : ahead || behind;
        if (member) members.append(node);
    }
    return members;
}

}  // namespace kovalt
