/*
 * Three dialogs that work on all the matrices of a dataset: one pools respondents' views of a
 * network by a chosen method, one sums networks, and one turns lists of items into ranks. The two
 * pooling dialogs start from a single matrix with the input's shape and labels, fill it while
 * stepping through the input, then save and display it. The ranking dialog instead rewrites each
 * input matrix in place and appends it to the output. Stepping through the matrices loads each in
 * turn into the input object, so its cells are those of the current matrix only.
 */
#include <fmt/format.h>

#include "base/number_text.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "numeric/css/las.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/css/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The order has to match CssMethod, since run() casts the list position to it. enable_fields()
// also relies on the positions of "Slice" and "Consensus".
const ui::Texts css_methods = {"Slice",     "Row LAS", "Column LAS", "Intersection LAS", "Union LAS", "Median LAS",
                               "Consensus", "Average", "Sum"};

enum class CssMethod { slice, row_las, column_las, intersection, unite, median, consensus, average, sum };

/// The result's shape and labels, one matrix.
tsmat pooled_like(const tmat& input) {
    // Callers add cell by cell onto this matrix, so the sums depend on its starting at zero.
    tsmat result(input.nr(), input.nc());
    result.rdvn = input.rdvn;
    result.cdvn = input.cdvn;
    return result;
}

// Pools the views that respondents hold of one network, matrix k being the view of actor k. The
// chosen method decides the proposed output name, which of the two extra fields can be filled in,
// and the branch that run() takes.
class TCssDialog final : public ui::Dialog {
public:
    TCssDialog() : Dialog("CSS", 1110) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, Output, MMethod.echoes("Method: "), WhichSlice.hint("Enter matrix number."), TThreshold);
        Output.notes_saved("Pooled network saved as dataset ");
        InputFn.on_change([this] { propose_output(); });
        MMethod.on_change([this] {
            propose_output();
            enable_fields();
        });
        hand_back(InputFn);
        // A slice or threshold that does not convert is said and takes its default: slice 0 then stops at the
        // slice warning, and a missing threshold makes every consensus cell 0.
        default_unless_integer(WhichSlice, 0, StrToIntChecked);
        default_unless_real(TThreshold, missing, StrToFloatChecked);
        ask_again_after_error();
    }

