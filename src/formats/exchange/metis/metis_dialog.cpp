/*
 * Exports the leading square of a dataset as a graph file. run() reads that square into sparse
 * rows, so that a large network with few ties stays small in memory, hands it to write_metis_graph
 * with the chosen kind of weights, and then shows the file it wrote.
 */
#include "base/strings.h"
#include "dataset/dataset.h"
#include "formats/exchange/metis/commands.h"
#include "formats/exchange/metis/metis_graph.h"
#include "numeric/linear/sparse_dataset.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/log_viewer.h"

namespace kovalt {
namespace {

class TAskExport2Metis final : public ui::Dialog {
public:
    TAskExport2Metis() : Dialog("Export to Metis", 1083) {
        add(Inputfn.button("SpeedButton1"), Outputfn.button("SpeedButton2"), TypeOfDataFrm);
        for (ui::Button* button : {&Inputfn.browse_button, &Outputfn.browse_button}) button->set_caption("..");
        require(Inputfn);
    }

private:
    void activate() override { ShowDatasetName(Inputfn, Inputfn.text()); }

    MetisWeights weights() const {
        // An initial of B or D leaves the weights out; any other text is taken as valued.
        return is_one_of(initial_of(TypeOfDataFrm.text()), "BD") ? MetisWeights::none : MetisWeights::valued;
    }

    void run() override {
        const std::string path = OutputPath(Outputfn.text());
        // Only the square part of a rectangle is written: the rows beyond it would tie vertices that are not.
        tsmatds dataset = open_dataset(Inputfn.text());
        // The smaller count is the size of the square: 5 rows and 3 columns give 3 vertices.
        if (std::min(dataset.nr(), dataset.nc()) < 1) throw Error("ERROR: " + Inputfn.text() + " has no nodes.");
        const SparseRows network = read_sparse_leading_square(dataset, 1);
        // The cells are in memory by now, so the input is released before the output is opened.
        dataset.ds.closeinfile();
        TextWriter file(path, {.keep_written = true});
        write_metis_graph(file, network, weights());
        file.close();
        ui::show_written_file(file);
    }

    ui::InputDataset Inputfn{"Inputfn", "Input Dataset: "};
    ui::OutputFile Outputfn{"Outputfn", "Output Dataset: ", "Exported"};
    ui::ComboBox TypeOfDataFrm{"TypeOfDataFrm", "Type of data:", {"Binary", "Valued"}};
};

}  // namespace

void ExportMetis() { ui::show<TAskExport2Metis>(); }

}  // namespace kovalt
