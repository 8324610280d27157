/*
 * Runs the dialog that imports one DL file. open reads the header and moves on to the data file if
 * there is one; import then reads all the cells, saves them and writes the log. Both work on one
 * tdldataset, so open must succeed before import may ask it for data. The work that can fail goes
 * through stage, and a stage that fails keeps the later ones from running. Three-dimensional
 * layouts part from the others in their description, memo lines and printing.
 */
#include "ui/import_dialog.h"

#include "base/strings.h"
#include "core/matrix3.h"
#include "formats/dl/commands.h"
#include "formats/dl/import.h"
#include "report/cut_labels.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

// A missing type is shown as "Unknown"; any type other than byte and smallint is shown as "Real".
std::string_view ImportDataTypeName(std::optional<datatype> type) {
    if (!type) return "Unknown";
    return type == datatype::bytedt ? "Byte" : type == datatype::smallintdt ? "Smallint" : "Real";
}

/// Runs one stage of the import. If it fails, the user is told why, and then which stage it was.
bool stage(std::string_view problem, const std::function<void()>& work) {
    // DLCancelled needs no text of its own, since the user has just answered a box, but the stage
    // is still named below. An exception of another kind is not caught and leaves through the
    // caller.
    try {
        work();
        return true;
    } catch (const DLCancelled&) {
    } catch (const Error& error) {
        // An error that already carries the words of the stage would otherwise be shown twice.
        if (error.what() != problem) ErrorMessage(error.what());
    }
    ErrorMessage(problem);
    return false;
}

// Prints what was read, not what was saved, so a label or title made up for the dataset does not
// appear here.
void print_matrices(Log& log, const DLData& data) {
    const tsmat& description = data.description;
    for (int k = 1; k <= description.nm(); ++k) {
        checkpoint();
        if (description.nm() > 1) log.println("\nMatrix {}: {}", k, description.mdvn.labelget(k));
        print_unless_large(log, description, {Measured::columns}, "Use DISPLAY to display matrix.",
                           [&] { display(log, data.matrix(k)); });
    }
    // No labels at all is normal and gives no warning. With 8 row labels for 10 rows the log says
    // that 8 rows were found when 10 were expected.
    for (const auto& [d, things] : {std::pair(Dimension::rows, "rows"), {Dimension::columns, "columns"}}) {
        const int found = description.labels(d).n(), size = description.size(d);
        if (found > 0 && found != size)
            log.println("WARNING: Data contained {} {} when {} were expected.", found, things, size);
    }
    log.lf(2);
}

void print_stack(Log& log, const DLData& data) {
    // The size is tested before the stack is built, so no second copy of a large dataset is made
    // just to be thrown away.
    if (!small_enough_to_print(data.description, {Measured::rows_or_columns, AtLimit::is_large})) return;
    tsmat3 stack(data.description.nr(), data.description.nc(), data.description.nm());
    stack.copylabels(data.description);
    // The labels are fitted on the stack's copy; the description in data stays as it was read.
    fit_labels(stack);
    for (int k = 1; k <= stack.nm(); ++k) stack.level(k) = data.selected_cells(k);
    DisplayDataset(log, stack, {.w = 0});
}

void put_notes(Log& log, const DLData& data) {
    // The comma belongs to the sentence around it and follows "DL file" in the second line.
    const auto put_note = [&](std::string_view done, std::string_view remedy, std::string_view comma) {
        log.println("NOTE: {}\n      If this is not what you wanted, add the line {}", done, remedy);
        log.println("      to the header portion of your DL file{} and import again.\n", comma);
    };
    const tsmat& description = data.description;
    if (data.record.rec2zero) put_note("Missing values have been automatically recoded as zeros.", "RECODENA=NO", "");
    if (data.symmetrized()) put_note("Data automatically symmetrized.", "SYM=NO", ",");
    // A row selection alone is not enough: without row or column labels there was nothing to sort
    // by, and the note would be wrong.
    if (description.rdsl.hasval() && !(description.rdvn.isempty() && description.cdvn.isempty()))
        put_note("Matrix rows/columns automatically sorted alphabetically.", "ALPHA=NO", ",");
}

