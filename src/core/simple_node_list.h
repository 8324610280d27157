#pragma once

#include "core/node_list.h"

namespace kovalt {

/// The lightest adjacency list: nodes 1..getn(), each with the alters added to it in order, repeats included. It
/// grows as ties are added, its columns with any alter. Searches run on a Graph made from it, as from any node list,
/// and so pass over alters that are not among its nodes.
class tsimplenodelist final : public tnodelist {
public:
    /// -1 until the list first grows.
    int getn() const { return grown_ ? nr() : -1; }
    /// Adds empty lists up to n nodes, and never removes one.
    void setn(int n);
    void addnode() { setn(nr() + 1); }
    /// Grows to i nodes if there are fewer, then appends j, even if it is there already.
    void addtie(int i, int j);
    /// A tie for every present, positive cell off the diagonal, row by row, after growing to the matrix's rows.
    void copyfromtmat(const tmat& x);
    /// False also for a node that the list does not have.
    bool istie(int i, int j) const;
    /// Empties every list and keeps the nodes.
    void clear() { Clear(); }
    /// Ties, repeats included, over n(n - 1); missing for fewer than two nodes.
    double getdensity() const;

private:
    bool grown_ = false;
};

}  // namespace kovalt
