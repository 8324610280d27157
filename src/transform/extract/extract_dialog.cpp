/*
 * Cuts a submatrix out of a dataset by keeping or deleting listed rows, columns and matrices.
 * run() settles the texts, opens the input, narrows it with select() along each dimension in turn,
 * and passes it to WriteSubmatrix(), which prints and stores one matrix at a time. In the dialog,
 * choosing the operation resets all three lists, and the column list copies the row list until the
 * user enters the columns field.
 */
#include "base/keywords.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "dataset/number_lists.h"
#include "dataset/older_matrix.h"
#include "dataset/selection_texts.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/extract/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class Operation { keep, remove };

/// Selects along one dimension. Its default labels are stored, so that the result names the former positions.
void select(tmat& m, Dimension dimension, std::string_view plural, const std::string& list, Operation operation) {
    const int size = m.size(dimension);
    const tivec listed = ParseSelectionWithin(list, size, plural);
    // With size 5 and the list "2 4", keeping leaves 2 and 4, and removing leaves 1, 3 and 5.
    const tivec kept = operation == Operation::keep ? listed : ComplementList(listed, size);
    // All three selections are made before the output is opened, so a selection that leaves
    // nothing ends the command with no output begun.
    if (kept.isempty()) throw Error(fmt::format("ERROR: Nothing is selected: no {} would remain.", plural));
    m.selection(dimension) = kept;
    m.labels(dimension) = all_labels(m.labels(dimension), size);
}

/// The input's own, unless that is no type of number.
datatype output_type(datatype input) {
    // Booleans are stored as bytes and the types that list members as integers; any other type
    // passes through as it is.
    if (input == datatype::booleandt) return datatype::bytedt;
    return lists_members(input) ? datatype::integerdt : input;
}

void print_matrix(Log& log, const tmat& m, int k, datatype stored) {
    const bool node_list = stored == datatype::nodelistdt;
    if (m.nm() > 1) {
        log.println("\nMatrix {}: {}", k, m.mdvn[k]);
        // The 10 is the length of "Matrix 1: ", so a label of 5 characters gets a line for a width
        // of 15. Node lists have the heading without the line.
        if (!node_list) log.put(DashLine(text_width(m.mdvn[k]) + 10));
    }
    const DisplayTest test{node_list ? Measured::rows_or_columns : Measured::columns, AtLimit::is_large};
    print_unless_large(log, m, test, {}, [&] { display(log, m); });
}

/// Saves what is selected of an open dataset. Double precision brings cells of every stored type through unchanged.
void WriteSubmatrix(Log& log, ematrix& m, const std::string& output) {
    const datatype stored = m.ds.infile().header().dt;
    DatasetWriter writer(output, older_conventions(output_type(stored)));
    // Only the selected matrices are visited, and k is the matrix's number in the input, not its
    // place in the output.
    for (const int k : m.matrices(m.mdsl)) {
        checkpoint();
        print_matrix(log, m, k, stored);
        writer.append(m);
    }
    // Cleared before finish() takes the description from m, so that the input's title is not
    // carried over to the extract.
    m.title.clear();
    writer.finish(m);
    log.println("Number of rows: {}\nNumber of columns: {}\nNumber of matrices: {}\n", m.rdsl.n(), m.cdsl.n(),
                m.mdsl.n());
}

