/*
 * Splits a network into blocks and finds the nodes that hold them together. The dialog collects
 * one input and two output names, and run opens the log and calls analyse. A single pass over the
 * blocks prints their members, fills the node-by-block matrix and counts the blocks of each node.
 * Those counts are then reduced in place to the articulation points, so the pass has to be
 * finished first.
 */
#include "analysis/cohesion/regions/commands.h"
#include "base/strings.h"
#include "core/matrix_tests.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/bicomponents.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TBlocksDlg final : public ui::Dialog {
public:
    TBlocksDlg() : Dialog("Bi-Components (Blocks)", 4040) {
        InputFn.echoes("Input dataset: ");
        add(group("Parameters", InputFn.hint("Browse files"), Output.hint("Browse files"), pafn.hint("Browse files")));
        Output.notes_saved("\nComponent-by-actor indicator matrix saved as dataset ");
        pafn.notes_saved("Vector identifying articulation points saved as dataset ");
        propose(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("Bi-connected components (Blocks)");
        ui::echo(log, InputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const auto m = load_square<simatrix>(InputFn.text());
        const int n = m.nr();
        // The test decides only whether the notice is logged; the graph is symmetrized either way.
        if (!IsSymmetric(m)) log.put("Dataset symmetrized via maximum method.");
        const std::vector<std::vector<int>> blocks = bicomponents(Graph(m).symmetrized());

        log.println("{} blocks found.\n\n\nBLOCKS:\n", blocks.size());
        bmatrix by_actor(n, static_cast<int>(blocks.size()));
        by_actor.rdvn = m.cdvn;
        by_actor.title = "Bi-connected components (blocks)";
        simatrix cut_points(n, 1);
        // Blocks are numbered from 1 in the log and the matrix but stored from 0, hence blocks[b -
        // 1].
        for (int b = 1; b <= by_actor.nc(); ++b) {
            std::string line = "Block " + PadLeft(std::to_string(b), 4) + ": ";
            for (const int node : blocks[b - 1]) {
                line += ' ' + m.cdvn.labelget(node);
                by_actor(node, b) = 1;
                ++cut_points(node, 1);
            }
            log.put(line);
        }
        by_actor.save(Output.text());

        // Until here a cell holds the number of blocks its node belongs to; more than one makes it
        // an articulation point. In the path a - b - c the blocks are {a, b} and {b, c}, so the
        // counts 1, 2, 1 become 0, 1, 0.
        for (std::int16_t& count : cut_points.cells()) count = count > 1;
        cut_points.title = "Articulation points";
        cut_points.cdvn.append("CutPoint");
        cut_points.rdvn = m.rdvn;
        cut_points.save(pafn.text());
        DisplayOldMatrix(log, cut_points, {.w = 9, .d = 0});
        Output.saved(log);
        pafn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:", "no filename given"};
    ui::OutputDataset Output{"Output", "(output) block by actor matrix:", "BiComponents"};
    ui::OutputDataset pafn{"pafn", "(output) cutpoint dataset:", "Cutpoints"};
};

}  // namespace

void RunBiComponents() { ui::show<TBlocksDlg>(); }

}  // namespace kovalt
