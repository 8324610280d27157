/*
 * Joins several datasets into one along rows, columns or matrices. One form class serves all three
 * commands, and a constant JoinKind handed to its constructor carries what differs. A run plans
 * the join from the dataset names and then takes one of two paths: rows and columns are loaded as
 * one joined dataset and saved, while matrices go to the output one at a time with the header
 * last. On either path a part that does not fit the plan is reported in the log with its sizes.
 */
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/join_datasets.h"
#include "datasetops/join/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// What tells the three commands apart.
struct JoinKind {
    Dimension along;
    std::string_view caption;
    std::string_view plural;
    // Completed to form the captions of the label choices: Col gives "Colname only" and
    // "Filename+Colname".
    std::string_view element;
    std::string_view default_output;
    /// Each showing proposes the default output with a new number.
    bool numbers_outputs = true;
};

// The false at the end keeps joinedrows as the proposed name on each showing; the other two kinds
// count up.
constexpr JoinKind as_rows{Dimension::rows, "  Join Datasets as Rows", "Rows", "Row", "joinedrows", false};
constexpr JoinKind as_columns{Dimension::columns, "  Join Multiple Datasets as Columns", "Columns", "Col",
                              "joinedcols"};
constexpr JoinKind as_matrices{Dimension::matrices, "  Join Multiple Datasets as Matrices", "Matrices", "Matrix",
                               "joinedmats"};

/// Says why part p is left out.
void print_misfit(Log& log, const std::string& name, const Join& join, int p, Dimension along) {
    const tmat& found = join.header_of_part(p);
    const tmat& first = join.header_of_part(1);
    // The arguments are the two sizes found, the two sizes expected and then the two words for
    // them, which the format uses twice by number.
    const auto complain = [&](auto... sizes_and_words) {
        log.println("Dataset {0} has {1} {5} and {2} {6}, but it is supposed to have {3} {5} and {4} {6}.", name,
                    sizes_and_words...);
    };
    const auto wanted = [&](Dimension d) { return d == along ? join.offset(p) : first.size(d); };
    // With equal row counts the rows cannot be the misfit, so the message gives rows and levels
    // instead of rows and columns. The next branch does the same for a join along rows.
    if (along == Dimension::columns && found.nr() == first.nr()) {
        complain(found.nr(), found.nm(), first.nr(), first.nm(), "rows", "levels");
    } else if (along == Dimension::rows && found.nc() == first.nc()) {
        complain(found.nc(), found.nm(), first.nc(), first.nm(), "columns", "levels");
    } else {
        complain(found.nr(), found.nc(), wanted(Dimension::rows), wanted(Dimension::columns), "rows", "columns");
    }
}

// The constructor is protected, so a form is made only through a derived type that names its kind.
class JoinForm : public ui::Form {
protected:
    explicit JoinForm(const JoinKind& kind)
        : Form(kind.caption, 3102),
          kind_(kind),
          OutputFn("OutputFn", "Output dataset:", kind.default_output),
          Labelling("Labelling", fmt::format("Label {} by ...", LowerCaseStr(kind.plural)),
                    {fmt::format("{}name only", kind.element), fmt::format("Filename+{}name", kind.element),
                     fmt::format("Filename+{}num", kind.element), "Smart labels"},
                    3) {
        add(Datasets.echoes("Input files"), OutputFn.echoes("Output dataset"), Labelling);
        Datasets.browse_button.set_caption("...");
        Datasets.clear_button.set_caption("X");
    }

private:
    void activate() override {
        // An output name unrelated to the default is left alone, so that showing the form again
        // does not replace it.
        if (!kind_.numbers_outputs || !ContainsNoCase(kind_.default_output, OutputFn.text())) return;
        do {
            // The number goes up before each try and the loop ends at the first name without a
            // header file: if joinedcols1 exists, joinedcols2 is proposed.
            OutputFn.set_text(fmt::format("{}{}", kind_.default_output, ++proposals_));
        } while (HeaderFileExists(OutputFn.text()));
    }

