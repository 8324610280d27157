/*
 * Guards that commands run on their input before they compute. The shape guards look only at the
 * counts a matrix reports and throw when these do not suit; their messages for people are built
 * through shape_in_words. The cell test instead opens the file itself and answers with a bool,
 * which the binary check turns into a warning, so that a command can go on.
 */
#include "dataset/input_checks.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "dataset/number_lists.h"
#include "platform/error.h"
#include "platform/user.h"

namespace kovalt {

void require_square_file(const tmat& m, std::string_view name) {
    if (!m.IsSquare()) throw Error(fmt::format("ERROR: File {} does not contain a square matrix.", name));
}

std::string shape_in_words(const tmat& m) {
    const auto count = [](int n, std::string_view one, std::string_view more) {
        return fmt::format("{} {}", n, n == 1 ? one : more);
    };
    const std::string matrix =
        fmt::format("{} and {}", count(m.nr(), "row", "rows"), count(m.nc(), "column", "columns"));
    // The number of matrices is named only above one: a single matrix gives "0 rows and 5
    // columns", three of them "3 matrices of 0 rows and 5 columns".
    return m.nm() > 1 ? fmt::format("{} of {}", count(m.nm(), "matrix", "matrices"), matrix) : matrix;
}

namespace {

[[noreturn]] void refuse_shape(const tmat& m, std::string_view name, std::string_view lacking) {
    throw Error(fmt::format("ERROR: Dataset {} has {}, and so no {}.", name, shape_in_words(m), lacking));
}

}  // namespace

void require_cells(const tmat& m, std::string_view name) {
    if (m.nr() == 0 || m.nc() == 0) refuse_shape(m, name, "cells");
}

void require_network_shape(const tmat& m, std::string_view name) {
    // The two tests differ only when exactly one side is zero: 0 by 5 is refused, 0 by 0 and 3 by
    // 5 pass.
    if ((m.nr() == 0) != (m.nc() == 0)) refuse_shape(m, name, "network");
}

void require_value_per_node(int values, int nodes) {
    // Surplus values are accepted: 12 values do for 10 nodes, 9 do not.
    if (values < nodes) throw Refusal("ERROR: The attribute has fewer values than the network has nodes.");
}

tivec listed_columns(std::string_view text, const tmat& m, std::string_view name) {
    tivec columns = ParseNumberList(text, 1, m.nc());
    for (const int j : columns) {
        // Columns count from 1, and one number out of range refuses the whole list.
        if (j < 1 || j > m.nc()) throw Error(fmt::format("ERROR: {} has no column {}.", name, j));
    }
    return columns;
}

bool IsUnitIntervalDataset(std::string_view name) {
    ufile file(name);
    std::vector<float> row(file.header().nc());
    // Counted in 64 bits, as 50,000 matrices of 50,000 rows make 2.5 billion rows, more than a
    // 32-bit int holds. A file without rows skips the loop and yields true.
    for (std::int64_t rows = std::int64_t{file.header().nm()} * file.header().nr(); rows > 0; --rows) {
        file.loadtyped<float>(row);
        // 0 and 1 themselves pass, and the first cell outside ends the reading.
        if (std::ranges::any_of(row, [](float cell) { return cell < 0 || cell > 1; })) return false;
    }
    return true;
}

void warn_unless_binary(std::string_view name) {
    if (IsUnitIntervalDataset(name)) return;
    show_warning(fmt::format("WARNING: File {} should only contain binary values.", name));
}

}  // namespace kovalt
