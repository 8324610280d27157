#pragma once

#include <span>
#include <string_view>

#include "dataset/dataset_writer.h"
#include "formats/dl/dl_dataset.h"

// From DL files to datasets. Nothing is written before the whole of the data has been read.

namespace kovalt {

/// The data as the older generation reads them, sorted if the header asks for it and the layout is not
/// three-dimensional. A NODELIST1 with too many nodes leaves them all in "Import diagnostics.txt".
[[nodiscard]] DLData read_for_import(tdldataset& file);

/// Saves what read_for_import gave, under its description or a retitled copy, and gives the labels that the dataset
/// holds only in part. The three-dimensional layouts are always saved as reals.
CutLabels save_imported(std::string_view name, const DLData& data, tsmat description, datatype dt = datatype::singledt);

/// Both steps for a file of any layout whose header has been loaded: the algebra language's loaddl.
void ImportDLMatrices(std::string_view name, tdldataset& file);

inline constexpr std::string_view unequal_dl_sizes =
    "When loading multiple files into a single dataset, they must be the same size.";

/// Reads files of one declared size, none three-dimensional, with one list of labels for all. Every result has the
/// same shape and, through its selections, the same row and column labels.
[[nodiscard]] std::vector<DLData> read_together(std::span<tdldataset* const> files);

}  // namespace kovalt
