/*
 * Scores both modes of an affiliation network on five measures. The network becomes one bipartite
 * graph, in which row nodes come first and column nodes follow at an offset of `nr`; degrees and
 * path measures are read from that graph, the eigenvector scores from the affiliation matrix
 * itself. `measures_of` then runs once for each mode, with the two sizes swapped.
 */
#include "analysis/centrality/network/two_mode_centrality.h"

#include "core/node_list_conversion.h"
#include "core/node_list_editing.h"
#include "graph/betweenness.h"
#include "numeric/linear/singular_vectors.h"

namespace kovalt {
namespace {

enum Column { degree = 1, two_local, eigenvector, closeness, betweenness };

/// One kind of node in the bipartite graph.
struct Mode {
    /// Its nodes follow this number.
    int offset;
    int size, other_size;
    const tstrvec& labels;
    const tsvec& singular_vector;
};

/// The largest betweenness, over ordered pairs, of one of p nodes when the other mode has q.
double largest_betweenness(int p, int q) {
    if (q == 0) return 0;
    // Both divisions are on integers. With p = 3 and q = 2, s is 1, t is 0 and span is 4, which
    // gives 16 - 8 = 8: the middle node of a chain of five lies between 4 pairs, in both
    // directions.
    const double s = (p - 1) / q, t = (p - 1) % q, span = q * (s + 1);
    return span * span + span * (2 * t - s - 1) - t * (2 * s - t + 3);
}

RowColumnScores singular_vectors(const tnodelist& affiliations) {
    if (affiliations.nr() >= affiliations.nc())
        return FirstSingularVectors(CopyToTmat(affiliations), ScoreSigns::positive);
    // The decomposition costs the square of the number of columns.
    auto [columns, rows] = singular_vectors(transposeof(affiliations));
    // The transposed matrix has its modes exchanged, so the parts are swapped back.
    return {std::move(rows), std::move(columns)};
}

tsmat measures_of(const Mode& mode, const Graph& graph, const BetweennessAndCloseness& paths) {
    tsmat table(mode.size, betweenness);
    table.rdvn = mode.labels;
    table.cdvn = {"Degree", "2-Local", "Eigenvector", "Closeness", "Betweenness"};
    const double own = mode.size, others = mode.other_size;
    const double most_between = largest_betweenness(mode.size, mode.other_size);
    for (int i = 1; i <= mode.size; ++i) {
        const int node = mode.offset + i;
        // Leaves out nodes without ties, and with them a mode size of 0 as divisor.
        if (graph.getnumalters(node) == 0) continue;
        double alter_degrees = 0;
        for (const int alter : graph.getalters(node)) alter_degrees += graph.getnumalters(alter);
        table.fput(i, degree, graph.getnumalters(node) / others);
        table.fput(i, two_local, alter_degrees / own / others);
        table.fput(i, eigenvector, mode.singular_vector[i]);
        // The least possible sum is 1 for each node of the other mode and 2 for each further one
        // of its own: 4 with two of each, so a sum of 6 scores 0.67.
        table.fput(i, closeness, (others + 2 * own - 2) / paths.distance_sum[node]);
        if (most_between > 0) table.fput(i, betweenness, paths.between[node] / most_between);
    }
    return table;
}

}  // namespace

TwoModeCentrality two_mode_centrality(const tnodelist& affiliations) {
    const int nr = affiliations.nr(), nc = affiliations.nc();
    const Graph graph = TwoModeToBipartiteNodeList(affiliations);
    const BetweennessAndCloseness paths = BetweennessAndClosenessNodeList(graph, static_cast<float>(nr + nc));
    const RowColumnScores singular = singular_vectors(affiliations);
    return {measures_of({0, nr, nc, affiliations.rdvn, singular.rows}, graph, paths),
            measures_of({nr, nc, nr, affiliations.cdvn, singular.columns}, graph, paths)};
}

}  // namespace kovalt
