#include "analysis/centrality/paths/walks.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "base/single_range.h"
#include "core/marginals.h"
#include "core/recode.h"
#include "core/sparse_product.h"

namespace kovalt {

WalkCounter::WalkCounter(tsmat network) : network_(std::move(network)), shares_(network_.nr()) {
    replacena(network_, 0);
    total_ = power_ = network_;
    // The total counts the walks of length 2 and more: those of length 1 are the ties themselves.
    std::ranges::fill(total_.cells(), 0.0f);
}

std::optional<double> WalkCounter::lengthen() {
    ++length_;
    SparseMultiplyInPlace(power_, network_);
    // A count beyond the single range, of either sign, is one that no cell holds: +inf, which stays beyond it in
    // every later product and sum, and is shown and saved as missing.
    std::ranges::replace_if(power_.cells(), beyond_single<float>, std::numeric_limits<float>::infinity());
    std::ranges::transform(total_.cells(), power_.cells(), total_.cells().begin(), std::plus());

    tdvec from_node;
    for (int node = 1; node <= power_.nr(); ++node) from_node.append(rowsum(power_, node));
    const double all = std::accumulate(from_node.begin(), from_node.end(), 0.0);
    if (all == 0) return std::nullopt;

    double largest_change = 0;
    for (int node = 1; node <= shares_.n(); ++node) {
        const double share = from_node[node] / all;
        const double change = std::abs(share - std::exchange(shares_[node], share));
        // Counts that have overflowed must not pass for settled ones: their shares, and so the change, are missing.
        if (change > largest_change || std::isnan(change)) largest_change = change;
    }
    return std::isnan(largest_change) ? missing : largest_change;
}

}  // namespace kovalt
