/*
 * Offers three dialogs that rewrite a matrix as a bipartite one-mode matrix, a node-by-tie
 * incidence matrix, or a stack of binary matrices with one for each distinct value. In each,
 * validate() checks the answers, and run() loads the input, obtains the cells, ties or values from
 * the functions of graph_theoretic.h, then saves and displays the result. The first two save one
 * finished matrix, while the multigraph is appended level by level and completed with a closing
 * description.
 */
#include <fmt/format.h>

#include "base/comparison.h"
#include "base/keywords.h"
#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/graph_theoretic/commands.h"
#include "transform/graph_theoretic/graph_theoretic.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TBipartiteDlg final : public ui::Dialog {
public:
    TBipartiteDlg() : Dialog("Bipartite", 2090) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, OutputFn, fvalue,
            SymStr.hint("If Yes, bottom left quadrant of bipartite adj matrix will be transpose of input data. If No, "
                        "it will be zeros."),
            rPrefix, cPrefix);
        // Each change of the input replaces the output name, including one typed by hand: "davis"
        // proposes "davis-Bip".
        InputFn.on_change([this] { OutputFn.set_text(StripExtension(InputFn.text()) + "-Bip"); });
        propose(InputFn, OutputFn);
        hand_back(InputFn);
        require_real(fvalue);
        ask_again_after_error();
    }

private:
    void validate() override {
        // An unreadable answer keeps the dialog open for another try, unlike in the two dialogs
        // below, which cancel.
        if (!StrToBoolChecked(SymStr.text())) ask_again();
    }

    void run() override {
        // Dereferenced without a test, which relies on require_real() in the constructor to turn
        // away a text that is no number.
        const double fill = *parse_real_or_missing(fvalue.text());
        logfile log("Convert 2-mode to Bipartite 1-mode Representation", {});
        ui::echo(log, InputFn);
        log.lf();
        const tsmat x = load_dataset(InputFn.text());
        const tsmat b = bipartite(x, static_cast<float>(fill), SymStr.yes(), rPrefix.text(), cPrefix.text());
        save_dataset(OutputFn.text(), b);
        display(log, b, {.w = 0, .d = 0});
        log.lf();
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input 2-mode dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "bi"};
    ui::Edit fvalue{"fvalue", "Value to fill within-mode ties:", "0.000000"};
    ui::YesNoCombo SymStr{"SymStr", "Make result symmetric?", "Yes", ui::FirstItem::no};
    ui::Edit rPrefix{"rPrefix", "Prefix for row entities:"};
    ui::Edit cPrefix{"cPrefix", "Prefix for column entities::"};
};

// Builds a matrix with a row for each node and a column for each tie, holding the source value in
// the row of one end and the target value in the row of the other.
class THyperDlg final : public ui::Dialog {
public:
    THyperDlg() : Dialog(" Incidence / HyperGraph Representation", 2100) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, Direct.hint("If YES then recripal ties will occur twice in incidence matrix."),
            SelfLoops.hint("If NO self loop ties will be ignored."), OutputFn, row(SourceVal, TargetVal));
        OutputFn.notes_saved("Incidence matrix saved as dataset ", SavedAs::path_column);
        Direct.on_change([this] {
            if (Direct.index() == 1) SourceVal.set_text("1");
        });
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void validate() override {
        // An answer that is neither yes nor no is said, and ends the command as Cancel does.
        for (const ui::YesNoCombo* answer : {&Direct, &SelfLoops}) {
            if (!StrToBoolChecked(answer->text())) return cancel();
        }
    }

    void run() override {
        logfile log("Incidence", {});
        ui::echo(log, InputFn);
        log.lf();
        const timat x = load_dataset<timat>(InputFn.text());
        // tie_list() takes its size from the rows and uses it for both indices, so a matrix that
        // is not square must be stopped before the call.
        if (!x.IsSquare()) throw Error("ERROR: File " + InputFn.text() + " does not contain a square matrix.");
        if (x.nm() > 1) log.println("NOTE: The procedure only operates on the first matrix in a dataset.");

        const Waiting waiting("Calculating ...");
        const auto ties = tie_list(x, Direct.yes(), SelfLoops.yes());
        // A text that is no whole number counts as 0, and that end of the tie then cannot be told
        // from the untouched cells of its column.
        const int source = StrToIntDefault(SourceVal.text(), 0), target = StrToIntDefault(TargetVal.text(), 0);
        timat incidence(x.nr(), static_cast<int>(ties.size()));
        incidence.rdvn = x.rdvn;
        int width = 0;
        for (int t = 1; t <= incidence.nc(); ++t) {
            const auto [a, b] = ties[t - 1];
            // The order matters for a self-tie: both lines write the same cell, so the target
            // value remains. Undirected ties arrive with the larger node first, so a tie between 2
            // and 5 puts the source value in row 5, the target value in row 2, and gets the label
            // "5-2".
            incidence(a, t) = source;
            incidence(b, t) = target;
            incidence.cdvn.append(fmt::format("{}-{}", a, b));
            // The display is made as wide as the longest tie label; "12-10" needs 5. Without ties
            // the loop is skipped and the width stays 0.
            width = std::max(width, static_cast<int>(incidence.cdvn[t].size()));
        }
        save_dataset(OutputFn.text(), incidence, datatype::smallintdt);
        display(log, incidence, {.w = width, .d = 0});
        OutputFn.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::YesNoCombo Direct{"Direct", "Treat data as directed:", "No"};
    ui::YesNoCombo SelfLoops{"SelfLoops", "Include self loops:", "No", ui::FirstItem::no};
    ui::OutputDataset OutputFn{"OutputFn", "Output Filename:", "Incidence"};
    ui::Edit SourceVal{"SourceVal", "Value indicating: Source", "1"};
    ui::Edit TargetVal{"TargetVal", "Target", "1"};
};

