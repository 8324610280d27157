#include "numeric/blocks/automorphic_blockmodel.h"

#include <algorithm>
#include <cmath>

#include "core/transpose.h"

namespace kovalt {

AutomorphicBlockFit::AutomorphicBlockFit(const tsmat& network, int k, bool include_diagonal) : n_(network.nr()), k_(k) {
    check_square(network);
    start_.reserve(n_ + 1);
    for (int i = 1; i <= n_; ++i) {
        start_.push_back(static_cast<int>(head_.size()));
        const auto row = network.row(i);
        for (int j = 1; j <= n_; ++j) {
            const double x = row[j - 1];
            if ((i == j && !include_diagonal) || x == 0 || is_missing(x)) continue;
            head_.push_back(j);
            square_.push_back(x * x);
        }
    }
    start_.push_back(static_cast<int>(head_.size()));
    sent_.resize(static_cast<std::size_t>(n_ + 1) * (k + 1));
    received_.resize(sent_.size());
}

float AutomorphicBlockFit::operator()(const tivec& partition, int&) {
    const int w = k_ + 1;
    std::ranges::fill(sent_, 0);
    std::ranges::fill(received_, 0);
    for (int i = 1; i <= n_; ++i) {
        for (int t = start_[i - 1]; t < start_[i]; ++t) {
            const int j = head_[t];
            sent_[i * w + partition[j]] += square_[t];
            received_[j * w + partition[i]] += square_[t];
        }
    }
    // Sums and sums of squares of each block's members, towards each block.
    std::vector<double> count(k_ + 1), sent(w * w), sent_squares(w * w), received(w * w), received_squares(w * w);
    for (int i = 1; i <= n_; ++i) {
        const int a = partition[i];
        ++count[a];
        for (int b = 1; b <= k_; ++b) {
            const double s = sent_[i * w + b], r = received_[i * w + b];
            sent[a * w + b] += s, sent_squares[a * w + b] += s * s;
            received[a * w + b] += r, received_squares[a * w + b] += r * r;
        }
    }
    const auto deviation = [&](double sum, double squares, double c) {
        if (c == 0) return missing;
        const double mean = sum / c;
        return std::sqrt(std::max(0.0, squares / c - mean * mean));
    };
    double fit = 0;
    for (int a = 1; a <= k_; ++a) {
        for (int b = 1; b <= k_; ++b) {
            fit += deviation(sent[a * w + b], sent_squares[a * w + b], count[a]);
            fit += deviation(received[b * w + a], received_squares[b * w + a], count[b]);
        }
    }
    return static_cast<float>(fit);
}

}  // namespace kovalt