private:
    void activate() override { enable_fields(); }

    // Built from the base name of the input and the text of the method, so that each method
    // proposes its own dataset: "krack" with the third choice gives "krack-Column LAS".
    void propose_output() { Output.set_text(StripExtension(BaseFileName(InputFn.text())) + "-" + MMethod.text()); }

    void enable_fields() {
        // Positions 0 and 6 are "Slice" and "Consensus" in css_methods; moving an entry there
        // means changing these numbers too.
        WhichSlice.set_enabled(MMethod.index() == 0);
        TThreshold.set_enabled(MMethod.index() == 6);
    }

    // A text outside the list has a negative position, which run() would otherwise cast to a
    // method that does not exist and pass to the default branch.
    void validate() override {
        if (MMethod.index() < 0) throw Error("ERROR: " + MMethod.text() + " is no method of pooling graphs.");
    }

    void run() override {
        InputFn.set_text(StripExtension(InputFn.text()));
        const auto method = static_cast<CssMethod>(MMethod.index());
        const int slice = WhichSlice.integer();
        const auto threshold = static_cast<float>(TThreshold.real());
        logfile log("Cognitive Social Structures (CSS)");
        ui::echo(log, InputFn, MMethod, Output);
        log.lf();

        auto input = open_dataset(InputFn.text());
        // A respondent stands for a row and a column, so no view reaches beyond either.
        const int r = std::min({input.nc(), input.nr(), input.nm()});
        tsmat result = pooled_like(input);
        switch (method) {
            case CssMethod::slice: {
                // The bound is r and not the number of matrices: with 30 matrices over 21 actors,
                // slice 25 is refused.
                if (slice < 1 || slice > r)
                    throw Error(fmt::format("WARNING: Dataset does not contain slice {}", slice));
                input.loaddat(slice);
                std::ranges::copy(input.cells(), result.cells().begin());
                break;
            }
            case CssMethod::row_las:
            case CssMethod::column_las:
                for (const int k : input.matrices(one2n(r))) {
                    if (method == CssMethod::row_las) {
                        std::ranges::copy(input.row(k), result.row(k).begin());
                    } else {
                        for (int i = 1; i <= input.nr(); ++i) result(i, k) = input(i, k);
                    }
                }
                break;
            case CssMethod::intersection:
            case CssMethod::unite:
            case CssMethod::median: {
                constexpr LasCombination combinations[] = {LasCombination::intersection, LasCombination::unite,
                                                           LasCombination::median};
                // The offset from the first of the three methods picks the entry, so median gives
                // 5 - 3 = 2. The table and the enumerators have to stay in the same order, next to
                // each other.
                LasPool pool(input.nr(), input.nc(),
                             combinations[static_cast<int>(method) - static_cast<int>(CssMethod::intersection)]);
                for (const int k : input.matrices(one2n(r))) pool.add(k, input);
                result = pooled_like(input);
                // The pool was given only sizes, so just its cells are copied and the labels
                // remain those of the input.
                std::ranges::copy(pool.result().cells(), result.cells().begin());
                break;
            }
            // Consensus, average and sum share this pass. Missing views are left out of both the
            // sum and the count: views 1, missing, 1 and 0 give sum 2 and count 3, hence an
            // average of 0.667 and, at threshold 0.5, a consensus of 1.
            default: {
                timat counts(input.nr(), input.nc());
                for ([[maybe_unused]] const int k : input.matrices(one2n(r))) {
                    for (std::size_t c = 0; c < input.cells().size(); ++c) {
                        const float x = input.cells()[c];
                        if (is_missing(x)) continue;
                        result.cells()[c] += x;
                        ++counts.cells()[c];
                    }
                }
                // Leaves before the division, so a cell that is missing in every view stays 0 in a
                // sum, while the average and the consensus make it missing.
                if (method == CssMethod::sum) break;
                for (std::size_t c = 0; c < result.cells().size(); ++c) {
                    float& cell = result.cells()[c];
                    cell = counts.cells()[c] == 0 ? missing : cell / static_cast<float>(counts.cells()[c]);
                    // The small allowance lets an average equal to the threshold count as
                    // agreement despite rounding: 2 of 4 views at threshold 0.5 give 1. Missing
                    // cells are passed over so that they are not compared as numbers.
                    if (method == CssMethod::consensus && !is_missing(cell)) cell = cell > threshold - 1E-7F ? 1 : 0;
                }
            }
        }
        save_dataset(Output.text(), result);
        display(log, result);
        Output.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Pooled"};
    ui::EditableComboBox MMethod{"MMethod", "Method of pooling graphs:", css_methods, "Intersection LAS"};
    ui::Edit WhichSlice{"WhichSlice", "[For Slice method] Which informant's slice?:", "1"};
    ui::Edit TThreshold{"TThreshold", "[For Consensus method] Threshold value:", "0.50000"};
};

