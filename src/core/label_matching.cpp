/*
 * Merges lists of labels and finds where wanted labels stand. Assign narrows or widens a list in
 * place for combine_labels and node_labels, and an index answers the look-ups. Both come together
 * in match_nodes, which turns a list of nodes into row and column positions, 0 standing for none.
 */
#include "core/label_matching.h"

#include <algorithm>

#include "core/list_assign.h"
#include "core/value_index.h"

namespace kovalt {

tstrvec combine_labels(std::span<const tstrvec> lists, LabelSet how) {
    if (lists.empty()) return {};
    tstrvec combined = lists.front();
    if (how == LabelSet::primary) return combined;
    const ListAssignOp op = how == LabelSet::intersection ? ListAssignOp::laAnd : ListAssignOp::laOr;
    for (const tstrvec& list : lists.subspan(1)) Assign<std::string>(combined, list, op);
    return combined;
}

void sort_labels(tstrvec& labels) { std::ranges::sort(labels); }

tstrvec node_labels(const tmat& header, NodeLabels which) {
    tstrvec labels = which == NodeLabels::columns ? header.cdvn : header.rdvn;
    if (which == NodeLabels::both) Assign<std::string>(labels, header.cdvn, ListAssignOp::laAnd);
    if (which == NodeLabels::either) Assign<std::string>(labels, header.cdvn, ListAssignOp::laOr);
    return labels;
}

namespace {

tivec positions(const LabelIndex& index, const tstrvec& wanted) {
    tivec found(wanted.n());
    for (int i = 1; i <= wanted.n(); ++i) found[i] = index.lookup(wanted[i]);
    return found;
}

/// Position 0 for those that the dimension does not reach, as where a square network's row labels serve its columns.
tivec within(tivec found, int size) {
    // For a size of 3, the positions 2 and 5 become 2 and 0.
    for (int& position : found) position = position > size ? 0 : position;
    return found;
}

}  // namespace

tivec unique_positions(const tstrvec& labels, const tstrvec& wanted) { return positions(hashset(labels), wanted); }

tivec first_positions(const tstrvec& labels, const tstrvec& wanted) { return positions(LabelIndex(labels), wanted); }

MatchedPositions match_nodes(const tmat& header, const tstrvec& nodes, NodeLabels which) {
    const tstrvec known = node_labels(header, which);
    const tivec found = unique_positions(known, nodes);
    // With a single list, one look-up serves rows and columns alike. Otherwise a node may stand at
    // different places in the two and needs a look-up in each.
    const bool one_list = which == NodeLabels::rows || which == NodeLabels::columns || header.rdvn == header.cdvn;
    if (one_list) return {within(found, header.nr()), within(found, header.nc())};
    MatchedPositions matched{first_positions(header.rdvn, nodes), first_positions(header.cdvn, nodes)};
    for (int i = 1; i <= nodes.n(); ++i) {
        // Under NodeLabels::both, a label that only the rows have is no node, yet its row was
        // found above, so both positions are cleared. Under NodeLabels::either it is a node, and
        // keeps its row with column 0.
        if (found[i] == 0) matched.rows[i] = matched.columns[i] = 0;
    }
    return matched;
}

}  // namespace kovalt
