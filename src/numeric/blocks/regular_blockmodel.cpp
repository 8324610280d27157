/*
 * Scores partitions of nodes by how far their blocks are from an ideal pattern, for a search that
 * moves one node at a time. BlockTieCover holds the counts, and the two fits over it turn them
 * into whole-number terms. Its count must run before move, which only updates what count set up. A
 * move is priced by making it and taking it back, so move must be exactly reversible. RegeStartFit
 * works from similarities alone.
 */
#include "numeric/blocks/regular_blockmodel.h"

#include <algorithm>

#include "core/transpose.h"

namespace kovalt {
namespace {

bool has_empty_block(const tivec& partition, int k, std::vector<long long>& size) {
    size.assign(k + 1, 0);
    for (const int c : partition) {
        if (c >= 1 && c <= k) ++size[c];
    }
    return std::any_of(size.begin() + 1, size.end(), [](long long s) { return s == 0; });
}

}  // namespace

void BlockTieCover::make_room() {
    const std::size_t pairs = static_cast<std::size_t>(k_ + 1) * (k_ + 1);
    rows_.resize(pairs);
    columns_.resize(pairs);
    size_.resize(k_ + 1);
    class_.resize(n_ + 1);
    out_to_.resize(static_cast<std::size_t>(n_ + 1) * (k_ + 1));
    in_from_.resize(out_to_.size());
}

void BlockTieCover::count(const tivec& partition) {
    const int w = k_ + 1;
    std::ranges::fill(size_, 0);
    for (int i = 1; i <= n_; ++i) ++size_[class_[i] = partition[i]];
    empty_ = static_cast<int>(std::count(size_.begin() + 1, size_.end(), 0));
    std::ranges::fill(out_to_, 0);
    std::ranges::fill(in_from_, 0);
    for (int i = 1; i <= n_; ++i) {
        for (int t = out_start_[i - 1]; t < out_start_[i]; ++t) {
            const int j = out_[t];
            ++out_to_[i * w + class_[j]];
            ++in_from_[j * w + class_[i]];
        }
    }
    std::ranges::fill(rows_, 0);
    std::ranges::fill(columns_, 0);
    for (int i = 1; i <= n_; ++i) {
        const int a = class_[i];
        for (int c = 1; c <= k_; ++c) {
            // A node with 3 ties into block c adds only 1 here, while out_to_ keeps the 3, so that
            // move can tell when the last tie goes.
            rows_[a * w + c] += out_to_[i * w + c] > 0;
            columns_[c * w + a] += in_from_[i * w + c] > 0;
        }
    }
}

void BlockTieCover::move(int node, int to) {
    const int from = class_[node];
    if (from == to) return;
    const int w = k_ + 1;
    int* const out_of_node = &out_to_[node * w];
    int* const in_of_node = &in_from_[node * w];
    // The node leaves its block, its neighbours learn its new one, and it joins that.
    for (int c = 1; c <= k_; ++c) {
        rows_[from * w + c] -= out_of_node[c] > 0;
        columns_[c * w + from] -= in_of_node[c] > 0;
    }
    empty_ += --size_[from] == 0;
    empty_ -= size_[to]++ == 0;
    class_[node] = to;
    for (int t = out_start_[node - 1]; t < out_start_[node]; ++t) {
        const int j = out_[t];
        // A tie of the node to itself changes both its ends at once. It stands in both lists, so
        // it is settled here and passed over in the second loop.
        if (j == node) {
            --out_of_node[from], ++out_of_node[to];
            --in_of_node[from], ++in_of_node[to];
            continue;
        }
        int* const in_of_j = &in_from_[j * w];
        if (--in_of_j[from] == 0) --columns_[from * w + class_[j]];
        if (in_of_j[to]++ == 0) ++columns_[to * w + class_[j]];
    }
    for (int t = in_start_[node - 1]; t < in_start_[node]; ++t) {
        const int i = in_[t];
        if (i == node) continue;
        int* const out_of_i = &out_to_[i * w];
        if (--out_of_i[from] == 0) --rows_[class_[i] * w + from];
        if (out_of_i[to]++ == 0) ++rows_[class_[i] * w + to];
    }
    for (int c = 1; c <= k_; ++c) {
        rows_[to * w + c] += out_of_node[c] > 0;
        columns_[c * w + to] += in_of_node[c] > 0;
    }
}

// The comma runs check_square before the cover reads the network, because the cover sizes its
// arrays by the rows but walks all the columns.
RegularErrorFit::RegularErrorFit(const tsmat& network, int k, bool include_diagonal)
    : BlockCoverFit(
          BlockTieCover((check_square(network), network), k, include_diagonal, [](float x) { return x != 0; })) {}

long long RegularErrorFit::term(int a, int b) const {
    const long long rows = cover_.rows(a, b), columns = cover_.columns(a, b);
    // With 4 members in a, 3 of them with a tie, and 5 in b, 2 of them with one, the term is
    // min(3, 1) + min(2, 3) = 3.
    return std::min(rows, cover_.size(a) - rows) + std::min(columns, cover_.size(b) - columns);
}

float RegularErrorFit::value(long long errors) const {
    // An empty block has terms of 0, so without this rule emptying a block could look like a gain.
    // With every block filled the sum is at most k n, which is not above n^2. The plain sum stays
    // in errors_, so later moves still start from it.
    return cover_.has_empty_block() ? static_cast<float>(double(cover_.n()) * cover_.n()) : static_cast<float>(errors);
}

TrophicBlockFit::TrophicBlockFit(const tsmat& network, int k, bool include_diagonal)
    : BlockCoverFit(
          BlockTieCover((check_square(network), network), k, include_diagonal, [](float x) { return x > 0; })),
      diagonal_(include_diagonal) {}

long long TrophicBlockFit::met(int a, int b) const {
    if (a != b) return cover_.size(b) > 0 ? cover_.size(a) : 0;
    return diagonal_ || cover_.size(a) > 1 ? cover_.size(a) : 0;
}

long long TrophicBlockFit::term(int a, int b) const {
    const long long rows = cover_.rows(a, b), columns = cover_.columns(a, b);
    // With 3 nodes in level a and 2 in the next, 2 rows and 2 columns covered give (3 - 2) + (2 -
    // 2) = 1. An empty level makes both parts 0.
    return b == a + 1 ? (met(a, b) - rows) + (met(b, a) - columns) : rows + columns;
}

float RegeStartFit::operator()(const tivec& partition, int& stop) const {
    stop = 0;
    std::vector<long long> size;
    const int n = partition.n();
    if (has_empty_block(partition, k_, size)) return static_cast<float>(double(n) * n);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const auto row = similarities_.row(i);
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            // Both orders of a pair are added, each from its own cell, so the similarities need
            // not be symmetric. A similarity of 0.75 adds 0.25 within a block and 0.75 between
            // blocks.
            sum += partition[i] == partition[j] ? 1 - double{row[j - 1]} : double{row[j - 1]};
        }
    }
    return static_cast<float>(sum);
}

}  // namespace kovalt
