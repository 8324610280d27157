#pragma once

#include <string_view>

#include "core/tie_accumulator.h"

namespace kovalt {

struct PajekNetwork {
    /// Two modes: the vertices of the first are the rows and the others the columns.
    tsmat ties;
    /// A labelled row of three for every vertex.
    tsmat coordinates;
    /// Ties were given as a *Matrix, which is not read.
    bool skipped_matrix = false;
    /// Ties passed over because an end of theirs is no vertex of the file, and the line of the first, from 1.
    std::int64_t unplaced_ties = 0;
    std::int64_t first_unplaced_line = 0;
};

/// Reads the sections *Vertices, *Arcs, *Edges, *Arcslist and *Edgeslist of a network file, passing over all other
/// lines and those that name no vertex, which it counts. Throws Error without a valid *Vertices line, or for more than
/// `most_cells`.
[[nodiscard]] PajekNetwork ReadPajekNet(std::string_view text, std::int64_t most_cells = largest_import);

}  // namespace kovalt
