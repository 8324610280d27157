#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/matrix.h"
#include "dataset/partition_datasets.h"
#include "report/log.h"
#include "report/partition_tables.h"

namespace kovalt {

// What the blockmodel searches share: their settings and their report. Their random series is that of every partition
// search (`numeric/partition_search/`), and their list of blocks and their two result datasets are those of every
// partition into blocks.

/// The settings that every tabu search of a partition into blocks reads from its form.
struct BlockmodelOptions {
    int k = 0;
    bool diagonal = false;
    int iterations = 0;
    int penalty = 0;
    int starts = 0;
    int seed = 0;
};

/// The report's lines for the diagonal, the iterations, the penalty and the seed, then the input dataset and a blank
/// line.
void print_search_options(Log& log, const BlockmodelOptions& options, const std::string& input);

/// A dataset of several matrices is searched by its first alone, which the report says.
void warn_first_matrix_only(Log& log, int matrices);

/// The number of blocks is refused unless it lies in lowest..n: an error box, and the dialog again.
[[nodiscard]] bool blocks_in_range(int k, int lowest, int n);

/// Runs a save. A failure is shown, and gives false so that no line of the report claims the dataset.
[[nodiscard]] bool saved_or_shown(const std::function<void()>& save);

}  // namespace kovalt
