#include "analysis/change/waves/moving_windows.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/nonzero_cells.h"

namespace kovalt {

void store_slice(tsparsemat3& slices, int k, const tsmat& slice) {
    for (int i = 1; i <= slice.nr(); ++i) {
        for_each_nonzero(slice.row(i), [&](int j, float cell) { slices.newcell(k, i, j, cell); });
    }
}

tsmat cumulated_window(const tsparsemat3& slices, int first, int width, Cumulation cumulation) {
    const int nr = slices.nr(), nc = slices.nc();
    tsmat window(nr, nc);
    std::vector<double> sums(nc + 1);
    std::vector<char> seen(nc + 1);
    std::vector<int> touched;
    for (int i = 1; i <= nr; ++i) {
        touched.clear();
        for (int k = first; k < first + width; ++k) {
            for (const telement& cell : slices.row(k, i)) {
                if (!seen[cell.col]) touched.push_back(cell.col);
                seen[cell.col] = 1;
                sums[cell.col] += cell.val;
            }
        }
        std::span<float> row = window.row(i);
        for (const int j : touched) {
            const double sum = sums[j];
            sums[j] = 0;
            seen[j] = 0;
            if (cumulation == Cumulation::sum) row[j - 1] = static_cast<float>(sum);
            if (cumulation == Cumulation::average) row[j - 1] = static_cast<float>(sum / width);
            if (cumulation == Cumulation::any_tie && sum > 0) row[j - 1] = 1;
        }
    }
    return window;
}

std::string slice_part(std::string_view label, int k) {
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto start = std::ranges::find_if(label, digit);
    if (start == label.end()) return std::to_string(k);
    return std::string(start, std::find_if_not(start, label.end(), digit));
}

}  // namespace kovalt
