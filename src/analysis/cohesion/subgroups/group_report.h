#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "graph/subgroups.h"

// What the reports of the subgroup searches have in common. `network` supplies the size and the labels.

namespace kovalt {

/// A numbered line for each group, with the column labels of its members.
void list_groups(TextSink& log, const Groups& groups, const tmat& network);

void save_group_indicator(std::string_view name, const Groups& groups, const tmat& network);

struct OverlapOutputs {
    std::string overlap;
    std::string partition;
    /// With more rows the level diagram is left out.
    int most_rows_in_diagram = tmat::display_limit - 1;
};

/// Prints and saves a matrix of overlaps, and clusters it.
void ClusterOverlapMatrix(TextSink& log, const tsmat& overlaps, const OverlapOutputs& outputs);

}  // namespace kovalt
