#pragma once

#include <vector>

#include "core/matrix.h"
#include "numeric/clustering/tabu_partition.h"

namespace kovalt {

// Blockmodels of regular equivalence: in a regular block every member of the row block has a tie to some member of
// the column block, and every member of the column block a tie from some member of the row block; in a null block
// there is no tie.

/// For each ordered pair of blocks (a, b): the members of a with a tie to a member of b, and the members of b with a
/// tie from a member of a. Costs O(n + ties + k^2) a partition, and no more, whatever the blocks' sizes.
class BlockTieCover {
public:
    /// A tie is a present cell that passes the test; the cells (i, i) count only when the diagonal is valid.
    template <class IsTie>
    BlockTieCover(const tsmat& network, int k, bool include_diagonal, IsTie is_tie);

    void count(const tivec& partition);
    long long rows(int a, int b) const { return rows_[a * (k_ + 1) + b]; }
    long long columns(int a, int b) const { return columns_[a * (k_ + 1) + b]; }
    long long size(int a) const { return size_[a]; }
    /// Whether some block 1..k has no member.
    bool has_empty_block() const;
    int n() const { return n_; }
    int k() const { return k_; }

private:
    void make_room();

    int n_;
    int k_;
    std::vector<int> start_;
    std::vector<int> head_;
    std::vector<long long> rows_, columns_;
    /// When each node was last counted in each block pair.
    std::vector<int> row_seen_, column_seen_;
    int stamp_ = 0;
    std::vector<long long> size_;
};

/// The errors of a partition against the nearest regular or null image: for each ordered pair of blocks, the smaller
/// of the rows with a tie and the rows without one, plus the same for the columns. A partition with an empty block
/// gets n^2. A tie is a present cell other than 0; the cells (i, i) count only when the diagonal is valid.
class RegularErrorFit {
public:
    RegularErrorFit(const tsmat& network, int k, bool include_diagonal);
    float operator()(const tivec& partition, int&);

private:
    BlockTieCover cover_;
};

/// The errors of a partition against a food chain of k levels, in which each level ties to every node of the next
/// one (a regular block) and to no other level (null blocks): in the blocks of the chain the nodes that lack a tie,
/// elsewhere the nodes that carry one. A tie is a present cell above 0.
class TrophicBlockFit {
public:
    TrophicBlockFit(const tsmat& network, int k, bool include_diagonal);
    float operator()(const tivec& partition, int&);

private:
    BlockTieCover cover_;
    bool diagonal_;
};

template <class IsTie>
BlockTieCover::BlockTieCover(const tsmat& network, int k, bool include_diagonal, IsTie is_tie)
    : n_(network.nr()), k_(k) {
    start_.reserve(n_ + 1);
    for (int i = 1; i <= n_; ++i) {
        start_.push_back(static_cast<int>(head_.size()));
        const auto row = network.row(i);
        for (int j = 1; j <= network.nc(); ++j) {
            const float x = row[j - 1];
            if ((i != j || include_diagonal) && !is_missing(x) && is_tie(x)) head_.push_back(j);
        }
    }
    start_.push_back(static_cast<int>(head_.size()));
    make_room();
}

/// Moves one node at a time to the first other block, in block order, that lowers the fit, for up to `rounds` rounds
/// over the nodes; a round without a move ends it. Returns the fit reached.
template <TabuFit Fit>
float FirstImprovementDescent(tivec& partition, int k, Fit& fit, int rounds = 50) {
    int stop = 0;
    float best = fit(partition, stop);
    for (int round = 1; round <= rounds; ++round) {
        bool moved = false;
        for (int i = 1; i <= partition.n(); ++i) {
            const int own = partition[i];
            bool kept = false;
            for (int c = 1; c <= k && !kept; ++c) {
                if (c == own) continue;
                partition[i] = c;
                const float f = fit(partition, stop);
                if (f < best) best = f, kept = moved = true;
            }
            if (!kept) partition[i] = own;
        }
        if (!moved) break;
    }
    return best;
}

/// A start for regular blockmodels from REGE similarities s: for pairs of distinct nodes, 1 - s within a block and s
/// between blocks; n^2 with an empty block. O(n^2).
class RegeStartFit {
public:
    RegeStartFit(const tsmat& similarities, int k) : similarities_(similarities), k_(k) {}
    float operator()(const tivec& partition, int& stop) const;

private:
    const tsmat& similarities_;
    int k_;
};

}  // namespace kovalt
