#pragma once

#include <span>

#include "core/labels.h"
#include "core/matrix_base.h"

namespace kovalt {

// Bringing datasets onto one list of labels. Labels match only when they are equal character for character: case
// and blanks count. Stored labels alone take part; a dimension without them has none to match.

/// Which labels a list of lists comes to.
enum class LabelSet {
    primary,       ///< those of the first list
    intersection,  ///< those of the first that every other has, in the first's order
    union_of,      ///< those of the first, then each new one of the others, in order of appearance
};

/// What a network's nodes are known by when its row and column labels differ.
enum class NodeLabels { rows, columns, both, either };

/// The first list, narrowed or widened by each of the others. Repeats within the first list stay.
[[nodiscard]] tstrvec combine_labels(std::span<const tstrvec> lists, LabelSet how);

/// Sorts labels in the order of their character codes (upper case before lower, "10" before "9").
void sort_labels(tstrvec& labels);

/// The labels of a network's nodes: its row or column labels, or the ordered intersection or union of both.
[[nodiscard]] tstrvec node_labels(const tmat& header, NodeLabels which);

/// Where each wanted label stands in `labels`, 0 where it is missing. Throws Error "Duplicates not allowed" if
/// `labels` holds one twice.
[[nodiscard]] tivec unique_positions(const tstrvec& labels, const tstrvec& wanted);
/// The same, taking the first of repeated labels.
[[nodiscard]] tivec first_positions(const tstrvec& labels, const tstrvec& wanted);

/// The rows and columns of a dataset that the labels of a common list stand for, 0 for those it lacks: ready for
/// `take`.
struct MatchedPositions {
    tivec rows;
    tivec columns;
};

/// For a network: a node is looked up in its node labels (which must not repeat), then its row in the row labels and
/// its column in the column labels. Where rows and columns are known by one list, a node's row is also its column.
[[nodiscard]] MatchedPositions match_nodes(const tmat& header, const tstrvec& nodes, NodeLabels which);

}  // namespace kovalt
