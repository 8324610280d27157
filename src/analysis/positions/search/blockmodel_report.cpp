/*
 * Gives the blockmodel dialogs their common report lines, and two checks that turn a failure into
 * an error box and a false result.
 */
#include "analysis/positions/search/blockmodel_report.h"

#include "platform/error.h"
#include "platform/user.h"

namespace kovalt {

// With lowest 1 and n 5, k = 5 passes while 0 and 6 are refused; if n is below lowest, nothing
// passes.
bool blocks_in_range(int k, int lowest, int n) {
    if (k >= lowest && k <= n) return true;
    ErrorMessage(
        fmt::format("ERROR: The number of blocks must lie between {} and {}, the number of nodes.", lowest, n));
    return false;
}

void print_search_options(Log& log, const BlockmodelOptions& options, const std::string& input) {
    log.putstr("Diagonal valid?", options.diagonal);
    log.putstr("Iterations/series:", options.iterations);
    log.putstr("Penalty iterations:", options.penalty);
    log.putstr("Random # seed:", options.seed);
    log.dataset(input);
    log.lf();
}

void warn_first_matrix_only(Log& log, int matrices) {
    if (matrices <= 1) return;
    log.println("WARNING: This procedure only uses the first matrix in a datafile.");
    log.lf();
}

// Only a FileError is turned into false; other exceptions pass on to the caller.
bool saved_or_shown(const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const FileError& failure) {
        ErrorMessage(failure.what());
        return false;
    }
}

}  // namespace kovalt