// Adds networks together, either all matrices of the dataset or, for each pair, only the views of
// the two actors involved. Under "All" a single missing value makes the summed cell missing,
// unlike the Sum method of TCssDialog, which skips it.
class TPooledDlg final : public ui::Dialog {
public:
    TPooledDlg() : Dialog("Pooled") {
        add(InputFn, OutputFn, Method, SelfLoops.hint("No, means that self loops are ignored."));
        OutputFn.notes_saved("Pooled network saved as dataset ");
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    // Sets both answers again on each activation, so earlier choices do not carry over.
    void activate() override {
        Method.set_text("All");
        SelfLoops.set_text("Yes");
    }

    void validate() override {
        // A self-loop answer that is neither yes nor no is said, and ends the command as Cancel does.
        if (!StrToBoolChecked(SelfLoops.text())) return cancel();
        // run() tests only for 'P' and treats anything else as "All", so other texts have to be
        // stopped here.
        if (initial_of(Method.text()) != 'A' && initial_of(Method.text()) != 'P')
            throw Error("ERROR: " + Method.text() + " is no method of pooling graphs.");
    }

    void run() override {
        const bool pairs = initial_of(Method.text()) == 'P';
        logfile log("Pool networks", {});
        log.putstr("Method: ",
                   pairs ? "Sum across involved actors only (Sij = Diji + Dijj)" : "Sum across all networks");
        ui::echo(log, InputFn, OutputFn);
        log.lf();

        auto input = open_dataset(InputFn.text());
        // Both the pool of pairs and the clearing of the diagonal use one size for rows and
        // columns.
        if (!input.IsSquare()) throw Error("ERROR: File does not contain a square matrix.");
        tsmat pooled = pooled_like(input);
        if (pairs) {
            const int n = input.nr();
            // Only a warning: with 5 actors and 3 matrices the run goes on with those 3. With 7
            // matrices, the last 2 are not read.
            if (input.nm() != n) show_warning(fmt::format("WARNING: Dataset does not contain {} matrices.", n));
            // Matrices beyond the actors speak for no one.
            LasPool pool(n, n, LasCombination::sum);
            // By the formula logged above, cell (1, 2) is its value in matrix 1 plus its value in
            // matrix 2.
            for (const int k : input.matrices(one2n(std::min(n, input.nm())))) pool.add(k, input);
            std::ranges::copy(pool.result().cells(), pooled.cells().begin());
        } else {
            for ([[maybe_unused]] const int k : input.matrices()) {
                for (std::size_t c = 0; c < input.cells().size(); ++c) {
                    float& cell = pooled.cells()[c];
                    const float x = input.cells()[c];
                    // A missing total stays missing: 1, missing, 2 ends as missing. The test of
                    // the total itself keeps a later value from being added onto the missing
                    // marker.
                    cell = is_missing(x) || is_missing(cell) ? missing : cell + x;
                }
            }
        }
        // Cleared after pooling, so a diagonal cell that became missing also ends as 0.
        if (!SelfLoops.yes()) {
            for (int i = 1; i <= pooled.nr(); ++i) pooled(i, i) = 0;
        }
        save_dataset(OutputFn.text(), pooled);
        display(log, pooled);
        OutputFn.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "Pooled"};
    ui::EditableComboBox Method{"Method", "Method of pooling graphs:", {"All", "Pairs"}, "All"};
    ui::YesNoCombo SelfLoops{"SelfLoops", "Include self loops:", "Yes"};
};

// Inverts lists: column p of a person's row holds the item listed at position p, and after the run
// column t holds the place of item t. The matrix keeps its shape, so item numbers are limited to
// the number of columns.
class TRankDialog final : public ui::Dialog {
public:
    TRankDialog() : Dialog("Rank", 2070) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Enter dataset containing person-by-rank matrix (lists of items) to be converted."),
            OutputFn.hint("Enter name of dataset to contain person-by-item matrix whose values are ranks."));
        OutputFn.notes_saved("Rank matrix saved as dataset ");
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("FILE>CONVERT>LISTS-TO-RANKS", {});
        ui::echo(log, InputFn);
        log.lf();
        auto input = open_dataset<timatds>(InputFn.text());
        const int items = input.nc();
        DatasetWriter writer(OutputFn.text(), datatype::smallintdt);
        for (const int k : input.matrices()) {
            checkpoint();
            for (int i = 1; i <= input.nr(); ++i) {
                // Places are gathered for the whole row before any cell is written, because the
                // result overwrites the list it is read from. The extra element lets item numbers
                // index from 1. With 3 columns, the list 3, 1, 0 gives places 2, 0, 1 and is
                // stored as 1, -1, 0.
                std::vector<int> place(items + 1, 0);
                for (int p = 1; p <= items; ++p) {
                    const int t = input(i, p);
                    // Numbers outside 1 to items are ignored, which also keeps the index within
                    // the vector. An item listed twice keeps its later position.
                    if (t >= 1 && t <= items) place[t] = p;
                }
                for (int t = 1; t <= items; ++t) input(i, t) = place[t] - 1;
            }
            if (input.nm() > 1) {
                log.lf();
                log.println("Matrix #{}:{}", k, input.mdvn.isempty() ? "" : " " + input.mdvn.labelget(k));
            }
            display(log, input);
            writer.append(input);
        }
        writer.finish(input);
        OutputFn.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "RANKS"};
};

}  // namespace

void RunCssAggregationOld() { ui::show<TCssDialog>(); }
void RunPoolNetworks() { ui::show<TPooledDlg>(); }
void RunListsToRanks() { ui::show<TRankDialog>(); }

}  // namespace kovalt
