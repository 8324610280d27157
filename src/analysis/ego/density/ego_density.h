#pragma once

#include <optional>

#include "base/comparison.h"
#include "core/matrix.h"

namespace kovalt {

/// A present cell that the comparison accepts, the cut-off rounded as the cells are.
struct CellTest {
    Comparison comparison = Comparison::greater;
    float cut = 0;

    bool operator()(float cell) const { return !is_missing(cell) && satisfies(cell, comparison, cut); }
};

struct EgoDensityOptions {
    /// A node is a member of ego's network if a test that is given holds on its cell to, or from, ego.
    std::optional<CellTest> incoming, outgoing;
    /// Whether self-ties count: as cells among the members, and to make ego a member of its own network.
    bool diagonal = false;
};

/// Size, Avg Deg and Density of each node's ego network on valued data: Density is the mean of the present cells among
/// the members, Avg Deg their sum over Size. Density is missing without such a cell, and Avg Deg then 0, or missing
/// without members. O(cells) to index the matrix, then the cells of the members' rows that are not 0; where a test
/// accepts 0 itself, O(n) more to find each ego's members.
tsmat ego_density(const tsmat& network, const EgoDensityOptions& options);

}  // namespace kovalt
