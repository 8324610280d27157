/*
 * Lists the cells of a dataset as the rows of a new one, each row holding the row number, the
 * column number and the cell's value in each matrix. The form passes its choices to ListedCells,
 * which sets the range of columns for each row. list_cells() counts with those rules first and
 * then writes with them, and the two must agree because the output's size is declared before its
 * first row. A small result is also kept in memory and printed.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dataset/dataset.h"
#include "datasetops/rearrange/commands.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The order is that of the captions in the Values radio group, whose choice is converted to this
// type.
enum class Half { whole, upper, lower };

/// The cells listed, row by row. The lower half stops at the last column.
struct ListedCells {
    int nr, nc;
    Half half;
    bool skip_diagonal;

    int first(int j) const { return half == Half::upper ? j : 1; }
    int last(int j) const { return half == Half::lower ? std::min(j, nc) : nc; }
    bool skipped(int j, int k) const { return skip_diagonal && j == k; }

    // Adds up row lengths without visiting cells. With 4 rows and 2 columns the upper half gives 2
    // + 1 + 0 + 0 = 3; row 4 would come to -1, which the max turns into 0. The lower half gives 1
    // + 2 + 2 + 2 = 7.
    std::int64_t count() const {
        std::int64_t n = 0;
        for (int j = 1; j <= nr; ++j) {
            n += std::max(0, last(j) - first(j) + 1);
            // A diagonal cell is taken off only if the row's range reaches it; in a row below the
            // last column there is none to take off.
            if (skipped(j, j) && first(j) <= j && j <= last(j)) --n;
        }
        return n;
    }
};

/// Rows of the result gathered before they go to the file, so that each is not a write of its own.
constexpr int rows_per_write = 4096;

class TMatrixToVector final : public ui::Form {
public:
    TMatrixToVector() : Form("  Matrix to Vector", 2040) {
        InputFn.echoes("Input dataset");
        add(group("Files", InputFn, OutputFn.echoes("Output dataset")),
            group("Options", ExcludeDiagonals.echoes("Exclude diagonal values?"), Values.echoes("Values")));
        OutputFn.follow(InputFn, "-vec", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log("matrix to vector", standard_footer);
        ui::echo(log, InputFn, Values, ExcludeDiagonals, OutputFn);
        log.lf();
        log.report([&] { list_cells(log); }, AfterFailure::show);
    }

    // The result has a row for each cell of the input, so it is written row by row as its labels are made, and held
    // only when it is small enough to print.
    void list_cells(Log& log) const {
        const auto m = load_dataset<tsmat3>(InputFn.text());
        // The diagonal is left out only of a square matrix; in any other, the checkbox has no
        // effect.
        const ListedCells cells{m.nr(), m.nc(), Values.as<Half>(), ExcludeDiagonals.checked() && m.nr() == m.nc()};
        const std::int64_t count = cells.count();
        const int width = m.nm() + 2;
        // This has to come before the casts of count to int below, which could not hold a larger
        // number.
        if (count > std::numeric_limits<int>::max())
            throw Error("The matrix has too many cells to list as the rows of a dataset.");

        tsmat description;
        description.setdim(static_cast<int>(count), width, 1);
        description.cdvn = tstrvec(std::vector<std::string>{"row", "col"});
        for (int level = 1; level <= m.nm(); ++level) description.cdvn.append(m.mdvn.labelget(level));
        const bool printed = cells_small_enough_to_print(count * width);
        tsmat shown;
        if (printed) {
            shown.allocsize(static_cast<int>(count), width, 1);
            shown.cdvn = description.cdvn;
        }

        DatasetWriter writer(OutputFn.text());
        writer.begin_rows(description);
        std::vector<std::string> column_labels(m.nc());
        // The hyphen is joined on once for each column, so a row "a" and a column "b" give the
        // label "a-b" by a plain append.
        for (int k = 1; k <= m.nc(); ++k) column_labels[k - 1] = "-" + m.cdvn.labelget(k);
        std::vector<float> rows;
        rows.reserve(static_cast<std::size_t>(rows_per_write) * width);
        std::string label;
        int i = 0;
        for (int j = 1; j <= m.nr(); ++j) {
            checkpoint();
            const std::string row_label = m.rdvn.labelget(j);
            for (int k = cells.first(j); k <= cells.last(j); ++k) {
                if (cells.skipped(j, k)) continue;
                label.assign(row_label).append(column_labels[k - 1]);
                writer.label_row(label);
                const std::size_t start = rows.size();
                rows.push_back(static_cast<float>(j));
                rows.push_back(static_cast<float>(k));
                for (int level = 1; level <= m.nm(); ++level) rows.push_back(m(level, j, k));
                if (printed) {
                    shown.rdvn.append(label);
                    // Copies just the values added for this cell, from start to the end. It has to
                    // happen before the buffer is cleared below.
                    std::ranges::copy(std::span(rows).subspan(start), shown.row(++i).begin());
                }
                if (rows.size() == rows.capacity()) {
                    writer.cells().savetyped<float>(rows);
                    rows.clear();
                }
            }
        }
        // Writes the rows gathered since the last full buffer.
        writer.cells().savetyped<float>(rows);
        writer.finish();
        if (printed) {
            displayasmatrix(log, shown);
        } else {
            log.println("Textual output suppressed due to size.");
        }
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:"};
    ui::CheckBox ExcludeDiagonals{"ExcludeDiagonals", "Exclude diagonal values", true};
    ui::RadioGroup Values{"Values", "", {"Whole matrix", "Upperhalf only", "Lowerhalf only"}};
};

}  // namespace

void ShowMatrixToVector() { ui::show<TMatrixToVector>(); }

}  // namespace kovalt
