#include "graph/maximum_flow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>

#include "platform/progress.h"

namespace kovalt {

tdmat whole_capacities(tdmat cells, WeakTies weak_ties) {
    constexpr double weakest_tie = 1e-7;
    const double least = weak_ties == WeakTies::count_as_one ? 1 : 0;
    for (double& cell : cells.cells())
        cell = cell > weakest_tie && !is_missing(cell) ? std::max(std::nearbyint(cell), least) : 0;
    return cells;
}

/// The pipes that have room, as the search sees them.
struct FlowNetwork::Residual {
    const FlowNetwork& network;

    auto getalters(int node) const {
        const auto has_room = [](const Pipe& pipe) { return pipe.room > 0; };
        return network.pipes_from(node) | std::views::filter(has_room) | std::views::transform(&Pipe::to);
    }
};

FlowNetwork::FlowNetwork(const Graph& graph, const std::function<double(int, int)>& capacity) : layers_(graph.n()) {
    const Graph neighbors = graph.symmetrized();
    for (int node = 1; node <= graph.n(); ++node) ends_.push_back(ends_.back() + neighbors.getnumalters(node));

    // The lists are ascending, so a node meets its opposite pipes in the order in which they are stored.
    std::vector<std::size_t> next_opposite = ends_;
    for (int from = 1; from <= graph.n(); ++from) {
        for (const int to : neighbors.getalters(from))
            pipes_.push_back({to, std::max(capacity(from, to), 0.0), next_opposite[to - 1]++, 0});
    }
}

double FlowNetwork::PairMaximumFlow(int source, int sink, int removed) {
    fill_rooms(source, removed);
    return flow_through_rooms(source, sink);
}

double FlowNetwork::PairMaximumFlowWithoutArc(int source, int sink, int from, int to) {
    fill_rooms(source, 0);
    check_index(from, n());
    for (const Pipe& pipe : pipes_from(from)) {
        if (pipe.to == to) pipes_[&pipe - pipes_.data()].room = 0;
    }
    return flow_through_rooms(source, sink);
}

void FlowNetwork::fill_rooms(int source, int removed) {
    for (Pipe& pipe : pipes_) pipe.room = pipe.to == removed || source == removed ? 0 : pipe.capacity;
}

double FlowNetwork::flow_through_rooms(int source, int sink) {
    check_index(sink, n());
    for (double flow = 0;; flow += blocking_flow(source, sink)) {
        layers_.from(Residual{*this}, source, {.target = sink});
        if (!layers_.reached(sink) || sink == source) return flow;
    }
}

bool FlowNetwork::carries_flow(int node) const {
    // A pipe gains room only from flow that comes the other way.
    return std::ranges::any_of(pipes_from(node), [](const Pipe& pipe) { return pipe.room > pipe.capacity; });
}

/// Fills all the shortest paths. They are traced from the sink, because every node of a layer leads back to the source
/// while few lead on to the sink.
double FlowNetwork::blocking_flow(int source, int sink) {
    untried_ = ends_;
    path_.clear();
    double flow = 0;
    for (;;) {
        const int node = path_.empty() ? sink : pipes_[path_.back()].to;
        if (node == source) {
            flow += augment_path();
        } else if (find_step_from(node)) {
            path_.push_back(untried_[node - 1]);
        } else if (path_.empty()) {
            return flow;
        } else {
            const int previous = pipes_[pipes_[path_.back()].opposite].to;
            ++untried_[previous - 1];
            path_.pop_back();
        }
    }
}

/// Moves on to the node's next neighbour in the layer before from which there is room to it. False if there is none.
bool FlowNetwork::find_step_from(int node) {
    const int layer_before = layers_.distance(node) - 1;
    for (std::size_t& step = untried_[node - 1]; step < ends_[node]; ++step) {
        const Pipe& back = pipes_[step];
        if (layers_.distance(back.to) == layer_before && pipes_[back.opposite].room > 0) return true;
    }
    return false;
}

/// Sends what fits against the direction of the path, and gives the path up.
double FlowNetwork::augment_path() {
    double amount = std::numeric_limits<double>::max();
    for (const std::size_t step : path_) amount = std::min(amount, pipes_[pipes_[step].opposite].room);
    for (const std::size_t step : path_) {
        pipes_[step].room += amount;
        pipes_[pipes_[step].opposite].room -= amount;
    }
    path_.clear();
    return amount;
}

tdmat EdgeConnectivityMatrix(FlowNetwork& network, int removed) {
    const int n = network.n();
    tdmat flows(n, n, n);
    tivec parent(n, 1);
    for (int node = 2; node <= n; ++node) {
        checkpoint();
        const int sink = parent[node];
        const double flow = network.PairMaximumFlow(node, sink, removed);
        for (int later = node + 1; later <= n; ++later) {
            if (parent[later] == sink && network.on_source_side(later)) parent[later] = node;
        }
        for (int earlier = 1; earlier < node; ++earlier)
            flows(node, earlier) = flows(earlier, node) = earlier == sink ? flow : std::min(flow, flows(sink, earlier));
    }
    return flows;
}

tdmat MaxFlowAllPairs(FlowNetwork& network) {
    const int n = network.n();
    tdmat flows(n, n);
    for (int source = 1; source <= n; ++source) {
        checkpoint(source - 1, n);
        for (int sink = 1; sink <= n; ++sink) {
            if (sink != source) flows(source, sink) = network.PairMaximumFlow(source, sink);
        }
    }
    return flows;
}

}  // namespace kovalt