// Both tables must keep the same order, and it must also be that of the Comparison values, because
// one code serves as index into the signs and, by a cast, as the comparison itself.
constexpr std::string_view operator_keywords[] = {"GT", "GE", "EQ", "LE", "LT"};
constexpr std::string_view operator_signs[] = {">", ">=", "=", "<=", "<"};

class TMultiGraphDlg final : public ui::Dialog {
public:
    TMultiGraphDlg() : Dialog("Incidence (Multigraph)", 2120) {
        add(InputFn, OutputFn, Split, SelfLoops, CountZeros);
        OutputFn.notes_saved("Multigraph saved as dataset ");
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    // Counts from 1, with 0 for a text that matches no keyword. The code for "EQ" is 3.
    int operator_code() const { return FindKeywordIndex(Split.text(), operator_keywords); }

    void validate() override {
        // A code of 0 must not reach run(), which subtracts 1 and would index the signs at -1.
        if (operator_code() == 0)
            throw Error("ERROR: The splitting operator must be GT, GE, EQ, LE or LT, not " + Split.text() + ".");
        // An answer that is neither yes nor no is said, and ends the command as Cancel does.
        for (const ui::YesNoCombo* answer : {&SelfLoops, &CountZeros}) {
            if (!StrToBoolChecked(answer->text())) return cancel();
        }
    }

    void run() override {
        const int code = operator_code();
        // "EQ" has code 3 and so becomes the Comparison with value 2. Reordering that enumeration
        // would change the result without any compile error.
        const auto comparison = static_cast<Comparison>(code - 1);
        const bool loops = SelfLoops.yes();
        logfile log("Change valued graph to multigraph", {});
        log.putstr("Method: ", fmt::format("Mijk = 1 if Xij {} kth smallest value of X", operator_signs[code - 1]));
        ui::echo(log, InputFn, OutputFn);
        log.lf();

        const tsmat x = load_dataset(InputFn.text());
        if (!x.IsSquare()) throw Error("ERROR: File " + InputFn.text() + " does not contain a square matrix.");
        if (x.nm() > 1) log.println("WARNING: This procedure can only process the first matrix in a dataset.");
        // The values come back ascending and without repeats, which fixes both the number of
        // output matrices and their order.
        const std::vector<float> values = distinct_values(x, loops, CountZeros.yes());
        // Tested before the writer is opened, so that no output is begun. It also guarantees that
        // the loop below runs at least once and leaves a filled level for the description.
        if (values.empty()) {
            throw Error(
                fmt::format("ERROR: Dataset {} has no value to split by, so its multigraph would have no matrices.",
                            InputFn.text()));
        }

        DatasetWriter writer(OutputFn.text(), datatype::bytedt);
        // One matrix is reused for all values. That works because every cell, diagonal included,
        // is assigned anew in each pass, so no mark is left over from the previous value.
        tbmat level(x.nr(), x.nc());
        level.rdvn = x.rdvn;
        level.cdvn = x.cdvn;
        for (const float value : values) {
            checkpoint();
            for (int i = 1; i <= x.nr(); ++i) {
                for (int j = 1; j <= x.nc(); ++j) {
                    // A missing cell stands in no relation to any value.
                    const bool holds =
                        !(i == j && !loops) && !is_missing(x(i, j)) && satisfies(x(i, j), comparison, value);
                    level(i, j) = holds;
                }
            }
            const std::string label = fmt::format("{:.3f}", value);
            writer.append(level, label);
            // Set for the display that follows; the closing description has its title cleared
            // again.
            level.title = "Value: " + label;
            display(log, level, {.w = 0});
        }
        // Takes size and labels from the last level, then sets the number of matrices to the
        // number of values, since a level by itself describes only one.
        tbmat description = level;
        description.title.clear();
        description.setnm(static_cast<int>(values.size()));
        writer.finish(description);
        OutputFn.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "Multigraph"};
    ui::EditableComboBox Split{
        "Split",
        "Splitting operator:",
        {"GT - Greater than", "GE - Greater than or equal", "EQ - Equal", "LE - Less than or equal", "LT - Less than"},
        "EQ"};
    ui::YesNoCombo SelfLoops{"SelfLoops", "Include self-loops:", "NO"};
    ui::YesNoCombo CountZeros{"CountZeros", "Count zeros as valid relationships:", "NO"};
};

}  // namespace

void RunBipartiteConversion() { ui::show<TBipartiteDlg>(); }
void RunIncidenceMatrixOld() { ui::show<THyperDlg>(); }
void RunMultigraph() { ui::show<TMultiGraphDlg>(); }

}  // namespace kovalt
