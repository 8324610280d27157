/*
 * Rates every column of a partition dataset against every matrix of a network and saves the six
 * measures as one table per matrix. Each column is renumbered to codes 1..k, its cluster sizes are
 * logged, and partition_adequacy supplies the values. The table is labelled in two stages around
 * the possible removal of its last column, and is saved before it is displayed.
 */
#include "analysis/groups/counting/commands.h"
#include "core/matrix3.h"
#include "core/renumber.h"
#include "dataset/dataset.h"
#include "numeric/clustering/cluster_adequacy.h"
#include "numeric/statistics/value_frequencies.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TMocaDlg final : public ui::Form {
public:
    TMocaDlg() : Form("  Measures of Cluster Adequacy (MOCA)", 3035) {
        InputFn.echoes("Input dataset: ");
        OutputFn.echoes("Output measures:", ui::EchoedAs::typed);
        add(group("Files:", InputFn.button("SpeedButton1"),
                  PartFn.button("SpeedButton2").hint("Enter name of dataset whose columns are partitions"),
                  OutputFn.button("SpeedButton3")));
        // Stays open until the network exists.
        require(InputFn);
    }

private:
    void run() override {
        logfile log("Measures of Cluster Adequacy");
        ui::echo(log, InputFn, OutputFn);
        log.lf();
        analyse(log);
        log.browse();
    }

    void analyse(Log& log) const {
        const tsmat3 network = load_dataset<tsmat3>(InputFn.text());
        const timat partitions = load_dataset<timat>(PartFn.text());
        // Nodes are matched by position, row i of the partitions with row i of the network, so the
        // two numbers must agree.
        if (partitions.nr() != network.nr()) {
            throw Error("Partition refers to different number of nodes than found in the network.");
        }
        const int columns = partitions.nc();
        // Starting from missing lets a skipped partition keep a column without values.
        tsmat3 measures(6, columns, network.nm(), static_cast<float>(missing));
        tstrvec column_labels(columns);
        bool last_has_clusters = true;
        for (int m = 1; m <= network.nm(); ++m) {
            for (int j = 1; j <= columns; ++j) {
                tivec labels;
                for (int i = 1; i <= partitions.nr(); ++i) labels.append(partitions(i, j));
                // Labels may be arbitrary integers: 3, 3, 7 become two clusters, and the column is
                // headed 2-clusters.
                const Renumbering<int> clusters = simplerenumber(labels);
                const int k = clusters.k();
                tvfreq sizes;
                for (const int code : clusters.codes) sizes.addcase(code);
                sizes.calc();
                DisplayMatrix(log, sizes.saveasmatrix(), {.w = 0, .d = 3});
                column_labels[j] = std::to_string(k) + "-clusters";
                // A single cluster has no pairs between clusters to compare with. Its column stays
                // missing under the heading 1-clusters, unless it is the last one, which the flag
                // marks for removal. The partitions do not vary with m, so each matrix sets the
                // flag alike.
                if (k < 2) {
                    if (j == columns) last_has_clusters = false;
                    continue;
                }
                const auto values =
                    partition_adequacy(network.level(m), clusters.codes, false, AdequacySums::by_blocks);
                for (int r = 1; r <= 6; ++r) measures(m, r, j) = static_cast<float>(values[r - 1]);
            }
        }
        // These labels have to be in place before the cut, which copies them for the columns that
        // remain.
        measures.cdvn = column_labels;
        // A last partition of a single cluster is left out.
        if (!last_has_clusters) measures = without_last_column(measures);
        // Row and matrix labels and the title are set after the cut, because without_last_column
        // carries over just the cells and the column labels. The names follow the order of the
        // values returned by partition_adequacy.
        measures.rdvn = tstrvec{"Eta", "Q", "Q-prime", "E-I", "S", "Kappa"};
        measures.mdvn = network.mdvn;
        measures.title = "Measures of cluster adequacy";
        save_dataset(OutputFn.text(), measures);
        DisplayDataset(log, measures, {.w = 0, .d = 3});
        log.put("For similarity data, we want all measures except EI to be positive. EI should be negative.");
        log.put("For dissimilarity data, we want all measures except EI to be negative.");
    }

    static tsmat3 without_last_column(const tsmat3& m) {
        // The sizes are given as rows, columns, matrices, but a cell is addressed with its matrix
        // first.
        tsmat3 cut(m.nr(), m.nc() - 1, m.nm());
        for (int k = 1; k <= m.nm(); ++k) {
            for (int i = 1; i <= m.nr(); ++i) {
                for (int j = 1; j < m.nc(); ++j) cut(k, i, j) = m(k, i, j);
            }
        }
        for (int j = 1; j < m.nc(); ++j) cut.cdvn.append(m.cdvn.labelget(j));
        return cut;
    }

    ui::InputDataset InputFn{"InputFn", "Input proximity matrix:"};
    ui::InputDataset PartFn{"PartFn", "Input Partitions:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output block model:", "Moca"};
};

}  // namespace

void ShowClusterAdequacy() { ui::show<TMocaDlg>(); }

}  // namespace kovalt
