#pragma once

#include <functional>
#include <span>
#include <vector>

#include "graph/breadth_first.h"
#include "graph/graph.h"

namespace kovalt {

/// What becomes of a tie that rounds to 0.
enum class WeakTies { dropped, count_as_one };

/// The cells rounded to whole numbers, and 0 where they are negative or missing. They stay reals, because counts of
/// people or money outgrow the integer cells.
[[nodiscard]] tdmat whole_capacities(tdmat cells, WeakTies weak_ties);

/// Arcs with whole capacities, through which one flow after another is sent. The method is that of blocking flows
/// ("Algorithm for Solution of a Problem of Maximum Flow in a Network with Power Estimation", Soviet Mathematics
/// Doklady 11, 1970).
class FlowNetwork {
public:
    /// `capacity(from, to)` is asked about both directions of every arc; below 0 it counts as 0.
    FlowNetwork(const Graph& graph, const std::function<double(int, int)>& capacity);
    /// The cells of a square matrix are the capacities.
    template <class T>
    explicit FlowNetwork(const DenseMatrix<T>& m)
        : FlowNetwork(Graph(m), [&m](int from, int to) { return zero_if_missing(m(from, to)); }) {}

    int n() const { return static_cast<int>(ends_.size()) - 1; }

    /// The largest flow between two different nodes that does not touch the node `removed` (0: none). It costs the
    /// arcs once for each length of augmenting path.
    double PairMaximumFlow(int source, int sink, int removed = 0);
    /// The same without the arc from `from` to `to`, if there is one.
    double PairMaximumFlowWithoutArc(int source, int sink, int from, int to);

    // Of the last flow.

    /// Whether the node lies on the source's side of the minimum cut nearest to the source.
    bool on_source_side(int node) const { return layers_.reached(node); }
    /// Whether any of the flow enters the node.
    bool carries_flow(int node) const;

private:
    struct Pipe {
        int to;
        double capacity;
        /// The position of the pipe in the other direction.
        std::size_t opposite;
        /// What the present flow leaves free.
        double room;
    };
    struct Residual;

    std::span<const Pipe> pipes_from(int node) const {
        return {pipes_.data() + ends_[node - 1], pipes_.data() + ends_[node]};
    }
    void fill_rooms(int source, int removed);
    double flow_through_rooms(int source, int sink);
    double blocking_flow(int source, int sink);
    bool find_step_from(int node);
    double augment_path();

    std::vector<Pipe> pipes_;
    /// The pipes from node i end at ends_[i], where those from the next one start.
    std::vector<std::size_t> ends_{0};

    BreadthFirst layers_;
    /// By node, from 0: the first of its pipes that may still lead to the sink in this phase.
    std::vector<std::size_t> untried_;
    std::vector<std::size_t> path_;
};

// The flows between all pairs, from the row to the column, without labels. Both can be stopped.

/// For symmetric capacities, from n - 1 flows ("Very Simple Methods for All Pairs Network Flow Analysis", SIAM
/// Journal on Computing 19, 1990). The diagonal holds n. The node `removed`, if any, counts as an isolate.
tdmat EdgeConnectivityMatrix(FlowNetwork& network, int removed = 0);

/// For any capacities, from n(n - 1) flows. The diagonal holds 0.
tdmat MaxFlowAllPairs(FlowNetwork& network);

}  // namespace kovalt