    void run() override {
        const ui::Texts names = Datasets.names();
        // Thrown before the log is made, so an empty list leaves no log behind.
        if (names.empty()) throw Error("Nothing to do.");
        tlogfile log(fmt::format("Join {}", kind_.plural), standard_footer);
        ui::echo(log, Datasets, OutputFn);
        log.lf();
        log.report(
            [&] {
                // The values are matched to the captions of Labelling by position, so the two
                // lists must keep the same order; the initial choice, 3, is smart.
                const Join join = plan_join(names, kind_.along,
                                            Labelling.as_one_of({JoinLabels::label, JoinLabels::name_and_label,
                                                                 JoinLabels::name_and_number, JoinLabels::smart}));
                kind_.along == Dimension::matrices ? stream_matrices(log, join, names) : join_whole(log, join, names);
            },
            AfterFailure::show);
    }

    // Parts count from 1 and names from 0, so part p is names[p - 1]. The names must therefore be
    // the ones the plan was made from, in the same order.
    void join_whole(Log& log, const Join& join, const ui::Texts& names) const {
        for (int p = 1; p <= join.count(); ++p) {
            if (!join.fits(p)) print_misfit(log, names[p - 1], join, p, kind_.along);
        }
        const tsmat3 joined = load_joined(join, names);
        save_dataset(OutputFn.text(), joined);
        log.println("{} successfully saved.", OutputFn.text());
        print_unless_large(log, joined, "Use DISPLAY to see the resulting matrix.");
    }

    void stream_matrices(Log& log, const Join& join, const ui::Texts& names) const {
        DatasetWriter writer(OutputFn.text());
        for (int p = 1; p <= join.count(); ++p) {
            checkpoint(p, join.count());
            if (!join.fits(p)) {
                print_misfit(log, names[p - 1], join, p, kind_.along);
                continue;
            }
            tsmatds m = open_dataset(names[p - 1]);
            for (const int k : m.matrices()) {
                // During the pass m stands at matrix k, so this appends that one matrix. The
                // output holds the matrices in the order of the parts, and within a part in the
                // order of its file.
                writer.append(m);
                print_unless_large(log, m, "", [&] {
                    // The label is looked up by the place in the joined dataset: with an offset of
                    // 3, matrix 2 of this part has label 5.
                    log.println("Matrix: {}", join.header().mdvn.labelget(join.offset(p) + k));
                    displayasmatrix(log, m);
                    log.lf();
                });
            }
        }
        // The header comes from the plan and not from what was appended, so the loop must skip
        // exactly the parts that the plan leaves out.
        writer.finish(join.header());
        // Each matrix was printed as it was joined, unless the whole is too large for that.
        print_unless_large(log, join.header(), "Use DISPLAY to see joined dataset.", [] {});
    }

    // A reference, so the kind must outlive the form; the three constants last as long as the
    // program.
    const JoinKind& kind_;
    // The last number proposed. It only goes up while the form exists, so no number is proposed
    // twice by it.
    int proposals_ = 0;
    ui::DatasetList Datasets{"Datasets", "Datasets to join:"};
    ui::OutputDataset OutputFn;
    ui::RadioGroup Labelling;
};

// ui::show is given a type and no arguments, so each kind needs a type of its own with a default
// constructor.
struct TJoinRows final : JoinForm {
    TJoinRows() : JoinForm(as_rows) {}
};

struct TJoinColumns final : JoinForm {
    TJoinColumns() : JoinForm(as_columns) {}
};

struct TJoinMatrices final : JoinForm {
    TJoinMatrices() : JoinForm(as_matrices) {}
};

}  // namespace

void ShowJoinRows() { ui::show<TJoinRows>(); }
void ShowJoinColumns() { ui::show<TJoinColumns>(); }
void ShowJoinMatrices() { ui::show<TJoinMatrices>(); }

}  // namespace kovalt
