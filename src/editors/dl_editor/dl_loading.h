#pragma once

#include <array>
#include <string_view>

#include "editors/dl_editor/dl_grid.h"

namespace kovalt {

// Ways of filling the DL editor's grid from files, and the options that then describe what it holds.

/// How a dataset is laid out in the grid, in the order of the editor's list.
enum class DisplayFormat { matrix, nodelist, edgelist, valued_edgelist, triples, valued_triples };

inline constexpr std::array<std::string_view, 6> display_format_captions = {
    "Matrix (tabular form)",          "Nodelist (ego alter1 alter2 alter3 ...)",
    "Edgelist (node,node)",           "Valued Edgelist (node node value)",
    "Triples (node, node, relation)", "Valued Triples (node node relation value)",
};

/// Replaces the grid by the dataset in the format; a tie is a cell above 0 that is not missing, and a value keeps
/// every digit of its cell type. The grid is changed only once the dataset has been read. Returns `options` with the
/// layout and headings that describe the grid now (no layout for triples of two node sets), the dataset's cell type
/// to keep and its title.
DLOptions load_dataset_into_grid(tstringdb& grid, std::string_view name, DisplayFormat format, DLOptions options);

/// The kinds of file that the open box tells apart by their extension.
enum class GridFileKind { text, dataset, workbook, other };
GridFileKind grid_file_kind(std::string_view path);

}  // namespace kovalt
