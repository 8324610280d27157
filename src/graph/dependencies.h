#pragma once

#include <ranges>

#include "graph/geodesics.h"
#include "platform/progress.h"

namespace kovalt {

// The accumulation under every kind of betweenness ("A Faster Algorithm for Betweenness Centrality", Journal of
// Mathematical Sociology 25, 2001).
// Its variants are two callables:
//   weight(source, target, distance)  what the pair hands out among the nodes between them;
//   credit_arc(arc, amount)           told how much of one source's pairs flows along an arc.

struct UnitWeight {
    constexpr double operator()(int /*source*/, int /*target*/, int /*distance*/) const { return 1; }
};

struct NoArcScores {
    constexpr void operator()(Arc, double /*amount*/) const {}
};

/// How much one source at a time depends on each other node to reach the rest. The graph must outlive this object.
class Dependencies {
public:
    /// Pairs further apart than `max_distance` do not count, and cost no time.
    explicit Dependencies(const Graph& graph, int max_distance = any_distance)
        : geodesics_(graph), dependency_(graph.n()), max_distance_(max_distance) {}
    explicit Dependencies(Graph&&, int = 0) = delete;

    template <class Weight = UnitWeight, class CreditArc = NoArcScores>
    void of(int source, Weight weight = {}, CreditArc credit_arc = {}) {
        for (const int node : search().order()) dependency_[node] = 0;
        geodesics_.from(source, max_distance_);
        for (const Arc arc : geodesics_.arcs() | std::views::reverse) {
            const double onward = weight(source, arc.to, search().distance(arc.to)) + dependency_[arc.to];
            const double amount = geodesics_.count(arc.from) / geodesics_.count(arc.to) * onward;
            dependency_[arc.from] += amount;
            credit_arc(arc, amount);
        }
        dependency_[source] = 0;
    }

    double on(int node) const { return dependency_[node]; }
    const BreadthFirst& search() const { return geodesics_.search(); }

    template <class Score>
    void add_to(tvec<Score>& scores) const {
        for (const int node : search().order()) scores[node] = static_cast<Score>(scores[node] + on(node));
    }

private:
    Geodesics geodesics_;
    tdvec dependency_;
    int max_distance_;
};

/// The betweenness of every node over ordered pairs, so that an undirected pair counts twice. The running totals have
/// the precision of Score. O(nodes x arcs) time, O(nodes + arcs) memory.
template <class Score = double, class Weight = UnitWeight, class CreditArc = NoArcScores>
tvec<Score> sum_dependencies(const Graph& graph, int max_distance = any_distance, Weight weight = {},
                             CreditArc credit_arc = {}) {
    tvec<Score> scores(graph.n());
    Dependencies dependencies(graph, max_distance);
    for (int source = 1; source <= graph.n(); ++source) {
        checkpoint(source - 1, graph.n());
        dependencies.of(source, weight, credit_arc);
        dependencies.add_to(scores);
    }
    return scores;
}

}  // namespace kovalt
