/*
 * Computes clustering coefficients for each matrix of a network dataset, by node and for the graph
 * as a whole. analyse() takes the matrices one at a time and refills a single node table, which it
 * appends to an open writer; a second table collects one row of overall figures per matrix and is
 * saved after the loop. The writer must be finished once the last matrix has been appended.
 */
#include "analysis/cohesion/triads/commands.h"
#include "core/columns.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/clustering_coefficient.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TclusteringcoefficientDlg final : public ui::Dialog {
public:
    TclusteringcoefficientDlg() : Dialog("Clustering Coefficient", 4370) {
        add(pifn.echoes("Input dataset: "), pofn);
        pofn.notes_saved("Node-level clustering coefficients saved as dataset ");
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("Clustering Coefficient");
        ui::echo(log, pifn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto network = open_square<smatrix>(pifn.text());
        const int m = network.nm();
        tsmat overall(m, 2);
        overall.title = "Overall Clustering Coefficients";
        overall.cdvn.append("Unwtd CC");
        overall.cdvn.append("Wtd CC");
        smatrix nodes;
        nodes.title = "Node Clustering Coefficients";
        // The table holds one matrix at a time but carries the count and labels of the m matrices,
        // as the dataset built by the writer has that many.
        nodes.setnm(m);
        nodes.rdvn = network.rdvn;
        nodes.mdvn = network.mdvn;

        DatasetWriter writer(pofn.text(), older_conventions());
        // Each step makes k the current matrix of network, which is why the call below needs no
        // index.
        for (const int k : network.matrices()) {
            if (m > 1) {
                // The heading "Relation: " takes 10 characters, so the rule under a label of 6
                // letters is 16 dashes long.
                const std::string label = network.mdvn.labelget(k);
                log.println("Relation: {}\n{}", label, std::string(label.size() + 10, '-'));
            }
            const ClusteringCoefficients coefficients = clustering_coefficients(network);
            // Overwrites the two columns of the previous matrix, which have been appended by then.
            storecol(nodes, 1, coefficients.coefficient, "Clus Coef");
            storecol(nodes, 2, coefficients.pairs, "nPairs");
            const auto [unweighted, weighted] = overall_clustering(coefficients);
            overall(k, 1) = static_cast<float>(unweighted);
            overall(k, 2) = static_cast<float>(weighted);
            log.println("Overall graph clustering coefficient: {}", FloatToStrPad(unweighted, 0, 3));
            log.println("Weighted Overall graph clustering coefficient: {}", FloatToStrPad(weighted, 0, 3));
            // Node tables are printed for a single matrix only; with more, a note after the loop
            // says so.
            if (m == 1) {
                DisplayMatrix(log, nodes, {.w = 10, .d = 3});
                log.lf();
            }
            writer.append(nodes);
            log.lf();
        }
        log.lf();
        writer.finish();
        // Saved under a fixed name that the form does not offer, so a second run writes to the
        // same dataset.
        save_dataset(overall_name, overall);
        log.lf();
        if (m > 1)
            log.put("Display of node-level coefficients suppressed -- please use Display function from main menu.");
        pofn.saved(log);
        log.println("Overall clustering coefficients saved as dataset {}\n", overall_name);
        log.put("Please note that, for undirected graphs, the weighted clustering coefficient is simply transitivity.");
    }

    static constexpr std::string_view overall_name = "OverallCC";

    ui::InputDataset pifn{"pifn", "Input network dataset:"};
    ui::OutputDataset pofn{"pofn", "(output) Node-level coefficients:", "ClusteringCoefficients"};
};

}  // namespace

void RunClusteringCoefficient() { ui::show<TclusteringcoefficientDlg>(); }

}  // namespace kovalt
