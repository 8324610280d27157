#pragma once

#include <string_view>

namespace kovalt {

/// Copies the rows, columns and matrices that three texts name (see ParseValueList), in their cell type. Rows and
/// columns come in the order given and matrices in that of the file; a dimension without labels is labelled with the
/// former positions. Throws Error for a position that does not exist, and for more positions than exist.
void PermuteDataset(std::string_view input, std::string_view output, std::string_view rows, std::string_view columns,
                    std::string_view matrices);

/// Copies a dataset with its last row first. Does nothing for an empty input name.
void ReverseRowsToDataset(std::string_view input, std::string_view output);

}  // namespace kovalt
