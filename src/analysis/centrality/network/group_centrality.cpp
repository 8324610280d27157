/*
 * Scores each group of nodes by how many outsiders it reaches, raw and as a share. group_reach
 * does the counting; group_degrees is its one-step case with the shares worked out anew, so that
 * isolates can be left out of the outsiders.
 */
#include "analysis/centrality/network/group_centrality.h"

#include "graph/closeness.h"
#include "platform/progress.h"

namespace kovalt {

GroupScores group_degrees(const Graph& graph, const tnodelist& groups, Isolates isolates) {
    // Symmetrized, so that a node with incoming arcs only is no isolate.
    const Graph contacts = graph.symmetrized();
    const auto counted_among = [&](const tivec& nodes) {
        return static_cast<double>(std::ranges::count_if(
            nodes, [&](int node) { return isolates == Isolates::counted || contacts.getnumalters(node) > 0; }));
    };
    const double everyone = counted_among(one2n(graph.n()));

    GroupScores degrees = group_reach(graph, groups, 1);
    for (int group = 1; group <= groups.nr(); ++group) {
        // With 10 nodes, 2 of them isolates, and a group of 3 that holds one isolate, left_out
        // gives 8 - 2 = 6 outsiders; a raw score of 3 becomes 0.5.
        const double outsiders = everyone - counted_among(groups.getalters(group));
        degrees.normalized[group] = outsiders > 0 ? degrees.raw[group] / outsiders : 0;
    }
    return degrees;
}

GroupScores group_reach(const Graph& graph, const tnodelist& groups, int k) {
    GroupScores reach;
    for (int group = 1; group <= groups.nr(); ++group) {
        checkpoint(group - 1, groups.nr());
        const tivec& members = groups.getalters(group);
        const double reached = GroupOutKStepReach(graph, members, k);
        reach.raw.append(reached);
        // A group of everyone has no outsiders to reach, so no share of them.
        const double outsiders = graph.n() - members.n();
        reach.normalized.append(outsiders > 0 ? reached / outsiders : missing);
    }
    return reach;
}

}  // namespace kovalt
