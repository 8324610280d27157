/*
 * Names each tie by joining its two ends with a hyphen; the labels keep the order of the ties, so
 * label t belongs to tie t.
 */
#include "datasetops/graphs/tie_labels.h"

#include <fmt/format.h>

namespace kovalt {

tstrvec tie_labels(const std::vector<NumberedTie>& ties, const tstrvec& node_labels, TieLabels kind) {
    tstrvec labels;
    for (const auto [from, to] : ties) {
        labels.append(kind == TieLabels::node_labels ? node_labels.labelget(from) + "-" + node_labels.labelget(to)
                                                     : fmt::format("{}-{}", from, to));
    }
    return labels;
}

}  // namespace kovalt
