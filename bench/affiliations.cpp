/*
 * Builds a random actor-by-event matrix and the same ties as an igraph graph, times row_overlaps
 * against igraph's bibliographic coupling, and compares a sample of the results.
 */
#include "numeric/similarity/affiliations.h"

#include <random>

#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

const Job affiliations("Affiliations (old), 3,000 actors, 300 events", "igraph_bibcoupling", 1.0, [] {
    constexpr int actors = 3000, events = 300;
    tsmat incidence(actors, events);
    std::mt19937 random(1);
    IgraphVectorInt ends(igraph_vector_int_init, 0);
    for (int i = 1; i <= actors; ++i) {
        for (int p = 1; p <= events; ++p) {
            if (random() % 10 != 0) continue;
            incidence(i, p) = 1;
            igraph_vector_int_push_back(ends, i - 1);
            // Events take the vertices after the actors, so event 1 is vertex 3000. Arcs run from
            // actor to event, which makes coupling count shared events.
            igraph_vector_int_push_back(ends, actors + p - 1);
        }
    }
    IgraphGraph graph(igraph_create, static_cast<igraph_vector_int_t*>(ends), actors + events, IGRAPH_DIRECTED);
    tsmat ours;
    IgraphMatrix theirs(igraph_matrix_init, 0, 0);
    const Measurement times{seconds([&] { ours = row_overlaps(incidence, OverlapMethod::cross_products); }),
                            seconds([&] { igraph_bibcoupling(graph, theirs, igraph_vss_range(0, actors)); })};
    // The steps sample the cells; the diagonal is left out because igraph gives zero there.
    for (int i = 1; i <= actors; i += 7) {
        for (int j = 1; j <= actors; j += 11) {
            if (i != j) require_agreement(ours(i, j), igraph_matrix_get(theirs, i - 1, j - 1));
        }
    }
    return times;
});

}  // namespace
}  // namespace kovalt::bench
