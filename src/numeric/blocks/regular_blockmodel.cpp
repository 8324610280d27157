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
    row_seen_.resize(pairs * (n_ + 1));
    column_seen_.resize(pairs * (n_ + 1));
}

bool BlockTieCover::has_empty_block() const {
    return std::any_of(size_.begin() + 1, size_.end(), [](long long s) { return s == 0; });
}

void BlockTieCover::count(const tivec& partition) {
    size_.assign(k_ + 1, 0);
    for (const int c : partition) ++size_[c];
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
}

RegularErrorFit::RegularErrorFit(const tsmat& network, int k, bool include_diagonal)
    : cover_((check_square(network), network), k, include_diagonal, [](float x) { return x != 0; }) {}

float RegularErrorFit::operator()(const tivec& partition, int&) {
    cover_.count(partition);
    const int n = cover_.n(), k = cover_.k();
    if (cover_.has_empty_block()) return static_cast<float>(double(n) * n);
    long long errors = 0;
    for (int a = 1; a <= k; ++a) {
        for (int b = 1; b <= k; ++b) {
            const long long rows = cover_.rows(a, b), columns = cover_.columns(a, b);
            errors += std::min(rows, cover_.size(a) - rows) + std::min(columns, cover_.size(b) - columns);
        }
    }
    return static_cast<float>(errors);
}

TrophicBlockFit::TrophicBlockFit(const tsmat& network, int k, bool include_diagonal)
    : cover_((check_square(network), network), k, include_diagonal, [](float x) { return x > 0; }),
      diagonal_(include_diagonal) {}

float TrophicBlockFit::operator()(const tivec& partition, int&) {
    cover_.count(partition);
    const int k = cover_.k();
    // The nodes of a that meet some node of b other than themselves, and the other way round.
    const auto met = [&](int a, int b) {
        if (a != b) return cover_.size(b) > 0 ? cover_.size(a) : 0;
        return diagonal_ || cover_.size(a) > 1 ? cover_.size(a) : 0;
    };
    long long errors = 0;
    for (int a = 1; a <= k; ++a) {
        for (int b = 1; b <= k; ++b) {
            const long long rows = cover_.rows(a, b), columns = cover_.columns(a, b);
            errors += b == a + 1 ? (met(a, b) - rows) + (met(b, a) - columns) : rows + columns;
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
