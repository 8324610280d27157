/*
 * Measures how far a partition is from blocks that are wholly full or wholly empty, and gives
 * block tables, a correlation and distances between nodes. StructuralErrorFit lists the ties and
 * missing cells once, in both directions; sync counts them by pair of blocks, and move_fit and
 * moved then adjust those counts. A partition must be synced before either is called, since they
 * start from its classes, counts and error sum. The tables describe the partition last synced or
 * moved to.
 */
#include "numeric/blocks/structural_blockmodel.h"

#include <algorithm>

#include "core/transpose.h"
#include "numeric/blocks/block_density.h"
#include "platform/progress.h"

namespace kovalt {

StructuralErrorFit::Arcs StructuralErrorFit::gather(const tsmat& network, bool transposed, bool missing_cells) {
    check_square(network);
    const int n = network.nr();
    Arcs arcs;
    arcs.start.assign(n + 1, 0);
    for (int v = 1; v <= n; ++v) {
        arcs.start[v - 1] = static_cast<int>(arcs.node.size());
        for (int j = 1; j <= n; ++j) {
            if (j == v) continue;
            const float x = transposed ? network(j, v) : network(v, j);
            if (missing_cells ? is_missing(x) : is_tie(x)) arcs.node.push_back(j);
        }
    }
    arcs.start[n] = static_cast<int>(arcs.node.size());
    return arcs;
}

StructuralErrorFit::StructuralErrorFit(const tsmat& network, int k)
    : n_(network.nr()),
      k_(k),
      out_(gather(network, false, false)),
      in_(gather(network, true, false)),
      missing_out_(gather(network, false, true)),
      missing_in_(gather(network, true, true)),
      class_(n_ + 1),
      size_(k + 1),
      tie_((k + 1) * (k + 1)),
      missing_(tie_.size()),
      out_to_(k + 1),
      in_from_(k + 1),
      missing_to_(k + 1),
      missing_from_(k + 1) {}

long long StructuralErrorFit::cells_of(int a, int b) const {
    // Pairs are ordered and leave out the diagonal: a block of 4 has 4 * 3 = 12 cells with itself,
    // and 2 missing ones leave 10. With 3 ties its term is min(3, 7) = 3.
    const long long pairs = a == b ? size_[a] * (size_[a] - 1) : size_[a] * size_[b];
    return pairs - missing_[a * (k_ + 1) + b];
}

long long StructuralErrorFit::term(int a, int b) const {
    const long long ties = tie_[a * (k_ + 1) + b];
    return std::min(ties, cells_of(a, b) - ties);
}

void StructuralErrorFit::sync(const tivec& partition) {
    std::ranges::fill(size_, 0);
    std::ranges::fill(tie_, 0);
    std::ranges::fill(missing_, 0);
    for (int v = 1; v <= n_; ++v) {
        const int a = partition[v];
        class_[v] = a;
        ++size_[a];
    }
    for (int v = 1; v <= n_; ++v) {
        const int row = class_[v] * (k_ + 1);
        for (const int j : out_.of(v)) ++tie_[row + class_[j]];
        for (const int j : missing_out_.of(v)) ++missing_[row + class_[j]];
    }
    errors_ = 0;
    for (int a = 1; a <= k_; ++a) {
        for (int b = 1; b <= k_; ++b) errors_ += term(a, b);
    }
    // Nodes start at 1, so 0 matches none and the next count_node counts afresh under the new
    // classes.
    counted_node_ = 0;
}

float StructuralErrorFit::operator()(const tivec& partition, int&) {
    sync(partition);
    return current();
}

// The counts depend on the classes of the node's neighbours and not on its own, as gather leaves
// out the diagonal. They therefore hold while one node is priced against several blocks, and its
// arcs are walked only once.
void StructuralErrorFit::count_node(int node) {
    if (counted_node_ == node) return;
    const auto count = [&](std::vector<long long>& by_class, const Arcs& arcs) {
        std::ranges::fill(by_class, 0);
        for (const int j : arcs.of(node)) ++by_class[class_[j]];
    };
    count(out_to_, out_);
    count(in_from_, in_);
    count(missing_to_, missing_out_);
    count(missing_from_, missing_in_);
    counted_node_ = node;
}

// Needs the counts of the moving node from count_node. Each step only adds or subtracts, so the
// entries met twice, where c is from or to, come out right, and the call with the blocks swapped
// restores everything. class_ is left alone.
void StructuralErrorFit::shift(int from, int to) {
    const int w = k_ + 1;
    for (int c = 1; c <= k_; ++c) {
        tie_[from * w + c] -= out_to_[c];
        tie_[to * w + c] += out_to_[c];
        tie_[c * w + from] -= in_from_[c];
        tie_[c * w + to] += in_from_[c];
        missing_[from * w + c] -= missing_to_[c];
        missing_[to * w + c] += missing_to_[c];
        missing_[c * w + from] -= missing_from_[c];
        missing_[c * w + to] += missing_from_[c];
    }
    --size_[from];
    ++size_[to];
}

long long StructuralErrorFit::affected_terms(int from, int to) const {
    long long sum = 0;
    for (int c = 1; c <= k_; ++c) {
        sum += term(from, c) + term(to, c);
        // The rows above already hold the four terms between from and to, so the columns skip
        // them. With k = 3 this gives 6 + 2 = 8 different terms.
        if (c != from && c != to) sum += term(c, from) + term(c, to);
    }
    return sum;
}

float StructuralErrorFit::move_fit(const tivec&, int node, int to, int&) {
    count_node(node);
    const int from = class_[node];
    if (from == to) return current();
    const long long before = affected_terms(from, to);
    shift(from, to);
    const long long after = affected_terms(from, to);
    shift(to, from);
    return static_cast<float>(errors_ - before + after);
}

void StructuralErrorFit::moved(const tivec& partition, int node, int from) {
    const int to = partition[node];
    // The partition already holds the new block, so the old one comes from the argument. If the
    // two are the same, the shift cancels out and errors_ stays as it was.
    class_[node] = from;
    count_node(node);
    const long long before = affected_terms(from, to);
    shift(from, to);
    errors_ += affected_terms(from, to) - before;
    class_[node] = to;
    counted_node_ = 0;
}

tsmat StructuralErrorFit::ties() const {
    tsmat t(k_, k_);
    for (int a = 1; a <= k_; ++a) {
        for (int b = 1; b <= k_; ++b) t(a, b) = static_cast<float>(tie_[a * (k_ + 1) + b]);
    }
    return t;
}

tsmat StructuralErrorFit::cells() const {
    tsmat c(k_, k_);
    for (int a = 1; a <= k_; ++a) {
        for (int b = 1; b <= k_; ++b) c(a, b) = static_cast<float>(cells_of(a, b));
    }
    return c;
}

tsmat StructuralErrorFit::errors() const {
    tsmat e(k_, k_);
    for (int a = 1; a <= k_; ++a) {
        for (int b = 1; b <= k_; ++b) e(a, b) = static_cast<float>(term(a, b));
    }
    return e;
}

tsmat StructuralErrorFit::density_image() const {
    tsmat d(k_, k_);
    for (int a = 1; a <= k_; ++a) {
        for (int b = 1; b <= k_; ++b) {
            const long long c = cells_of(a, b);
            // A block of one node has no cells with itself, which would divide by 0; it gets 0.
            // Otherwise 3 ties in 4 cells give 0.75.
            d(a, b) = c > 0 ? static_cast<float>(double(tie_[a * (k_ + 1) + b]) / double(c)) : 0.0f;
        }
    }
    return d;
}

float BlockMeanCorrelation(const tsmat& data, const tivec& partition, int k, bool include_diagonal) {
    // The block means serve as the image that the data are correlated with. Both steps get the
    // same diagonal setting, so that they agree on the cells that count.
    const BlockSums sums = block_sums(data, partition, partition, k, k, {.include_diagonal = include_diagonal});
    return BlockImageCorrelation(data, block_means(sums, 0), partition, partition,
                                 {.include_diagonal = include_diagonal, .undefined = 0});
}

tsmat structural_distances(const tsmat& network, bool include_diagonal) {
    check_square(network);
    const int n = network.nr();
    tsmat d(n, n);
    const auto squared = [](float x, float y, double& sum) {
        // A comparison with a missing side adds nothing and the sum is not scaled up for it, so
        // nodes with many missing cells tend to look closer.
        if (is_missing(x) || is_missing(y)) return;
        const double difference = double{x} - double{y};
        sum += difference * difference;
    };
    for (int i = 2; i <= n; ++i) {
        checkpoint(i - 1, n);
        for (int j = 1; j < i; ++j) {
            double sum = 0;
            for (int m = 1; m <= n; ++m) {
                // At m == i or m == j one side of each comparison is a diagonal cell, so both are
                // skipped, and the ties between i and j drop out with them. For 3 nodes, the pair
                // (2, 1) is then compared through node 3 alone.
                if (!include_diagonal && (m == i || m == j)) continue;
                squared(network(i, m), network(j, m), sum);
                squared(network(m, i), network(m, j), sum);
            }
            d(i, j) = d(j, i) = static_cast<float>(sum);
        }
    }
    return d;
}

}  // namespace kovalt
