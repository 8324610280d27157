/*
 * Finds for each pair of nodes whether a path joins them or, for valued data, the best value a
 * path between them can have. run reads the type of data, which supplies the name and explanation
 * for the log and, for some types, a path algebra. analyse recodes each matrix in place, by reach
 * if the type has no algebra and by FloydPathAlgebra if it has one, and appends it to one output
 * dataset.
 */
#include <array>

#include "analysis/cohesion/paths/commands.h"
#include "base/keywords.h"
#include "dataset/dataset_writer.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/distances.h"
#include "graph/path_data_types.h"
#include "graph/valued_paths.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The text of the chosen type is logged ahead of its results.
constexpr auto data_types = path_data_types({
    .adjacency =
        "For each pair of nodes, the algorithm finds whether there exists a path of any\nlength that connects them.",
    .strengths = "The strength of a path is equal to the strength of its weakest link.\n"
                 "The algorithm finds the strength of the strongest path between each pair of nodes.",
    .costs = "The cost of a path is equal to the sum of the costs of all its edges.\n"
             "The algorithm finds the cost of the cheapest path between each pair of nodes.",
    .probabilities = "The probability of a path is equal to the product of the probabilities of its edges.\n"
                     "The algorithm finds the probability of the most probable path between each pair of nodes.",
});

/// Off the diagonal: 1 where a path of present, positive cells leads, else 0 for an absent or negative cell; a
/// missing cell without a path stays missing. One breadth-first search per node, 64 at a time.
void reach(tsmat& m) {
    // The search is complete before the first cell is overwritten, so the values written below
    // cannot feed back into it.
    const tsmat reached = getreachabilities<float>(Graph(m), Diagonal::excluded);
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            float& cell = m(i, j);
            // The diagonal keeps its input values. With ties from 1 to 2 and from 2 to 3 only,
            // cell (1, 3) turns from 0 to 1, while cell (3, 1) stays 0, or stays missing if it was
            // missing.
            if (i == j || (is_missing(cell) && reached(i, j) == 0)) continue;
            cell = reached(i, j) > 0 ? 1 : 0;
        }
    }
}

class TReachabilityDlg final : public ui::Dialog {
public:
    TReachabilityDlg() : Dialog("Reachability", 4010) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Browse files"), Output.hint("Browse files"), TypeData);
        propose(InputFn, Output);
        require(InputFn, "File does not exist.");
        InputFn.on_activate([this] { InputFn.focus(); });
        ask_again_after_error();
    }

private:
    std::optional<PathDataType> type() const { return TypeData.read(); }

    // Puts the full name of the type in place of whatever text it was read from; a text that gives
    // no type is left as it is.
    void activate() override {
        if (const auto chosen = type()) TypeData.set_text(chosen->name);
    }

    void run() override {
        logfile log("Reachability");
        const std::optional<PathDataType> chosen = type();
        log.putstr("Type of data:", chosen ? chosen->name : "");
        ui::echo(log, InputFn);
        log.lf();
        // Without a type the run stops here, before the input is opened or an output started.
        if (!chosen) return ask_again();
        log.put(chosen->explanation);
        log.report([&] { analyse(log, *chosen); });
    }

    void analyse(Log& log, const PathDataType& type) const {
        auto network = open_square<smatrix>(InputFn.text());
        const Waiting waiting("Calculating ...", Gauge::hidden);
        DatasetWriter writer(Output.text(), older_conventions());
        for (const int k : network.matrices()) {
            if (network.nm() > 1) log.println("Matrix #{}\n", k);
            smatrix m;
            m = network.take_matrix();
            // Labels and title are copied from network so that both the listing and the output
            // dataset carry them.
            m.rdvn = network.rdvn;
            m.cdvn = network.cdvn;
            m.mdvn = network.mdvn;
            m.title = network.title;
            // Both branches change m itself. By the texts above, ties of 5 and 3 in a row make a
            // path of strength 3 or of cost 8, and probabilities of 0.5 and 0.4 make 0.2; the
            // strongest, cheapest or most probable path gives the cell its value.
            type.algebra ? FloydPathAlgebra(m, *type.algebra) : reach(m);
            print_unless_large(log, m, {Measured::rows}, {}, [&] { DisplayMatrix(log, m, {.w = 0}); });
            writer.append(m);
        }
        writer.finish();
        // Comes after finish, so a run that throws earlier leaves the former dataset recorded as
        // the last one.
        settings.LastDataset = Output.text();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Reachability"};
    // The keywords stand in the same order as the texts given for data_types.
    ui::KeywordCombo<PathDataType> TypeData{"TypeData",
                                            "Type of data:",
                                            {"Adjacency", "Strengths", "Costs", "Probabilities"},
                                            "ADJACENCY",
                                            {data_types.begin(), data_types.end()}};
};

}  // namespace

void RunReachability() { ui::show<TReachabilityDlg>(); }

}  // namespace kovalt
