#pragma once

#include "core/matrix3.h"

namespace kovalt {

/// Which cells are counted together.
enum class FrequencyUnit { rows, columns, matrices };
enum class FrequencyOrder { values, frequencies };

struct CellFrequencyOptions {
    FrequencyUnit unit = FrequencyUnit::matrices;
    /// The cells (i, i) of a square matrix; a matrix that is not square counts all of its cells.
    bool diagonal = false;
    bool proportions = false;
    FrequencyOrder order = FrequencyOrder::frequencies;
};

/// How often each value, written with 3 decimals, occurs in each unit: rows by categories, or categories by columns
/// or by matrices. Categories are those of all counted cells, by text in character order or by their overall count,
/// the largest first. O(the cells), with a text formatted for each run of equal cells. Missing cells are never counted;
/// the proportions of a unit without a counted cell are missing. Rows and columns are those of the first matrix.
[[nodiscard]] tsmat cell_frequencies(const tsmat3& data, const CellFrequencyOptions& options);

}  // namespace kovalt
