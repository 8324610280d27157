#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "core/labels.h"
#include "core/renumber.h"

namespace kovalt {

/// Warns that the named vector was renumbered, and shows what each code stands for.
void PrintRecodeTable(TextSink& out, const Renumbering<int>& partition, std::string_view name);
/// The same with the size of each group.
void PrintRecodeTableCounts(TextSink& out, const Renumbering<int>& partition, std::string_view name);

/// A line for each block: its value, its size and the labels of its members.
void DisplayBlocks(TextSink& out, const Renumbering<int>& partition, std::string_view title, const tstrvec& labels);

/// The heading and one line for each block 1..k, listing the labels of its members in node order.
void print_block_assignments(TextSink& out, const tivec& partition, int k, const tstrvec& labels,
                             std::string_view heading = "Block Assignments:");

/// What the rows of a table of partition metrics mean.
void PrintPartitionMetricsLegend(TextSink& out);

}  // namespace kovalt
