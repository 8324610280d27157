/*
 * Supplies probabilities for random graphs, either loaded from a dataset or drawn through the seed
 * when no dataset is named. Loaded data is checked for size but not cut, so a result can be larger
 * than n. The normalising step reads only the first n entries and needs a column at least that
 * long, which the line loader ensures for datasets.
 */
#include "analysis/change/random/probability_sources.h"

#include <fmt/format.h>

#include "analysis/change/random/bernoulli.h"
#include "core/columns.h"
#include "dataset/older_matrix.h"
#include "dataset/vector_datasets.h"
#include "platform/error.h"

namespace kovalt {
namespace {

void require_enough(const std::string& dataset, int found, int nodes) {
    if (found < nodes)
        throw Error(
            fmt::format("ERROR: Dataset {} has probabilities for {} nodes, but {} are needed.", dataset, found, nodes));
}

}  // namespace

tsmat line_probabilities(Log& log, const std::string& label, const LineSource& source, int n, Seed& seed) {
    if (source.dataset.empty()) {
        log.println("{} probabilities drawn randomly from uniform distribution.", label);
        return uniform_draws(n, 1, seed);
    }
    log.putstr(label + " probabilities:", fmt::format("{} {} {}", source.dataset, source.word, source.index));
    tsmat column;
    storecol(column, 1, load_line(source.dataset, line_from(source.word), source.index, Generation::older));
    require_enough(source.dataset, column.nr(), n);
    return column;
}

tsmat cell_probabilities(Log& log, const std::string& dataset, int n, Seed& seed) {
    if (dataset.empty()) {
        log.writespaced("Cell probabilities are randomly drawn from uniform distribution.");
        return uniform_draws(n, n, seed);
    }
    log.dataset(dataset);
    log.lf();
    tsmat cells = load_dataset<smatrix>(dataset);
    // Both dimensions have to reach n, so a 3 x 5 dataset serves up to 3 nodes.
    require_enough(dataset, std::min(cells.nr(), cells.nc()), n);
    return cells;
}

tsmat normalised_to_one(const tsmat& column, int n, const std::string& what) {
    tsmat result(n, 1);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        result(i, 1) = zero_if_missing(column(i, 1));
        sum += result(i, 1);
    }
    // The negated test also refuses a NaN sum, which sum <= 0 would let through.
    if (!(sum > 0)) throw Error(fmt::format("ERROR: The {} probabilities do not sum to more than 0.", what));
    // Entries 1, missing and 3 sum to 4 and become 0.25, 0 and 0.75.
    for (float& p : result.cells()) p = static_cast<float>(p / sum);
    return result;
}

}  // namespace kovalt
