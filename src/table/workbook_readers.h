#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/workbook.h"

namespace kovalt {

// The two readers behind Workbook and WorkbookFile. Each throws a FileError naming the file for what it cannot read.

class WorkbookFile::Reader {
public:
    virtual ~Reader() = default;
    virtual const std::vector<std::string>& sheet_names() const = 0;
    /// These sheets (from 0, ascending, each once) with their cells.
    virtual std::vector<Worksheet> sheets(std::span<const std::size_t> which) const = 0;
    /// The chart, dialog and macro sheets and modules of the list of sheets, which hold no cells.
    virtual int sheets_without_cells() const = 0;
};

/// An Office Open XML workbook whose bytes are `bytes`.
std::unique_ptr<WorkbookFile::Reader> xlsx_reader(std::string path, std::string bytes);
/// A compound document holding a BIFF8 workbook.
std::unique_ptr<WorkbookFile::Reader> xls_reader(std::string path);

/// The names of their sheets alone.
std::vector<std::string> xlsx_sheet_names(std::string_view path, std::string_view bytes);
std::vector<std::string> xls_sheet_names(std::string_view path);

/// The most cells that a reader makes room for beforehand on a sheet's own claim of its size, for the bytes that
/// describe the sheet: a claim of two far corners with nothing between them gets no room.
constexpr std::int64_t cells_allowed_for(std::int64_t bytes) { return (1 << 16) + 8 * bytes; }

}  // namespace kovalt
