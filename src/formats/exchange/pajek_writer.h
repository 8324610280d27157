#pragma once

#include "base/text_sink.h"
#include "core/label_ops.h"
#include "core/matrix.h"

namespace kovalt {

/// The nodes of a square network that have a tie to or from another, ascending.
[[nodiscard]] tivec nodes_with_ties(const tsmat& network);

/// A network file (.net) of the given nodes, numbered from 1, with an arc for every positive cell among them. The
/// coordinates have a row for every node of the network; their first three columns are written. Returns the labels
/// that it put on one line, by the network's node numbers.
LabelsOnOneLine write_pajek_network(TextSink& out, const tsmat& network, const tsmat& coordinates, const tivec& nodes);

/// A partition or vector file (.clu, .vec).
void write_pajek_values(TextSink& out, const tsvec& values, int decimals);

}  // namespace kovalt
