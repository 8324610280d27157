#pragma once

#include "base/values.h"
#include "dataset/nonzero_file_cells.h"
#include "graph/graph.h"

namespace kovalt {

/// The network of the next n rows of an open file, within its first n columns: an arc for every present cell that is
/// not 0 as a T and that is_arc(i, j, cell) accepts, in column order. It is the Graph of those cells loaded into a
/// matrix of T with a test for ties that 0 fails, read a run of stored cells at a time without such a matrix: a pass
/// over the file and memory for the arcs.
template <class T, class IsArc>
Graph read_graph(ufile& file, int n, IsArc is_arc) {
    return Graph::of_arcs(n, [&](auto add) {
        for_each_nonzero_cell<T>(file, n, [&](int i, int j, T cell) {
            if (j <= n && !is_missing(cell) && is_arc(i, j, cell)) add(i, j);
        });
    });
}

/// An arc for every present, positive cell, as Graph(const DenseMatrix<T>&) gives.
template <class T>
Graph read_graph(ufile& file, int n) {
    return read_graph<T>(file, n, [](int, int, T cell) { return cell > 0; });
}

}  // namespace kovalt
