#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/text_sink.h"
#include "core/label_ops.h"
#include "core/tie_accumulator.h"

namespace kovalt {

// A drawing file of one network: the node count on line 1; then a node line for each node with x and y, a label and
// attribute values, or the switches "!nc " (no coordinates) and "!nl " (no labels) on line 2; then a row of single
// digits for each node; then "fields = " and the names of the attributes.

/// Writes the file of a square network. Coordinates (x and y in the first two columns) and attributes (a column for
/// each, in the order given, labelled) are left out when they have no cells. Labels are the network's rows', else its
/// columns', else the coordinates' rows'; with attributes but none of these, the node numbers. A cell is written as
/// its rounded value from 0 to 9, a missing or negative one as 0. Returns the labels that it put on one line.
LabelsOnOneLine write_krackplot(TextSink& out, const tsmat& network, const tsmat& coordinates, const tsmat& attributes);

struct KrackplotFile {
    /// Labelled with the labels read, in upper case, if any is not empty.
    tsmat network;
    /// x and y of each node, labelled as the network; no cells if the file has none.
    tsmat coordinates;
    /// A cell lies beyond 0 to 255, so the ties need more than byte cells.
    bool wide_cells = false;
    /// The nodes whose labels, not in quotes, were longer than longest_token and were cut to it.
    std::vector<int> cut_labels;
};

/// Reads the file that write_krackplot writes, and others laid out alike: a "!nc" or "!nl" word at the start of
/// line 2 says that there are no coordinates or no labels, in either order; node 1 then follows on line 2 if anything
/// does. Rows hold digits, every other character counting 0, or, with a blank first and third character, numbers
/// between blanks; a short or absent row is all zeros. `file` names the file in messages. Throws FileError for a word
/// where a number belongs, and Error for no nodes or more than `most_cells`.
[[nodiscard]] KrackplotFile ReadKrackplot(std::string_view text, std::string_view file,
                                          std::int64_t most_cells = largest_import);

}  // namespace kovalt
