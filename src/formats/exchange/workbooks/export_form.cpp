/*
 * Shows a form that writes every matrix of a dataset to a worksheet of its own in one workbook.
 * The run settles the file name and asks about replacing it, then collects all labels, derives the
 * sheet names from them together, builds the sheets in memory and writes the file last.
 */
#include "dataset/dataset.h"
#include "formats/exchange/workbooks/commands.h"
#include "formats/exchange/workbooks/matrix_sheet.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/pickers.h"

namespace kovalt {
namespace {

class TExport2ExcelDlg final : public ui::Form {
public:
    TExport2ExcelDlg() : Form("Export to Excel", 1086) {
        add(group("File names:", InputFn.hint("File containing data to be imported."),
                  OutputFn.hint("File to contain converted data.")));
        OutputFn.follow(InputFn, ".xlsx", ui::Stem::with_folder);
        OKBtn.set_caption("&Ok");
    }

private:
    void run() override {
        const std::string output = absolute_path(OutputFn.text());
        // The question is about the name that will really be written, not the one typed. A refusal
        // returns before the log is opened.
        if (!ui::may_replace(saved_as(output), output)) return;
        logfile log("Export to Excel");
        log.report([&] { runexport2excelNew(log, output); });
    }

    /// Whatever the extension of the name asked for, the workbook is written in the newer form.
    static std::string saved_as(const std::string& output) { return StripExtension(output) + ".xlsx"; }

    void runexport2excelNew(Log& log, const std::string& output) const {
        log.dataset(InputFn.text());
        log.putstr("Output Excel file:", output);
        tsmatds m = open_dataset(InputFn.text());
        // A matrix of one cell shows its labels too, so that it is not a lone number.
        const SheetLayout layout = std::int64_t{m.nr()} * m.nc() > 1 ? SheetLayout::cells : SheetLayout::labelled;
        std::vector<std::string> labels;
        for (const int k : m.matrices()) labels.push_back(m.mdvn.labelget(k));
        // Names are made from the whole list at once, and both lists are read by matrix number
        // less 1 below, so they must keep the order of m.matrices().
        const std::vector<std::string> names = allowed_sheet_names(labels);
        Workbook book;
        for (const int k : m.matrices()) {
            const std::string& label = labels[std::size_t(k - 1)];
            const std::string& name = names[std::size_t(k - 1)];
            book.sheets.push_back(matrix_sheet(m, label, layout));
            // The sheet was built with the full label, which the labelled layout also puts in its
            // top left cell; only the sheet's name is replaced here.
            book.sheets.back().name = name;
            // A matrix without a label is on a sheet named by its number, as ever.
            if (!label.empty() && name != label)
                log.println("Matrix {} \"{}\" is on the sheet \"{}\".", k, label, name);
        }
        log.lf();
        const std::string saved = saved_as(output);
        // Writing waits until every sheet is built, so an error while reading the matrices comes
        // before the file is touched.
        while_waiting([&] { book.write(saved); });
        log.println("Saved Excel file {}", saved);
    }

    ui::InputDataset InputFn{"InputFn", "Kovalt File to Export:"};
    ui::OutputFile OutputFn{"OutputFn",
                            "Output Excel File:",
                            {},
                            {.filter = "Excel (*.xlsx)|*.xlsx|All files (*.*)|*.*", .default_extension = ".xlsx"}};
};

}  // namespace

void ShowExportToExcel() { ui::show<TExport2ExcelDlg>(); }

}  // namespace kovalt
