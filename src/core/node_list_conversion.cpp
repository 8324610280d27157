/*
 * Turns the cells of a matrix into arcs. The conversions choose rows and columns and pass them to
 * one routine, which applies the cutoff, then drops self-loops, then symmetrizes. The bipartite
 * conversion builds on the plain one and gives rows and columns a common numbering.
 */
#include "core/node_list_conversion.h"

#include <algorithm>
#include <vector>

#include "core/node_list_editing.h"

namespace kovalt {
namespace {

/// Adds the reverse arcs and sorts each list, its self-loop last.
void make_undirected(tnodelist& list) {
    if (!symunion(list)) return;
    for (int ego = 1; ego <= list.nr(); ++ego) {
        tivec alters = list.getalters(ego);
        // False sorts before true, so the pair puts the loop at the end: for ego 2, the list 3, 2,
        // 1 becomes 1, 3, 2.
        std::ranges::sort(alters, {}, [ego](int alter) { return std::pair(alter == ego, alter); });
        list.setalters(ego, std::move(alters));
    }
}

// Arcs are numbered by position in the selections: with rows (4, 7) and columns (2, 5), cell (7,
// 2) becomes arc (2, 1).
tnodelist ties_among(const tmat& m, const tivec& rows, const tivec& columns, const TieRule& rule) {
    tnodelist list(rows.n(), columns.n());
    std::vector<double> cells(m.nc());
    for (int ego = 1; ego <= rows.n(); ++ego) {
        m.getrow(rows[ego], cells);
        for (int alter = 1; alter <= columns.n(); ++alter) {
            const double cell = cells[columns[alter] - 1];
            // The missing value compares as a large number and would pass the cutoff, so it needs
            // its own test.
            if (cell > rule.cutoff && !is_missing(cell)) list.appendalter(ego, alter);
        }
    }
    if (rule.diagonal == Diagonal::excluded) removereflexiveties(list);
    // Selections from a square matrix can differ in length; make_undirected then leaves the list
    // as it is.
    if (rule.symmetrize && m.IsSquare()) make_undirected(list);
    return list;
}

}  // namespace

tnodelist nodelist_of(const tmat& m, const TieRule& rule) { return ties_among(m, one2n(m.nr()), one2n(m.nc()), rule); }

tnodelist CopyFromTmat(const tmat& m, const TieRule& rule) {
    const tivec nodes = one2n(std::min(m.nr(), m.nc()));
    tnodelist list = ties_among(m, nodes, nodes, rule);
    // The list is square even when the matrix is not, a case that ties_among leaves alone.
    if (rule.symmetrize && !m.IsSquare()) make_undirected(list);
    return list;
}

tnodelist CopyFromTmatDsl(const tmat& m, const TieRule& rule) {
    const tivec rows = m.selected(Dimension::rows), columns = m.selected(Dimension::columns);
    tnodelist list = ties_among(m, rows, columns, rule);
    list.rdvn = m.rdvn.subset(rows);
    list.cdvn = m.cdvn.subset(columns);
    return list;
}

tnodelist TwoModeToBipartiteNodeList(const tmat& m) {
    const tnodelist memberships = nodelist_of(m);
    tnodelist network(m.nr() + m.nc(), m.nr() + m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        network.rdvn.append(m.rdvn.labelget(i));
        for (const int j : memberships.getalters(i)) {
            // Column j is node nr + j: with 3 rows, cell (1, 2) gives arcs 1 to 5 and 5 to 1. Each
            // tie occurs once in memberships, so no search for duplicates is needed.
            network.appendalter(i, m.nr() + j);
            network.appendalter(m.nr() + j, i);
        }
    }
    // Column labels follow all the row labels, to match the node numbers.
    for (int j = 1; j <= m.nc(); ++j) network.rdvn.append(m.cdvn.labelget(j));
    network.cdvn = network.rdvn;
    network.mdvn = m.mdvn;
    return network;
}

}  // namespace kovalt
