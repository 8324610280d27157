/*
 * Shows a form that reads the checked worksheets of a workbook as matrices and saves them either
 * stacked in one dataset or each in its own. The choice of file fills the list of sheets and
 * proposes an output name. A run checks the chosen sheets, prepares the writer or the whole list
 * of output names, and then reads, saves and prints one sheet at a time. For a stack, the labels
 * and the closing step wait until the last sheet is in.
 */
#include <climits>

#include "dataset/dataset.h"
#include "formats/exchange/workbooks/commands.h"
#include "platform/paths.h"
#include "report/cut_labels.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "table/sheet_matrix.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The order must match the captions of the Method buttons, as the chosen button is read back as a
// value of this type.
enum class Output { single_dataset, separate_files };

class TImportExcelMatrices final : public ui::Form {
public:
    TImportExcelMatrices() : Form("  Import Matrices From Excel File", 4128) {
        add(InputFn, WhichSheets,
            row(column(pRlab.echoes("Excel file has row labels"), pClab.echoes("Excel file has column labels"),
                       MatrixLabels),
                column(Rows.hint(size_hint), Cols.hint(size_hint), Method.echoes("How to save output data"))),
            OutputFn.echoes("Output dataset:"), bar);
        InputFn.on_change([this] { InputFnChange(); });
        Method.on_change([this] { MethodClick(); });
        // The columns follow the rows but not the reverse, so a different limit for columns has to
        // be typed after the one for rows.
        Rows.on_change([this] { Cols.set_text(Rows.text()); });
    }

private:
    static constexpr std::string_view size_hint = "Leave blank to allow program to determine automatically";

    void InputFnChange() {
        // Cleared first, so that a file that does not exist, or whose sheets cannot be listed,
        // leaves no sheets of the previous file to check.
        WhichSheets.set_items({});
        if (!file_exists(InputFn.text())) return;
        WhichSheets.set_items(ListWorkbookSheets(InputFn.text()));
        MethodClick();
    }

    void MethodClick() {
        const std::string stem = StripExtension(InputFn.text());
        // For net.xlsx this proposes net for one dataset and net- as the beginning of the names of
        // separate ones.
        OutputFn.set_text(Method.as<Output>() == Output::single_dataset ? stem : stem + "-");
    }

    void run() override {
        tlogfile log("Import Matrices From Excel File");
        log.putfn("Input network dataset:", InputFn.text());
        ui::echo(log, pRlab, pClab, Method, OutputFn);
        log.lf();
        log.report([&] { import(log); });
    }

