#pragma once

#include <cmath>
#include <random>

#include <igraph.h>

#include "clustered_attachment.h"
#include "core/node_list.h"
#include "platform/error.h"

namespace kovalt::bench {

/// The standard network of the benchmark: undirected, its edges drawn uniformly, the same on every machine.
inline tnodelist sparse_network(int n = 3000, int mean_degree = 10) {
    tnodelist network(n, n);
    std::mt19937 random(1);
    const auto any_node = [&] { return static_cast<int>(random() % n) + 1; };
    for (int edges = 0; edges < n * mean_degree / 2;) {
        const int a = any_node(), b = any_node();
        if (a == b || network.istie(a, b)) continue;
        network.addedge(a, b);
        ++edges;
    }
    return network;
}

/// The network that analysts mostly bring: power-law degrees with clustering, mean degree 10, grown by preferential
/// attachment with triad formation from a seed, the same on every machine.
inline tnodelist power_law_network(int n = 5000, unsigned seed = 1) {
    tnodelist network(n, n);
    for (const auto& [a, b] : clustered_attachment_ties(n, 5, 0.6, seed)) network.addedge(a, b);
    return network;
}

/// Owns an igraph object, and stands for it in igraph's calls. `init` is its constructor.
template <class T, void (*destroy)(T*)>
class Owned {
public:
    template <class Init, class... Args>
    explicit Owned(Init init, Args... args) {
        init(&object_, args...);
    }
    ~Owned() { destroy(&object_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    operator T*() { return &object_; }

private:
    T object_;
};

using IgraphGraph = Owned<igraph_t, igraph_destroy>;
using IgraphVector = Owned<igraph_vector_t, igraph_vector_destroy>;
using IgraphMatrix = Owned<igraph_matrix_t, igraph_matrix_destroy>;
using IgraphVectorInt = Owned<igraph_vector_int_t, igraph_vector_int_destroy>;
using IgraphMatrixInt = Owned<igraph_matrix_int_t, igraph_matrix_int_destroy>;

/// A list as an igraph, whose vertices count from 0. For an undirected one the list must be symmetric.
inline IgraphGraph to_igraph(const tnodelist& network, igraph_i_directed_t kind = IGRAPH_UNDIRECTED) {
    IgraphVectorInt ends(igraph_vector_int_init, 0);
    for (int ego = 1; ego <= network.nr(); ++ego) {
        for (const int alter : network.getalters(ego)) {
            if (kind == IGRAPH_UNDIRECTED && alter < ego) continue;
            igraph_vector_int_push_back(ends, ego - 1);
            igraph_vector_int_push_back(ends, alter - 1);
        }
    }
    return IgraphGraph(igraph_create, static_cast<igraph_vector_int_t*>(ends), network.nr(), kind);
}

inline void require_agreement(double ours, double theirs) {
    if (std::abs(ours - theirs) > 1e-4 * std::abs(theirs)) throw Error("The result differs from igraph's.");
}

}  // namespace kovalt::bench
