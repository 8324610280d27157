#pragma once

#include <utility>
#include <vector>

#include "core/matrix.h"
#include "numeric/partition_search/tabu_partition.h"

namespace kovalt {

// Blockmodels of regular equivalence: in a regular block every member of the row block has a tie to some member of
// the column block, and every member of the column block a tie from some member of the row block; in a null block
// there is no tie.

/// For each ordered pair of blocks (a, b): the members of a with a tie to a member of b, and the members of b with a
/// tie from a member of a. It keeps, for every node, its ties into and from each block, so a partition costs
/// O(n k + ties) and a move of one node O(its ties + k).
class BlockTieCover {
public:
    /// A tie is a present cell that passes the test; the cells (i, i) count only when the diagonal is valid.
    template <class IsTie>
    BlockTieCover(const tsmat& network, int k, bool include_diagonal, IsTie is_tie);

    void count(const tivec& partition);
    /// Moves a node into another block.
    void move(int node, int to);
    int block(int node) const { return class_[node]; }
    long long rows(int a, int b) const { return rows_[a * (k_ + 1) + b]; }
    long long columns(int a, int b) const { return columns_[a * (k_ + 1) + b]; }
    long long size(int a) const { return size_[a]; }
    /// Whether some block 1..k has no member.
    bool has_empty_block() const { return empty_ > 0; }
    int n() const { return n_; }
    int k() const { return k_; }

private:
    void make_room();

    int n_;
    int k_;
    std::vector<int> out_start_, out_, in_start_, in_;
    std::vector<int> class_;
    /// By node and block: the node's ties into the block, and from it.
    std::vector<int> out_to_, in_from_;
    std::vector<long long> rows_, columns_, size_;
    int empty_ = 0;
};

/// A fit that adds one whole-number term for each ordered pair of blocks over a BlockTieCover. A move changes the
/// terms in the rows and columns of its two blocks alone, so it is priced from them in O(the node's ties + k), and
/// being a whole number the price is the very number that the fit of the moved partition gives.
template <class Derived>
class BlockCoverFit {
public:
    float operator()(const tivec& partition, int&) {
        cover_.count(partition);
        errors_ = 0;
        for (int a = 1; a <= cover_.k(); ++a) {
            for (int b = 1; b <= cover_.k(); ++b) errors_ += self().term(a, b);
        }
        return current();
    }
    float move_fit(const tivec&, int node, int to, int&) {
        const int from = cover_.block(node);
        if (from == to) return current();
        const long long before = touching(from, to);
        cover_.move(node, to);
        const float price = self().value(errors_ - before + touching(from, to));
        cover_.move(node, from);
        return price;
    }
    void moved(const tivec& partition, int node, int from) {
        const int to = partition[node];
        if (from == to) return;
        const long long before = touching(from, to);
        cover_.move(node, to);
        errors_ += touching(from, to) - before;
    }
    /// The fit of the partition last fitted or moved to.
    float current() const { return self().value(errors_); }

protected:
    explicit BlockCoverFit(BlockTieCover cover) : cover_(std::move(cover)) {}
    BlockTieCover cover_;

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
    /// The terms of the blocks in the rows and columns of two blocks.
    long long touching(int a, int b) const {
        long long sum = 0;
        for (int c = 1; c <= cover_.k(); ++c) {
            sum += self().term(a, c) + self().term(b, c);
            if (c != a && c != b) sum += self().term(c, a) + self().term(c, b);
        }
        return sum;
    }

    long long errors_ = 0;
};

/// The errors of a partition against the nearest regular or null image: for each ordered pair of blocks, the smaller
/// of the rows with a tie and the rows without one, plus the same for the columns. A partition with an empty block
/// gets n^2. A tie is a present cell other than 0; the cells (i, i) count only when the diagonal is valid.
class RegularErrorFit : public BlockCoverFit<RegularErrorFit> {
public:
    RegularErrorFit(const tsmat& network, int k, bool include_diagonal);

private:
    friend BlockCoverFit;
    long long term(int a, int b) const;
    float value(long long errors) const;
};

static_assert(PricesMoves<RegularErrorFit>);

/// The errors of a partition against a food chain of k levels, in which each level ties to every node of the next
/// one (a regular block) and to no other level (null blocks): in the blocks of the chain the nodes that lack a tie,
/// elsewhere the nodes that carry one. A tie is a present cell above 0.
class TrophicBlockFit : public BlockCoverFit<TrophicBlockFit> {
public:
    TrophicBlockFit(const tsmat& network, int k, bool include_diagonal);

private:
    friend BlockCoverFit;
    long long term(int a, int b) const;
    float value(long long errors) const { return static_cast<float>(errors); }
    /// The nodes of a that meet some node of b other than themselves.
    long long met(int a, int b) const;

    bool diagonal_;
};

static_assert(PricesMoves<TrophicBlockFit>);

template <class IsTie>
BlockTieCover::BlockTieCover(const tsmat& network, int k, bool include_diagonal, IsTie is_tie)
    : n_(network.nr()), k_(k) {
    out_start_.reserve(n_ + 1);
    std::vector<int> in_degree(n_ + 1);
    for (int i = 1; i <= n_; ++i) {
        out_start_.push_back(static_cast<int>(out_.size()));
        const auto row = network.row(i);
        for (int j = 1; j <= network.nc(); ++j) {
            const float x = row[j - 1];
            if ((i != j || include_diagonal) && !is_missing(x) && is_tie(x)) out_.push_back(j), ++in_degree[j];
        }
    }
    out_start_.push_back(static_cast<int>(out_.size()));
    in_start_.assign(n_ + 1, 0);
    for (int j = 1; j <= n_; ++j) in_start_[j] = in_start_[j - 1] + in_degree[j];
    in_.resize(out_.size());
    std::vector<int> next(in_start_.begin(), in_start_.end() - 1);
    for (int i = 1; i <= n_; ++i) {
        for (int t = out_start_[i - 1]; t < out_start_[i]; ++t) in_[next[out_[t] - 1]++] = i;
    }
    make_room();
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