class TImportdldlg final : public ui::TImportDlg {
public:
    TImportdldlg()
        : TImportDlg("Import DL Text File", 1050, "Input text file in DL format",
                     "Text files|*.txt;*.prn;*.dat;*.dl|All files|*.*") {
        InputFn.echoes("Input file:");
        OutputFn.echoes("Output dataset: ");
        add(InputFn, OutputFn.hint("File to contain converted data."), OutputType.echoes("Output datatype:"));
        require(InputFn);
    }

private:
    void run() override {
        // The type is taken first, because the next line replaces the text of the field.
        const std::optional<datatype> type = output_type();
        OutputType.set_text(ImportDataTypeName(type));
        logfile log("Import DL Text File");
        ui::echo(log, InputFn, OutputType, OutputFn);
        log.lf();
        log.report([&] {
            tdldataset file;
            if (!open(file)) return;
            // The message does not end the import: the data are then saved as singledt. It comes
            // after open, so a file that cannot be read is not also blamed for its type.
            if (!type) ErrorMessage("ERROR: Unknown data type.");
            import(log, file, type.value_or(datatype::singledt));
        });
    }

    bool open(tdldataset& file) const {
        // This call is outside any stage, so its exception ends the whole report without the
        // second message that stage adds.
        file.open(InputFn.text());
        ui::add_to_main_memo("Successfully opened input file.");
        if (!stage("Problems reading dl/kv header information.", [&] { file.read_header(); })) return false;
        ui::add_to_main_memo("Read header information.");
        // Only a header that has been read can tell whether the data are in another file, so this
        // must follow read_header.
        file.follow_datafile();
        for (const std::string& line : file.messages) ui::add_to_main_memo(line);
        return true;
    }

    void import(Log& log, tdldataset& file, datatype dt) const {
        DLData data;
        CutLabels cut;
        // Both steps capture data by reference: read fills it and save uses it, so their order is
        // fixed.
        const auto read = [&] { data = read_for_import(file); };
        const auto save = [&] { cut = save_imported(OutputFn.text(), data, saved_description(data), dt); };
        // The || stops at the first failure. If reading fails, save is not called and nothing is
        // written under the output name.
        if (!stage(dl_data_problem, read) || !stage("Problems saving ##h file.", save)) return log.lf();
        put_cut_labels(log, cut);
        // Reached only after a successful save, so a failed import leaves the last dataset as it
        // was.
        settings.LastDataset = OutputFn.text();
        if (is_three_dimensional(data.record.format)) {
            print_stack(log, data);
        } else {
            report_to_memo(data.description);
            print_matrices(log, data);
        }
        log.lf();
        put_notes(log, data);
    }

    /// A dataset of two-dimensional data says where it came from, unless the file has its own words for that.
    tsmat saved_description(const DLData& data) const {
        // Works on a copy, because the log is still to be printed from the description in data.
        tsmat description = data.description;
        if (is_three_dimensional(data.record.format)) return description;
        // Only a single matrix without a label takes the name of the output; several unlabelled
        // ones stay unlabelled.
        if (description.mdvn.isempty() && description.nm() == 1) description.mdvn = {OutputFn.text()};
        if (description.title.empty()) description.title = left_chars("Imported from " + InputFn.text(), 255);
        return description;
    }

    // These lines report work already done, so this must be called after the save.
    static void report_to_memo(const tmat& description) {
        for (int k = 1; k <= description.nm(); ++k) {
            ui::add_to_main_memo("Read data for matrix " + description.mdvn.labelget(k));
            ui::add_to_main_memo("Did clean-up.");
            ui::add_to_main_memo("Wrote data to disk.");
        }
    }
};

}  // namespace

void ImportDLTextFile() { ui::show<TImportdldlg>(); }

}  // namespace kovalt
