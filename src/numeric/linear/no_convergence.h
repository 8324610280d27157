#pragma once

#include <algorithm>

#include "platform/error.h"

namespace kovalt {

/// A decomposition reached its iteration limit, as it does when a cell is infinite or not a number.
class NoConvergence : public Error {
public:
    using Error::Error;
};

/// The most QR sweeps spent on one value of a matrix of that order. The customary 30 are too few for sparse networks
/// of a few hundred nodes, whose many equal values come apart slowly.
constexpr int sweep_limit(int order) { return 30 * std::max(order, 10); }

}  // namespace kovalt
