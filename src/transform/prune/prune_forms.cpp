/*
 * Holds three forms that prune a network: without its isolates, down to its largest weak
 * component, or without its pendants. They share one path: load the dataset, refuse a matrix that
 * is not square, get the positions to keep from the pruning functions, cut rows and columns by
 * that same list, save, and print the result unless it is large. Errors are thrown before anything
 * is saved, so a refused input writes no output dataset.
 */
#include "core/label_ops.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/prune/commands.h"
#include "transform/prune/prune.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Works on a whole stack of matrices, unlike the other two forms, which load a single matrix.
class TRemoveIsolatesDlg final : public ui::Form {
public:
    TRemoveIsolatesDlg() : Form(" Remove Isolates", 1147) {
        add(InputFn.echoes("Input dataset:"), Output.echoes("Output dataset:"));

        Output.follow(InputFn, "-NoIsolates", ui::Stem::with_folder);
        require(InputFn);
    }

private:
    void activate() override { InputFn.focus(); }

    void run() override {
        logfile log("Remove Isolates");
        ui::echo(log, InputFn, Output);
        log.lf(2);

        const tsmat3 network = load_dataset<tsmat3>(InputFn.text());
        // The kept positions index rows and columns alike, which makes sense only if both are the
        // same nodes.
        if (!network.IsSquare()) throw Error("Matrix is not square.");
        const tivec kept = non_isolates(network);
        // One list cuts the whole stack, so the matrices keep equal size. A node tied in matrix 2
        // but not in matrix 1 stays in both.
        tsmat3 part = submatrix(network, kept, kept, one2n(network.nm()));
        // An untitled dataset stays untitled instead of getting a title made of the remark alone.
        if (!part.title.empty()) part.title += " (Isolates removed)";
        save_dataset(OutputPath(Output.text()), part);

        // The size tested is that of the input, so a large network is not displayed even if few
        // nodes are left.
        print_unless_large(log, network.nr(), AtLimit::is_large,
                           "Display supressed due to large size. Use Display command.",
                           [&] { DisplayDataset(log, part, {.w = 0}); });
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input network dataset:"};
    ui::OutputDataset Output{"Output", "Output network:", "NoIsolates"};
};

// Treats ties as undirected when it looks for the component, so a one-way tie is enough to hold
// two nodes together.
class TExtractMainComponentDlg final : public ui::Form {
public:
    TExtractMainComponentDlg() : Form("Extract Main Component", 1142) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, Outputfn);
        Outputfn.follow(InputFn, "-main", ui::Stem::with_folder);
    }

private:
    void run() override {
        logfile log("Extract Main Component");
        log.putstr("This routine extracts the subgraph corresponding to the main weak component of a network", "");
        log.putstr("and saves to a new file", "");
        ui::echo(log, InputFn);
        log.lf();

        const tsmat network = load_dataset(InputFn.text());
        if (!network.IsSquare()) throw Error("Input data is not a network: not square matrix.");
        require_cells(network, InputFn.text());
        const tivec members = main_component(network);

        tsmat main = submatrix(network, members, members);
        main.title.clear();
        // Labels are first made for the full network and then cut down, because members holds
        // positions in that network. With members 2, 5, 6 the new row 1 carries the label of old
        // node 5 only in second place, after that of node 2. Rows and columns both take the row
        // labels.
        main.cdvn = main.rdvn = all_labels(network.rdvn, network.nr()).subset(members);
        const std::string output = OutputPath(Outputfn.text());
        save_dataset(output, main);

        print_unless_large(log, main, {Measured::rows}, {}, [&] { DisplayMatrix(log, main, {.w = 0}); });
        log.lf();
        log.println("Main component saved as dataset {}", output);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input network dataset:"};
    ui::OutputDataset Outputfn{"Outputfn", "Output network:", "Main"};
};

// Removal cascades: taking away one layer of pendants can expose the next, so a tree-like branch
// is eaten back from its tips.
class TRemovePendantsDlg final : public ui::Form {
public:
    TRemovePendantsDlg() : Form(" Remove Pendants", 1149) {
        add(group("File names:", InputFn.hint("File containing data to be imported.").echoes("Input network:"),
                  OutputFn.hint("File to contain converted data.")));
    }

private:
    void run() override {
        logfile log("Remove Pendants");
        ui::echo(log, InputFn, OutputFn);
        log.lf();
        log.println("Note: This routine removes pendants (nodes with degree 1) but not isolates.");
        log.println(
            "      Also, for non-symmetric data, this routine removes nodes with OUT-degree 1. It does not "
            "symmetrize.");
        log.lf();

        const tsmat network = load_dataset(InputFn.text());
        if (!network.IsSquare()) throw Error("Matrix should be square.");
        const tivec kept = without_pendants(network);
        // Two nodes tied only to each other both have degree 1 and go in the same pass, so a
        // network made of such pairs ends up empty. A star keeps its centre, which is left as an
        // isolate.
        if (kept.isempty()) {
            log.println("After removing pendants, no nodes remained. No output dataset is created.");
        } else {
            tsmat part = submatrix(network, kept, kept);
            // The result is a single matrix, so only the first matrix label goes with it.
            part.mdvn = network.mdvn.subset({1});
            OutputFn.save(log, part);
            print_unless_large(log, part, {Measured::rows, AtLimit::is_large},
                               "\nDisplay suppressed due to large size of matrix.",
                               [&] { DisplayMatrixDefault(log, part, ""); });
        }
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output network:", "PendantsRemoved"};
};

}  // namespace

void ShowRemoveIsolates() { ui::show<TRemoveIsolatesDlg>(); }
void ShowExtractMainComponent() { ui::show<TExtractMainComponentDlg>(); }
void ShowRemovePendants() { ui::show<TRemovePendantsDlg>(); }

}  // namespace kovalt
