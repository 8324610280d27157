#pragma once

#include <string>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

// Coordinates and attribute columns for drawings: a row for each point.

/// Uniform in [0, 1), row by row, after seeding the generator from the clock.
tsmat RandomStartConfiguration(int rows, int columns, SystemGenerator& generator);

/// A dataset's first matrix, widened to at least `ndim` columns, each rescaled to 0..1. Throws FileError.
tsmat LoadStartConfiguration(const std::string& name, int ndim);

/// Adds columns of that value until there are `columns`.
void WidenColumns(tsmat& m, int columns, float value);

/// Maps the range of each column onto lo..hi. Missing cells and constant columns go to the middle.
void RescaleColumns(tsmat& m, float lo, float hi);

/// What a text such as "attributes col 3 4" or "attributes row 2" names, as labelled columns; all columns if the
/// text is only a dataset's name. Throws Error.
tsmat LoadSelectedColumnsOrRows(const std::string& text);

}  // namespace kovalt
