#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/tie_accumulator.h"

namespace kovalt {

/// The kinds of block that a project file strings together, each opened by its own heading.
enum class PajekBlock { network, partition, vector, permutation, cluster, hierarchy };
inline constexpr int pajek_block_kinds = 6;

struct PajekNetwork {
    /// A matrix for each relation, in the order of the relation numbers, each labelled with its relation (mdvn); a
    /// file without relation marks gives one unlabelled matrix. Two modes: the vertices of the first are the rows.
    RelationMatrices relations;
    /// A labelled row of three for every vertex.
    tsmat coordinates;
    /// Ties were given as a *Matrix, which is not read.
    bool skipped_matrix = false;
    /// Ties passed over because an end of theirs is no vertex of the file, and the line of the first, from 1.
    std::int64_t unplaced_ties = 0;
    std::int64_t first_unplaced_line = 0;
    /// The vertices whose labels were longer than longest_token characters and were cut, ascending.
    std::vector<int> cut_labels;
    /// The blocks of the file by kind: only the first network is read. A file without a *Network line holds one.
    std::array<int, pajek_block_kinds> blocks{};
    /// The name on the *Network line of the network read.
    std::string network_name;
};

/// Reads the sections *Vertices, *Arcs, *Edges, *Arcslist and *Edgeslist of the first network of a file, passing over
/// all other lines and those that name no vertex, which it counts. Throws Error without a valid *Vertices line, or
/// for more than `most_cells`.
[[nodiscard]] PajekNetwork ReadPajekNet(std::string_view text, std::int64_t most_cells = largest_import);

}  // namespace kovalt
