#pragma once

#include "core/matrix_tests.h"
#include "dataset/older_matrix_ops.h"
#include "graph/graph.h"
#include "report/log.h"

namespace kovalt {

struct BinaryInput {
    Graph graph;
    /// Of the values as they were loaded.
    bool symmetric;
};

/// How the older closeness and reach commands take their square input, with the notes that they write about it.
template <class T>
BinaryInput binarize_with_notes(DenseMatrix<T>& m, Log& log) {
    const bool symmetric = IsSymmetric(m);
    const bool was_binary = binarize(m, Diagonal::excluded);
    if (!symmetric) log.note("Data not symmetric, therefore separate in-closeness & out-closeness computed.");
    if (!was_binary) log.writespaced("WARNING: Data matrix dichotomized such that Xij > 0 was recoded to 1");
    return {Graph(m), symmetric};
}

}  // namespace kovalt
