/*
 * Offers a dialog that reads one matrix from a text file and saves it as a dataset of a chosen
 * datatype. Choosing the input file surveys its text and fills in size and type, which the user
 * may then change. run() reads the matrix with the dimensions now in the boxes, saves it and
 * displays it in a log.
 */
#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "formats/exchange/commands.h"
#include "formats/exchange/raw_reader.h"
#include "platform/paths.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/import_dialog.h"

namespace kovalt {
namespace {

std::string_view RawDataTypeName(std::optional<datatype> type) {
    if (!type) return "Unknown";
    return type == datatype::bytedt ? "Byte" : type == datatype::smallintdt ? "integer" : "Real";
}

class TImportRawDlg final : public ui::TImportDlg {
public:
    TImportRawDlg()
        : TImportDlg("Import \"Raw\" Text File", 1062,
                     "Input text file:", "Text files|*.txt;*.prn|Excel files|*.xls;*.xlw|All files|*.*") {
        OutputFn.echoes("Output dataset: ");
        add(InputFn.echoes("Input file:"), ncf.hint("Enter number of columns in matrix"),
            nrf.hint("Enter number of logical rows in matrix"), OutputType.echoes("Output datatype:"),
            OutputFn.hint("Dataset name to contain converted data."));
        // Every change of the columns overwrites the rows, so a matrix that is not square needs
        // its row count entered last.
        ncf.on_change([this] { nrf.set_text(ncf.text()); });
        InputFn.on_change([this] { propose_size_and_type(); });
    }

private:
    // Each change to an existing input file replaces the size and type, even those entered by
    // hand. The single count from the survey serves as both dimensions.
    void propose_size_and_type() try {
        if (!file_exists(InputFn.text())) return;
        const auto [count, type] = survey_raw_text(TextReader(InputFn.text()).rest());
        ncf.set_integer(count);
        nrf.set_integer(count);
        OutputType.set_text(type == datatype::bytedt ? "byte" : type == datatype::smallintdt ? "smallint" : "real");
    } catch (const FileError&) {
        // The user is still typing. OK will say that the file cannot be read.
    }

    void run() override {
        if (InputFn.empty()) return;
        const int rows = nrf.integer(), columns = ncf.integer();
        // The type is taken before the next line puts its display name in the box, which is what
        // the log then echoes.
        const std::optional<datatype> type = output_type();
        OutputType.set_text(RawDataTypeName(type));

        logfile log("Import Raw Text File");
        ui::echo(log, InputFn);
        log.putstr("# of rows:", rows);
        log.putstr("# of columns:", columns);
        ui::echo(log, OutputType, OutputFn);
        log.lf();
        log.report([&] {
            smatrix m = read_raw_matrix(TextReader(InputFn.text()).rest(), rows, columns);
            m.mdvn = {OutputFn.text()};
            m.title = left_chars("Imported from " + InputFn.text(), 255);
            // Without a recognised type, shown as "Unknown", the matrix is saved as single
            // precision.
            save_dataset(OutputFn.text(), m, type.value_or(datatype::singledt));
            // Reached only if the save did not throw, so a failed import leaves the last dataset
            // as it was.
            settings.LastDataset = OutputFn.text();
            display(log, m);
            log.lf();
        });
    }

    ui::Edit nrf{"nrf", "# of rows:", "0"};
    ui::Edit ncf{"ncf", "# of columns:", "0"};
};

}  // namespace

void ImportRawMatrixOld() { ui::show<TImportRawDlg>(); }

}  // namespace kovalt
