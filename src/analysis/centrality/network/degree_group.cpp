/*
 * Searches for a group of given size with a large reach by hill climbing from random starts.
 * find_best_degree_group draws a group, lets ImproveDegreeGroup pass over the node pairs until
 * nothing is gained, and keeps the best result over the restarts. Trial exchanges go through
 * DegreeGroup::toggle, which updates the reach from the arcs of one node instead of recounting the
 * graph.
 */
#include "analysis/centrality/network/degree_group.h"

#include <fmt/format.h>

#include "numeric/random/generators.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

void exchange_if_better(DegreeGroup& group, int a, int b) {
    const auto exchange = [&] {
        group.toggle(a);
        group.toggle(b);
    };
    // The exchange is made for real and undone by a second one, since toggling twice restores both
    // nodes and their cover counts. An equal reach is undone too, so passes can't go round in
    // circles.
    const int before = group.reach();
    exchange();
    if (group.reach() <= before) exchange();
}

/// Tries node j against each earlier node that is, when its turn comes, on the other side.
void try_exchanges(DegreeGroup& group, int j) {
    const std::uint8_t* first = group.membership().data();
    const std::uint8_t* own = first + (j - 1);
    // *own is read again for each search, because a kept exchange flips the side of j and with it
    // the side to look for.
    for (const std::uint8_t* other = first; (other = std::find(other, own, !*own)) != own; ++other)
        exchange_if_better(group, j, static_cast<int>(other - first) + 1);
}

}  // namespace

void DegreeGroup::toggle(int node) {
    membership_[node] = !membership_[node];
    const int change = membership_[node] ? 1 : -1;
    int gain = 0;
    const auto cover = [&](int target) {
        // Only a count that leaves 0 or returns to it changes the reach: 0 to 1 adds one, 1 to 0
        // takes one away, 2 to 1 gives nothing.
        gain += covers_[target] == 0;
        covers_[target] += change;
        gain -= covers_[target] == 0;
    };
    cover(node);
    for (const int alter : graph_->getalters(node)) cover(alter);
    reach_ += gain;
}

DegreeGroup RandomDegreeGroup(const Graph& graph, int size) {
    if (size < 1 || size > graph.n())
        throw Error(fmt::format("The group size must be between 1 and the number of nodes ({}).", graph.n()));
    DegreeGroup group(graph);
    for (int members = 0; members < size;) {
        const int node = RandomIntBetween(1, graph.n());
        // Drawing again on a member keeps the members distinct. The loop can end because size is
        // at most n.
        if (group.membership()[node]) continue;
        group.toggle(node);
        ++members;
    }
    return group;
}

int ImproveDegreeGroup(DegreeGroup& group, int max_passes) {
    int passes = 0;
    // Starting from -1 lets the first pass run whatever the reach. The last pass, which gains
    // nothing, is counted as well.
    for (int before = -1; passes < max_passes && group.reach() > before; ++passes) {
        checkpoint();
        before = group.reach();
        for (int j = 2; j <= group.membership().n(); ++j) try_exchanges(group, j);
    }
    return passes;
}

BestDegreeGroup find_best_degree_group(const Graph& graph, const DegreeGroupSearch& search) {
    DegreeGroup best = RandomDegreeGroup(graph, search.size);
    const int starting_reach = best.reach();
    const int passes = ImproveDegreeGroup(best, search.max_passes);
    const int improved_reach = best.reach();
    for (int start = 0; start < search.restarts; ++start) {
        checkpoint(start, search.restarts);
        DegreeGroup group = RandomDegreeGroup(graph, search.size);
        ImproveDegreeGroup(group, search.max_passes);
        if (group.reach() > best.reach()) best = std::move(group);
    }
    return {std::move(best), starting_reach, improved_reach, passes};
}

}  // namespace kovalt
