#pragma once

#include <vector>

#include "core/matrix.h"
#include "numeric/partition_search/tabu_partition.h"

namespace kovalt {

// Blockmodels of structural equivalence: nodes in one block have the same ties, so every block of the image is pure,
// all ties or none.

/// The fit of a binary blockmodel: the cells that contradict a pure block, each block judged as a 1-block or a 0-block,
/// whichever needs fewer changes. A tie is a present cell above 0 off the diagonal; missing cells and the diagonal are
/// no cells at all.
///
/// It keeps the tie counts of the partition last fitted, so a move's price costs O(the node's ties + k) and a move
/// O(k); a whole fit costs O(n + ties + k^2). The counts are whole numbers, so every price is the very number that the
/// fit of the moved partition gives.
class StructuralErrorFit {
public:
    StructuralErrorFit(const tsmat& network, int k);

    float operator()(const tivec& partition, int& stop);
    float move_fit(const tivec& partition, int node, int to, int& stop);
    void moved(const tivec& partition, int node, int from);
    /// The fit of the partition last fitted or moved to.
    float current() const { return static_cast<float>(errors_); }

    /// For the partition last fitted or moved to: in each block the ties, the cells, and the smaller of the ties and
    /// the cells without one.
    tsmat ties() const;
    tsmat cells() const;
    tsmat errors() const;
    /// The ties' share of each block's cells; 0 for a block without cells.
    tsmat density_image() const;

private:
    struct Arcs {
        std::vector<int> start;
        std::vector<int> node;
        std::span<const int> of(int v) const { return {node.data() + start[v - 1], node.data() + start[v]}; }
    };
    static Arcs gather(const tsmat& network, bool transposed, bool missing_cells);

    long long cells_of(int a, int b) const;
    long long term(int a, int b) const;
    void count_node(int node);
    /// Moves the counted node's ties, and the node itself, from one block to another.
    void shift(int from, int to);
    /// The terms of the blocks in the rows and columns of two blocks.
    long long affected_terms(int from, int to) const;
    void sync(const tivec& partition);

    int n_;
    int k_;
    Arcs out_, in_, missing_out_, missing_in_;
    std::vector<int> class_;
    std::vector<long long> size_;
    std::vector<long long> tie_;      // (k + 1) x (k + 1), by block pair
    std::vector<long long> missing_;  // the same for missing cells
    long long errors_ = 0;

    int counted_node_ = 0;
    std::vector<long long> out_to_, in_from_, missing_to_, missing_from_;
};

static_assert(PricesMoves<StructuralErrorFit>);

/// The correlation of the data with their block means, every present cell off the diagonal counted, the diagonal too
/// when valid; a block without cells has mean 0, and an undefined correlation gives 0. Costs two passes over the cells.
[[nodiscard]] float BlockMeanCorrelation(const tsmat& data, const tivec& partition, int k, bool include_diagonal);

/// The fit of a valued blockmodel: 2 - BlockMeanCorrelation.
class BlockMeanFit {
public:
    BlockMeanFit(const tsmat& data, int k, bool include_diagonal) : data_(data), k_(k), diagonal_(include_diagonal) {}
    float operator()(const tivec& partition, int&) const {
        return 2 - BlockMeanCorrelation(data_, partition, k_, diagonal_);
    }

private:
    const tsmat& data_;
    int k_;
    bool diagonal_;
};

/// The distance of each pair of nodes by their profiles: the sum over the other nodes m of the squared differences of
/// their ties to m and from m, the nodes themselves taken as m only when the diagonal is valid. A term with a missing
/// cell is left out. O(n^3).
[[nodiscard]] tsmat structural_distances(const tsmat& network, bool include_diagonal);

}  // namespace kovalt
