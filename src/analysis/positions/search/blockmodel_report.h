#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/matrix.h"
#include "dataset/partition_datasets.h"
#include "report/log.h"
#include "report/partition_tables.h"

namespace kovalt {

// What the blockmodel searches share: their settings and their random series. Their list of blocks and their two
// result datasets are those of every partition into blocks.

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

/// The system generator set to the user's seed once, and moved on by 31 before each further start, so that a run
/// repeats from its seed.
class SeriesSeed {
public:
    explicit SeriesSeed(int seed);
    void next_start() const;
};

/// Class 1 + a random whole number below k for each node, as the seeded start draws it.
[[nodiscard]] tivec random_blocks(int n, int k);
/// Class 1 + the whole part of k times a uniform number, as a further start draws it.
[[nodiscard]] tivec uniform_random_blocks(int n, int k);

/// The number of blocks is refused unless it lies in lowest..n: an error box, and the dialog again.
[[nodiscard]] bool blocks_in_range(int k, int lowest, int n);

/// Runs a save. A failure is shown, and gives false so that no line of the report claims the dataset.
[[nodiscard]] bool saved_or_shown(const std::function<void()>& save);

}  // namespace kovalt
