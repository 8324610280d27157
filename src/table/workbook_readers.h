#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/workbook.h"

namespace kovalt {

// The two readers behind Workbook::read. Each throws a FileError naming the file for what it cannot read.

/// An Office Open XML workbook whose bytes are all in memory.
Workbook read_xlsx(std::string_view path, std::string_view bytes);
/// A compound document holding a BIFF8 workbook.
Workbook read_xls(std::string_view path);

/// The names of their sheets alone.
std::vector<std::string> xlsx_sheet_names(std::string_view path, std::string_view bytes);
std::vector<std::string> xls_sheet_names(std::string_view path);

/// The most cells a sheet may span for the bytes that describe it. A dense block of cells costs 16 bytes each, so a
/// sheet that names two far corners and nothing between them is refused rather than filled.
constexpr std::int64_t cells_allowed_for(std::int64_t bytes) { return (1 << 16) + 8 * bytes; }

}  // namespace kovalt
