/*
 * Times writing and reading a sheet of a million numbers through Workbook, each against bare
 * library calls that do the same job. Both writers take their cells from one formula, so they
 * write the same numbers.
 */
#include <string>

#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include "harness.h"
#include "platform/file.h"
#include "table/workbook.h"

namespace kovalt::bench {
namespace {

constexpr int side = 1000;

// Repeatable eighths from 0 to 124.875, which a double holds exactly: row 1, column 0 gives 7919 %
// 1000 = 919, so 114.875. The largest sum, 999 * 112648, still fits an int.
double cell_value(int r, int c) { return (r * 7919 + c * 104729) % 1000 / 8.0; }

Workbook square_sheet() {
    Workbook book;
    Worksheet& sheet = book.sheets.emplace_back("data");
    sheet.resize(side, side);
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) sheet.set_number(r, c, cell_value(r, c));
    }
    return book;
}

void bare_write(const char* path) {
    // With constant_memory the library keeps only the current row, so cells must be written row by
    // row, as the loops below do.
    lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = nullptr, .use_zip64 = LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(path, &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "data");
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) worksheet_write_number(sheet, r, c, cell_value(r, c), nullptr);
    }
    workbook_close(book);
}

/// Inflates the sheet and walks its cells' values, which is the least that any reader does.
double bare_read(const char* path) {
    zip_t* archive = zip_open(path, ZIP_RDONLY, nullptr);
    zip_stat_t stat;
    zip_stat(archive, "xl/worksheets/sheet1.xml", 0, &stat);
    std::string bytes(stat.size, '\0');
    zip_file_t* file = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0);
    zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    // Nothing was changed, so the archive is let go without writing it back.
    zip_discard(archive);
    pugi::xml_document document;
    // Parsing in place alters bytes and leaves the document pointing into it, so bytes must
    // outlive the document.
    document.load_buffer_inplace(bytes.data(), bytes.size());
    double total = 0;
    for (pugi::xml_node row : document.child("worksheet").child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) total += c.child("v").text().as_double();
    }
    return total;
}

const Job writing("Workbook::write, 1,000 x 1,000 numbers", "libxlsxwriter's bare calls", 1.3, [] {
    const Workbook book = square_sheet();
    return Measurement{seconds([&] { book.write("ours.xlsx"); }), seconds([] { bare_write("bare.xlsx"); })};
});

const Job reading("Workbook::read, 1,000 x 1,000 numbers", "inflating and walking the sheet", 1.5, [] {
    square_sheet().write("sheet.xlsx");
    return Measurement{seconds([] { keep(Workbook::read("sheet.xlsx")); }),
                       seconds([] { keep(bare_read("sheet.xlsx")); })};
});

}  // namespace
}  // namespace kovalt::bench
