#include "graph/spectrum.h"

#include <algorithm>

#include "core/cell_loops.h"
#include "core/submatrix.h"
#include "graph/components.h"
#include "graph/tie_weights.h"
#include "numeric/linear/general_eigen.h"
#include "numeric/linear/row_operations.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The members of each strong component, in an order that makes the matrix block upper triangular.
std::vector<tivec> diagonal_blocks(const tsmat& weights) {
    const Graph arcs(weights, [](float x) { return x != 0; });
    const Components components = getcomponents(arcs.reversed(), Connection::strong);
    std::vector<tivec> blocks(components.count);
    for (int node = 1; node <= arcs.n(); ++node) blocks[components.label[node] - 1].append(node);
    return blocks;
}

tdmat ties_among(const tsmat& weights, const tivec& nodes) {
    tsmat part;
    copyvaldsl(part, weights, nodes, nodes);
    return converted<double>(part);
}

std::optional<tdvec> real_parts(const tdmat& block) {
    if (all_mirrored_pairs(block, std::equal_to())) return symmetric_eigenvalues(block);
    const std::optional decomposition = RMatrixEVD(block, VectorsNeeded::none);
    return decomposition ? std::optional(decomposition->values.real) : std::nullopt;
}

/// The largest eigenvalue of a strong component without negative ties lies between the least and the greatest
/// (A x)[i] / x[i] for any positive x (an inclusion theorem for the characteristic roots, Mathematische Zeitschrift
/// 48, 1942), and power iteration closes that gap. Nothing if a tie is negative, or once a decomposition would be the
/// quicker way.
std::optional<double> perron_root_by_iteration(const tdmat& block) {
    if (!std::ranges::all_of(block.cells(), [](double x) { return x >= 0; })) return std::nullopt;
    tdvec x(block.nr(), 1);
    for (int step = 0; step < block.nr() / 2; ++step) {
        checkpoint();
        tdvec next = row_dots(block, x);
        double least = INFINITY, greatest = 0;
        for (int i = 1; i <= x.n(); ++i) {
            if (!std::isnormal(x[i])) return std::nullopt;
            least = std::min(least, next[i] / x[i]);
            greatest = std::max(greatest, next[i] / x[i]);
        }
        if (greatest - least < 1e-14 * least) return (least + greatest) / 2;
        add_multiple(next, greatest / 4, x);  // without a shift, a bipartite component would swing for ever
        divide_by(next, std::ranges::max(next));
        x = std::move(next);
    }
    return std::nullopt;
}

std::optional<double> largest_real_part(const tdmat& block) {
    if (const std::optional root = perron_root_by_iteration(block)) return root;
    const std::optional values = real_parts(block);
    return values ? std::optional(std::ranges::max(*values)) : std::nullopt;
}

/// The first real eigenvalue that is the largest but for rounding.
int first_of_largest(const ComplexValues& values) {
    int best = 0;
    for (int k = 1; k <= values.real.n(); ++k) {
        if (values.imaginary[k] != 0) continue;
        if (best == 0 || values.real[k] > values.real[best] + 1e-10 * std::abs(values.real[best])) best = k;
    }
    return best;
}

}  // namespace

EigenvalueSearch search_largest_real_eigenvalue(const tsmat& network) {
    const tsmat weights = tie_weights(network);
    EigenvalueSearch search;
    if (!weights.hasval()) search.largest = 0;
    for (const tivec& nodes : diagonal_blocks(weights)) {
        checkpoint();
        if (const std::optional value = largest_real_part(ties_among(weights, nodes))) {
            search.largest = std::max(search.largest.value_or(*value), *value);
        } else {
            search.converged = false;
        }
    }
    return search;
}

std::optional<double> LargestRealEigenvalue(const tsmat& network) {
    const EigenvalueSearch search = search_largest_real_eigenvalue(network);
    return search.converged ? search.largest : std::nullopt;
}

std::optional<PerronRoot> perron_root(const tsmat& network) {
    const tsmat weights = tie_weights(network);
    tivec order;
    for (const tivec& nodes : diagonal_blocks(weights)) {
        for (const int node : nodes) order.append(node);
    }
    if (order.isempty()) return PerronRoot();
    const std::optional decomposition = RMatrixEVD(ties_among(weights, order), VectorsNeeded::both);
    const int k = decomposition ? first_of_largest(decomposition->values) : 0;
    if (k == 0) return std::nullopt;
    PerronRoot root{decomposition->values.real[k], tsvec(order.n()), tsvec(order.n())};
    for (int i = 1; i <= order.n(); ++i) {
        root.right[order[i]] = static_cast<float>(decomposition->right(i, k));
        root.left[order[i]] = static_cast<float>(decomposition->left(i, k));
    }
    return root;
}

}  // namespace kovalt
