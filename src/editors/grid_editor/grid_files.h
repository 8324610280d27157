#pragma once

#include <string_view>

namespace kovalt {

// The grid matrix editor as the command language uses it: its sheets are filled and saved without showing it.

/// Replaces or adds sheets by the file's extension (none: a dataset): a dataset, a workbook or a CSV file; a text,
/// DL or VNA file loads nothing. Throws Error for a file that cannot be read or an extension of no known kind, leaving
/// the sheets as they were.
void grid_editor_loadfile(std::string_view path);
/// Brings the editor to the front.
void grid_editor_show();
/// Every sheet as one matrix of the dataset `name`; nothing without sheets. Throws Error, writing nothing, when the
/// sheets hold no data.
void grid_editor_saveallkovalt(std::string_view name);

}  // namespace kovalt
