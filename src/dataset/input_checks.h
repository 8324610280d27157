#pragma once

#include <string>
#include <string_view>

#include "dataset/dataset.h"
#include "platform/error.h"
#include "storage/dataset_names.h"

// How commands examine their input.

namespace kovalt {

/// open_dataset, for a command with its own words for an input that is not there. A damaged one still gets the
/// FileError that says what is wrong with it.
template <class Dataset = tsmatds>
Dataset open_dataset_or_say(std::string_view name, const std::string& message) try {
    return open_dataset<Dataset>(name);
} catch (const FileError&) {
    if (HeaderFileExists(name)) throw;
    throw Error(message);
}

/// Throws the Error, meant for a message box, that the named file does not contain a square matrix.
void require_square_file(const tmat& m, std::string_view name);

/// open_dataset, followed by require_square_file.
template <class Dataset = tsmatds>
Dataset open_square(std::string_view name) {
    auto m = open_dataset<Dataset>(name);
    require_square_file(m, name);
    return m;
}

/// load_dataset, followed by require_square_file.
template <class M = tsmat>
M load_square(std::string_view name) {
    M m = load_dataset<M>(name);
    require_square_file(m, name);
    return m;
}

/// The shape in words: "0 rows and 5 columns", or "3 matrices of 0 rows and 0 columns".
std::string shape_in_words(const tmat& m);

/// Throws the Error, meant for a message box, that names the dataset and its shape, unless it has cells. A filter, a
/// split or a match that finds nothing leaves a dataset of no rows or no columns.
void require_cells(const tmat& m, std::string_view name);

/// The same for a dataset of rows without columns or columns without rows, which no network has: calcn() would count
/// the side that it has as its nodes. One of neither is a network of no nodes.
void require_network_shape(const tmat& m, std::string_view name);

/// Throws a Refusal if an attribute is too short for the network.
void require_value_per_node(int values, int nodes);

/// The columns of the named dataset that a ParseNumberList text lists. Throws Error for one that it does not have.
[[nodiscard]] tivec listed_columns(std::string_view text, const tmat& m, std::string_view name);

/// Whether every cell of every matrix lies between 0 and 1, which a missing one does not. Reads a row at a time.
bool IsUnitIntervalDataset(std::string_view name);

/// Shows a warning unless IsUnitIntervalDataset.
void warn_unless_binary(std::string_view name);

}  // namespace kovalt
