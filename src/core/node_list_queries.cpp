/*
 * Answers questions about arcs and neighbourhoods without changing the list. Arcs are stored by
 * ego, so finding who points to a node means scanning every list, whereas symmetry is tested in
 * linear time through reciprocated_arcs.
 */
#include "core/node_list_queries.h"

#include "core/node_list_editing.h"

namespace kovalt {

// The mutual arcs are a subset of all arcs, so equal counts mean that none lacked its reverse.
bool issymmetric(const tnodelist& list) { return reciprocated_arcs(list).countarcs() == list.countarcs(); }

bool isidentical(const tnodelist& a, const tnodelist& b) {
    if (a.nr() != b.nr()) return false;
    for (int ego = 1; ego <= a.nr(); ++ego) {
        if (a.getalters(ego) != b.getalters(ego)) return false;
    }
    return true;
}

tivec egosof(const tnodelist& list, int alter) {
    tivec egos;
    for (int ego = 1; ego <= list.nr(); ++ego) {
        if (list.istie(ego, alter)) egos.append(ego);
    }
    return egos;
}

tivec getneighbors(const tnodelist& list, int node) {
    tivec neighbors;
    for (const tivec& candidates : {list.getalters(node), egosof(list, node)}) {
        for (const int other : candidates) {
            if (other != node) neighbors.appendifnew(other);
        }
    }
    return neighbors;
}

tivec getalterintersection(const tnodelist& list, int a, int b) {
    // After this a has the longer list, or the original b's on a tie, and its order carries into
    // the result.
    if (list.getnumalters(a) <= list.getnumalters(b)) std::swap(a, b);
    tivec shared;
    for (const int alter : list.getalters(a)) {
        if (list.istie(b, alter)) shared.append(alter);
    }
    return shared;
}

std::pair<int, int> indextopair(std::int64_t position, int n) {
    // The product is formed in 64 bits because n * (n - 1) outgrows an int at n = 100000.
    check_index(position, std::int64_t{n} * (n - 1) / 2);
    int first = 1;
    // Row first holds n - first pairs, and whole rows are skipped. With n = 4, position 5 passes
    // the 3 pairs of row 1 and leaves 2, giving (2, 4).
    for (; position > n - first; ++first) position -= n - first;
    return {first, first + static_cast<int>(position)};
}

}  // namespace kovalt
