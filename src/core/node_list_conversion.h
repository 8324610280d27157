#pragma once

#include "core/matrix.h"
#include "core/node_list.h"

namespace kovalt {

/// How cells become arcs. A missing cell never does.
struct TieRule {
    /// A tie is a cell above this.
    float cutoff = 0;
    /// In a square matrix, a tie gives an arc each way, and a self-loop comes last in its list.
    bool symmetrize = false;
    Diagonal diagonal = Diagonal::included;
};

/// The ties of a matrix in its own shape, each list ascending. Without labels.
tnodelist nodelist_of(const tmat& m, const TieRule& rule = {});
/// The same for the square of the first calcn() rows and columns.
tnodelist CopyFromTmat(const tmat& m, const TieRule& rule = {});
/// The same for the selected rows and columns, numbered by their positions in the selections. With their labels.
tnodelist CopyFromTmatDsl(const tmat& m, const TieRule& rule = {});

/// The 0/1 matrix of the arcs, without labels.
template <class Matrix = tsmat>
Matrix CopyToTmat(const tnodelist& list) {
    Matrix m;
    m.allocsize(list.nr(), list.nc());
    for (int ego = 1; ego <= list.nr(); ++ego) {
        for (const int alter : list.getalters(ego)) m(ego, alter) = 1;
    }
    return m;
}

/// The network of a two-mode matrix, with its labels: the rows are nodes 1..nr, and the columns follow them.
tnodelist TwoModeToBipartiteNodeList(const tmat& m);

}  // namespace kovalt
