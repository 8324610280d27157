#include "analysis/change/waves/moving_windows.h"

#include <algorithm>
#include <cctype>

#include "base/values.h"

namespace kovalt {

WindowRows::WindowRows(std::span<const SparseRows> slices, int nc, Cumulation cumulation)
    : slices_(slices), nc_(nc), cumulation_(cumulation), sums_(nc), seen_(nc) {}

std::span<const float> WindowRows::rows(int first, int width, int i, int count) {
    for (const std::size_t c : written_) cells_[c] = 0;
    written_.clear();
    const std::size_t size = static_cast<std::size_t>(count) * nc_;
    if (cells_.size() < size) cells_.resize(size);
    for (int r = 0; r < count; ++r) sum_row(first, width, i + r, static_cast<std::size_t>(r) * nc_);
    return std::span(cells_).first(size);
}

void WindowRows::sum_row(int first, int width, int i, std::size_t start) {
    touched_.clear();
    // A sum per column, not a merge of the slices' rows: each cell still takes its slices in slice order, and the
    // cost does not grow with the width.
    for (const SparseRows& slice : slices_.subspan(first - 1, width)) {
        const std::span<const int> columns = slice.columns(i);
        const std::span<const float> values = slice.values(i);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const float value = values[c];
            // Only positive cells are held for a window: a negative or missing cell counts 0.
            if (!(value > 1e-6) || is_missing(value)) continue;
            const int j = columns[c] - 1;
            if (!seen_[j]) touched_.push_back(j);
            seen_[j] = 1;
            sums_[j] += value;
        }
    }
    for (const int j : touched_) {
        const double sum = sums_[j];
        sums_[j] = 0;
        seen_[j] = 0;
        float& cell = cells_[start + j];
        switch (cumulation_) {
            case Cumulation::sum: cell = static_cast<float>(sum); break;
            case Cumulation::average: cell = static_cast<float>(sum / width); break;
            case Cumulation::any_tie: cell = sum > 0 ? 1 : 0; break;
        }
        written_.push_back(start + j);
    }
}

std::string slice_part(std::string_view label, int k) {
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto start = std::ranges::find_if(label, digit);
    if (start == label.end()) return std::to_string(k);
    return std::string(start, std::find_if_not(start, label.end(), digit));
}

}  // namespace kovalt
