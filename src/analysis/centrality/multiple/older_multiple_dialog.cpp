/*
 * Runs the older centrality dialog, which puts four percentage measures for each matrix in a
 * dataset and prints them with their statistics. For each matrix in turn it builds a graph,
 * computes the table, labels it, appends it to the output and logs it. The output is finished only
 * after the last matrix, and is then reported as saved.
 */
#include "analysis/centrality/multiple/commands.h"
#include "analysis/centrality/multiple/path_count_centralities.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "numeric/statistics/measure_statistics.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The warning about closeness stands between the scores and their statistics, and appears only
// when the graph has more than one component.
void print(Log& log, const PercentCentralities& centralities) {
    display(log, centralities.table, {.w = 13});
    if (!centralities.connected) {
        log.put("Important note:");
        log.put("This network is disconnected. Technically, closeness should not be computed.");
        log.put("You should consider rerunning this program on each component separately.");
        log.lf();
    }
    print_measure_statistics(log, centralities.table, {.w = 13});
    log.lf();
}

class Tcentralitydlg final : public ui::Dialog {
public:
    Tcentralitydlg() : Dialog("Centrality", 4212) {
        add(InputFn, Output.echoes("Output centrality measures:"));
        Output.notes_saved("Output actor-by-centrality measure matrix saved as dataset ");
    }

private:
    void activate() override {
        // Shortens the input name to the bare file name unless the settings ask for full paths.
        if (!settings.DisplayFullPathnames) InputFn.set_text(FileNameOnly(InputFn.text()));
    }

    void run() override {
        logfile log("Multiple Centrality Measures (OLD)");
        ui::echo(log, InputFn, Output);
        log.lf();
        log.report_despite_error([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto m = open_square<simatrix>(InputFn.text());
        log.println("This routine is now obsolete\n");
        log.println("Important note:\nThis routine automatically symmetrizes and binarizes.\n");
        DatasetWriter writer(Output.text(), older_conventions());
        for (const int k : m.matrices()) {
            if (m.nm() > 1) log.println("Relation: {}\n", m.mdvn.labelget(k));
            PercentCentralities centralities = while_waiting([&] { return PathCountCentralities(Graph(m)); });
            tsmat& table = centralities.table;
            table.title = "Normalized Centrality Measures";
            // The computation sets only the column labels, so the node and matrix labels have to
            // be taken from the input before the table is appended.
            table.rdvn = m.rdvn;
            table.mdvn = m.mdvn;
            table.setnm(m.nm());
            writer.append(table);
            print(log, centralities);
        }
        writer.finish();
        Output.saved(log);
        // Set last, so an exception during the loop or while finishing leaves the previous dataset
        // name in the settings.
        settings.LastDataset = Output.text();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Centrality"};
};

}  // namespace

void RunMultipleCentralityOld() { ui::show<Tcentralitydlg>(); }

}  // namespace kovalt
