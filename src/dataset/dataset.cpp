/*
 * Opens datasets for what their headers tell: a matrix without cells, a bare shape or a cell type.
 */
#include "dataset/dataset.h"

#include <fmt/format.h>

#include "base/open_failure.h"
#include "platform/error.h"
#include "storage/dataset_files.h"

namespace kovalt {

// Keeps only the matrix part of the tsmatds; its ds goes with the temporary.
tsmat load_header(std::string_view name) { return open_dataset(name); }

// The handler covers the whole body, so a FileError from opening also ends in nullopt, while other
// exceptions pass through.
std::optional<DatasetShape> DatasetDimensions(std::string_view name) try {
    const ufile dataset(name, Generation::newer, SurplusNotice::withheld);
    const DatasetHeader& header = dataset.header();
    return DatasetShape{header.nr(), header.nc(), header.nm()};
} catch (const FileError&) {
    return std::nullopt;
}

datatype ReadHeaderDatatype(std::string_view name) {
    InputFile header = open_dataset_input_at(places_of_dataset(name).header);
    return read_header(header).dt;
}

void require_square(const tmat& m) {
    if (!m.IsSquare()) throw Refusal("ERROR: Matrix is not square.");
}

}  // namespace kovalt
