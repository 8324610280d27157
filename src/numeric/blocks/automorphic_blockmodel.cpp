/*
 * Scores a partition by how evenly the members of a block share their squared ties with the
 * blocks, and reprices it when one node changes block. The constructor turns the matrix into lists
 * of outgoing and incoming ties; a full evaluation builds from them the sums per node, their
 * spreads per block pair and a cached term for each pair. move updates sums and spreads but not
 * the terms, so move_fit can try a move and take it back, while moved makes it and then refreshes
 * the terms. A full evaluation must come first, since both start from the classes it stored.
 */
#include "numeric/blocks/automorphic_blockmodel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/transpose.h"

namespace kovalt {

AutomorphicBlockFit::AutomorphicBlockFit(const tsmat& network, int k, bool include_diagonal) : n_(network.nr()), k_(k) {
    check_square(network);
    std::vector<int> in_degree(n_ + 1);
    double total = 0;
    out_start_.reserve(n_ + 1);
    for (int i = 1; i <= n_; ++i) {
        out_start_.push_back(static_cast<int>(out_.size()));
        const auto row = network.row(i);
        for (int j = 1; j <= n_; ++j) {
            const double x = row[j - 1];
            if ((i == j && !include_diagonal) || x == 0 || is_missing(x)) continue;
            total += x * x;
            // x is a widened float, so the square of a whole x is exact in double; the bound keeps
            // later sums of squares within 64 bits.
            if (x != std::trunc(x) || total >= 0x1p62) {
                throw std::logic_error("The automorphic fit takes whole numbers whose squares sum below 2^62.");
            }
            out_.push_back(j);
            out_square_.push_back(static_cast<std::int64_t>(x * x));
            ++in_degree[j];
        }
    }
    out_start_.push_back(static_cast<int>(out_.size()));
    in_start_.assign(n_ + 1, 0);
    // In-degrees 2, 0 and 1 give the starts 0, 2, 2, 3: node j's senders lie from in_start_[j - 1]
    // up to, but not including, in_start_[j].
    for (int j = 1; j <= n_; ++j) in_start_[j] = in_start_[j - 1] + in_degree[j];
    in_.resize(out_.size());
    in_square_.resize(out_.size());
    std::vector<int> next(in_start_.begin(), in_start_.end() - 1);
    for (int i = 1; i <= n_; ++i) {
        for (int t = out_start_[i - 1]; t < out_start_[i]; ++t) {
            const int at = next[out_[t] - 1]++;
            in_[at] = i;
            in_square_[at] = out_square_[t];
        }
    }
    const std::size_t pairs = static_cast<std::size_t>(k + 1) * (k + 1);
    class_.resize(n_ + 1);
    size_.resize(k + 1);
    sent_.resize(static_cast<std::size_t>(n_ + 1) * (k + 1));
    received_.resize(sent_.size());
    sent_spread_.resize(pairs);
    received_spread_.resize(pairs);
    sent_term_.resize(pairs);
    received_term_.resize(pairs);
}

double AutomorphicBlockFit::deviation(const Spread& spread, int a) const {
    const double c = static_cast<double>(size_[a]);
    if (c == 0) return missing;
    // Sums 2 and 4 give sum 6 and squares 20: the mean is 3 and the variance 10 - 9 = 1. Rounding
    // can take the difference just below zero, hence the floor.
    const double mean = static_cast<double>(spread.sum) / c;
    return std::sqrt(std::max(0.0, static_cast<double>(spread.squares) / c - mean * mean));
}

void AutomorphicBlockFit::refresh(int a, int b) {
    const int w = k_ + 1;
    sent_term_[a * w + b] = sent_term(a, b);
    received_term_[a * w + b] = received_term(a, b);
}

float AutomorphicBlockFit::operator()(const tivec& partition, int&) {
    const int w = k_ + 1;
    std::ranges::fill(size_, 0);
    for (int i = 1; i <= n_; ++i) ++size_[class_[i] = partition[i]];
    std::ranges::fill(sent_, 0);
    std::ranges::fill(received_, 0);
    for (int i = 1; i <= n_; ++i) {
        for (int t = out_start_[i - 1]; t < out_start_[i]; ++t) {
            const int j = out_[t];
            sent_[i * w + class_[j]] += out_square_[t];
            received_[j * w + class_[i]] += out_square_[t];
        }
    }
    std::ranges::fill(sent_spread_, Spread{});
    std::ranges::fill(received_spread_, Spread{});
    for (int i = 1; i <= n_; ++i) {
        const int a = class_[i];
        for (int b = 1; b <= k_; ++b) {
            sent_spread_[a * w + b].add(sent_[i * w + b]);
            received_spread_[a * w + b].add(received_[i * w + b]);
        }
    }
    for (int a = 1; a <= k_; ++a) {
        for (int b = 1; b <= k_; ++b) refresh(a, b);
    }
    // Blocks are numbered from 1, so 0 marks none as touched and the terms just refreshed are
    // added up.
    return static_cast<float>(total(0, 0));
}

void AutomorphicBlockFit::change(std::int64_t& sum, Spread& spread, std::int64_t d) {
    spread.remove(sum);
    sum += d;
    spread.add(sum);
}

void AutomorphicBlockFit::move(int node, int to) {
    const int from = class_[node];
    if (from == to) return;
    const int w = k_ + 1;
    std::int64_t* const sent_of_node = &sent_[node * w];
    std::int64_t* const received_of_node = &received_[node * w];
    // The node leaves its block, its neighbours' sums follow it, and it joins the other block.
    for (int c = 1; c <= k_; ++c) {
        sent_spread_[from * w + c].remove(sent_of_node[c]);
        received_spread_[from * w + c].remove(received_of_node[c]);
    }
    --size_[from];
    ++size_[to];
    class_[node] = to;
    for (int t = out_start_[node - 1]; t < out_start_[node]; ++t) {
        const int j = out_[t];
        const std::int64_t square = out_square_[t];
        if (j == node) {
            // The node's own sums are in no spread at this point, so a tie to itself shifts them
            // directly. Both directions are done here, and the loop over senders skips it.
            sent_of_node[from] -= square, sent_of_node[to] += square;
            received_of_node[from] -= square, received_of_node[to] += square;
            continue;
        }
        const int b = class_[j];
        change(received_[j * w + from], received_spread_[b * w + from], -square);
        change(received_[j * w + to], received_spread_[b * w + to], square);
    }
    for (int t = in_start_[node - 1]; t < in_start_[node]; ++t) {
        const int i = in_[t];
        if (i == node) continue;
        const std::int64_t square = in_square_[t];
        const int a = class_[i];
        change(sent_[i * w + from], sent_spread_[a * w + from], -square);
        change(sent_[i * w + to], sent_spread_[a * w + to], square);
    }
    for (int c = 1; c <= k_; ++c) {
        sent_spread_[to * w + c].add(sent_of_node[c]);
        received_spread_[to * w + c].add(received_of_node[c]);
    }
}

double AutomorphicBlockFit::total(int a, int b) const {
    const int w = k_ + 1;
    double fit = 0;
    for (int r = 1; r <= k_; ++r) {
        for (int c = 1; c <= k_; ++c) {
            // Moving a node alters sizes and sums in the rows and columns of its two blocks and
            // nowhere else. With k = 4 that is 12 of the 16 pairs; the other 4 come from the
            // cache.
            const bool touched = r == a || r == b || c == a || c == b;
            fit += touched ? sent_term(r, c) : sent_term_[r * w + c];
            fit += touched ? received_term(r, c) : received_term_[r * w + c];
        }
    }
    return fit;
}

float AutomorphicBlockFit::move_fit(const tivec&, int node, int to, int&) {
    const int from = class_[node];
    move(node, to);
    const double fit = total(from, to);
    // Whole-number arithmetic makes the way back exact, and the cached terms were not touched, so
    // the trial leaves no trace.
    move(node, from);
    return static_cast<float>(fit);
}

void AutomorphicBlockFit::moved(const tivec& partition, int node, int from) {
    const int to = partition[node];
    // The old block is read from class_, so this must run for every accepted move, after the
    // caller has put the new block into the partition.
    move(node, to);
    for (int c = 1; c <= k_; ++c) {
        refresh(from, c), refresh(to, c);
        refresh(c, from), refresh(c, to);
    }
}

}  // namespace kovalt
