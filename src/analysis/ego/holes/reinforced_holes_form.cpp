/*
 * The dialog for reinforced structural holes. For each matrix of the network it obtains a score
 * per node and a matrix of scores for pairs. The node scores become columns of one table, saved
 * and printed at the end, while the pair scores are appended to a second dataset as they are
 * computed.
 */
#include "analysis/ego/holes/commands.h"
#include "core/columns.h"
#include "dataset/dataset.h"
#include "graph/brokerage_scores.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TReinforcedStructuralHoles final : public ui::Form {
public:
    TReinforcedStructuralHoles() : Form("RSH - Reinforced Structural Holes", 4410) {
        InputFn.echoes("Input dataset:");
        add(InputFn.button("SpeedButton1"), OutputFn.echoes("(Output) output dataset:"),
            row(DataMethod.echoes("Egonet definition:"), Normalize.echoes("Normalize:")));
        OutputFn.follow(InputFn, "-rsh", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log("RSH - Reinforced Structural Holes");
        ui::echo(log, InputFn, DataMethod, Normalize, OutputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        require_square(network);
        const bool several = network.nm() > 1;
        // Starts without columns; storevariable adds one for each matrix.
        tsmat measures(network.nr(), 0);
        measures.rdvn = network.rdvn;
        measures.title = "RSH scores based on dataset " + BaseFileName(InputFn.text());

        // This dataset has no field in the dialog. Its name comes from the input, not from the
        // chosen output: net gives net-rshab, in the input's folder.
        DatasetWriter pairs(StripExtension(InputFn.text()) + "-rshab");
        // The order of the items in DataMethod has to agree with TieDirection.
        const auto direction = DataMethod.as<TieDirection>();
        const Scaling scaling = normalized_if(Normalize.checked());
        for (const int k : network.matrices()) {
            ReinforcedHoles holes = ReinforcedStructuralHoles(network.take_matrix(), direction, scaling);
            // The labels are set before the append, which writes the matrix out; holes is gone at
            // the end of the pass.
            holes.pairs.rdvn = network.rdvn;
            holes.pairs.cdvn = network.cdvn;
            holes.pairs.mdvn = network.mdvn;
            pairs.append(holes.pairs, network.mdvn.labelget(k));
            // A single matrix gives a column called RSH; with several, the matrix labels tell the
            // columns apart.
            storevariable(measures, several ? network.mdvn.labelget(k) : "RSH", holes.scores);
        }
        save_dataset(OutputFn.text(), measures);
        displayasmatrix(log, measures);
        pairs.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Measures:"};
    ui::RadioGroup DataMethod{"DataMethod", "Treat data as ...", {"Out", "In", "Intersection", "Union"}, 3};
    ui::CheckBox Normalize{"Normalize", "Normalize", true};
};

}  // namespace

void ShowReinforcedStructuralHoles() { ui::show<TReinforcedStructuralHoles>(); }

}  // namespace kovalt
