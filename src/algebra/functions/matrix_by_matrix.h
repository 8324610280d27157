#pragma once

#include <concepts>
#include <string_view>

#include "dataset/dataset.h"
#include "platform/progress.h"

namespace kovalt::algebra {

/// Loads each matrix of an open dataset, lets change(m), or change(m, k), alter or replace it, and appends it to the
/// output. That has the title and labels of the first result and the matrix labels of the input, and is saved as the
/// input's class saves. It appears only when it is complete, so it may have the input's name.
template <class Dataset, class Change>
void transform_matrices(Dataset& m, std::string_view output, Change change) {
    const tstrvec matrix_labels = m.mdvn;
    DatasetWriter writer(output, m.ds.options);
    for (const int k : m.matrices()) {
        checkpoint(k, m.nm());
        if constexpr (std::invocable<Change, Dataset&, int>) {
            change(m, k);
        } else {
            change(m);
        }
        matrix_labels.hasval() ? writer.append(m, matrix_labels.labelget(k)) : writer.append(m);
    }
    writer.finish();
}

/// The same, with f(x) in place of every cell that is not missing.
template <class Dataset, class Function>
void transform_cells(Dataset& input, std::string_view output, Function f) {
    transform_matrices(input, output, [&](tsmat& m) {
        for (float& cell : m.cells()) {
            if (!is_missing(cell)) cell = to_cell<float>(f(double{cell}));
        }
    });
}

}  // namespace kovalt::algebra
