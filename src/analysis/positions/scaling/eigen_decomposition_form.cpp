/*
 * Offers a form that finds the eigenvalues of a square dataset and, if asked, its right and left
 * eigenvectors, then prints and saves each table. The extraction choice steers the whole run:
 * through wants_right and wants_left it decides which output fields are enabled, echoed, displayed
 * and saved. The run writes the log heading first, then loads the data, checks its shape,
 * decomposes it and only after that displays and saves. The Test button takes a separate path that
 * needs no dataset and measures residuals on random matrices.
 */
#include <random>

#include "analysis/positions/scaling/commands.h"
#include "analysis/positions/scaling/eigen_tables.h"
#include "base/number_text.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/progress_dialog.h"

namespace kovalt {
namespace {

// The enumerators follow the order of the labels in ExtractChoice. The index of that group is also
// cast to VectorsNeeded in decompose, so all three orders have to change together.
enum class Extract { values, right, left, both };

tdisplayoptions table_options() { return {.w = 11, .d = 5}; }

/// Residual checks of the decomposition on random matrices of several sizes, one line each.
void test_decomposition() {
    ui::show_progress_dialog();
    // The fixed seed draws the same matrices on each run with a given standard library, so the
    // residuals of two runs can be compared.
    std::mt19937 generator(1);
    for (const int n : {1, 2, 3, 5, 10, 20, 50}) {
        // Largest over the five trials of this size. A trial that fails to converge adds nothing
        // to it, so if all five fail the line shows 0 together with the note on convergence.
        double largest = 0;
        bool converged = true;
        for (int trial = 0; trial < 5; ++trial) {
            tdmat a(n, n);
            for (double& cell : a.cells()) cell = std::uniform_real_distribution<double>(-1, 1)(generator);
            // Right vectors are enough here, because largest_residual reads no others.
            const std::optional<GeneralEigen> eigen = RMatrixEVD(a, VectorsNeeded::right);
            if (!eigen) {
                converged = false;
                continue;
            }
            largest = std::max(largest, largest_residual(a, *eigen));
        }
        ui::add_progress_line(fmt::format("{} x {}: largest residual |Av - lambda v| = {}{}", n, n,
                                          FloatToStr(largest, 3), converged ? "" : "; some did not converge"));
    }
    ui::add_progress_line("Done.");
}

class TAsymEigenDecomposition final : public ui::Form {
public:
    TAsymEigenDecomposition() : Form("  Eigenvectors and Eigenvalues for Non-Symmetric Square Matrices", 3045) {
        rEigenvectors.echoes("Output right eigenvectors:");
        cEigenVectors.echoes("Output left eigenvectors:");
        InputFn.echoes("Input dataset:");
        Eigenvalues.echoes("Output eigenvalues:");
        add(ui::group("Datasets:", InputFn.button("Inputfnbtn"), Eigenvalues.button("evalbtn"),
                      rEigenvectors.button("rvecbtn"), cEigenVectors.button("cvecbtn")));
        add(ui::row(ExtractChoice, Normalization));
        add_button(BitBtn1);
        Eigenvalues.follow(InputFn, "-evals");
        rEigenvectors.follow(InputFn, "-revecs");
        cEigenVectors.follow(InputFn, "-cevecs");
        ExtractChoice.on_change([this] { enable_outputs(); });
        Normalization.on_change([this] { enable_outputs(); });
        BitBtn1.on_click(test_decomposition);
        // The handlers above run on a change, so this call brings the output fields into line with
        // the choice the form opens with.
        enable_outputs();
    }

private:
    bool wants_right() const {
        const auto e = ExtractChoice.as<Extract>();
        return e == Extract::right || e == Extract::both;
    }
    bool wants_left() const {
        const auto e = ExtractChoice.as<Extract>();
        return e == Extract::left || e == Extract::both;
    }

    // With "Eigenvalues only" both vector fields are off. The eigenvalue field is left alone
    // because that table is saved whatever the choice.
    void enable_outputs() {
        rEigenvectors.set_enabled(wants_right());
        cEigenVectors.set_enabled(wants_left());
    }

    void run() override {
        logfile log("Eigenvalues and Eigenvectors of NonSymmetric Matrices");
        ui::echo(log, InputFn, Eigenvalues);
        if (wants_right()) ui::echo(log, rEigenvectors);
        if (wants_left()) ui::echo(log, cEigenVectors);
        log.lf();
        log.println("In non-symmetric matrices, the eigenvalues may be complex numbers with real and imaginary parts.");
        log.println("(The corresponding eigenvectors will also consist of complex numbers.");
        log.lf();
        log.report_despite_error([&] { decompose(log); });
    }

    void decompose(Log& log) const {
        const tsmat input = load_dataset(InputFn.text());
        // This has to come before the decomposition, which sizes its working copy by the row count
        // alone and would otherwise read columns that do not exist, or ignore some.
        if (!input.IsSquare()) {
            throw Error(fmt::format("{} is not square: it has {} rows and {} columns.", InputFn.text(), input.nr(),
                                    input.nc()));
        }
        // Index 1 is "Unit length", which is also the preset.
        const bool unit_length = Normalization.index() == 1;
        const auto [converged, tables] = while_waiting([&] {
            // The cast goes by position: "Left eigenvectors" is index 2 and becomes the
            // VectorsNeeded of value 2.
            return decompose_nonsymmetric(input, static_cast<VectorsNeeded>(ExtractChoice.index()), unit_length);
        });
        // A failure to converge does not end the run. The tables, then all zeros, are still
        // displayed and saved, and this line is what tells them from real results.
        log.println("{}", converged ? "Procedure converged." : "WARNING: lack of convergence.");

        DisplayDataset(log, tables.values, table_options());
        save_dataset(Eigenvalues.text(), tables.values);
        if (wants_right()) {
            DisplayDataset(log, tables.right, table_options());
            save_dataset(rEigenvectors.text(), tables.right);
        }
        if (wants_left()) {
            if (tables.complex || !unit_length) log.println("\nNo normalization performed.\n");
            DisplayDataset(log, tables.left, table_options());
            save_dataset(cEigenVectors.text(), tables.left);
        }
    }

    ui::InputDataset InputFn{"InputFn", "Input Network Dataset:"};
    ui::OutputDataset Eigenvalues{"Eigenvalues", "(Output) Eigenvalues"};
    ui::OutputDataset rEigenvectors{"rEigenvectors", "(Output) Right Eigenvectors"};
    ui::OutputDataset cEigenVectors{"cEigenVectors", "(Output) Left Eigenvectors"};
    ui::RadioGroup ExtractChoice{
        "Extract", "What to extract",
        ui::items_for<Extract>("Eigenvalues only", "Right eigenvectors", "Left eigenvectors", "All eigenvectors"), 3};
    ui::RadioGroup Normalization{"Normalization", "Normalization", {"None", "Unit length"}, 1};
    ui::Button BitBtn1{"BitBtn1", "Test"};
};

}  // namespace

void ShowAsymmetricEigenDecomposition() { ui::show<TAsymEigenDecomposition>(); }

}  // namespace kovalt
