#pragma once

#include <string>

#include "core/matrix.h"
#include "numeric/random/generators.h"
#include "report/log.h"

namespace kovalt {

// Where the random-graph generators take their probabilities from: a dataset, or uniform draws from
// ShuffledSystemRandom through the run's seed. Each writes the report's line on its source.

/// A row or column of a dataset, named by the first letter of `word`. An empty dataset name means uniform draws.
struct LineSource {
    std::string dataset;
    std::string word;
    int index = 1;
};

/// One probability for each row (label "Row") or column ("Col."), as one column of at least n rows. Throws Error for a
/// dataset of fewer than n.
[[nodiscard]] tsmat line_probabilities(Log& log, const std::string& label, const LineSource& source, int n, Seed& seed);

/// The probability of each cell, at least n x n. An empty dataset name means uniform draws, the diagonal included.
[[nodiscard]] tsmat cell_probabilities(Log& log, const std::string& dataset, int n, Seed& seed);

/// The first n entries of a column of probabilities divided by their sum (in double), missing ones counted as 0.
/// Throws Error, naming `what`, if they sum to 0 or less.
[[nodiscard]] tsmat normalised_to_one(const tsmat& column, int n, const std::string& what);

}  // namespace kovalt
