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

void require_value_per_node(int values, int nodes) {
    if (values < nodes) throw Refusal("ERROR: The attribute has fewer values than the network has nodes.");
}

tivec listed_columns(std::string_view text, const tmat& m, std::string_view name) {
    tivec columns = ParseNumberList(text, 1, m.nc());
    for (const int j : columns) {
        if (j < 1 || j > m.nc()) throw Error(fmt::format("ERROR: {} has no column {}.", name, j));
    }
    return columns;
}

bool IsUnitIntervalDataset(std::string_view name) {
    ufile file(name);
    std::vector<float> row(file.header().nc());
    for (std::int64_t rows = std::int64_t{file.header().nm()} * file.header().nr(); rows > 0; --rows) {
        file.loadtyped<float>(row);
        if (std::ranges::any_of(row, [](float cell) { return cell < 0 || cell > 1; })) return false;
    }
    return true;
}

void warn_unless_binary(std::string_view name) {
    if (IsUnitIntervalDataset(name)) return;
    show_warning(fmt::format("WARNING: File {} should only contain binary values.", name));
}

}  // namespace kovalt
