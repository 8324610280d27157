/*
 * Recodes every matrix of a dataset into two values by comparing its cells with a cutoff. The
 * controls feed rule, which gathers operator, cutoff, diagonal treatment and the two result values
 * into one Dichotomy. For each matrix, dichotomize_dataset applies that rule in place, appends the
 * result to the output and has print_matrix report it, so the printed totals describe the recoded
 * cells and not the input.
 */
#include <array>

#include "base/strings.h"
#include "core/cell_total.h"
#include "core/recode.h"
#include "dataset/dataset.h"
#include "datasetops/dichotomize/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// In the order of Comparison.
constexpr std::array name_parts{"_GT_", "_GE_", "_EQ_", "_LE_", "_LT_", "_NE_"};

void print_matrix(Log& log, const tsmat& m, int k) {
    print_unless_large(log, m, {Measured::nodes, AtLimit::is_large}, {}, [&] {
        if (m.nm() > 1) log.println("Matrix: {}", m.mdvn.labelget(k));
        displayasmatrix(log, m);
    });
    // Totals leave out the diagonal and are printed even when the matrix is too large to be
    // listed. A 3 by 3 matrix of zeros and ones, without missing cells and with three ones off the
    // diagonal, gives 3 ones, 6 cells and a density of 0.5.
    const CellTotal total = cell_total(m, Diagonal::excluded);
    log.println("Number of 1s: {}", FloatToStr(total.sum));
    log.println("Number of cells: {}", total.count);
    log.println("Density: {}\n", FloatToStr(total.mean()));
}

class TDichotomize final : public ui::Form {
public:
    TDichotomize() : Form("  Dichotomize", 2040) {
        InputFn.echoes("Input dataset:");
        add(group("Files", InputFn, OutputFn.echoes("Output dataset:")));
        add(row(group("Dichotomization rule", CutoffOperator.echoes("Dichotomization operator:"),
                      CutoffValue.echoes("Cutoff value:"), ThenValue.echoes("\"Then\" value:"),
                      ElseValue.echoes("\"Else\" value:")),
                yDiagonals.echoes("Diagonals option:")));
        // These three controls make up the proposed output name, so a change in any of them
        // rebuilds it.
        for (ui::Control* source : std::initializer_list<ui::Control*>{&InputFn, &CutoffOperator, &CutoffValue})
            source->on_change([this] { setoutputfn(); });
        require(InputFn, "Input dataset does not exist.");
    }

private:
    // Replaces the output name, including one typed by hand. The operator "Greater Than" with the
    // cutoff 2.5 adds _GT_2p5 to the input's base name; the point becomes a p. Without a chosen
    // operator, no operator part is added, and index -1 never reaches name_parts.
    void setoutputfn() {
        const int chosen = CutoffOperator.index();
        OutputFn.set_text(BaseFileName(InputFn.text()) + (chosen < 0 ? "" : name_parts[chosen]) +
                          ReplaceChar(CutoffValue.text(), '.', 'p'));
    }

    // A blank cutoff counts as 0.
    double cutoff() const { return Trim(CutoffValue.text()).empty() ? 0 : CutoffValue.plain_real(); }

    Dichotomy rule() const {
        return {CutoffOperator.as<Comparison>(), cutoff(),
                yDiagonals.as_one_of({DiagonalValue::zero, DiagonalValue::missing, DiagonalValue::then_value,
                                      DiagonalValue::else_value, DiagonalValue::like_others}),
                ThenValue.real(), ElseValue.real()};
    }

    // Builds the rule only to have the typed numbers converted; the result is dropped and built
    // anew for each matrix.
    void validate() override { rule(); }

    void run() override {
        tlogfile log("Dichotomize Dataset", standard_footer);
        ui::echo(log, InputFn, OutputFn, CutoffOperator, CutoffValue, ThenValue, ElseValue, yDiagonals);
        log.lf();
        log.report([&] { dichotomize_dataset(log); }, AfterFailure::show);
    }

    void dichotomize_dataset(Log& log) const {
        tsmatds m = open_dataset(InputFn.text());
        DatasetWriter writer(OutputFn.text());
        for (const int k : m.matrices()) {
            checkpoint(k, m.nm());
            // Changes m itself, so it must come before both the append and the printing.
            dichotomize(m, rule());
            writer.append(m);
            print_matrix(log, m, k);
        }
        writer.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset (X):"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset (Y):"};
    ui::ComboBox CutoffOperator{"CutoffOperator", "If  x(i,j) ",
                                ui::items_for<Comparison>("Greater Than", "Greater Than or Equal to", "Equal to",
                                                          "Less Than or Equal to", "Less Than", "Not equal to")};
    ui::Edit CutoffValue{"CutoffValue", "value ", "0"};
    ui::Edit ThenValue{"ThenValue", "then y(i,j) = ", "1"};
    ui::Edit ElseValue{"ElseValue", "else y(i,j) = ", "0"};
    ui::RadioGroup yDiagonals{"yDiagonals",
                              "Diagonals of output (Y) matrix:",
                              {"Set to zero", "Set to missing", "Set to \"then\" value", "Set to \"else\" value",
                               "Follow dichotomization rule"},
                              3};
};

}  // namespace

void ShowDichotomize() { ui::show<TDichotomize>(); }

}  // namespace kovalt
