#pragma once

#include "base/text_sink.h"
#include "numeric/linear/sparse_rows.h"

namespace kovalt {

enum class MetisWeights { none, valued };

/// Writes the undirected graph of a square network as a graph file for partitioning programs: "n m" (with " 1" for
/// weights), then for each vertex a line of its neighbours in ascending order, each preceded by a blank and, if
/// valued, followed by a blank and the weight.
///
/// Two vertices are adjacent when either cell between them is present and above 0; the diagonal is left out. A weight
/// is the larger of the two cells, rounded to a whole number of at least 1, so both lines of an edge agree.
/// O(n + the stored cells): each row is read beside its mirror column.
void write_metis_graph(TextSink& out, const SparseRows& network, MetisWeights weights);

}  // namespace kovalt
