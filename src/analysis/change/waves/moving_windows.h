#pragma once

#include <string>

#include "core/sparse_matrix3.h"

namespace kovalt {

/// How the slices of a window make one matrix.
enum class Cumulation { sum, average, any_tie };

/// The slices of a stack as their cells that are present and not zero.
void store_slice(tsparsemat3& slices, int k, const tsmat& slice);

/// The window of `width` slices from `first`, each cell summed afresh in slice order in double precision: the sum,
/// the sum over the width, or 1 where the sum is above 0. O(R x C + the stored cells of the window).
tsmat cumulated_window(const tsparsemat3& slices, int first, int width, Cumulation cumulation);

/// The run of digits that starts at a label's first digit, or, if it holds none, the slice's number.
std::string slice_part(std::string_view label, int k);

}  // namespace kovalt