class TExtractDlg final : public ui::Dialog {
public:
    TExtractDlg() : Dialog("Extract SubMatrix", 1140) {
        OutputFn.echoes("Output dataset: ", ui::EchoedAs::typed);
        add(InputFn.hint("File from which data is to be extracted."),
            KeepDelete.hint("Will you be specifying which rows/cols/matrices to Keep or Delete.").echoes("Operation:"),
            Rows.labels("SpeedRow").hint("Enter list of row numbers, or <Dataset> ROW/COL no.").echoes("Rows:"),
            Cols.labels("SpeedCol")
                .hint("Enter list of columns, or keyword SAME, or <Dataset> ROW/COL no.")
                .echoes("Columns:"),
            Mats.labels("SpeedMat")
                .hint("Enter list of matrices, or keyword SAME, or <Dataset> ROW/COL no.")
                .echoes("Relations:"),

            OutputFn.hint("Filename to hold sorted matrix."));
        for (ui::SelectionEdit* list : {&Rows, &Cols, &Mats})
            list->after_browse_append(" Col 1").browse_button.hint("Select Filename");

        OutputFn.follow(InputFn, "-Ext", ui::Stem::with_folder);
        OutputFn.notes_saved("Output saved as dataset ");
        KeepDelete.on_change([this] { start_operation(); });
        // Typing "1 3" for the rows puts "1 3" into the columns too. This stops once the user has
        // entered the columns field, so a list typed there is not overwritten, and does not happen
        // for an input known not to be square.
        Rows.on_change([this] {
            if (!userset && input_may_be_square()) Cols.set_text(Rows.text());
        });
        Cols.on_enter([this] { userset = true; });
        propose(InputFn, OutputFn);
        ask_again_after_error();
    }

private:
    // Any text that does not begin with K, even an empty one, means removal.
    Operation operation() const { return initial_of(KeepDelete.text()) == 'K' ? Operation::keep : Operation::remove; }

    // Completes a shortened answer to the full word and sets the lists to their neutral value:
    // keeping ALL and deleting NONE both leave the dataset whole. Whatever the lists held before
    // is lost.
    void start_operation() {
        const bool keeps = operation() == Operation::keep;
        KeepDelete.set_text(keeps ? "KEEP" : "DELETE");
        for (ui::Edit* list : {&Rows, &Cols, &Mats}) list->set_text(keeps ? "ALL" : "NONE");
    }

    bool input_may_be_square() const {
        try {
            // An input that does not exist yet counts as square, so the columns follow the rows
            // even before a dataset is named.
            return !InputFn.exists() || load_header(InputFn.text()).IsSquare();
        } catch (const FileError&) {
            return false;  // OK will say what is wrong with it
        }
    }

    void activate() override { userset = false; }

    /// Leaves the texts as they are to be logged and remembered.
    void settle_texts() {
        // The lists have to be read before start_operation() runs, since it overwrites all three
        // with ALL or NONE.
        const std::string rows = UpperCaseStr(Rows.text());
        const std::string columns = UpperCaseStr(Cols.text());
        const std::string matrices = UpperCaseStr(Mats.text());
        start_operation();
        Rows.set_text(rows);
        // Set after Rows, because a change there may copy the row list into this field. A keyword
        // such as SAME is replaced by the row list itself: rows "1 3" and columns "SAME" become "1
        // 3" twice.
        Cols.set_text(MatchKeywords(columns, "ROWS|SAME|=") ? rows : columns);
        Mats.set_text(matrices);
    }

    void run() override {
        settle_texts();
        logfile log("Extract");
        ui::echo(log, KeepDelete, Rows, Cols, Mats, InputFn);
        ui::echo(log, OutputFn);

        auto m = open_dataset<ematrix>(InputFn.text());
        select(m, Dimension::rows, "rows", Rows.text(), operation());
        select(m, Dimension::columns, "columns", Cols.text(), operation());
        select(m, Dimension::matrices, "matrices", Mats.text(), operation());
        WriteSubmatrix(log, m, OutputFn.text());
        // Reached only when the extract has been written, so a failed run does not change the
        // remembered dataset.
        settings.LastDataset = OutputFn.text();
        OutputFn.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::EditableComboBox KeepDelete{"KeepDelete", "Keep or Delete:", {"Keep", "Delete"}, "Keep"};
    ui::SelectionEdit Rows{"Rows", "Which rows:", "ALL", InputFn, Dimension::rows};
    ui::SelectionEdit Cols{"Cols", "Which columns:", "ALL", InputFn, Dimension::columns};
    ui::SelectionEdit Mats{"Mats", "Which matrices:", "ALL", InputFn, Dimension::matrices};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "Extract"};
    /// The user has been in the columns field during this showing, so it no longer follows the rows.
    bool userset = false;
};

}  // namespace

void RunExtractSubmatrix() { ui::show<TExtractDlg>(); }

}  // namespace kovalt
