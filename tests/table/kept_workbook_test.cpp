#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/sandbox.h"
#include "support/workbook_files.h"
#include "table/workbook.h"

namespace kovalt {
namespace {

using KeptWorkbookTest = test::Sandbox;

/// The rows of a CSV file as a spreadsheet program saves a sheet's cells as shown, each cell's text unquoted.
std::vector<std::vector<std::string>> csv_rows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();
        std::vector<std::string>& row = rows.emplace_back(1);
        bool quoted = false;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const char c = line[k];
            if (c == '"' && quoted && k + 1 < line.size() && line[k + 1] == '"') {
                row.back() += '"', ++k;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                row.emplace_back();
            } else {
                row.back() += c;
            }
        }
    }
    return rows;
}

/// The sheet holds what the CSV shows, cell by cell and no further.
void expect_shown(const Worksheet& sheet, const std::string& shown) {
    const auto rows = csv_rows(test::kept_workbook("shown/" + shown));
    ASSERT_EQ(sheet.rows(), std::ssize(rows)) << shown;
    for (int r = 0; r < sheet.rows(); ++r) {
        ASSERT_EQ(sheet.columns(), std::ssize(rows[r])) << shown << ", row " << r + 1;
        for (int c = 0; c < sheet.columns(); ++c) {
            // A long text's start and length tell where it goes wrong.
            const std::string read = sheet_text(sheet, r, c);
            EXPECT_TRUE(read == rows[r][c])
                << shown << ", " << cell_reference(r, c) << ": \"" << read.substr(0, 40) << "\" of " << read.size()
                << " bytes, not \"" << rows[r][c].substr(0, 40) << "\" of " << rows[r][c].size();
        }
    }
}

TEST_F(KeptWorkbookTest, AWorkbookThatAProgramSavedReadsAsTheProgramShowsIt) {
    // The worksheets of each, and the CSV that shows each (see support/workbooks/README.md): chart sheets are no
    // worksheets, and labels that formulas give read whole.
    const struct {
        std::string file;
        std::vector<std::pair<std::string, std::string>> sheets;
    } cases[] = {
        {"structure-locked.xls", {{"Ties", "structure-locked.xls.Ties.csv"}}},
        {"chart-sheet-between.xls",
         {{"first", "chart-sheet-between.xls.first.csv"}, {"second", "chart-sheet-between.xls.second.csv"}}},
        {"chart-sheet-first.xlsx",
         {{"first", "chart-sheet-first.xlsx.first.csv"}, {"second", "chart-sheet-first.xlsx.second.csv"}}},
        {"formulas-calc.xls", {{"nodes", "formulas-calc.xls.nodes.csv"}, {"long", "long.csv"}}},
        {"formulas-calc.xlsx", {{"nodes", "formulas-calc.xlsx.nodes.csv"}, {"long", "long.csv"}}},
        {"formulas-gnumeric.xls", {{"nodes", "formulas-gnumeric.xls.nodes.csv"}, {"long", "long.csv"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = test::kept_workbook(c.file);
        std::vector<std::string> names;
        for (const auto& sheet : c.sheets) names.push_back(sheet.first);
        EXPECT_EQ(Workbook::sheet_names(path), names);
        const Workbook book = Workbook::read(path);
        const WorkbookFile file(path);
        ASSERT_EQ(book.sheets.size(), names.size());
        ASSERT_EQ(file.sheet_names(), names);
        for (std::size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(book.sheets[k].name, names[k]);
            expect_shown(book.sheets[k], c.sheets[k].second);
            expect_shown(file.sheet(k), c.sheets[k].second);
        }
    }
}

}  // namespace
}  // namespace kovalt
