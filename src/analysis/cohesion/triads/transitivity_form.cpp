/*
 * Gives one transitivity value for each matrix of a square network dataset. The run step logs the
 * chosen inputs and then calls the analysis, which reads each matrix from the dataset's file as a
 * graph. It reduces the graph to one number, through a triad census or through countclosure, and
 * the row of values is then shown and saved.
 */
#include "analysis/cohesion/triads/commands.h"
#include "dataset/dataset.h"
#include "graph/file_graph.h"
#include "graph/triad_census.h"
#include "graph/two_paths.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TTransitivity final : public ui::Form {
public:
    TTransitivity() : Form("  Transitivity", 3045) {
        add(group("Files", InputFn.button("Inputfnbtn").echoes("Input Network dataset:"),
                  Outputfn.button("evalbtn").echoes("Output Measures:")));
        add(row(Method.echoes("Method:"), Data), Note);
        Outputfn.follow(InputFn, "-transit", ui::Stem::with_folder);
        Data.set_enabled(false);
        Data.set_visible(false);
    }

private:
    void run() override {
        tlogfile log("Transitivity");
        ui::echo(log, InputFn, Outputfn, Method);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        require_square(network);
        // Index 0 is the first caption of Method, "Triads". Putting the captions in another order
        // would swap the computation and the title without any error.
        const bool by_triads = Method.index() == 0;
        // One row with a column for each matrix, so the matrix labels serve as column labels.
        tsmat values(1, network.nm());
        values.cdvn = network.mdvn;
        values.title = by_triads ? "Triad Transitivity" : "Triplet Transitivity";
        ufile& file = network.ds.infile();
        for (int k = 1; k <= network.nm(); ++k) {
            file.seekmatrix(k);
            // The graph lives for one pass of the loop, so no more than one matrix's graph is held
            // at a time.
            const Graph graph = read_graph<float>(file, network.nr());
            values(1, k) =
                static_cast<float>(by_triads ? triad_transitivity(triad_census(graph)).ratio() : countclosure(graph));
        }
        displayasmatrix(log, values);
        save_dataset(Outputfn.text(), values);
    }

    ui::InputDataset InputFn{"InputFn", "Input Network Dataset:"};
    ui::OutputDataset Outputfn{"Outputfn", "(Output) Transitivity values:"};
    ui::RadioGroup Method{"Method", "Method", {"Triads", "Triplets"}, 1};
    ui::RadioGroup Data{"Data", "Data", {"Adjacency", "Strengths/Capacities", "Costs/Distances", "Probabilities"}};
    ui::Label Note{
        "Label1",
        "Triplets is the usual choice, but for undirected data, the triads method may match intuition better."};
};

}  // namespace

void ShowTransitivity() { ui::show<TTransitivity>(); }

}  // namespace kovalt
