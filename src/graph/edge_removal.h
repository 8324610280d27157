#pragma once

#include <cstdint>

#include "core/matrix.h"
#include "core/node_list.h"
#include "graph/components.h"

namespace kovalt {

// Taking a network apart by removing, round after round, the arcs of the highest betweenness ("Community structure in
// social and biological networks", PNAS 99, 2002), which is computed anew after each round.

/// Which arcs count as the most between.
enum class TopArcs {
    /// Every arc within a relative 1E-5 of the highest score; each score a running sum in single precision.
    near_highest,
    /// Both arcs of every edge i - j, i > j, whose score from i to j, summed in double precision and stored in single,
    /// equals the highest when both are rounded to 4 decimals. For undirected networks.
    equal_at_four_decimals,
};

/// A score is the betweenness of one arc over ordered pairs. Sources in another weak component than an arc add
/// exactly 0 to it, so after a round only the sources in the components that lost an arc are searched again, and the
/// scores are those of a search from every node. Each round costs O(n x arcs) for the nodes of those components.
class EdgeRemoval {
public:
    EdgeRemoval(tnodelist network, TopArcs rule);

    /// Removes the top arcs and finds the weak components. False, with nothing changed, if there is no arc.
    bool step();

    /// The highest score of the last round.
    double top_score() const { return top_score_; }
    /// Numbered by their lowest nodes.
    const Components& components() const { return components_; }
    std::int64_t arcs_left() const { return network_.countarcs(); }
    /// The scores of the arcs that are left, before the next round.
    const tdmat& scores() const { return scores_; }

private:
    void rescore(const tivec& sources);

    tnodelist network_;
    TopArcs rule_;
    tdmat scores_;
    Components components_;
    double top_score_ = 0;
};

}  // namespace kovalt
