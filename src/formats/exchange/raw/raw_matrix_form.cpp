/*
 * Offers a form that turns a text file of numbers into a dataset. Choosing the input file proposes
 * an output name and, while both dimensions are blank, a number of rows, and a changed row count
 * is copied to the columns. On run, the controls are gathered into a RawMatrixLayout,
 * read_raw_matrices does the parsing, and the result is saved and, if small enough, listed in the
 * log. The proposal and the reading both take their separators from delims(), so they cut lines in
 * the same way.
 */
#include "base/strings.h"
#include "dataset/dataset.h"
#include "formats/exchange/raw/commands.h"
#include "formats/exchange/raw/raw_matrix_text.h"
#include "platform/paths.h"
#include "report/cut_labels.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/displays.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The separators in the order of their items.
constexpr std::array<std::string_view, 6> separator_characters{",", " ", "\t", ";", "\r", "\n"};

class TImportRawMatrix final : public ui::Form {
public:
    TImportRawMatrix() : Form("  Import Raw Data in Matrix Form", 3990) {
        add(group("Files", InputFn.button("inputfnspeedbutton"), OutputFn.button("RowSpeedButton")),
            row(group("Matrix dimensions:", Rows, Cols, Mats), group("Field Separators", Separators),
                group("Field Enclosers", Enclosers), group("Labels in file", labels)),
            Bar);
        require(InputFn, "Input file does not exist.");
        InputFn.on_change([this] {
            OutputFn.set_text(StripExtension(InputFn.text()));
            propose_dimensions();
        });
        // Other separators give another field count, but this has an effect only while both
        // dimensions are still blank.
        Separators.on_click([this] { propose_dimensions(); });
        // Takes the matrix to be square. Every change of the rows overwrites the columns, so a
        // different column count has to be entered after the row count.
        Rows.on_change([this] { Cols.set_text(Rows.text()); });
    }

private:
    // The item index picks the character, so the captions of Separators and separator_characters
    // must keep the same order. With nothing ticked the list is empty, and it replaces the comma
    // that RawMatrixLayout has by default.
    std::vector<std::string> delims() const {
        std::vector<std::string> chosen;
        for (const int k : Separators.checked_indices()) chosen.emplace_back(separator_characters.at(k));
        return chosen;
    }

    void propose_dimensions() try {
        // A dimension that the user has filled in is not replaced by a guess.
        if (!file_exists(InputFn.text()) || !Cols.empty() || !Rows.empty()) return;
        // Leading separators are dropped before counting, so a second line of ",0,1,1" proposes 3.
        // A row label counts as a field: "a,0,1,1" proposes 4.
        Rows.set_integer(proposed_raw_size(TextReader(InputFn.text()).rest(), delims()));
    } catch (const FileError&) {
        // OK will say that the file cannot be read.
    }

    void run() override {
        tlogfile log("Import data in raw matrix form");
        log.putfn("Input file:", InputFn.text());
        log.putstr("Rows:", Rows.text());
        log.putstr("Columns:", Cols.text());
        log.putstr("Matrices:", Mats.text());
        log.putfn("Output dataset", OutputFn.text());
        log.lf();
        log.report([&] {
            RawMatrixLayout layout{.matrices = Mats.integer_or(1), .separators = delims()};
            // Text that is no whole number becomes 0, which read_raw_matrices refuses, so the note
            // in the log tells which dimension was at fault.
            layout.rows = Rows.integer_or(0);
            if (!Rows.try_integer()) log.put("No rows specified.");
            layout.columns = Cols.integer_or(0);
            if (!Cols.try_integer()) log.put("No columns specified.");
            // The indices follow the captions of the list: columns, rows, matrices.
            layout.column_labels = labels.checked(0);
            layout.row_labels = labels.checked(1);
            layout.matrix_labels = labels.checked(2);

            RawMatrixRead read = read_raw_matrices(read_text(InputFn.text()), layout);
            // Falling short is only a warning, and what was read is still saved. If a single
            // matrix of 5 rows and 4 columns ends within its third row, 3 rows are kept and 3 * 4
            // = 12 numbers were expected.
            if (read.shortfall) {
                log.println("WARNING: Just {} numbers were found, whereas {} numbers were expected.",
                            read.shortfall->found, read.shortfall->expected);
                log.lf();
            }
            OutputFn.save(log, read.data);
            put_cut_labels(log, labels_cut_when_saved(read.data, {}));
            if (small_enough_to_print(read.data)) displayasmatrix(log, read.data);
        });
    }

    ui::InputFile InputFn{
        "InputFn", "Input text file", {}, {.filter = "Text files|*.txt;*.prn;*.dat;*.csv|All files|*.*"}};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:"};
    ui::Edit Rows{"Rows", "Rows: "};
    ui::Edit Cols{"Cols", "Columns: "};
    ui::Edit Mats{"Mats", "Matrices: ", "1"};
    ui::CheckList Separators{
        "Separators", "", {"Comma", "Space", "Tab", "Semicolon", "Carriage return", "Line feed"}, {0, 1, 2, 3, 4, 5}};
    ui::CheckList Enclosers{"Enclosers", "", {"full quotes", "single quotes"}, {0, 1}};
    ui::CheckList labels{"labels", "", {"Columns", "Rows", "Matrices"}};
    ui::ProgressBar Bar{"Bar"};
};

}  // namespace

void ShowImportRawMatrix() { ui::show<TImportRawMatrix>(); }

}  // namespace kovalt
