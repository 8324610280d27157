#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/nonzero_cells.h"
#include "storage/ufile.h"

namespace kovalt {

/// Calls visit(i, j, cell) for each cell of the next `rows` rows of an open file that is not 0 when loaded as a T,
/// in row and then column order, i counting those rows from 1 and j the columns from 1: the cells that loading the
/// rows into a matrix of T would leave other than 0, with the same values. The stored cells are read a run at a time
/// in their own type and only those that are not 0 are converted, so a dense network costs a pass over its bytes and
/// no memory of its size. A set or node-list file gives 1 for each column it lists, once, in column order.
template <class T, class Visit>
void for_each_nonzero_cell(ufile& file, int rows, Visit visit) {
    const int nc = file.header().nc();
    if (lists_members(file.dt())) {
        for (int i = 1; i <= rows; ++i) {
            std::vector<int> members = file.loadmembers();
            std::ranges::sort(members);
            members.erase(std::ranges::unique(members).begin(), members.end());
            for (const int j : members) visit(i, j, T{1});
        }
        return;
    }
    const Generation generation = file.generation();
    // The row and column of the next cell that a run brings; a run may end and start anywhere in a row.
    int i = 1, j = 1;
    file.for_each_run(std::int64_t{rows} * nc, [&](auto run) {
        while (!run.empty()) {
            const auto in_row = std::min(run.size(), static_cast<std::size_t>(nc - j + 1));
            const int before = j - 1;
            for_each_nonzero(run.first(in_row), [&](int column, auto stored) {
                const T cell = decode_cell<T>(stored, generation);
                if (cell != 0) visit(i, before + column, cell);
            });
            run = run.subspan(in_row);
            j += static_cast<int>(in_row);
            if (j > nc) {
                j = 1;
                ++i;
            }
        }
    });
}

}  // namespace kovalt
