#include "core/label_matching.h"

#include <algorithm>

#include "core/list_assign.h"
#include "core/value_index.h"
#include "core/vector_edits.h"

namespace kovalt {

tstrvec combine_labels(std::span<const tstrvec> lists, LabelSet how, LetterCase letter_case) {
    if (lists.empty()) return {};
    tstrvec combined = lists.front();
    if (how == LabelSet::intersection) {
        for (const tstrvec& list : lists.subspan(1)) {
            const ValueIndex<std::string> other = label_index(list, letter_case);
            delete_if(combined,
                      [&](const std::string& label) { return !other.contains(label_key(label, letter_case)); });
        }
    } else if (how == LabelSet::union_of) {
        ValueIndex<std::string> held = label_index(combined, letter_case);
        for (const tstrvec& list : lists.subspan(1)) {
            for (const std::string& label : list) {
                const int before = held.n();
                if (held.appendifnew(label_key(label, letter_case)) > before) combined.append(label);
            }
        }
    }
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
    for (int& position : found) position = position > size ? 0 : position;
    return found;
}

}  // namespace

tivec unique_positions(const tstrvec& labels, const tstrvec& wanted) { return positions(hashset(labels), wanted); }

tivec first_positions(const tstrvec& labels, const tstrvec& wanted) { return positions(LabelIndex(labels), wanted); }

MatchedPositions match_nodes(const tmat& header, const tstrvec& nodes, NodeLabels which) {
    const tstrvec known = node_labels(header, which);
    const tivec found = unique_positions(known, nodes);
    const bool one_list = which == NodeLabels::rows || which == NodeLabels::columns || header.rdvn == header.cdvn;
    if (one_list) return {within(found, header.nr()), within(found, header.nc())};
    MatchedPositions matched{first_positions(header.rdvn, nodes), first_positions(header.cdvn, nodes)};
    for (int i = 1; i <= nodes.n(); ++i) {
        if (found[i] == 0) matched.rows[i] = matched.columns[i] = 0;
    }
    return matched;
}

}  // namespace kovalt
