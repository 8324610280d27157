/*
 * Offers a dialog that removes nodes by betweenness in rounds and reports how long each one
 * lasted. The depths from that reduction feed two outputs: a partition with one value for each
 * node, and a matrix of nested sets with a row for each level. Both are saved and displayed, and
 * the notes on where they were saved close the log.
 */
#include "analysis/centrality/betweenness/commands.h"
#include "analysis/centrality/betweenness/hierarchies.h"
#include "base/strings.h"
#include "core/columns.h"
#include "dataset/input_checks.h"
#include "dataset/node_list_dataset.h"
#include "dataset/older_matrix.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "report/partition_diagram.h"
#include "ui/echo.h"
#include "ui/parameter_dialogs.h"

namespace kovalt {
namespace {

constexpr int longest_title = 255;

/// A row for each level, which marks the nodes still present there. The selection puts the last level first.
simatrix core_sets(const tivec& depths) {
    // The maximum of an empty range is undefined, so a network without nodes is given one level
    // with no columns.
    const int levels = depths.isempty() ? 1 : std::ranges::max(depths);
    simatrix sets(levels, depths.n());
    for (int level = 1; level <= levels; ++level) {
        // A node of depth 2 is marked at levels 1 and 2, so each set contains the next. Depths 1,
        // 2, 1 give the rows 1 1 1 and 0 1 0.
        for (int node = 1; node <= depths.n(); ++node) sets(level, node) = depths[node] >= level;
        sets.rdvn.append(IntToStrPad(level, 4));
        // Counts down as the rows go up: three levels give 3, 2, 1.
        sets.rdsl.append(levels + 1 - level);
    }
    return sets;
}

class Taskhierbet final : public ui::Taskparamkvform {
public:
    Taskhierbet() : Taskparamkvform("Successive Node Elimination Via Betweenness", "hierbet") {
        Inputfn.echoes("Input dataset: ");
        Outputfn.set_caption("(Output) Core sets:");
        partfnfrm.browse_button.set_caption("..");
        add(Taskparametersdlg::parameters(Outputfn, partfnfrm));
        partfnfrm.notes_saved("Partition vector saved as dataset ");
        Outputfn.notes_saved("Hierarchically nested dependency sets saved as dataset ");
        propose(Inputfn);
    }

private:
    void run() override {
        logfile log("Successive Node Elimination by Betweenness");
        ui::echo(log, Inputfn);
        log.lf();
        const auto network = load_square<tnodelist>(Inputfn.text());
        // The lambda bounds the life of the waiting notice, which is gone before any output is
        // written.
        const tivec depths = [&] {
            // A round of searches from every node for each level: minutes on a few thousand nodes.
            const Waiting waiting("Calculating ...");
            return betweenness_depths(network);
        }();
        const std::string reduction = "Successive Reduction of " + Inputfn.text() + " via Betweenness";

        simatrix partition;
        // The depths serve as the partition as they are: nodes that left in the same round share a
        // class.
        copyvec2row(partition, 1, depths);
        partition.title = left_chars("Partition Based on " + reduction, longest_title);
        partition.save(partfnfrm.text());
        display(log, partition);

        simatrix sets = core_sets(depths);
        sets.cdvn = network.cdvn;
        sets.title = left_chars(reduction, longest_title);
        sets.save(Outputfn.text());
        // Set after the save, so this column order serves the display and is not in the dataset
        // just written.
        sets.cdsl = SortNodesByPartitions(sets);
        DisplayOldMatrix(log, sets, {.w = 0, .d = 0, .zero = "."});

        partfnfrm.saved(log);
        Outputfn.saved(log);
        log.browse();
    }

    ui::OutputDataset partfnfrm{"partfnfrm", "(Output) Partition", "hierbetpart"};
};

}  // namespace

void RunHierarchicalBetweennessReduction() { ui::show<Taskhierbet>(); }

}  // namespace kovalt
