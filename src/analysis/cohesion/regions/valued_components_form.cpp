/*
 * Lets the user pick a dataset and a comparison, then saves the components found at successive
 * cut-offs and draws them as a text dendrogram. Control passes from run, which logs the choices,
 * to analyse, which loads the matrix, has the partitions computed, and saves them before printing.
 */
#include "analysis/cohesion/regions/commands.h"
#include "analysis/cohesion/regions/valued_components.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/partition_diagram.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TValuedComponents final : public ui::Form {
public:
    TValuedComponents() : Form(" Valued Components", 4131) {
        add(group("Files", InputFn.echoes("Input dataset: "), OutputFn.echoes("Output dataset:")));
        add(row(Operation.echoes("Type of data:"), Memo1));
        // This text is guidance only; the choice of operator is not checked against the kind of
        // data.
        Memo1.set_lines({"For SIMILARITY data (where large values of Xij implies i and j belong together) use ",
                         "GREATER THAN or GREATER THAN OR EQUAL TO.", "",
                         "For DISSIMILARITY data (where small values of Xij implies i and j belong together) use ",
                         "LESS THAN or LESS THAN OR EQUAL TO."});
        Memo1.set_read_only(true);
        OutputFn.follow(InputFn, "-vc");
    }

private:
    void run() override {
        logfile log("VALUED COMPONENTS");
        ui::echo(log, InputFn, Operation, OutputFn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const tsmat m = load_dataset(InputFn.text());
        // The partitioning takes the number of nodes from the rows and reads as many columns, so
        // the shape has to be checked first.
        require_square(m);
        timat partitions = ValuedComponentPartitions(m, Operation.as<CutOff>());
        partitions.title = "Valued Component Partitions";
        save_dataset(OutputFn.text(), partitions);
        PrintTextDendrogram(log, partitions);
        log.println("Partitions saved as dataset {}", BaseFileName(OutputFn.text()));
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset containing components:"};
    // The labels must keep the order of CutOff, as the selected item is converted directly to that
    // type.
    ui::RadioGroup Operation{"Operation", "Operator",
                             ui::items_for<CutOff>("Greater than", "Greater than or equal to", "Equal to",
                                                   "Less than or equal to", "Less than", "Not equal to"),
                             1};
    ui::Memo Memo1{"Memo1"};
};

}  // namespace

void ShowValuedComponents() { ui::show<TValuedComponents>(); }

}  // namespace kovalt
