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

RegularErrorFit::RegularErrorFit(const tsmat& network, int k, bool include_diagonal) : n_(network.nr()), k_(k) {
    check_square(network);
    start_.reserve(n_ + 1);
    for (int i = 1; i <= n_; ++i) {
        start_.push_back(static_cast<int>(head_.size()));
        for (int j = 1; j <= n_; ++j) {
            const float x = network(i, j);
            if ((i != j || include_diagonal) && x != 0 && !is_missing(x)) head_.push_back(j);
        }
    }
    start_.push_back(static_cast<int>(head_.size()));
    const std::size_t pairs = static_cast<std::size_t>(k + 1) * (k + 1);
    rows_.resize(pairs);
    columns_.resize(pairs);
    row_seen_.resize(pairs * (n_ + 1));
    column_seen_.resize(pairs * (n_ + 1));
}

float RegularErrorFit::operator()(const tivec& partition, int&) {
    if (has_empty_block(partition, k_, size_)) return static_cast<float>(double(n_) * n_);
    std::ranges::fill(rows_, 0);
    std::ranges::fill(columns_, 0);
    ++stamp_;
    const int w = k_ + 1;
    for (int i = 1; i <= n_; ++i) {
        const int a = partition[i];
        for (int t = start_[i - 1]; t < start_[i]; ++t) {
            const int j = head_[t];
            const std::size_t pair = static_cast<std::size_t>(a) * w + partition[j];
            int& row = row_seen_[pair * (n_ + 1) + i];
            if (row != stamp_) row = stamp_, ++rows_[pair];
            int& column = column_seen_[pair * (n_ + 1) + j];
            if (column != stamp_) column = stamp_, ++columns_[pair];
        }
    }
    long long errors = 0;
    for (int a = 1; a <= k_; ++a) {
        for (int b = 1; b <= k_; ++b) {
            const long long rows = rows_[a * w + b], columns = columns_[a * w + b];
            errors += std::min(rows, size_[a] - rows) + std::min(columns, size_[b] - columns);
        }
    }
    return static_cast<float>(errors);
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
            sum += partition[i] == partition[j] ? 1 - double{row[j - 1]} : double{row[j - 1]};
        }
    }
    return static_cast<float>(sum);
}

}  // namespace kovalt
