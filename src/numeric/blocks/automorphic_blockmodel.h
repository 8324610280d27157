#pragma once

#include <cstdint>
#include <vector>

#include "core/matrix.h"
#include "numeric/partition_search/tabu_partition.h"

namespace kovalt {

/// The fit of an approximation to automorphic equivalence: nodes of one block should send the same sum of squared
/// tie values into each block, and receive the same sum from each. For every ordered pair of blocks (a, b), the
/// population standard deviation of the members of a's sums into b plus that of the members of b's sums from a;
/// an empty block weighs 1E38 in each of its terms. The cells (i, i) count only when the diagonal is valid.
///
/// The cells are whole numbers, as 16-bit data and geodesic distances are; std::logic_error refuses others, and a
/// network whose squared cells sum to 2^62 or more. All sums are then exact whatever their order, so a move is priced
/// from the sums it changes, those of its two blocks' rows and columns, at a cost of O(the node's ties + k^2); a
/// whole fit costs O(ties + n k + k^2). The terms are added in block order, so every price is the very number that
/// the fit of the moved partition gives.
class AutomorphicBlockFit {
public:
    AutomorphicBlockFit(const tsmat& network, int k, bool include_diagonal);

    float operator()(const tivec& partition, int&);
    float move_fit(const tivec& partition, int node, int to, int&);
    void moved(const tivec& partition, int node, int from);

private:
    /// The sums of the members of one block, towards one block.
    struct Spread {
        std::int64_t sum = 0;
        __int128 squares = 0;
        void add(std::int64_t s) { sum += s, squares += static_cast<__int128>(s) * s; }
        void remove(std::int64_t s) { sum -= s, squares -= static_cast<__int128>(s) * s; }
    };
    /// A node's sum towards a block changes by d; the node is a member of block a.
    static void change(std::int64_t& sum, Spread& spread, std::int64_t d);
    void move(int node, int to);
    double deviation(const Spread& spread, int a) const;
    /// Block a's spread of sums sent into b, and block b's of sums received from a.
    double sent_term(int a, int b) const { return deviation(sent_spread_[a * (k_ + 1) + b], a); }
    double received_term(int a, int b) const { return deviation(received_spread_[b * (k_ + 1) + a], b); }
    void refresh(int a, int b);
    /// The sum of all terms in block order, those in the rows and columns of blocks a and b worked out afresh.
    double total(int a, int b) const;

    int n_;
    int k_;
    std::vector<int> out_start_, out_, in_start_, in_;
    std::vector<std::int64_t> out_square_, in_square_;
    std::vector<int> class_;
    std::vector<std::int64_t> size_;
    /// By node and block: the squares sent into the block, and received from it.
    std::vector<std::int64_t> sent_, received_;
    /// By block pair (a, b): the spread of a's members' sums into b, and that of their sums from b.
    std::vector<Spread> sent_spread_, received_spread_;
    /// By block pair: the terms.
    std::vector<double> sent_term_, received_term_;
};

static_assert(PricesMoves<AutomorphicBlockFit>);

}  // namespace kovalt
