#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

namespace kovalt::test {

/// The permutations that a seed must give, worked out without the suite's generator. Positions count from 0.
class ReplayedShuffles {
public:
    using Order = std::vector<int>;

    ReplayedShuffles(int n, std::uint32_t seed) : order_(n), state_(seed) { restart(); }

    const Order& order() const { return order_; }
    ReplayedShuffles& restart() {
        std::iota(order_.begin(), order_.end(), 0);
        return *this;
    }
    const Order& swap_with_any() {
        for (int& item : order_) std::swap(item, order_[below(order_.size())]);
        return order_;
    }
    const Order& swap_with_later() {
        for (std::size_t i = 0; i < order_.size(); ++i) std::swap(order_[i], order_[i + below(order_.size() - i)]);
        return order_;
    }

private:
    std::size_t below(std::uint64_t n) { return (state_ = state_ * 134775813u + 1) * n >> 32; }

    Order order_;
    std::uint32_t state_;
};

/// Counts values against an observed one, with room for the rounding of a brute-force definition.
struct Tails {
    void add(double x) {
        ++count;
        large += x >= observed - 1e-9;
        small += x <= observed + 1e-9;
    }

    double observed;
    double count = 0, large = 0, small = 0;
};

}  // namespace kovalt::test
