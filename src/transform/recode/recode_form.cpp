/*
 * Replaces ranges of values in chosen rows, columns and matrices of a dataset and saves the result
 * under a new name. Rules are collected as lines of text in Memo1, by the Add button, and are
 * parsed as a whole only when run starts. The matrices then pass one at a time through the same
 * input object: recoded in place if selected, and appended to the output either way. The texts in
 * accepted carry the last names and selections over to the next showing.
 */
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/recode/commands.h"
#include "transform/recode/recode_schedule.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

/// The positions that a selection text names; all of them for an empty one.
tivec chosen(const std::string& text, int size, std::string_view plural) {
    return Trim(text).empty() ? one2n(size) : ParseSelectionWithin(text, size, plural);
}

// The form outlives a single showing, which is why activate has to reset some fields and leave
// others.
class TRecodeDlg final : public ui::Form {
public:
    TRecodeDlg() : Form(" Recode Matrix Values", 2020) {
        InputFn.echoes("Input dataset: ");
        Cols.echoes("Columns to recode:");
        Mats.echoes("Matrices to recode:");
        add(tabs(PageControl1,
                 tab("Files", InputFn, Rows.labels("SpeedRows"), Cols.labels("SpeedCols"), Mats.labels("SpeedMats"),
                     Diagonal, Outputfn),
                 tab("Recode", Memo1, row(x1, y1, z1, Add))));
        for (ui::SelectionEdit* list : {&Rows, &Cols, &Mats}) {
            list->after_browse_append(" COL 1");
            list->labels_button.hint("Select Labels");
        }
        Outputfn.follow(InputFn, "-Rec", ui::Stem::with_folder);
        PageControl1.on_change([this] {
            // Index 1 is the "Recode" tab.
            if (PageControl1.index() == 1) visitedrecodetab = true;
        });
        // The upper end copies the lower one as it is typed, so a single value needs no second
        // entry. A range is entered by changing y1 after x1.
        x1.on_change([this] { y1.set_text(x1.text()); });
        Add.on_click([this] {
            if (y1.empty()) y1.set_text(x1.text());
            // The line has to keep a wording that ReadRecodeSchedule can parse. Entries 1, 3 and 0
            // give "Values 1 to 3 become 0".
            Memo1.add_line("Values " + x1.text() + " to " + y1.text() + " become " + z1.text());
        });
    }

private:
    /// Each showing starts from the names and selections last accepted, so Cancel forgets their edits; the schedule,
    /// the diagonal choice and the rule fields stay as they were left.
    void activate() override {
        PageControl1.set_index(0);
        visitedrecodetab = false;
        // Only a missing choice is filled in, with "No"; an earlier choice stands.
        if (Diagonal.index() < 0) Diagonal.set_index(0);
        ui::ProposeDatasetName(InputFn, accepted.input, {});
        Rows.set_text(accepted.rows);
        Cols.set_text(accepted.columns);
        Mats.set_text(accepted.matrices);
        // Outputfn follows InputFn, so it is set after it. The proposed name drops the folder of
        // the input.
        Outputfn.set_text(FileNameOnly(accepted.input) + "-Rec");
    }

    void validate() override {
        // Rules left from an earlier showing are not enough: the tab must have been opened this
        // time, so that old rules are not applied unseen.
        if (!visitedrecodetab || Memo1.lines().empty()) throw Error("You haven't filled in the recode tab yet.");
    }

    void run() override {
        // Stored before any work is done, so the entries come back at the next showing even if
        // this run fails.
        accepted = {InputFn.text(), Rows.text(), Cols.text(), Mats.text()};
        const std::string output = OutputPath(Outputfn.text());
        bool diagonal = StrToBoolChecked(Diagonal.text()).value_or(false);
        logfile log("Recode");
        ui::echo(log, InputFn, Rows, Cols, Mats);
        log.putstr("Diagonal valid?", diagonal);
        log.putfn("Output dataset:", output);
        log.lf();
        log.println("Recoding Schedule:");
        log.lf();
        for (const std::string& line : Memo1.lines()) log.println("{}", line);
        log.lf();

        // Parsed before the output is opened, so a bad rule stops the run with no output begun.
        const std::optional<RecodeSchedule> schedule = ReadRecodeSchedule(Memo1.lines());
        if (!schedule) throw Error("Error reading recoding schedule. Check and try again.");
        auto input = open_dataset(InputFn.text());
        // A matrix that is not square has no diagonal to spare, so its cells are all open to
        // recoding.
        if (input.nr() != input.nc()) diagonal = true;
        const tivec rows = chosen(Rows.text(), input.nr(), "rows");
        const tivec columns = chosen(Cols.text(), input.nc(), "columns");
        const tivec matrices = chosen(Mats.text(), input.nm(), "matrices");
        // One extra place lets matrix numbers from 1 serve as indices. A matrix named twice in the
        // selection is still recoded once.
        std::vector<char> flagged(input.nm() + 1, 0);
        for (const int k : matrices) flagged[k] = 1;

        DatasetWriter writer(output);
        // Each step brings the next matrix into input, so only one is worked on at a time.
        for (const int k : input.matrices()) {
            checkpoint();
            if (flagged[k]) {
                ui::add_to_main_memo(std::to_string(k));
                ApplyRecodeSchedule(input, *schedule, rows, columns, diagonal);
            }
            // Matrices that were not selected are written unchanged, so the output keeps the
            // number and order of the input's matrices.
            writer.append(input);
            print_unless_large(log, input, {Measured::nodes}, {}, [&] { DisplayMatrix(log, input); });
        }
        writer.finish(input);
        log.lf();
        log.println("Recoded data saved as dataset {}", output);
        settings.LastDataset = output;
        log.browse();
    }

    ui::Tabs PageControl1{"PageControl1"};
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::SelectionEdit Rows{"Rows", "Rows to recode:", "ALL", InputFn, Dimension::rows};
    ui::SelectionEdit Cols{"Cols", "Cols to recode:", "ALL", InputFn, Dimension::columns};
    ui::SelectionEdit Mats{"Mats", "Mats (levels) to recode:", "ALL", InputFn, Dimension::matrices};
    ui::ComboBox Diagonal{"Diagonal", "Include diagonal values?", {"No", "Yes"}};
    ui::OutputDataset Outputfn{"Outputfn", "Output dataset:", "-Rec"};
    ui::Memo Memo1{"Memo1", "Recoding Schedule:"};
    ui::Edit x1{"x1", "Values from"};
    ui::Edit y1{"y1", "to"};
    ui::Edit z1{"z1", "are recoded as"};
    ui::Button Add{"Add", "Add"};
    // The selections start as "ALL", which is what the first showing puts in the fields.
    struct Accepted {
        std::string input;
        std::string rows = "ALL", columns = "ALL", matrices = "ALL";
    };
    Accepted accepted;
    /// The recode tab has been shown since the form last came up, so its schedule is the one meant.
    bool visitedrecodetab = false;
};

}  // namespace

void ShowRecode() { ui::show<TRecodeDlg>(); }

}  // namespace kovalt
