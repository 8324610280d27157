/*
 * Transforms whole node lists: reversing, symmetrizing, clearing, sorting and building stars. The
 * symmetric operations rest on transposeof, which gives the senders of each node, and on an array
 * that records the last ego to mark each node. Comparing a mark with the current ego replaces a
 * scan of its list, and the array needs no clearing between egos.
 */
#include "core/node_list_editing.h"

#include <algorithm>

#include "core/label_ops.h"

namespace kovalt {

tnodelist transposeof(const tnodelist& list) {
    tnodelist transposed(list.nc(), list.nr());
    for (int ego = 1; ego <= list.nr(); ++ego) {
        for (const int alter : list.getalters(ego)) {
            const tivec& senders = transposed.getalters(alter);
            // Egos are visited in ascending order, so a repeated arc can only match the last
            // sender. That one look drops duplicates and keeps the list ascending.
            if (senders.isempty() || senders[senders.n()] != ego) transposed.appendalter(alter, ego);
        }
    }
    transposed.rdvn = list.cdvn;
    transposed.cdvn = list.rdvn;
    return transposed;
}

tnodelist reciprocated_arcs(const tnodelist& list) {
    const tnodelist incoming = transposeof(list);
    tnodelist mutual(list.nr(), list.nc());
    // Indexed by senders, which are rows, and by alters, which are columns, so it must cover the
    // larger side.
    tivec sends_to(std::max(list.nr(), list.nc()));
    // Only a number that is both a row and a column can have arcs in both directions.
    for (int ego = 1; ego <= std::min(list.nr(), list.nc()); ++ego) {
        for (const int sender : incoming.getalters(ego)) sends_to[sender] = ego;
        for (const int alter : list.getalters(ego)) {
            // A repeated arc is kept as often as the list has it; issymmetric relies on that when
            // it compares counts.
            if (sends_to[alter] == ego) mutual.appendalter(ego, alter);
        }
    }
    return mutual;
}

bool symunion(tnodelist& list) {
    if (!list.IsSquare()) return false;
    // Taken before any change, so that arcs added below are not themselves reversed.
    const tnodelist incoming = transposeof(list);
    tivec alter_of(list.nr());
    for (int ego = 1; ego <= list.nr(); ++ego) {
        for (const int alter : list.getalters(ego)) alter_of[alter] = ego;
        for (const int sender : incoming.getalters(ego)) {
            // New alters follow the old ones. From 1 to 2 and 3 to 1, node 1 ends with the list 2,
            // 3 and node 2 with the list 1.
            if (alter_of[sender] != ego) list.appendalter(ego, sender);
        }
    }
    return true;
}

bool symintersection(tnodelist& list) {
    if (!list.IsSquare()) return false;
    const tnodelist mutual = reciprocated_arcs(list);
    // Only the lists are copied over, since mutual has no labels and the list must keep its own.
    for (int ego = 1; ego <= list.nr(); ++ego) list.setalters(ego, mutual.getalters(ego));
    return true;
}

bool symmetrize(tnodelist& list, std::string_view method) {
    if (method.starts_with('U') || method.starts_with('u')) return symunion(list);
    if (method.starts_with('I') || method.starts_with('i')) return symintersection(list);
    return false;
}

void removereflexiveties(tnodelist& list) {
    for (int ego = 1; ego <= list.nr(); ++ego) list.removearc(ego, ego);
}

void zerofill(tnodelist& list, Diagonal diagonal) {
    for (int ego = 1; ego <= list.nr(); ++ego) {
        // The loop must be looked up before the list is replaced.
        const bool keeps_loop = diagonal == Diagonal::excluded && list.istie(ego, ego);
        list.setalters(ego, keeps_loop ? tivec{ego} : tivec{});
    }
}

void isolatenode(tnodelist& list, int node) {
    list.setalters(node, {});
    for (int ego = 1; ego <= list.nr(); ++ego) list.removearc(ego, node);
}

void removenode(tnodelist& list, int node) {
    // The arcs to the node must go while its number still identifies it. After node 3 is removed,
    // the row of node 4 is row 3, yet the lists still call it 4.
    isolatenode(list, node);
    list.removeego(node);
}

void swapegos(tnodelist& list, int a, int b) {
    list.swaplists(a, b);
    swap_labels(list.rdvn, a, b);
}

void sortalters(tnodelist& list, Order order) {
    for (int ego = 1; ego <= list.nr(); ++ego) {
        tivec alters = list.getalters(ego);
        std::ranges::sort(alters);
        if (order == Order::descending) std::ranges::reverse(alters);
        list.setalters(ego, std::move(alters));
    }
}

void sortegosby(tnodelist& list, tdvec keys) {
    shell_sort(
        list.nr(), [&](int a, int b) { return keys.at(a) < keys.at(b); },
        [&](int a, int b) {
            // Keys are compared by current row, so they have to move along with the rows.
            keys.swap(a, b);
            swapegos(list, a, b);
        });
}

tnodelist makeinstar(int n) {
    tnodelist star(n, n);
    for (int leaf = 2; leaf <= n; ++leaf) star.appendalter(leaf, 1);
    return star;
}

tnodelist makeoutstar(int n) { return transposeof(makeinstar(n)); }

tnodelist makestar(int n) {
    tnodelist star = makeinstar(n);
    // Each leaf already points to node 1, so only node 1 gains arcs, to 2 through n.
    symunion(star);
    return star;
}

}  // namespace kovalt
