#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editors/dl_editor/dl_grid.h"

namespace kovalt {

/// The shape of a saved dataset. `matrices` is 0 for a result that holds one matrix in two dimensions.
struct DLSaved {
    int rows = 0;
    int columns = 0;
    int matrices = 0;
};

/// Turns a grid that has been fitted to its contents and trimmed (`fit_to_contents`, `runtrim`) into one dataset by
/// the options' layout and writes it under `name` (staged: a failure leaves any dataset of that name as it was, and
/// throws). Labels are gathered first (`gather_labels`); each text finds its row,
/// column or matrix by hash; ties of one pair add up or count once as `duplicates` says. Cost: linear in the cells
/// of the grid plus those of the result.
/// `progress` hears of each relation of a three-column list as it is written (done, of total).
DLSaved convert_grid(tstringdb& grid, const DLOptions& options, std::string_view name,
                     const std::function<void(int done, int total)>& progress = {});

/// The log's line for a dataset saved under `name`.
std::string save_report(const DLSaved& saved, std::string_view name);

}  // namespace kovalt
