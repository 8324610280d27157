/*
 * Opens a dataset holding a network at two times, checks its shape, and hands out the first two
 * matrices as dense or sparse pairs.
 */
#include "analysis/ego/two_periods.h"

#include "platform/error.h"

namespace kovalt {

TwoMatrices<tsmat> TwoPeriods::dense() {
    TwoMatrices<tsmat> periods;
    for (const int k : network_.matrices({1, 2})) {
        tsmat& m = k == 1 ? periods.first : periods.second;
        m = network_.take_matrix();
        // The labels are set after the cells because the assignment above replaces the whole
        // matrix, labels included.
        m.rdvn = network_.rdvn;
        m.cdvn = network_.cdvn;
    }
    return periods;
}

TwoMatrices<SparseRows> TwoPeriods::sparse() {
    return {read_sparse_matrix(network_, 1), read_sparse_matrix(network_, 2)};
}

TwoPeriods open_two_periods(Log& log, std::string_view name) {
    tsmatds network = open_dataset(name);
    if (!network.IsSquare()) throw Refusal("Input dataset is not square.");
    if (network.nm() < 2) throw Refusal("ERROR: Must have 2 time periods.");
    if (network.nm() > 2) {
        log.put("Note: procedure currently limited to first two time periods analyzed.");
        log.lf();
    }
    return TwoPeriods(std::move(network));
}

}  // namespace kovalt
