/*
 * Asks for an Excel workbook and a dataset name and turns the workbook into one dataset with a
 * matrix for each worksheet read. Validation and the run both take the workbook's path from
 * input_name, so the file that was checked is the file that is read. The run then hands that path,
 * the output name and the two label boxes to ImportExcelAdjacencyMatrix, which reads, saves and
 * reports in a log.
 */
#include "base/settings.h"
#include "dataset/dataset_writer.h"
#include "editors/spreadsheet/commands.h"
#include "editors/spreadsheet/excel_adjacency.h"
#include "platform/paths.h"
#include "report/cut_labels.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view workbook_filter = "Excel files|*.xls;*.xlsx|All files|*.*";

/// The older import of a whole workbook as one dataset.
class TImportExcelDlg final : public ui::Dialog {
public:
    TImportExcelDlg() : Dialog("Import Adjacency Matrix from Excel", 1050) {
        InputFn.hint("File containing data to be imported.");
        InputFn.browse_button.hint("Browse files");
        OutputFn.hint("File to contain converted data.");
        OutputFn.browse_button.hint("Browse files");
        add(pFormat, group("File names:", InputFn.button("SpeedButton1"), OutputFn.button("SpeedButton2")),
            group("Dimensions and Labels", pRlab, pClab, pMlab));
        // Each change of the input name overwrites the output name, so an output name typed by
        // hand lasts only until the input is edited or left.
        InputFn.on_change([this] { OutputFn.set_text(BaseFileName(InputFn.text())); });
        // On leaving the field, the full path without its extension replaces the base name if full
        // path names are switched on in the settings.
        InputFn.on_exit([this] {
            OutputFn.set_text(settings.DisplayFullPathnames ? StripExtension(InputFn.text())
                                                            : BaseFileName(InputFn.text()));
        });
    }

private:
    // A name typed without an extension is taken as the older workbook form: "net" in the current
    // folder becomes that folder's "net.xls".
    std::string input_name() const {
        std::string name = absolute_path(InputFn.text());
        if (extension_of(name).empty()) name += ".xls";
        return name;
    }

    void validate() override {
        if (!file_exists(input_name())) throw Error(input_name() + " does not exist.");
    }

    void run() override { ImportExcelAdjacencyMatrix(input_name(), OutputFn.text(), pRlab.checked(), pClab.checked()); }

    static void ImportExcelAdjacencyMatrix(const std::string& input, const std::string& output, bool rows,
                                           bool columns) {
        logfile log("Import from Excel");
        log.putstr("Input Excel file", input);
        log.putfn("Output KOVALT dataset:", output);
        // The workbook is read completely before anything is saved, so an error while reading
        // leaves the output dataset unwritten.
        const tsmat3 m = read_adjacency_workbook(Workbook::read(input), rows, columns);
        save_dataset(output, m);
        put_cut_labels(log, labels_cut_when_saved(m, {}));
        print_unless_large(log, m, {Measured::rows_or_columns}, "", [&] { DisplayDataset(log, m); });
        log.browse();
    }

    ui::RadioGroup pFormat{"pFormat", "Type of data:", {"Node attribute matrix", "Network adjacency matrix"}, 1};
    ui::InputFile InputFn{"InputFn", "Excel file to import:", {}, {.filter = std::string(workbook_filter)}};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:"};
    ui::CheckBox pRlab{"pRlab", "Row labels present", true};
    ui::CheckBox pClab{"pClab", "Column labels present", true};
    ui::CheckBox pMlab{"pMlab", "Relation labels present", true};
};

}  // namespace

void ShowImportExcelAdjacency() { ui::remembered<TImportExcelDlg>().show(); }

}  // namespace kovalt