    void import(Log& log) {
        const std::vector<int> chosen = WhichSheets.checked_indices();
        if (chosen.empty()) throw Error("No worksheet is checked: check the sheets to import.");
        // The first row holds the column labels and the first column the row labels. A blank size
        // becomes INT_MAX, which sets no practical limit.
        const SheetMatrixLayout layout{.label_row = pRlab.checked(),
                                       .label_column = pClab.checked(),
                                       .naming = MatrixLabels.as<SheetMatrixName>(),
                                       .most_rows = Rows.integer_or(INT_MAX),
                                       .most_columns = Cols.integer_or(INT_MAX)};
        // One sheet's cells at a time.
        const WorkbookFile book(InputFn.text());
        const Output output = Method.as<Output>();
        const std::string stem = StripExtension(InputFn.text());
        // The list was filled when the file was chosen, so the indices are compared with the book
        // as it is opened now, and before anything is saved.
        for (const int index : chosen) {
            if (std::size_t(index) >= book.sheet_count())
                throw FileError(fmt::format("{} has no sheet {}.", InputFn.text(), index + 1));
        }
        // Holds a writer only when stacking; the end of the function tests it to tell the two
        // outputs apart.
        std::optional<DatasetWriter> stack;
        if (output == Output::single_dataset) stack.emplace(OutputFn.text());
        // Each sheet its own dataset, every full stop of its name kept, and none saved over another of this run.
        std::vector<std::string> labels, outputs, stacked;
        if (output == Output::separate_files) {
            std::vector<int> numbers;
            for (const int index : chosen) {
                labels.push_back(separate_name(book, index, layout.naming));
                numbers.push_back(index + 1);
            }
            // The names begin with the input file's stem, whatever OutputFn holds. `labels`,
            // `numbers` and `outputs` run parallel to `chosen`, and the loop below relies on that
            // when it indexes them by `done`.
            outputs = names_from_labels(stem + "-", labels, numbers);
        }
        // Every sheet stacked so far has the first one's size, so the last one stands for it.
        tsmat last;
        int done = 0;
        for (const int index : chosen) {
            std::string name;
            tsmat m = ReadExcelSheetMatrix(book.sheet(std::size_t(index)), layout, name);
            if (output == Output::single_dataset) {
                // The first sheet has nothing to be compared with, as `last` is still empty.
                if (done > 0) require_same_sheet_size(last, m);
                stack->append(m, name);
                stacked.push_back(name);
            } else {
                const std::string& saved = outputs[std::size_t(done)];
                // The field shows the dataset being saved, so after the run it holds the name of
                // the last one.
                OutputFn.set_text(saved);
                m.mdvn = tstrvec(std::vector<std::string>{labels[std::size_t(done)]});
                save_dataset(whole_dataset_name(saved), m);
                log.saved("Saved dataset:", saved, SavedAs::path_column);
                put_cut_labels(log, labels_cut_when_saved(m, {}));
            }
            print_unless_large(log, m, {.measured = Measured::rows}, "", [&] { displayasmatrix(log, m); });
            // `done` counts from 0 while it serves as an index above, and is raised only once the
            // sheet is finished.
            checkpoint(++done, std::ssize(chosen));
            // The matrix is moved out, so this has to stay behind its last use in the loop.
            last = std::move(m);
        }
        // The stack carries the labels of the last sheet read.
        if (!stack) return;
        stack->finish(last);
        // Serves only to find which labels were cut: it takes its definition from the last sheet
        // and the matrix labels and count from the stack.
        tsmat saved;
        saved.copydef(last);
        saved.mdvn = tstrvec(stacked);
        saved.setnm(static_cast<int>(stacked.size()));
        put_cut_labels(log, labels_cut_when_saved(saved, {}));
    }

    /// The label of a sheet's own dataset: what the layout names it, else "Sheet" and its number. Only a label from
    /// the top-left cell reads the sheet's cells.
    static std::string separate_name(const WorkbookFile& book, int index, SheetMatrixName naming) {
        std::string name;
        if (naming == SheetMatrixName::top_left_cell) {
            name = sheet_matrix_label(book.sheet(std::size_t(index)), naming).value_or("");
        } else if (naming == SheetMatrixName::sheet_name) {
            name = book.sheet_names()[std::size_t(index)];
        }
        // An empty name, or the choice of no label, gives the third sheet "Sheet3".
        return name.empty() ? fmt::format("Sheet{}", index + 1) : name;
    }

    ui::InputFile InputFn{"InputFn",
                          "Input Excel File:",
                          {},
                          {.filter = "Excel Files|*.xls;*.xlsx|All files|*.*", .default_extension = ".xls"}};
    ui::CheckList WhichSheets{"WhichSheets", "Which sheets to import?"};
    ui::CheckBox pRlab{"pRlab", "First row contains column labels", true};
    ui::CheckBox pClab{"pClab", "First column contains row labels", true};
    // The starting choice, 2, is the third caption, the name of the sheet.
    ui::RadioGroup MatrixLabels{
        "MatrixLabels", "Matrix labels are ...",
        ui::items_for<SheetMatrixName>("absent", "in the top left cell", "same as the tab/sheet name"), 2};
    ui::Edit Rows{"Rows", "Max rows:"};
    ui::Edit Cols{"Cols", "Max cols:"};
    ui::RadioGroup Method{"Method", "Output matrices as ...",
                          ui::items_for<Output>("a single 3D dataset", "separate files"), 0};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures Dataset:"};
    ui::ProgressBar bar{"bar"};
};

}  // namespace

void ShowImportExcelMatrices() { ui::show<TImportExcelMatrices>(); }

}  // namespace kovalt
