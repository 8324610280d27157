#pragma once

#include <span>
#include <vector>

#include "core/matrix.h"
#include "core/nonzero_cells.h"

namespace kovalt {

// Modularity ("Finding and evaluating community structure in networks", Physical Review E 69, 2004): the share of the
// ties that run within clusters, less the share expected from how much each cluster sends and receives.

/// What a cell adds to the ties between two clusters.
enum class TieWeight {
    /// Its value. A missing cell adds nothing.
    value,
    /// 1 if it is present and positive, else nothing.
    sign,
};

/// What a cluster is expected to keep of the ties: its share of those sent times its share of those received, or the
/// square of its share of those sent.
enum class ExpectedShare { out_times_in, out_squared };

struct ModularityOptions {
    TieWeight weight = TieWeight::value;
    ExpectedShare expected = ExpectedShare::out_times_in;
    bool include_diagonal = false;
};

/// The arcs of a network that modularity counts, gathered once for any number of partitions. Building costs one pass
/// over the cells, which skips runs of zeros; the arcs take memory as the ties do.
class ModularityArcs {
public:
    struct Arc {
        int to;
        double weight;
    };

    ModularityArcs() = default;
    /// A square matrix; columns beyond its rows are left out.
    template <class T>
    ModularityArcs(const DenseMatrix<T>& network, const ModularityOptions& options);

    int n() const { return static_cast<int>(ends_.size()) - 1; }
    const ModularityOptions& options() const { return options_; }
    /// The weight of all arcs counted. Modularity has no value when it is 0.
    double total() const { return total_; }
    /// The same arcs, each turned round.
    [[nodiscard]] ModularityArcs reversed() const;
    std::span<const Arc> arcs_from(int node) const {
        assert_index(node, n());
        return {arcs_.data() + ends_[node - 1], arcs_.data() + ends_[node]};
    }

private:
    ModularityOptions options_;
    std::vector<Arc> arcs_;
    std::vector<std::size_t> ends_{0};
    double total_ = 0;
};

/// The weight of the arcs within each cluster, and of those that each cluster sends and receives (its own included).
struct ClusterTies {
    tdvec within;
    tdvec sent;
    tdvec received;
};

/// Classes 1..k, one for each node; throws Error for any other. O(arcs + n + k).
[[nodiscard]] ClusterTies cluster_ties(const ModularityArcs& arcs, const tivec& partition, int k);

/// Q from the tables, adding the clusters' terms in their order: the sum over clusters of (within - sent * received /
/// W) / W, or of within / W - (sent / W)^2. Missing when the total W is 0. O(k).
[[nodiscard]] double modularity_of(const ClusterTies& ties, double total, ExpectedShare expected);

/// Missing when no arc counts. O(arcs + n + k).
[[nodiscard]] double partition_modularity(const ModularityArcs& arcs, const tivec& partition, int k);

/// The modularity of a partition into classes 1..k with ties counted by their sign and expected from the shares sent.
template <class T>
[[nodiscard]] double PartitionModularity(const tivec& partition, const DenseMatrix<T>& network, int k,
                                         bool include_diagonal) {
    const ModularityOptions options{TieWeight::sign, ExpectedShare::out_squared, include_diagonal};
    return partition_modularity(ModularityArcs(network, options), partition, k);
}

template <class T>
ModularityArcs::ModularityArcs(const DenseMatrix<T>& network, const ModularityOptions& options) : options_(options) {
    const int nodes = network.nr();
    const auto columns = static_cast<std::size_t>(std::min(network.nr(), network.nc()));
    for (int i = 1; i <= nodes; ++i) {
        for_each_nonzero(network.row(i).first(columns), [&](int j, T cell) {
            if (is_missing(cell) || (i == j && !options.include_diagonal)) return;
            if (options.weight == TieWeight::sign && !(cell > 0)) return;
            const double weight = options.weight == TieWeight::sign ? 1.0 : static_cast<double>(cell);
            arcs_.push_back({j, weight});
            total_ += weight;
        });
        ends_.push_back(arcs_.size());
    }
}

}  // namespace kovalt
