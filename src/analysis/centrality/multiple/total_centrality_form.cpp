/*
 * Shows the form for total centrality and writes two datasets: a three-part decomposition for each
 * node, and a node-by-node table of contributions. The run reads the options before it opens the
 * log, then computes each matrix of a square input and moves the two results into the matching
 * level of each output table. Both tables are saved and displayed after the last matrix. The
 * direction choice also renames the entries of the measure list.
 */
#include "analysis/centrality/multiple/commands.h"
#include "analysis/centrality/multiple/total_centrality.h"
#include "core/measure_table.h"
#include "dataset/node_list_dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Both lists must keep the order of BaseCentrality, because the selected entry is read back as
// that enum. Betweenness has the same name in both, as it does not depend on the version.
ui::Texts measure_names(CentralityVersion version) {
    if (version == CentralityVersion::out)
        return {"Outdegree", "Right Eigenvector", "Out Reverse Closeness", "Betweenness", "Out k-step Reach"};
    return {"Indegree", "Left Eigenvector", "In Reverse-Closeness", "Betweenness", "In k-step Reach"};
}

// Starts from the usual measure table for the network and resizes it, keeping a row per node and a
// level per matrix. The labels must match the number of columns.
tsmat3 node_table(const tmat& network, std::string title, int columns, const tstrvec& column_labels) {
    tsmat3 table = measure_table(network, std::move(title));
    table.reallocsize(table.nr(), columns, table.nm());
    table.cdvn = column_labels;
    return table;
}

class TTotalCentrality final : public ui::Form {
public:
    TTotalCentrality() : Form(" Total Centrality") {
        add(group("Files", InputFn.button("SpeedButton1"), OutputFn.button("SpeedButton2").echoes("Output measures:"),
                  DepFn.button("SpeedButton3").echoes("Output dyadic contributions:")));
        add(row(column(BaseMeasure.echoes("Endogenous centrality:"), MaxSteps), DirectedVersion));
        OutputFn.notes_saved("Measures saved as dataset", SavedAs::name_column);
        DepFn.notes_saved("Dyadic dependencies saved as dataset", SavedAs::name_column);
        add(ui::note("IMPORTANT NOTE: This routine is designed for binary data. Valued data will be dichotomized. "));
        OutputFn.follow(InputFn, "-tcd");
        DepFn.follow(InputFn, "-tcdd");
        DirectedVersion.on_change([this] {
            // Passing the current index keeps the same measure selected under its new name, so
            // Outdegree becomes Indegree.
            BaseMeasure.set_items(measure_names(DirectedVersion.as<CentralityVersion>()), BaseMeasure.index());
        });
    }

private:
    void run() override {
        // A K that is not an integer becomes 0 here, which matters only for k-step reach.
        const TotalCentralityOptions options{.measure = BaseMeasure.as<BaseCentrality>(),
                                             .version = DirectedVersion.as<CentralityVersion>(),
                                             .k = MaxSteps.integer_or(0)};
        logfile log("Total Centrality");
        ui::echo(log, InputFn, BaseMeasure);
        // The other measures ignore K, so it is logged only for k-step reach.
        if (options.measure == BaseCentrality::k_step_reach) log.putstr("Max number of steps (K):", options.k);
        ui::echo(log, OutputFn, DepFn);
        log.lf();
        log.report_despite_error([&] { analyse(log, options); });
    }

    void analyse(Log& log, const TotalCentralityOptions& options) const {
        auto net = open_dataset<tnodelistds>(InputFn.text());
        // Taking away a node's ties and comparing scores node by node needs rows and columns to
        // stand for the same nodes.
        if (!net.IsSquare()) throw Error("Matrix is not square.");
        tsmat3 meas = node_table(net, "Decomposition of Total Centrality into Endogenous and Exogenous Parts", 3,
                                 {"Total", "Endogenous", "Exogenous"});
        // Both sides list the same nodes, so the row labels serve as column labels too. The row is
        // the node whose ties are removed, the column the node whose score changes.
        tsmat3 dep = node_table(net, "Dyadic Contributions", net.nr(), net.rdvn);
        for (const int k : net.matrices()) {
            TotalCentrality result = total_centrality(net, options);
            // A measure that keeps failing can bring up as many as n + 1 messages for one matrix.
            for (const std::string& failure : result.failures) ErrorMessage(failure);
            // The result is local to this pass, so its tables are moved and not copied; with n by
            // n contributions that saves a large copy per matrix.
            meas.level(k) = std::move(result.parts);
            dep.level(k) = std::move(result.contributions);
        }
        save_dataset(OutputFn.text(), meas);
        DisplayDataset(log, meas, {.w = 12});
        save_dataset(DepFn.text(), dep);
        DisplayDataset(log, dep);
        // Explains how to read the table: i is the row and j the column, as in the contributions
        // of total_centrality.
        log.println("x(i,j) = how much j's centrality is increased by i's presence\n");
        OutputFn.saved(log);
        DepFn.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures:"};
    ui::OutputDataset DepFn{"DepFn", "(Output) Dyadic Contributions:"};
    // Opens with the out names; the handler in the constructor replaces them when the version
    // changes.
    ui::ComboBox BaseMeasure{"BaseMeasure", "Base Measure:", measure_names(CentralityVersion::out)};
    ui::Edit MaxSteps{"MaxSteps", "K:", "2"};
    ui::RadioGroup DirectedVersion{"DirectedVersion",
                                   "For directed data use ...",
                                   {"OUT version (e.g., outdegree)", "IN version (e.g., indegree)"}};
};

}  // namespace

void ShowTotalCentrality() { ui::show<TTotalCentrality>(); }

}  // namespace kovalt
