#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/linear/sparse_rows.h"

namespace kovalt {

/// How the slices of a window make one matrix.
enum class Cumulation { sum, average, any_tie };

/// The rows of windows of consecutive slices, some rows at a time, so that no dense window is ever held. A slice's
/// cells count only if they are present and farther than 1E-6 from 0.
class WindowRows {
public:
    /// The slices, of nc columns each, must outlive this.
    WindowRows(std::span<const SparseRows> slices, int nc, Cumulation cumulation);

    /// Rows i to i + count - 1 of the window of `width` slices from slice `first` (all from 1), one after the other:
    /// each cell summed afresh in slice order in double precision, then the sum, the sum over the width, or 1 where
    /// the sum is above 0. The cells hold until the next call. O(the stored cells of those rows in the window's
    /// slices), once the largest call has cost its count x nc.
    std::span<const float> rows(int first, int width, int i, int count);

private:
    void sum_row(int first, int width, int i, std::size_t start);

    std::span<const SparseRows> slices_;
    int nc_;
    Cumulation cumulation_;
    std::vector<float> cells_;
    /// The positions in cells_ that may not be 0.
    std::vector<std::size_t> written_;
    std::vector<double> sums_;
    std::vector<char> seen_;
    /// The columns of the row being summed, in the order in which they were first met.
    std::vector<int> touched_;
};

/// The run of digits that starts at a label's first digit, or, if it holds none, the slice's number.
std::string slice_part(std::string_view label, int k);

}  // namespace kovalt
