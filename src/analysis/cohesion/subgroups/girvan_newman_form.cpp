/*
 * Clusters a square network by Girvan-Newman edge removal and saves and draws the partitions. The
 * network is made symmetric when it is not, since the removal works on a symmetric one. The
 * partitions come back with the fewest clusters first and are reversed before they are saved and
 * drawn.
 */
#include "analysis/cohesion/subgroups/commands.h"
#include "analysis/cohesion/subgroups/girvan_newman.h"
#include "core/node_list_editing.h"
#include "core/node_list_queries.h"
#include "dataset/dataset.h"
#include "dataset/node_list_dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/partition_diagram.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TGirvanNewman final : public ui::Form {
public:
    TGirvanNewman() : Form(" Girvan-Newman Clustering", 4119) {
        InputFn.echoes("Input dataset: ");
        add(group("Files", InputFn, OutputFn.echoes("Output dataset:")));
        add(group("Options", row(Label1, MaxClus.hint("Maximum number of clusters"), Label2)));
        OutputFn.follow(InputFn, "-gn");
    }

private:
    // 5 is used when the text is no integer.
    int most_clusters() const { return MaxClus.integer_or(5); }

    void run() override {
        logfile log("Girvan-Newman");
        ui::echo(log, InputFn);
        log.putstr("Maximum no. of clusters:", std::to_string(most_clusters()));
        ui::echo(log, OutputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto network = load_dataset<tnodelist>(InputFn.text());
        require_square(network);
        if (!issymmetric(network)) {
            symunion(network);
            log.put("Data were symmetrized via the maximum method.\n");
        }
        // The function takes its network by value, so this one keeps its labels for the lines
        // below.
        timat partitions = while_waiting([&] { return girvan_newman_partitions(network, most_clusters()); });
        partitions.rdvn = network.rdvn;
        partitions.title = "Girvan-Newman Partitions";
        // Columns C1, C2, C4 become C4, C2, C1. Labels and cells are reversed separately and must
        // stay in step, or a partition would carry another's label.
        std::ranges::reverse(partitions.cdvn);
        for (int i = 1; i <= partitions.nr(); ++i) std::ranges::reverse(partitions.row(i));
        save_dataset(OutputFn.text(), partitions);
        PrintTextDendrogram(log, partitions);
        log.println("Partitions saved as dataset {}", BaseFileName(OutputFn.text()));
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset containing partitions:"};
    ui::Label Label1{"Label1", "Output partitions with no more than"};
    ui::Edit MaxClus{"MaxClus", "", "10"};
    ui::Label Label2{"Label2", "clusters."};
};

}  // namespace

void ShowGirvanNewman() { ui::show<TGirvanNewman>(); }

}  // namespace kovalt
