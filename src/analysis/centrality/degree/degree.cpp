#include "analysis/centrality/degree/degree.h"

#include <algorithm>

#include "graph/treatment.h"

namespace kovalt {
namespace {

DegreeMeasure measure_of(const tdvec& degrees, bool directed) {
    const double n = degrees.n();
    tdvec normalized;
    double largest = 0;
    double sum = 0;
    // A lone node has no partners to be tied to, and a network too small to have a star's spread has no
    // centralization: both are missing, not a quotient of zeros.
    for (const double degree : degrees) {
        normalized.append(n > 1 ? degree / (n - 1) : missing);
        largest = std::max(largest, degree);
        sum += degree;
    }
    const double star = (n - 1) * (directed ? n - 1 : n - 2);
    return {degrees, normalized, star > 0 ? (n * largest - sum) / star : missing};
}

}  // namespace

DegreeScores degree_scores(SparseRows network, const DegreeOptions& options) {
    if (!options.edge_weights) dichotomize(network);
    const bool directed = apply_treatment(network, options.treatment);
    const Marginals sums = getmarginals(network, options.diagonal);
    return {directed, measure_of(sums.rows, directed), measure_of(sums.columns, directed)};
}

}  // namespace kovalt
