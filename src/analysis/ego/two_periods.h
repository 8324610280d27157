#pragma once

#include <string_view>

#include "dataset/dataset.h"
#include "numeric/linear/sparse_dataset.h"
#include "report/log.h"

namespace kovalt {

template <class M>
struct TwoMatrices {
    M first;
    M second;
};

/// A network observed at two times, one matrix each, for the commands that compare the two. The header is read at
/// once, and the cells of the first two matrices only when asked for, in whichever form the command computes with.
class TwoPeriods {
public:
    explicit TwoPeriods(tsmatds network) : network_(std::move(network)) {}

    /// Its labels and dimensions.
    const tsmatds& header() const { return network_; }
    /// Both with the network's row and column labels.
    [[nodiscard]] TwoMatrices<tsmat> dense();
    [[nodiscard]] TwoMatrices<SparseRows> sparse();

private:
    tsmatds network_;
};

/// Throws Refusal if the network is not square or has a single matrix, and notes in the log that of more only the
/// first two count.
[[nodiscard]] TwoPeriods open_two_periods(Log& log, std::string_view name);

}  // namespace kovalt
