/*
 * The older dialog for structural holes in a whole network. It reads the first matrix as sparse
 * ties, makes them 0 or 1 on request, and gets the node measures and two dyadic tables from one
 * call to whole_network_holes. The node measures are saved and printed at any size, the dyadic
 * tables only for a network small enough to print. Progress notes go to the main memo, results to
 * the log.
 */
#include "analysis/ego/holes/commands.h"
#include "analysis/ego/holes/structural_holes.h"
#include "core/columns.h"
#include "dataset/input_checks.h"
#include "numeric/linear/sparse_dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

/// A missing cell is no tie, and so no 1 either.
void dichotomize_present(SparseRows& network) {
    recode_cells(network, [](float cell) { return is_tie(cell) ? 1.0f : 0.0f; });
}

/// The measures without the indirect constraint, which the older table does not have.
tsmat four_measures(const tsmat& measures) {
    tsmat table(measures.nr(), 4);
    for (int i = 1; i <= measures.nr(); ++i) {
        // Relies on the first four columns of the measures being in the order of the labels below.
        for (int j = 1; j <= 4; ++j) table(i, j) = measures(i, j);
    }
    table.title = measures.title;
    table.rdvn = measures.rdvn;
    table.cdvn = {"EffSize", "Efficiency", "Constraint", "Hierarchy"};
    return table;
}

class THolesDlg final : public ui::Dialog {
public:
    THolesDlg() : Dialog("Structural Holes", 4126) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.button("SpeedButton1"), OutputFn.button("SpeedButton2"), OutputRFn.button("SpeedButton3"),
            OutputCFn.button("SpeedButton4"), pbinarize);
        OutputFn.notes_saved("Node-level Structural hole measures saved as dataset ", SavedAs::path_column);
        OutputRFn.notes_saved("Dyadic redundancy measures saved as dataset ", SavedAs::path_column);
        OutputCFn.notes_saved("Dyadic constraint measures saved as dataset ", SavedAs::path_column);
    }

private:
    void activate() override { ShowDatasetName(InputFn, InputFn.text()); }

    // Rewrites the answer as the program reads it, so the user sees what will be done; text that
    // cannot be read as yes or no becomes no.
    void validate() override { pbinarize.set_text(BoolToYesNo(dichotomizes())); }

    bool dichotomizes() const { return parse_yes_no(pbinarize.text()).value_or(false); }

    void run() override {
        logfile log("Structural Holes");
        ui::echo(log, InputFn);
        log.lf();
        // The first matrix, as its ties alone.
        tsmatds network = open_dataset(InputFn.text());
        // Only matrix 1 is read, even if the dataset has more.
        SparseRows ties = read_sparse_matrix(network, 1);
        require_square_file(network, InputFn.text());
        // The cells are held in ties by now, and the file is not read again here. The network
        // object is still needed for the size test and for whole_network_holes.
        network.ds.closeinfile();
        // This has to come before whole_network_holes, which takes the ties as they stand.
        if (dichotomizes()) {
            dichotomize_present(ties);
            log.put("Data dichotomized (all values larger than zero counted as a tie).");
        }
        ui::add_to_main_memo("Main memory allocated");
        // One flag decides whether the dyadic tables are kept, saved and reported. If these
        // decisions differed, save_dyadic could be handed a table that was skipped.
        const bool small = small_enough_to_print(network, {Measured::rows, AtLimit::is_large});
        const StructuralHoles holes =
            whole_network_holes(ties, network, small ? DyadicTables::kept : DyadicTables::skipped);
        // The calculation has already returned, so the three notes appear together.
        for (const auto* step : {"P and M matrices constructed", "Redundancy calculated", "Constraint calculated"}) {
            ui::add_to_main_memo(step);
        }

        save_dyadic(log, holes.redundancy, OutputRFn.text(), small, "redundancy");
        save_dyadic(log, holes.constraint, OutputCFn.text(), small, "constraint");
        // Saving and printing do not depend on small, since this table has just four columns.
        const tsmat measures = four_measures(holes.measures);
        save_dataset(OutputFn.text(), measures);
        DisplayMatrix(log, measures, {.w = 8, .d = 3});
        OutputFn.saved(log);
        // For a large network save_dyadic wrote no files, so there is nothing to announce.
        if (small) {
            OutputRFn.saved(log);
            OutputCFn.saved(log);
        }
        log.browse();
    }

    /// Only a table that is printed is kept.
    static void save_dyadic(Log& log, const tsmat& table, const std::string& name, bool small, std::string_view what) {
        if (small) {
            save_dataset(name, table);
            DisplayMatrix(log, table, {.w = 0, .d = 2});
            return;
        }
        // The output name is left unused in this case, and the log says why no table follows.
        log.println("Dyadic {} too big to save on disk", what);
        log.println("Display of dyadic {} matrix automatically suppressed due to large size.", what);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "Holes"};
    ui::OutputDataset OutputRFn{"OutputRFn", "Output dyadic redundancy:", "Redund"};
    ui::OutputDataset OutputCFn{"OutputCFn", "Output dyadic constraint:", "Const"};
    ui::Edit pbinarize{"pbinarize", "Dichotomize the data?", "NO"};
};

}  // namespace

void RunStructuralHolesClassic() { ui::show<THolesDlg>(); }

}  // namespace kovalt
