#pragma once

#include <vector>

#include "numeric/clustering/partition_modularity.h"
#include "numeric/partition_search/tabu_partition.h"

namespace kovalt {

/// The fit of a tabu search for k factions of high modularity: 1 - Q, with ties counted by their sign and expected
/// from the shares that each class sends (`PartitionModularity`). A network without a tie gives every partition the
/// fit 1. A fit costs O(ties + n + k); a move's price O(k), once the node's ties to the classes, O(its ties + k), are
/// counted. Moves are priced from the partition last fitted, as the moves made since have changed it.
class ModularityFit {
public:
    template <class T>
    ModularityFit(const DenseMatrix<T>& network, int k, bool include_diagonal)
        : out_(network, {TieWeight::sign, ExpectedShare::out_squared, include_diagonal}),
          in_(out_.reversed()),
          k_(k),
          to_class_(k + 1),
          from_class_(k + 1) {}

    float operator()(const tivec& partition, int& stop);
    float move_fit(const tivec& partition, int node, int to, int& stop);
    void moved(const tivec& partition, int node, int from);

    /// The modularity that a fit stands for.
    static double modularity(float fit) { return 1 - double{fit}; }

private:
    /// The node's arcs to and from the other members of each class, and to itself.
    void count_node_ties(const tivec& partition, int node);
    float fit_of(const ClusterTies& ties) const;
    /// Q as if the node, now in class `from`, were in class `to`.
    double moved_modularity(int from, int to) const;

    ModularityArcs out_;
    ModularityArcs in_;
    int k_;
    ClusterTies ties_;
    bool synced_ = false;

    int counted_node_ = 0;
    std::vector<double> to_class_;
    std::vector<double> from_class_;
    double self_ = 0;
    double sent_ = 0;
    double received_ = 0;
};

static_assert(PricesMoves<ModularityFit>);

}  // namespace kovalt
